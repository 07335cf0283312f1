// The calibration record against files and records made by the record's table in python, and the
// calibration information over a device on the in-process link.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "instrument/model/CalInfo.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/model/ModelRig.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"

namespace fs = std::filesystem;
using modeltest::Bytes;

namespace {

// Runs cal_file.py and turns the first line of its output from hex pairs into bytes, so "0aff"
// becomes {10, 255}. A failed exit is recorded without stopping the test, and the bytes may then
// be short or empty, which is why callers check the size before they index.
Bytes Python(const std::vector<std::string>& args) {
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/cal_file.py"};
  command.insert(command.end(), args.begin(), args.end());
  const auto result = testsupport::RunProgram(command);
  EXPECT_EQ(result.exitCode, 0);
  Bytes bytes;
  // The bound i + 1 drops a lone last digit, and the newline that print adds ends the data.
  for (size_t i = 0; i + 1 < result.output.size() && result.output[i] != '\n'; i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(result.output.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string Utf8Path(const CFileSpec& file) { return file.GetFullPath().ToUtf8(); }

// 244 bytes are 61 words of 4 bytes, numbered 0 to 60; the word numbers in the tests below count
// from here.
Bytes RecordOf(const CCalData& data) { return Bytes(data.GetRecordData(), data.GetRecordData() + 244); }

// Gives a test a file manager and a temporary folder of its own. The folder is a member, so it is
// still there when TearDown destroys the file manager.
class CalDataTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateFileManager(u"Aldrane K618"); }
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec File(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_folder.Path() / name).string())); }
  // Writes a calibration file of the given version made by the script and returns its path. The
  // stream is a temporary that closes at the end of its statement, so the bytes are on disk before
  // a CCalData opens the file.
  CFileSpec Fixture(const std::string& name, int version) const {
    const Bytes bytes = Python({"make", std::to_string(version)});
    std::ofstream(m_folder.Path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return File(name);
  }

  testsupport::TempFolder m_folder{"caldata"};
};

TEST_F(CalDataTest, RecordsOfBothVersionsAreReadAsTheTableSays) {
  for (int version : {2, 1}) {
    CCalData data(Fixture("cal" + std::to_string(version) + ".dat", version), kHVIReading);
    EXPECT_EQ(RecordOf(data), Python({"expect", std::to_string(version)})) << version;
  }
  // The start-up's mode 512 reads the record too; a missing file keeps the defaults and is not made.
  CCalData startup(Fixture("startup.dat", 2), kHVIAttributesOnly);
  EXPECT_EQ(RecordOf(startup), Python({"expect", "2"}));
  CCalData missing(File("none.dat"), kHVIAttributesOnly);
  EXPECT_EQ(RecordOf(missing), Python({"defaults"}));
  EXPECT_FALSE(fs::exists(m_folder.Path() / "none.dat"));
}

// What CCalData writes is read back by the script and not by CCalData, so an error made alike in
// reading and writing would still show.
TEST_F(CalDataTest, AMissingFileGetsTheDefaultRecordAndAWrittenRecordIsVersion2) {
  {
    // The inner block ends the object before the script opens the file.
    CCalData fresh(File("calnew.dat"));
    EXPECT_EQ(RecordOf(fresh), Python({"defaults"}));
  }
  Bytes payload = Python({"payload", (m_folder.Path() / "calnew.dat").string()});
  // One version byte and the 244 bytes of the record. The size is asserted because the next lines
  // index and slice the bytes.
  ASSERT_EQ(payload.size(), 245u);
  EXPECT_EQ(payload[0], 2);
  EXPECT_EQ(Bytes(payload.begin() + 1, payload.end()), Python({"defaults"}));

  // A version-1 file written back is the version-2 fixture's record of the same values, less item 2.
  CCalData old(Fixture("old.dat", 1), kHVIEditing);
  ASSERT_TRUE(old.SaveAsFile(File("copy.dat")));
  payload = Python({"payload", (m_folder.Path() / "copy.dat").string()});
  ASSERT_EQ(payload.size(), 245u);
  EXPECT_EQ(payload[0], 2);
  EXPECT_EQ(Bytes(payload.begin() + 1, payload.end()), Python({"expect", "1"}));
  CCalData current(Fixture("current.dat", 2), kHVIEditing);
  ASSERT_TRUE(current.SaveAsFile(File("copy2.dat")));
  payload = Python({"payload", (m_folder.Path() / "copy2.dat").string()});
  EXPECT_EQ(Bytes(payload.begin() + 1, payload.end()), Python({"expect", "2"}));
}

