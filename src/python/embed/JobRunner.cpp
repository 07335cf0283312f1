/*
 * Starts an isolated Python interpreter and runs jobs in it. StartInterpreter registers the
 * _aldrane module, initializes Python and loads the runner script, whose run function it keeps in
 * g_run. RunJobRequest needs that function: it decodes a request, converts it to Python objects,
 * calls run and returns the bytes that run produced through Encode. The fork functions must
 * surround a fork made between the start and the job.
 */
#define PY_SSIZE_T_CLEAN
#include "python/embed/JobRunner.h"

#include <filesystem>

#include <Python.h>

#include "python/embed/PyObjectValue.h"

namespace pyembed {

namespace {

// Runs a request {"kind", "module name", "module", "program", "input"}: the exchange module built fresh
// from its text, its _Initialize given the job's dictionaries ("simple": inputs and outputs; "report":
// the four output lists and the parameters), the program run with only the module's builtins, then the
// module's captured streams read. Answers the encoded {"ran", "python error", "error", "stdout",
// "stderr", "output"}; the traceback leaves this runner's frames out.
constexpr char kRunner[] = R"(import sys
import traceback
import types
from _aldrane import encode

_RUNNER = "<aldrane-runner>"


def _format(kind, value, tb):
    while tb is not None and tb.tb_frame.f_code.co_filename == _RUNNER:
        tb = tb.tb_next
    return "".join(traceback.format_exception(kind, value, tb))


def _capture(module, answer):
    for name, key in (("_stdout", "stdout"), ("_stderr", "stderr")):
        stream = getattr(module, name, None)
        if stream:
            getvalue = getattr(stream, "getvalue", None)
            if getvalue:
                text = getvalue()
                if text:
                    answer[key] = "%s" % (text,)


def run(request):
    answer = {"ran": False, "python error": False, "error": "", "stdout": "", "stderr": "", "output": None}
    module = None
    try:
        name = request["module name"]
        sys.modules.pop(name, None)
        code = compile(request["module"], name, "exec")
        module = types.ModuleType(name)
        sys.modules[name] = module
        exec(code, module.__dict__)
        if request["kind"] == "simple":
            outputs = {}
            result = module._Initialize(request["input"], outputs)
        else:
            outputs = ([], [], [], [])
            result = module._Initialize(outputs[0], outputs[1], outputs[2], outputs[3], request["input"])
        if result is not None and result == 0:
            return encode(answer)
        scope = {"__builtins__": module.__dict__["__builtins__"]}
        exec(compile(request["program"], "<string>", "exec"), scope, scope)
        answer["ran"] = True
        _capture(module, answer)
        answer["output"] = outputs
        return encode(answer)
    except BaseException:
        kind, value, tb = sys.exc_info()
        answer["ran"] = False
        answer["output"] = None
        answer["python error"] = True
        try:
            if module is not None:
                _capture(module, answer)
        except BaseException:
            pass
        try:
            answer["error"] = _format(kind, value, tb)
        except BaseException:
            answer["error"] = None
        try:
            return encode(answer)
        except BaseException:
            return encode({"ran": False, "python error": True, "error": None, "stdout": "", "stderr": "",
                           "output": None})
)";

// An owned reference kept for the life of the process; null until StartInterpreter has loaded the
// runner.
PyObject* g_run = nullptr;

PyObject* Encode(PyObject*, PyObject* object) {
  std::optional<CPyValue> value = FromPython(object);
  // FromPython has left a Python exception set. Returning null raises it in run, whose handler
  // turns it into an error answer.
  if (!value) return nullptr;
  const std::string bytes = value->Encode();
  // The length is passed because the encoded bytes may contain zeros.
  return PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

PyMethodDef g_methods[] = {
    {"encode", Encode, METH_O, "The value's wire form for the program."},
    {nullptr, nullptr, 0, nullptr},
};

// The size -1 says that the module keeps its state in globals and does not support
// sub-interpreters.
PyModuleDef g_module = {PyModuleDef_HEAD_INIT, "_aldrane", nullptr, -1, g_methods, nullptr, nullptr, nullptr, nullptr};

// Called by Python when the runner script first imports _aldrane.
PyObject* InitModule() { return PyModule_Create(&g_module); }

// A fixed answer when the runner itself could not answer.
std::string FailedAnswer(const std::string& reason) {
  CPyValue answer = CPyValue::Dict();
  answer.Set("ran", CPyValue::Bool(false));
  // False here tells a failure of the worker from an exception in the job, for which run sets it
  // to True.
  answer.Set("python error", CPyValue::Bool(false));
  answer.Set("error", CPyValue::Str(reason));
  return answer.Encode();
}

bool Status(PyStatus status, std::string& error) {
  if (!PyStatus_Exception(status)) return true;
  // An exit status also counts as an exception and carries no message, hence the fallback text.
  error = status.err_msg ? status.err_msg : "the interpreter did not start";
  return false;
}

bool SetText(PyConfig& config, wchar_t** field, const std::string& text, std::string& error) {
  return Status(PyConfig_SetBytesString(&config, field, text.c_str()), error);
}

}  // namespace

bool StartInterpreter(const std::string& home, std::string& error) {
  namespace fs = std::filesystem;
  // With an error code the folder test does not throw; an unreadable path counts as no folder.
  std::error_code ec;
  const fs::path base(home);
  const fs::path library = base / "lib" / "python3.11";
  if (!fs::is_directory(library, ec)) {
    error = "The Python home " + home + " holds no lib/python3.11.";
    return false;
  }
  // Must come before the initialization, since Python takes its table of built-in modules from
  // there.
  if (PyImport_AppendInittab("_aldrane", InitModule) != 0) {
    error = "the worker's module could not be registered";
    return false;
  }
  PyConfig config;
  // The isolated configuration ignores the PYTHON environment variables, so the caller's home and
  // the folders below decide what is imported.
  PyConfig_InitIsolatedConfig(&config);
  config.install_signal_handlers = 0;
  config.user_site_directory = 0;
  // Without the site module no package folder is added by itself, which is why dist-packages is
  // listed explicitly below.
  config.site_import = 0;
  config.write_bytecode = 0;
  config.parse_argv = 0;
  // Unbuffered streams leave no pending text that a fork would copy into the child and print
  // twice.
  config.buffered_stdio = 0;
  // Tells Python to take the list as given instead of computing its own.
  config.module_search_paths_set = 1;
  bool ok =
      SetText(config, &config.program_name, "aldrane-python", error) && SetText(config, &config.home, home, error);
  // For the home /opt/py the search order is /opt/py/lib/python3.11, its lib-dynload, then
  // /opt/py/lib/python3/dist-packages.
  for (const fs::path& folder : {library, library / "lib-dynload", base / "lib" / "python3" / "dist-packages"}) {
    // Stopping at once keeps the first failure's message in error.
    if (!ok) break;
    const std::wstring wide = folder.wstring();
    ok = Status(PyWideStringList_Append(&config.module_search_paths, wide.c_str()), error);
  }
  if (ok) ok = Status(Py_InitializeFromConfig(&config), error);
  // Reached on success and failure alike, because the configuration owns the strings copied into
  // it.
  PyConfig_Clear(&config);
  if (!ok) return false;

  // The file name must equal _RUNNER in the script, which recognizes its own frames by it when it
  // trims a traceback.
  PyObject* code = Py_CompileString(kRunner, "<aldrane-runner>", Py_file_input);
  PyObject* module = code ? PyImport_ExecCodeModule("_aldrane_runner", code) : nullptr;
  Py_XDECREF(code);
  g_run = module ? PyObject_GetAttrString(module, "run") : nullptr;
  Py_XDECREF(module);
  if (!g_run) {
    PyErr_Print();
    error = "the worker's runner did not load";
    return false;
  }
  // Imported once: each job's child starts with them loaded.
  for (const char* name : {"numpy", "matplotlib", "matplotlib.pyplot"}) {
    PyObject* imported = PyImport_ImportModule(name);
    // A failed import is printed and cleared, and the start still succeeds; a job that needs the
    // package then meets the failure itself.
    if (!imported) PyErr_Print();
    Py_XDECREF(imported);
  }
  return true;
}

std::string RunJobRequest(const std::string& request) {
  std::string reason;
  const std::optional<CPyValue> value = CPyValue::Decode(request, &reason);
  if (!value) return FailedAnswer("The request could not be read: " + reason);
  // When the conversion fails, for instance on text that is not valid UTF-8, the call is skipped
  // and the fixed answer below is returned.
  PyObject* argument = ToPython(*value);
  PyObject* result = argument ? PyObject_CallOneArg(g_run, argument) : nullptr;
  Py_XDECREF(argument);
  std::string answer;
  if (result && PyBytes_Check(result)) {
    // Copied by size before the result is released, since the buffer belongs to the bytes object.
    answer.assign(PyBytes_AS_STRING(result), static_cast<std::size_t>(PyBytes_GET_SIZE(result)));
  } else {
    PyErr_Print();
    answer = FailedAnswer("The worker's runner gave no answer.");
  }
  Py_XDECREF(result);
  return answer;
}

// Call this in the parent right before the fork, then AfterForkParent in the parent and
// AfterForkChild in the child. Python holds its import lock across the fork, and the later calls
// release or renew it.
void BeforeFork() { PyOS_BeforeFork(); }
void AfterForkParent() { PyOS_AfterFork_Parent(); }
void AfterForkChild() { PyOS_AfterFork_Child(); }

}  // namespace pyembed
