// libFuzzer target: arbitrary bytes as a degas unit's state file (".sst": the six port states and the six
// conditions last used on the ports). The unit's model binds it at start and writes it back; the written file
// binds again to the same port states.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "degas/model/DegasSamplesData.h"
#include "FuzzSupport.h"
#include "persistence/files/FileManager.h"
#include "SubsetFileFuzzSupport.h"

// The state file as the model writes it at its first start: six free ports and six default conditions.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::UseFixedClock();
  CreateFileManager(u"Aldrane K618");
  if (!NFuzz::WantsSeeds()) return 0;
  const std::string seed = (NFuzz::TempDir() / "seed.sst").string();
  { NKTR::CDegasSamplesData data(NFuzz::SpecOf(seed)); }
  NFuzz::AddSeed("free-ports.sst", NFuzz::ReadFile(seed));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CFileSpec file = NFuzz::SpecOf(NFuzz::WriteTempFile("unit.sst", data, size));
  std::vector<std::tuple<std::u16string, std::u16string, int32_t>> states;
  {
    NKTR::CDegasSamplesData first(file);
    if (!first.IsLoaded()) return 0;
    for (int port = 0; port < 6; ++port) {
      const CPortState& state = first.GetPortState(port);
      states.emplace_back(state.GetFile().GetFullPath().Text(), state.GetTitle().Text(), state.GetEndState());
    }
  }
  NKTR::CDegasSamplesData again(file);
  if (!again.IsLoaded()) std::abort();
  for (int port = 0; port < 6; ++port) {
    const CPortState& state = again.GetPortState(port);
    if (states[static_cast<size_t>(port)] !=
        std::make_tuple(state.GetFile().GetFullPath().Text(), state.GetTitle().Text(), state.GetEndState()))
      std::abort();
  }
  return 0;
}
