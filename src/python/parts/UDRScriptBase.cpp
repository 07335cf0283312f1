/*
 * Carries one user script to the worker and brings its answer back. BuildRequest packs the module
 * source, the script and a parameter dictionary into the request; TakeAnswer keeps an error text
 * or passes the answer on to fill the part's result list and the two control sets. Derived classes
 * supply the data kind and the parameters.
 */
#include "python/parts/UDRScriptBase.h"

#include <utility>

#include "python/modules/HvlModuleSource.h"
#include "python/results/UDRAnswer.h"

namespace {

// The name of the user's script in tracebacks.
constexpr uint32_t kScriptNameText = 3062;

}  // namespace

CUDRScriptBase::CUDRScriptBase(TModuleSource moduleSource, std::shared_ptr<CUDRSubReport> results, CStr titlePrefix,
                               CStr scriptText)
    : m_moduleSource(std::move(moduleSource)),
      m_results(std::move(results)),
      m_titlePrefix(std::move(titlePrefix)),
      m_scriptText(std::move(scriptText)) {}

CUDRScriptBase::CUDRScriptBase(std::shared_ptr<CUDRSubReport> results, CStr titlePrefix, CStr scriptText)
    : CUDRScriptBase(BuildHvlModuleSource, std::move(results), std::move(titlePrefix), std::move(scriptText)) {}

CStr CUDRScriptBase::GetName() const { return CStr::CStrFromId(kScriptNameText); }

bool CUDRScriptBase::BuildRequest(SPyJobRequest& request) {
  CPyValue parameters = CPyValue::Dict();
  parameters.Set("DataType", CPyValue::Str(GetDataType().ToUtf8()));
  // The request is written only after this succeeds, so a refusal leaves it as it came.
  if (!FillParameters(parameters)) return false;
  request.kind = "report";
  request.moduleName = "hvl";
  // Calling an empty std::function would throw, so a job without a source function sends an empty
  // module text.
  request.moduleSource = m_moduleSource ? m_moduleSource() : std::string();
  request.program = m_scriptText.ToUtf8();
  request.input = std::move(parameters);
  return true;
}

bool CUDRScriptBase::TakeAnswer(const SPyJobAnswer& answer) {
  // Tested before the ran flag, so a traceback takes precedence over the plain error text.
  if (answer.pythonError) {
    m_error = answer.traceback ? FormatPythonTraceback(*answer.traceback, CStr::CStrFromId(kScriptNameText))
                               : CStr(u"UDR - Error while attempting to create error message.");
    return false;
  }
  if (!answer.ran) {
    m_error = CStr(u"Error: ").Concat(GetName());
    return false;
  }
  if (!m_results) return false;
  return TakeUserReportAnswer(answer, m_titlePrefix, m_results->Entries(), m_firstControls, m_secondControls, m_error);
}
