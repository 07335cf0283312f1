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
#include "persistence/subsetfile/SubsetFile.h"

namespace {

CFileSpec Spec(const std::string& path) { return CFileSpec::CFileSpecFromCStr(CStr::FromUtf8(path)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool fixed = (CSubsetFile::SetClock([] { return int64_t(1'700'000'000); }), true);
  (void)fixed;
  const CFileSpec file = Spec(NFuzz::WriteTempFile("unit.sst", data, size));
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
