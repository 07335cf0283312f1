// libFuzzer target: a degas unit's quick-start file (".cfg": subset 1385 and the port conditions 1386 to 1391)
// from arbitrary bytes, read as the unit's model reads it; what it holds once read is kept: a second reading
// of the file gives each port the same conditions.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "degas/model/DegasSamplesData.h"
#include "FuzzSupport.h"
#include "persistence/files/FileManager.h"
#include "sample/degascond/DegasCond.h"
#include "SubsetFileFuzzSupport.h"

namespace {

std::string PortRecords(const NKTR::CQuickStartData& data) {
  std::ostringstream out;
  for (int port = 0; port < kKTRPortCount; ++port) {
    CDegasCond* conditions = data.GetConditions(port);
    if (conditions && !conditions->Write(out)) std::abort();
  }
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreateFileManager(u"Aldrane K618");
  NFuzz::UseFixedClock();
  if (!NFuzz::WantsSeeds()) return 0;
  // A file as the program writes it, one port's conditions changed.
  const std::string path = (NFuzz::TempDir() / "seed.cfg").string();
  {
    NKTR::CQuickStartData data(NFuzz::SpecOf(path));
    data.GetConditions(2)->evacTime.SetValue(45.0);
    data.Save();
  }
  NFuzz::AddSeed("seed.cfg", NFuzz::ReadFile(path));
  std::filesystem::remove(path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CFileSpec file = NFuzz::SpecOf(NFuzz::WriteTempFile("unit.cfg", data, size));
  std::string first;
  {
    NKTR::CQuickStartData read(file);
    first = PortRecords(read);
  }
  {
    NKTR::CQuickStartData again(file);
    if (PortRecords(again) != first) std::abort();
  }
  std::filesystem::remove(NFuzz::TempDir() / "unit.cfg");
  return 0;
}
