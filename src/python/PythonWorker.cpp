#include "python/PythonWorker.h"

#include <memory>

#include "app/settings/Defaults.h"
#include "app/StartupServices.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/Format.h"
#include "platform/os/process/Crash.h"
#include "python/engine/PyEngine.h"
#include "ui/dialogs/WorkWaitDlg.h"

namespace {

constexpr int kPrivateSection = 1;

int SettingOf(const char16_t* key, int fallback) {
  int32_t value = fallback;
  if (CDefaults* defaults = GetDefaults())
    defaults->GetIniFileSpec().GetProfileIntBySection(kPrivateSection, CStr(key), value, fallback);
  return value > 0 ? value : fallback;
}

std::unique_ptr<CPyEngine>& Engine() {
  static std::unique_ptr<CPyEngine> engine;
  return engine;
}

class CPythonHomeStartup : public CPythonStartup {
 public:
  void SetDefaultPythonHome(const CStr& home) override { CPyManager::GetPythonHome(home.ToUtf8()); }
};

}  // namespace

void InstallPythonWorker() {
  // Scripts run with the user's rights: no process of the user may read or trace the program's memory
  // (the crash handler allows its dump writer again).
  platform::crash::SetProcessReadable(false);
  static CPythonHomeStartup startup;
  CPythonStartup::Install(&startup);
  SPyEngineOptions options;
  options.memoryLimitMB = static_cast<std::uint64_t>(SettingOf(u"PythonMemoryLimitMB", 4096));
  options.timeLimitSeconds = [] { return SettingOf(u"PythonScriptTimeLimit", 300); };
  // The program paints while a job runs; after a second the user may cancel it.
  options.wait = [](const CStr& name, const std::function<bool(int)>& ended, const std::function<void()>& cancel) {
    CWorkWaitDlg::Wait(FormatStr(CStr(u"%1% is running."), name), ended, cancel);
  };
  Engine().reset();
  Engine() = std::make_unique<CPyEngine>(std::move(options));
  CPyManager::Install(Engine().get());
}

void StopPythonWorker() { Engine().reset(); }
