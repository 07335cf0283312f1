/*
 * Installs the hook that settles the Python home and the engine that runs the jobs, with limits
 * taken from the settings.
 */
#include "python/PythonWorker.h"

#include "app/settings/Defaults.h"
#include "app/StartupServices.h"
#include "foundation/files/FileSpec.h"
#include "python/engine/PyEngine.h"

namespace {

constexpr int kPrivateSection = 1;

// Gives the fallback when there are no settings or the value is not positive: -5 for the time
// limit yields 300.
int SettingOf(const char16_t* key, int fallback) {
  int32_t value = fallback;
  if (CDefaults* defaults = GetDefaults())
    defaults->GetIniFileSpec().GetProfileIntBySection(kPrivateSection, CStr(key), value, fallback);
  return value > 0 ? value : fallback;
}

class CPythonHomeStartup : public CPythonStartup {
 public:
  void SetDefaultPythonHome(const CStr& home) override { SettlePythonHome(home.ToUtf8()); }
};

}  // namespace

void InstallPythonWorker() {
  static CPythonHomeStartup startup;
  CPythonStartup::Install(&startup);
  SPyEngineOptions options;
  options.memoryLimitMB = static_cast<std::uint64_t>(SettingOf(u"PythonMemoryLimitMB", 4096));
  // A callable, so the setting is read anew at each call, while the memory limit is read once
  // here.
  options.timeLimitSeconds = [] { return SettingOf(u"PythonScriptTimeLimit", 300); };
  // Lives to the process's end, which ends its worker too.
  static CPyEngine* engine = new CPyEngine(std::move(options));
  CPyManager::Install(engine);
}
