// The gas selection of a unit (its record against a writer of the layout in python, the inlet lookup) and
// the dialog calibrations: what they send, what they take from the analyzer, how they report.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/calib/CalDialogs.h"
#include "instrument/calib/CalGasSel.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/ModelRig.h"
#include "persistence/files/FileManager.h"
#include "platform/os/Clock.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
// The second at which the fixture's clock stands. The temperature and scale requests carry it as a
// 32-bit time, so their bytes can be compared exactly.
constexpr int64_t kCalibrationNow = 1780000000;

// Reads the bytes as unsigned, so one of 0x80 or above cannot become a negative index: 0xAB gives
// "ab". The digits are lower case because the result is compared as text with the script's output.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The arguments are the version, then the three inlet names. A failing script is only an EXPECT,
// so its output is still returned. The line end is stripped because callers compare or decode the
// bare digits.
std::string PythonRecord(const std::vector<std::string>& args) {
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/gas_sel.py"};
  command.insert(command.end(), args.begin(), args.end());
  const auto result = testsupport::RunProgram(command);
  EXPECT_EQ(result.exitCode, 0);
  std::string hex = result.output;
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
  return hex;
}

// The bound i + 1 drops an odd last digit instead of reading half a byte, and empty text gives an
// empty record.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Members are built in the order they are declared: the folder before the defaults that use its
// path, the rig and the status block before the source that takes their addresses. Keep that order
// when adding members.
class CalibrationTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CreateFileManager(u"Aldrane K618");
    fs::create_directories(folder.Path() / "Hardware");
    // The stream is a temporary, closed at the end of this statement, so the unit's section is on
    // disk before the configuration is made.
    std::ofstream(folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=K9\n";
    config = std::make_shared<CInstConfigK614>(1);
  }
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Takes the requests as pairs of number and payload and empties the rig's list, so each call
  // returns only what was sent since the last one.
  std::vector<std::pair<int, Bytes>> Sent() {
    rig.Pump();
    auto got = rig.requests.got;
    rig.requests.got.clear();
    return got;
  }

  platform::clock::FakeClock clock{1000, kCalibrationNow};
  testsupport::TempFolder folder{"calibration"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigK614> config;
  modeltest::SDeviceRig rig;
  Bytes block = Bytes(NAnalyzer::kStatusSize, 0);
  CManualSrc source{&rig.device, block.data()};
};

TEST_F(CalibrationTest, TheGasSelectionRecordHasTheLayoutOfBothVersions) {
  CCalGasSel selection(config, &source);
  selection.SetGasName(0, CStr(u"N2"));
  selection.SetGasName(1, CStr(u"Ar"));
  std::ostringstream out;
  ASSERT_TRUE(selection.Write(out));
  // The third name was never set and must be written as an empty one.
  EXPECT_EQ(Hex(out.str()), PythonRecord({"2", "N2", "Ar", ""}));

  // Version 1: six narrow characters each, blanks kept.
  std::istringstream old(Unhex(PythonRecord({"1", "N2    ", "CO2", "Kr"})));
  ASSERT_TRUE(selection.Read(old));
  EXPECT_EQ(selection.GetGasName(0), CStr(u"N2    "));
  EXPECT_EQ(selection.GetGasName(1), CStr(u"CO2"));
  EXPECT_EQ(selection.GetGasName(2), CStr(u"Kr"));
}

TEST_F(CalibrationTest, AppliedNamesLabelTheInletsAndAnswerTheLookup) {
  {
    // The selection lives only in this block, so the lookups below must be answered by the
    // configuration itself.
    CCalGasSel selection(config, &source);
    selection.SetGasName(0, CStr(u"N2"));
    selection.SetGasName(1, CStr(u"Ar"));
    selection.ApplyEditedGasNames();
    EXPECT_EQ(source.GetGasName(0), CStr(u"N2"));
    EXPECT_EQ(source.GetGasName(1), CStr(u"Ar"));
  }
  // Case is ignored, so "AR" finds the inlet named "Ar". Helium gives 7 although no inlet was
  // given that name; an unknown or empty name gives 0.
  const struct {
    const char16_t* gas;
    int valve;
  } cases[] = {{u"N2", 8}, {u"n2", 8}, {u"AR", 9}, {u"he", 7}, {u"HE", 7}, {u"Kr", 0}, {u"", 0}};
  for (const auto& c : cases) EXPECT_EQ(config->GetInletValve(CStr(c.gas)), c.valve);
  // The names come back from the unit's configuration file.
  auto again = std::make_shared<CInstConfigK614>(1);
  // A second configuration of the same unit, with no source given, so the names cannot come from
  // the objects used above.
  CCalGasSel reread(again, nullptr);
  EXPECT_EQ(reread.GetGasName(0), CStr(u"N2"));
  EXPECT_EQ(again->GetInletValve(CStr(u"ar")), 9);
  // Two inlets named alike: the first in the order 8, 9, 14.
  again->SetGasNames(CStr(u"Ar"), CStr(u"Ar"), CStr(u"N2"));
  EXPECT_EQ(again->GetInletValve(CStr(u"Ar")), 8);
  EXPECT_EQ(again->GetInletValve(CStr(u"N2")), 14);
}