// Word 21 + item holds the date of an item, 0 meaning not calibrated. With word 57 at 0, items 9,
// 15 and 17 may lack a date; with word 57 at 1, a missing item 9 makes the record incomplete while
// item 17 may still be missing.
TEST_F(CalDataTest, CompletenessAsATable) {
  CCalData data(File("complete.dat"));
  Bytes record = RecordOf(data);
  auto set = [&](int word, uint32_t value) { NAnalyzer::Put32(record.data() + 4 * word, value); };
  const struct {
    std::vector<int> undated;
    uint32_t lowPressure;
    bool complete;
  } cases[] = {
      {{9, 15, 17}, 0, true}, {{9, 15, 17}, 1, false}, {{17}, 1, true}, {{}, 0, true},
      {{0}, 0, false},        {{16}, 0, false},        {{9}, 1, false}, {{2}, 0, false},
  };
  for (const auto& c : cases) {
    // All eighteen dates are set again for each case, since the record is reused and a zero from
    // the case before would otherwise remain. Item 17 lands in word 38.
    for (int item = 0; item < 18; ++item) set(21 + item, 1700000000);
    for (int item : c.undated) set(21 + item, 0);
    set(57, c.lowPressure);
    data.SetRecord(record.data());
    EXPECT_EQ(data.IsComplete(), c.complete) << c.undated.size() << " " << c.lowPressure;
  }
}

