// libFuzzer target: the analyzer's answers 103 to 108 to the running step's data requests. The first byte
// picks the answer, the rest fills the answer's record (the device hands over records of their exact
// size); the step writes them into a sample on port 2, whose file it saves.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "FuzzSupport.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ReportDest.h"
#include "sample/document/GasAdsSample.h"

namespace {

struct SRig {
  SRig() {
    CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    const CFileSpec file(CStr::FromUtf8((NFuzz::TempDir() / "answers.SMP").string()));
    {
      CGasAdsSample sample(file, kHVIEditing);
      sample.SaveAsFile(CFileSpec());
    }
    samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    samples->AssignSampleFile(1, file);
    state = std::make_unique<CAnlysisState>(nullptr, nullptr, samples, 0, 0, &second, &first, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, &selection);
    state->OnPortsActive(1, 1, 1);
  }
  std::shared_ptr<CGasAnalysisSamplesData> samples;
  CReportDest first, second;
  NSampleTubeFreeSpace::SSelection selection{3};
  std::unique_ptr<CAnlysisState> state;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static SRig rig;
  using namespace NAnalyzer::NAnswer;
  const uint32_t sizes[6] = {kFreeSpaceSize, kPoValueSize, kPoListSize, kPoReadingSize, kPointListSize, kPointSize};
  const int which = data[0] % 6;
  // Exactly the record's bytes, so that a read past them shows.
  std::vector<uint8_t> record(sizes[which], 0);
  std::copy(data + 1, data + std::min<size_t>(size, record.size() + 1), record.begin());
  CAnlysisState& s = *rig.state;
  switch (which) {
    case 0: s.OnFreeSpaceReply(record.data()); break;
    case 1: s.OnPoValueReply(record.data()); break;
    case 2: s.OnPoReadingsReply(record.data()); break;
    case 3: s.OnPoReadingReply(record.data()); break;
    case 4: s.OnPointsReply(record.data()); break;
    default: s.OnPointReply(record.data()); break;
  }
  ResetUserMessagesForTest();
  return 0;
}
