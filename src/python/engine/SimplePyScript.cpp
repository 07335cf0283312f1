#include "foundation/messages/UserMessage.h"
#include "python/engine/PyWorkerProtocol.h"
#include "python/PyManager.h"

namespace {

// The exchange module hvlSimple: _inData takes every input key, _outData is the job's output dictionary,
// the standard streams go to _stdout and _stderr.
constexpr char kExchangeModule[] =
    "import sys\n"
    "import io\n"
    "_inData = {}\n"
    "_outData = {}\n"
    "_stdout = io.StringIO()\n"
    "_stderr = io.StringIO()\n"
    "def _Initialize(inData, outData):\n"
    "    global _outData\n"
    "    _outData = outData\n"
    "    for key in inData:\n"
    "        _inData[key] = inData[key]\n"
    "    sys.stdout = _stdout\n"
    "    sys.stderr = _stderr\n";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace

const char* CSimplePyScript::ExchangeModule() { return kExchangeModule; }

CStr FormatPythonTraceback(const std::string& traceback, const CStr& location) {
  std::string text = ReplaceAll(traceback, "\\n", "\n");
  text = ReplaceAll(text, "\n", "\r\n");
  text = ReplaceAll(text, "\\'", "'");
  text = ReplaceAll(text, "  File \"<string>\"", location.ToUtf8());
  return CStr::FromUtf8(text);
}

bool CSimplePyScript::BuildRequest(SPyJobRequest& request) {
  request.kind = NPyWorker::kKindSimple;
  request.moduleName = "hvlSimple";
  request.moduleSource = kExchangeModule;
  request.program = GetProgram();
  request.input = CPyValue::Dict();
  return PrepareInput(request.input);
}

bool CSimplePyScript::TakeAnswer(const SPyJobAnswer& answer) {
  m_standardOutput = CStr::FromUtf8(answer.standardOutput);
  m_standardError = CStr::FromUtf8(answer.standardError);
  if (answer.pythonError) {
    m_error =
        answer.traceback ? FormatPythonTraceback(*answer.traceback, GetName()) : CStr(u"Error: ").Concat(GetName());
    return false;
  }
  if (!answer.ran) {
    m_error = CStr(u"Error: ").Concat(GetName());
    return false;
  }
  // A warning of a numeric library fails nothing; it is kept in the log.
  if (!m_standardError.IsEmpty()) LogMessage(GetName().Concat(CStr(u": ")).Concat(m_standardError), kSeverityInfo);
  // Outputs the job cannot use fail it with a text: its caller would otherwise take the empty result as one.
  if (ReadOutput(answer.output)) return true;
  m_error = CStr(u"Error: ").Concat(GetName());
  return false;
}