// Adds a unit with the serial K7 and a status block to send. The ini and the Hardware folder must
// exist before Unit() is called, so SetUp makes them after the base has created the file manager.
class CalInfoTest : public CalDataTest {
 protected:
  void SetUp() override {
    CalDataTest::SetUp();
    std::ofstream(m_folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=K7\n";
    fs::create_directories(m_folder.Path() / "Hardware");
    // The block is zero except for a default calibration record at its offset, so a test changes
    // just the words it is about.
    m_block = Bytes(NAnalyzer::kStatusSize, 0);
    NAnalyzer::FillDefaultCalibration(m_block.data() + NAnalyzer::NStatus::kCalibration);
  }
  std::shared_ptr<CInstConfigK614> Unit() { return std::make_shared<CInstConfigK614>(1); }
  // A status block whose calibration record has the word changed.
  void SendWord(CManualSrc& source, int word, uint32_t value) {
    // The change stays in m_block, so each later block carries the earlier changes too. A test
    // that sends word 59 and then word 18 sends both in the second block.
    NAnalyzer::Put32(m_block.data() + NAnalyzer::NStatus::kCalibration + 4 * word, value);
    source.OnStatus(m_block.data());
  }

  testsupport::CTestDefaults m_defaults{m_folder.Path() / "aldrane.ini"};
  Bytes m_block;
};

// Follows the pending count through a restore: RestoreFromFile raises it to 1, and message 101 or
// a dropped request brings it back to 0. While it is above 0, a block from the analyzer must not
// overwrite the restored record.
TEST_F(CalInfoTest, TheInstrumentsBlockIsTakenAndStoredUnlessARestoreIsPending) {
  modeltest::SDeviceRig rig;
  auto unit = Unit();
  CManualSrc source(&rig.device, m_block.data());
  CCalInfo info(unit, &source, CreateInstrumentLog(unit), unit->GetCalibrationFile());
  EXPECT_FALSE(info.IsCalibrated());
  SendWord(source, 21, 1700000000);
  EXPECT_EQ(info.GetData().GetDate(0), 1700000000u);
  Bytes stored = Python({"payload", Utf8Path(unit->GetCalibrationFile())});
  ASSERT_EQ(stored.size(), 245u);
  // The version byte shifts the words by one, so word 21 starts at byte 85 of the payload.
  EXPECT_EQ(NAnalyzer::Get32(stored.data() + 1 + 4 * 21), 1700000000u);

  // A restore: request 15 carries the restored record; blocks are ignored until message 101.
  CCalData other(Fixture("restore.dat", 2), kHVIReading);
  ASSERT_TRUE(info.RestoreFromFile(other.GetFileName()));
  // The request travels over the in-process link, so it arrives only once the rig is pumped; the
  // same holds for the answer below.
  rig.Pump();
  // Asserted because back() on an empty list is undefined.
  ASSERT_FALSE(rig.requests.got.empty());
  EXPECT_EQ(rig.requests.got.back().first, 15);
  EXPECT_EQ(rig.requests.got.back().second, Python({"expect", "2"}));
  EXPECT_EQ(info.GetPendingStores(), 1);
  // This block is sent while the count is 1 and has to leave the restored record as it is.
  SendWord(source, 22, 5);
  EXPECT_EQ(RecordOf(info.GetData()), Python({"expect", "2"}));
  rig.requests.Answer(101, {});
  rig.Pump();
  EXPECT_EQ(info.GetPendingStores(), 0);
  // A value other than the 5 sent before shows that this block was taken, not the ignored one.
  SendWord(source, 22, 6);
  EXPECT_EQ(info.GetData().GetWord(22), 6u);

  // A restore whose request the link drops lowers the count too.
  ASSERT_TRUE(info.RestoreFromFile(other.GetFileName()));
  EXPECT_EQ(info.GetPendingStores(), 1);
  // The drop is reported by a direct call, without pumping the rig, so no answer 101 can have
  // lowered the count.
  info.OnRequestDropped(15, -1);
  EXPECT_EQ(info.GetPendingStores(), 0);
  // A restore that cannot read its file fails before anything is pending; a count left at 1 would
  // shut out all later blocks.
  EXPECT_FALSE(info.RestoreFromFile(File("missing.dat")));
  EXPECT_EQ(info.GetPendingStores(), 0);
}

TEST_F(CalInfoTest, ADamagedCalibrationFileIsKeptAndSaidUnreadableOnce) {
  auto unit = Unit();
  const CFileSpec file = unit->GetCalibrationFile();
  // The stored record of a version this program does not know.
  Bytes bytes = Python({"make", "2"});
  // The payload is found by its content inside the whole file, so the test does not need to know
  // where the file format puts it. Its first byte is the version, which becomes 99.
  const Bytes payload = Python({"payload", Utf8Path(Fixture("cal.dat", 2))});
  const auto at = std::search(bytes.begin(), bytes.end(), payload.begin(), payload.end());
  // Without a match, writing through the iterator would go past the end of the bytes.
  ASSERT_NE(at, bytes.end());
  *at = 99;
  std::ofstream(Utf8Path(file), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto contents = [&] {
    std::ifstream in(Utf8Path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = contents();
  // Clears the queue so that the texts compared below come from the two blocks and the opening of
  // this file.
  ResetUserMessagesForTest();

  CManualSrc source(nullptr, m_block.data());
  CCalInfo info(unit, &source, nullptr, file);
  // Two blocks with different changes give two occasions to store. The file must stay byte for
  // byte the same, and the user gets a single message.
  SendWord(source, 21, 1700000000);
  SendWord(source, 22, 5);
  std::vector<CStr> texts;
  for (const SMessageItem& item : GetQueuedMessages()) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<CStr>{FormatId(CCalInfo::kTextCannotRead, file.GetFullPath())}));
  EXPECT_EQ(contents(), before);
}

TEST_F(CalInfoTest, NonFiniteVolumesAreLoggedWithTheirPortAndStoredAsTheyCome) {
  auto unit = Unit();
  CManualSrc source(nullptr, m_block.data());
  CCalInfo info(unit, &source, nullptr, unit->GetCalibrationFile());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint32_t bits = 0;
  // The bits are copied because a status word is an integer; a conversion of the value would not
  // keep the NaN pattern.
  std::memcpy(&bits, &nan, 4);
  SendWord(source, 59, bits);
  // A NaN is unequal even to itself, so an equality check would fail here.
  EXPECT_TRUE(std::isnan(info.GetData().GetFloat(59)));
  SendWord(source, 18, bits);  // the user hears of it once
  std::vector<std::string> texts;
  for (const SMessageItem& item : GetQueuedMessages()) texts.push_back(item.text.ToUtf8());
  // The first block gives the log line for word 59 and the message to the user. The second still
  // carries word 59, so it logs word 18 and then word 59 again, without another message.
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Non-finite value stored in adPortVolume[1]: nan",
                "Unit 1 (K7): the analyzer reported a calibration volume that is not a finite number. "
                "Calibrate the volumes again.",
                "Non-finite value stored in dManVolume: nan", "Non-finite value stored in adPortVolume[1]: nan"}));
}

}  // namespace