TEST_F(CalibrationTest, TheTemperatureCalibrationSendsDegreesAndTheTime) {
  CCalTemp calibration(config, &source, nullptr, nullptr);
  calibration.Apply(DManifoldTemp(298.15));
  Bytes expected(8);
  // The offset is 273.15 rounded to single precision. The difference is about 25.0000061, which as
  // a float is not 25.0f, so subtracting a plain 273.15 would give other bytes.
  const auto degrees = static_cast<float>(298.15 - 273.1499938964844);
  std::memcpy(expected.data(), &degrees, 4);
  NAnalyzer::Put32(expected.data() + 4, static_cast<uint32_t>(kCalibrationNow));
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, Bytes>>{{11, expected}}));
}

TEST_F(CalibrationTest, PressureDialogsBuildTheSelectionAndTakeReportedPressuresInRange) {
  CCalPressScaleDlg scale(main, CCalPressScale::kTemplate, config, &source);
  EXPECT_EQ(scale.SelectionWord(), 0x10);  // the manifold only
  // The first and fifth checks together give 0x08 + 0x10 = 0x18; the middle three below give 1 + 2
  // + 4 = 0x07.
  scale.GetChecks() = {1, 0, 0, 0, 1};
  EXPECT_EQ(scale.SelectionWord(), 0x18);
  scale.GetChecks() = {0, 1, 1, 1, 0};
  EXPECT_EQ(scale.SelectionWord(), 0x07);
  CCalPress10TorrDlg low(main, CCalPress10Torr::kTemplate, config, &source);
  // This dialog's bit lies outside the 0x1F that the scale dialog's five checks can build.
  EXPECT_EQ(low.SelectionWord(), 0x20);

  const struct {
    float reported;
    bool taken;
    double value;
  } scaleCases[] = {{760.5f, true, 760.5}, {759.996f, true, 760.0}, {1200.0f, false, 760.0}, {599.9f, false, 760.0}};
  for (const auto& c : scaleCases) {
    // A new value for each case: a refused pressure must leave its initial 760.0, while 759.996 is
    // taken and rounded to 760.0.
    DCalManifoldPress p;
    EXPECT_EQ(CCalPressScaleDlg::TakeReported(c.reported, p), c.taken) << c.reported;
    EXPECT_DOUBLE_EQ(p.GetValue(), c.value) << c.reported;
  }
  DCalPress10Torr p10;
  // 9.87654 is out of range here. The next value, 8.12345, is taken and rounded to four decimals,
  // 8.1235.
  EXPECT_FALSE(CCalPress10TorrDlg::TakeReported(9.87654f, p10));
  EXPECT_TRUE(CCalPress10TorrDlg::TakeReported(8.12345f, p10));
  EXPECT_DOUBLE_EQ(p10.GetValue(), 8.1235);
}

TEST_F(CalibrationTest, AScaleResultReportsOnlyAPendingCalibration) {
  CCalPressScale calibration(config, &source, nullptr, nullptr);
  calibration.OnReportedFlag(1);  // nothing pending
  EXPECT_EQ(calibration.GetPendingTime(), 0);
  calibration.Send(0, 760);  // no transducer chosen: nothing sent
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(calibration.GetPendingTime(), 0);
  calibration.Send(0x18, 760);
  // Twelve bytes: the reference as a float at 0, the time at 4, the 16-bit selection at 8; the
  // last two stay zero.
  Bytes expected(12, 0);
  const float reference = 760.0f;
  std::memcpy(expected.data(), &reference, 4);
  NAnalyzer::Put32(expected.data() + 4, static_cast<uint32_t>(kCalibrationNow));
  NAnalyzer::Put16(expected.data() + 8, 0x18);
  EXPECT_EQ(Sent(), (std::vector<std::pair<int, Bytes>>{{8, expected}}));
  // The pending time is the second sent in the request, and 0 stands for nothing pending.
  EXPECT_EQ(calibration.GetPendingTime(), kCalibrationNow);
  // Only the low byte counts: a test of the whole word for non-zero would end the calibration
  // here.
  calibration.OnReportedFlag(0x100);  // low byte 0: failed, still pending
  EXPECT_EQ(calibration.GetPendingTime(), kCalibrationNow);
  calibration.OnReportedFlag(1);
  EXPECT_EQ(calibration.GetPendingTime(), 0);
}

TEST_F(CalibrationTest, TheResetAsksThenSendsNineAndTen) {
  std::shared_ptr<SFakeLogRecord> record;
  CFakeLogUI* log = InstallFakeLog(record);
  CCalReset reset(config, &source, nullptr, nullptr);
  log->replies = {SMessageReply::kNo};
  reset.Run();
  EXPECT_TRUE(Sent().empty());
  log->replies = {SMessageReply::kYesOrOk};
  reset.Run();
  // Both requests are taken in one call, since Sent empties the list; their order, 9 before 10, is
  // part of the check.
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, 9);
  EXPECT_EQ(sent[1].first, 10);
  ASSERT_EQ(record->boxes.size(), 2u);  // the two questions; the message goes to the log's list
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(CCalReset::kTextQuestion));
}

}  // namespace
