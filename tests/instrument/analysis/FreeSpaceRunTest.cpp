// The free-space analysis's files: the temporary sample names, and the tubes' free space reduced by the
// port-volume correction when the analyzer's free-space answer comes.
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gas/models/FreeSpace.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/CalData.h"
#include "persistence/subsets/ReportDest.h"
#include "sample/tube/SampleTube.h"

namespace freespacerun_test {

using namespace NAnalyzer;

// Adds nothing to the rig; the tests use its Path, MakeSample and m_config.
class FreeSpaceRunTest : public analysisrig::CAnalysisRig {};

TEST_F(FreeSpaceRunTest, PortVolumeCorrection) {
  // The result is the volume less 2.77, held at zero from below: -3 and 2.77 both give 0, while 10
  // gives 7.23.
  const struct { double volume, correction; } cases[] = {{0.0, 0.0}, {-3.0, 0.0}, {2.77, 0.0}, {10.0, 10.0 - 2.77}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.correction, PortVolumeCorrection(c.volume)) << c.volume;
}

TEST_F(FreeSpaceRunTest, TemporarySampleNamesAreUniqueAndFree) {
  const CFileSpec folder = Path("x.SMP");
  const CFileSpec a = NSampleTubeFreeSpace::MakeTemporarySampleFile(folder);
  // Neither call leaves a file behind, so the second name must differ even though the first is
  // still free on disk.
  const CFileSpec b = NSampleTubeFreeSpace::MakeTemporarySampleFile(folder);
  ASSERT_FALSE(a.IsEmpty());
  EXPECT_EQ(u"STB", a.GetName().Left(3));
  EXPECT_EQ(CStr(u".SMP"), a.GetExtension());
  EXPECT_FALSE(a.FileExists());
  EXPECT_NE(a.GetFullPath(), b.GetFullPath());
  EXPECT_EQ(folder.GetFolder(), a.GetFolder());
}

TEST_F(FreeSpaceRunTest, TheTubeTakesTheMeasuredFreeSpaceLessTheCorrection) {
  const CFileSpec tubeFile = Path("empty.STB");
  {
    // The inner block destroys the editing object before the step works on the same tube file.
    CSampleTube tube(tubeFile, kHVIEditing);
    ASSERT_TRUE(tube.SaveAsFile(CFileSpec()));
  }
  CCalData calibration(Path("cal.dat"));
  std::vector<uint8_t> record(kCalibrationSize);
  FillDefaultCalibration(record.data());
  // Calibration words are 4 bytes wide, and the + 1 picks the port volume of port index 1, the
  // port used throughout this test.
  PutF32(record.data() + 4 * (CCalData::kWordPortVolume + 1), 10.0f);
  calibration.SetRecord(record.data());

  auto samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
  ASSERT_TRUE(samples->AssignSampleFile(1, MakeSample("STB1.SMP", {})));
  NSampleTubeFreeSpace::SSelection selection(3);
  selection.tubeFiles[1] = tubeFile;
  CReportDest first, second;
  CAnlysisState step(nullptr, nullptr, samples, 5, 0, &second, &first, nullptr, nullptr, nullptr, m_config, nullptr,
                     nullptr, &selection);
  step.SetCalibration(&calibration);
  step.OnPortsActive(0, 1, 0);
  std::vector<uint8_t> answer(NAnswer::kFreeSpaceSize, 0);
  // The answer holds the zero-based port at offset 0, the warm value at 8 and the cold value at
  // 12.
  Put32(answer.data(), 1);
  PutF32(answer.data() + 8, 12.1234f);
  PutF32(answer.data() + 12, 29.1234f);
  step.OnFreeSpaceReply(answer.data());

  // Reading the file afresh proves that the step saved the values to disk.
  CSampleTube tube(tubeFile, kHVIReading);
  const double correction = 10.0 - 2.77;
  // 12.1234 - 7.23 leaves 4.8934, and the cold value 21.8934; the tolerance covers the rounding of
  // the 32-bit floats in the answer.
  EXPECT_NEAR(12.1234 - correction, tube.GetData().warmFreeSpace.GetValue(), 1e-5);
  EXPECT_NEAR(29.1234 - correction, tube.GetData().coldFreeSpace.GetValue(), 1e-5);
  EXPECT_TRUE(selection.tubeFiles[1].IsEmpty());  // each tube takes one answer
}

}  // namespace freespacerun_test