namespace {

// Prints the record twice, first with no dates and then with every item dated and some values
// moved off their nominal. The undated printout gives None in each section and lists five
// transducers.
TEST_F(CalInfoTest, ThePrintoutsOfARecord) {
  const int32_t saved = GetUnitSelection_GasPressure()->GetSelectedId();
  GetUnitSelection_GasPressure()->Select(34);  // mmHg, the internal unit
  auto unit = Unit();
  CManualSrc source(nullptr, m_block.data());
  CCalInfo info(unit, &source, nullptr, unit->GetCalibrationFile());
  const std::string none =
      "Manifold Temperature Offset:\r\n\tNone\r\n\r\n"
      "Pressure Offset:\r\nTransducer 1: None\r\nTransducer 2: None\r\nTransducer 3: None\r\n"
      "Transducer 4: None\r\nTransducer 5: None\r\n\r\n"
      "Pressure Scale:\r\nTransducer 1: None\r\nTransducer 2: None\r\nTransducer 3: None\r\n"
      "Transducer 4: None\r\nTransducer 5: None\r\n\r\n"
      "Servo Valve:\r\n\tNone\r\n\r\nVolume Calibration:\r\n\tNone\r\n\r\nSample Port Volumes:\r\n\tNone\r\n\r\n";
  EXPECT_EQ(info.PrintCalibration().ToUtf8(), none);
  Bytes record = RecordOf(info.GetData());
  auto put = [&](int word, uint32_t value) { NAnalyzer::Put32(record.data() + 4 * word, value); };
  auto putF = [&](int word, float value) { NAnalyzer::PutF32(record.data() + 4 * word, value); };
  // An item without a date prints None whatever its value, so the dates come first.
  for (int item = 0; item < 18; ++item) put(21 + item, 1700000000);
  // Words 0 to 5 are the offsets of transducers 1 to 6 and words 6 to 11 their scales. The 100000
  // counts print as 0.51 mmHg; the record's own scale of 5.0e-6 would give 0.50, so the difference
  // is converted with the nominal scale, of which 5.0e-6 is 98 percent.
  put(0, 268435456u + 100000);
  put(5, 1422000u - 50000);
  putF(6, 5.0e-6f);
  putF(11, 2.6e-8f);
  put(12, 10800000u + 417);
  putF(16, 49.5f);
  putF(17, 761.25f);
  putF(18, 18.75f);
  putF(19, 7.125f);
  putF(58, 0.5f);
  // With this word at 1 the printout has a line for transducer 6 in both pressure sections.
  put(57, 1);
  info.GetData().SetRecord(record.data());
  std::string expected =
      "Manifold Temperature Offset:\r\n\tDate: D\r\n\tDiff. from Nominal = 0.01 K\r\n\r\n"
      "Pressure Offset:\r\n"
      "Transducer 1: Date = D, Diff. from Nominal = 0.51 mmHg\r\n"
      "Transducer 2: Date = D, Diff. from Nominal = 0.00 mmHg\r\n"
      "Transducer 3: Date = D, Diff. from Nominal = 0.00 mmHg\r\n"
      "Transducer 4: Date = D, Diff. from Nominal = 0.00 mmHg\r\n"
      "Transducer 5: Date = D, Diff. from Nominal = 0.00 mmHg\r\n"
      "Transducer 6: Date = D, Diff. from Nominal = -0.0013 mmHg\r\n\r\n"
      "Pressure Scale:\r\n"
      "Transducer 1: Date = D, % of Nominal = 98\r\n"
      "Transducer 2: Date = D, % of Nominal = 100\r\n"
      "Transducer 3: Date = D, % of Nominal = 100\r\n"
      "Transducer 4: Date = D, % of Nominal = 100\r\n"
      "Transducer 5: Date = D, % of Nominal = 100\r\n"
      "Transducer 6: Date = D, % of Nominal = 102\r\n\r\n"
      "Servo Valve:\r\n\tDate: D\r\n"
      "\tLow Point:\tNominal: 50.00 mmHg\tActual: 49.50 mmHg'\r\n"
      "\tHigh Point:\tNominal: 760.00 mmHg\tActual: 761.25 mmHg'\r\n\r\n"
      "Volume Calibration:\r\n\tDate: D\r\n\tSystem = 18.7500 cm\u00b3\r\n\t10 mmHg = 7.1250 cm\u00b3\r\n"
      "\tReference = 50.0000 cm\u00b3\r\n\r\n"
      "Sample Port Volumes:\r\n\tDate: D\r\n\tPort 1: 0.5000 cm\u00b3\r\n\tPort 2: 0.0000 cm\u00b3\r\n"
      "\tPort 3: 0.0000 cm\u00b3\r\n\r\n";
  const std::string date = FormatCalDate(1700000000).ToUtf8();
  ASSERT_FALSE(date.empty());
  // Puts the formatted date in place of each D that stands for one.
  for (size_t at = expected.find(" D"); at != std::string::npos; at = expected.find(" D", at + 1)) {
    // " D" also begins " Date" and " Diff.", so a match counts only when a line end or a comma
    // follows.
    if (expected.compare(at, 4, " D\r\n") != 0 && expected.compare(at, 3, " D,") != 0) continue;
    expected.replace(at + 1, 1, date);
  }
  EXPECT_EQ(info.PrintCalibration().ToUtf8(), expected);
  EXPECT_EQ(ScalePercentOfNominal(5.0e-6f, 1), 98);
  GetUnitSelection_GasPressure()->Select(saved);
}

}  // namespace
