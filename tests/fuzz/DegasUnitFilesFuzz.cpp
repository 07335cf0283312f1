// libFuzzer target: arbitrary bytes as a degas unit's two files, its quick-start file (".cfg") and its state file
// (".sst"), bound as the unit's model binds them at the unit's start. Input: a 16-bit length, that many bytes of the
// ".cfg", the rest the ".sst". A file that the model could not read whole (damaged, or not read at all) keeps every
// byte through the unit's start and end; the start says so in exactly one message, and refuses exactly the ports
// that the damage leaves without their record. A file read whole and written back binds again undamaged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/TestDefaults.h"
#include "degas/model/DegasSamplesData.h"
#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "foundation/messages/UserMessage.h"
#include "FuzzSupport.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "SubsetFileFuzzSupport.h"

namespace {

std::unique_ptr<testsupport::CTestDefaults>& Defaults() {
  static std::unique_ptr<testsupport::CTestDefaults> defaults;
  return defaults;
}

std::string Pack(const std::string& cfg, const std::string& sst) {
  std::string input;
  input.push_back(static_cast<char>(cfg.size() & 0xFF));
  input.push_back(static_cast<char>((cfg.size() >> 8) & 0xFF));
  return input + cfg + sst;
}

std::string PathOf(const CFileSpec& file) { return file.GetFullPath().ToUtf8(); }

CDegasSystemQ41::SUnitParts Parts(const std::shared_ptr<CInstConfigQ41>& config) {
  return {config, nullptr, nullptr, nullptr};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::UseFixedClock();
  CreateFileManager(u"Aldrane K618");
  RegisterGasAdsSubsetTypes();
  RegisterKTRMessages();
  std::filesystem::create_directories(NFuzz::TempDir() / "Hardware");
  Defaults() = std::make_unique<testsupport::CTestDefaults>(NFuzz::TempDir() / "aldrane.ini");
  if (!NFuzz::WantsSeeds()) return 0;
  // The files as the model writes them at a first start, one quick-start port's conditions changed.
  auto config = std::make_shared<CInstConfigQ41>(1);
  {
    NKTR::CQuickStartData quick(config->GetConfigurationFile());
    quick.GetConditions(2)->evacTime.SetValue(45.0);
    quick.Save();
  }
  { CDegasSystemQ41 model(Parts(config), nullptr); }
  NFuzz::AddSeed("first-start", Pack(NFuzz::ReadFile(PathOf(config->GetConfigurationFile())),
                                     NFuzz::ReadFile(PathOf(config->GetSettingsFile()))));
  std::filesystem::remove(PathOf(config->GetConfigurationFile()));
  std::filesystem::remove(PathOf(config->GetSettingsFile()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t cfgSize = std::min<size_t>(size - 2, data[0] | (size_t(data[1]) << 8));
  const std::string cfg(reinterpret_cast<const char*>(data) + 2, cfgSize);
  const std::string sst(reinterpret_cast<const char*>(data) + 2 + cfgSize, size - 2 - cfgSize);
  auto config = std::make_shared<CInstConfigQ41>(1);
  const std::string cfgPath = PathOf(config->GetConfigurationFile());
  const std::string sstPath = PathOf(config->GetSettingsFile());
  {
    std::ofstream(cfgPath, std::ios::binary) << cfg;
    std::ofstream(sstPath, std::ios::binary) << sst;
  }
  ResetUserMessagesForTest();
  bool whole = true;
  {
    auto model = std::make_unique<CDegasSystemQ41>(Parts(config), nullptr);
    const NKTR::CPortConditionsSubset& quick = *model->GetQuickStartData();
    const NKTR::CPortConditionsSubset& samples = *model->GetSamplesData();
    const bool quickKept = quick.IsDamaged() || !quick.IsLoaded();
    const bool samplesKept = samples.IsDamaged() || !samples.IsLoaded();
    whole = !quickKept && !samplesKept;
    const size_t told = GetQueuedMessages().size();
    if (told > 1 || (told == 1) != (quickKept || samplesKept)) std::abort();
    for (int port = 0; port < kKTRPortCount; ++port) {
      const bool refused = samplesKept || !quick.IsLoaded() || (quick.IsDamaged() && quick.IsPortDamaged(port));
      if (model->IsPortRefused(port) != refused) std::abort();
    }
    model.reset();
    FreeInstrumentOperationCount();
    if (quickKept && NFuzz::ReadFile(cfgPath) != cfg) std::abort();
    if (samplesKept && NFuzz::ReadFile(sstPath) != sst) std::abort();
  }
  if (whole) {
    CDegasSystemQ41 again(Parts(config), nullptr);
    if (again.GetQuickStartData()->IsDamaged() || again.GetSamplesData()->IsDamaged()) std::abort();
    FreeInstrumentOperationCount();
  }
  std::filesystem::remove(cfgPath);
  std::filesystem::remove(sstPath);
  return 0;
}
