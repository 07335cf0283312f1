// The degas calibration record: subset 3 against files made by the record's table in python, the defaults,
// the merge by date as a table, and the texts of the information fields and the printout.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "degas/calib/CalDataQ41.h"
#include "degas/helpers/KTRTestSupport.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/runtime/DateTime.h"
#include "persistence/files/FileManager.h"
#include "platform/os/Clock.h"

namespace {

constexpr int64_t kNow = 1700000000;

// Runs the fixture script and decodes the first line of its output as pairs of hex digits: "0a1b"
// gives the bytes 10 and 27. A failing exit code is noted as a test failure but does not stop the
// caller, which still gets whatever was decoded.
std::vector<uint8_t> Python(const std::vector<std::string>& args) {
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/ktr_cal_file.py"};
  command.insert(command.end(), args.begin(), args.end());
  const auto result = testsupport::RunProgram(command);
  EXPECT_EQ(result.exitCode, 0);
  std::vector<uint8_t> bytes;
  // Takes complete pairs only, so a single digit left at the end of the output is dropped.
  for (size_t i = 0; i + 1 < result.output.size() && result.output[i] != '\n'; i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(result.output.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The stored part of a record. The selector lies behind these 64 bytes, so comparisons made this
// way ignore it.
std::vector<uint8_t> First64(const SKTRCalRecord& r) {
  const auto bytes = ktrtest::Bytes(r);
  return {bytes.begin(), bytes.begin() + 64};
}

// The bit pattern of a float, for comparing constants exactly instead of through a rounded
// decimal.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Gives each test a file manager, a stopped clock at kNow and a folder of its own. The selected
// pressure unit is shared by the whole process, so SetUp saves it and TearDown puts it back; the
// texts checked below depend on it.
class CalDataQ41Test : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateFileManager(u"Aldrane K618");
    savedPressureUnit = GetUnitSelection_GasPressure()->GetSelectedId();
    GetUnitSelection_GasPressure()->Select(34);  // mmHg, the internal unit
  }
  void TearDown() override {
    GetUnitSelection_GasPressure()->Select(savedPressureUnit);
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }
  CFileSpec File(const std::string& name) const { return CFileSpec(CStr::FromUtf8(Path(name))); }
  // The serial number matters to some tests: one starting with "dem" stands for a demonstration
  // unit.
  std::shared_ptr<CInstConfigBase> Unit(const char16_t* serial) {
    return std::make_shared<CInstConfigBase>(1, CStr(serial), CFileSpec(CStr::FromUtf8(folder.Path().string())));
  }

  platform::clock::FakeClock clock{1000, kNow};
  int32_t savedPressureUnit = 0;
  testsupport::TempFolder folder{"caldataq41"};
};

TEST_F(CalDataQ41Test, Subset3RoundTripsThroughFilesOfTheTable) {
  const std::vector<uint8_t> sample = Python({"record"});
  ASSERT_EQ(64u, sample.size());
  // Called for the file it writes; the returned bytes are not used.
  Python({"make", Path("made.cal")});
  auto unit = Unit(u"0123");
  {
    CCalDataQ41 read(File("made.cal"), unit);
    EXPECT_EQ(sample, First64(read.GetRecord()));
    EXPECT_TRUE(read.IsComplete());
  }
  // A record taken whole from the unit is what the file holds afterwards.
  SKTRCalRecord unitRecord;
  std::memcpy(&unitRecord, sample.data(), 64);
  unitRecord.selector = 77;  // not part of the stored record
  {
    CCalDataQ41 fresh(File("new.cal"), unit);
    EXPECT_FALSE(fresh.IsComplete());
    // With true the record is taken whole and no dates are weighed, so no flag is set although the
    // dates differ from the defaults.
    const CCalDataQ41::SMerge flags = fresh.Merge(unitRecord, true);
    EXPECT_FALSE(flags.hostNewer || flags.unitNewer || flags.stamped);
  }
  // The payload is 65 bytes: a leading 1, then the 64 stored bytes. The selector value 77 must not
  // turn up in it.
  std::vector<uint8_t> payload{1};
  payload.insert(payload.end(), sample.begin(), sample.end());
  EXPECT_EQ(payload, Python({"payload", Path("new.cal")}));
}

TEST_F(CalDataQ41Test, ANewRecordHoldsTheDefaults) {
  CCalDataQ41 fresh(File("none.cal"), Unit(u"0123"));
  const SKTRCalRecord& r = fresh.GetRecord();
  EXPECT_EQ(0x36A47944u, Bits(r.pressureScaleFactor));
  EXPECT_EQ(0x3A83126Fu, Bits(r.vacuumLevel));
  EXPECT_EQ(First64(KTRDefaultCalRecord()), First64(r));
  EXPECT_FALSE(fresh.IsComplete());
  CStr out;
  fresh.WriteVacuumGauge(out);
  fresh.WritePressureOffset(out);
  fresh.WritePressureScale(out);
  fresh.WriteServoValve(out);
  EXPECT_EQ(
      CStr(u"Vacuum Gauge:\r\n    None\r\n\r\nPressure Offset:\r\n    None\r\n\r\nPressure Scale:\r\n    None\r\n\r\n"
           u"Servo Valve:\r\n    None\r\n\r\n"),
      out);
  for (int id : {165, 167}) EXPECT_EQ(CStr(u"None"), fresh.GetInfoText(id)) << id;
  // 164 and 169 show dates once the record is calibrated; without a date they stay empty instead
  // of saying None.
  for (int id : {164, 166, 168, 169}) EXPECT_EQ(CStr(), fresh.GetInfoText(id)) << id;
}

TEST_F(CalDataQ41Test, AFileThatCannotBeReadIsSaidOnceExceptForADemonstrationUnit) {
  std::shared_ptr<SFakeLogRecord> record;
  InstallFakeLog(record);
  std::ofstream(Path("garbage.cal"), std::ios::binary) << "not a subset file at all, not at all";
  for (const char16_t* serial : {u"0123", u"dem7"}) {
    // The same fake log serves both units, so the boxes are cleared to count those of one unit.
    record->boxes.clear();
    CCalDataQ41 data(File("garbage.cal"), Unit(serial));
    // An unreadable file leaves the defaults in place, whether or not a message was shown.
    EXPECT_EQ(First64(KTRDefaultCalRecord()), First64(data.GetRecord()));
    EXPECT_FALSE(data.IsComplete());
    const bool demo = serial[0] == u'd';
    ASSERT_EQ(demo ? 0u : 1u, record->boxes.size()) << demo;
    if (!demo) {
      EXPECT_NE(std::string::npos, record->boxes[0].text.ToUtf8().find("garbage.cal"));
    }
  }
  // Takes the fake log out again, so that later tests in this process do not write into it.
  InstallApplicationLog(nullptr);
}

TEST_F(CalDataQ41Test, EachItemIsMergedByItsDate) {
  // Host and unit hold every date at 1000 and values of their own; a case changes the offset item's dates
  // (or another item's) and says what the host copy holds afterwards.
  auto host = [] {
    SKTRCalRecord r = KTRDefaultCalRecord();
    r.pressureZeroTime = r.pressureScaleTime = r.vacuumLevelTime = r.servoTime = r.servoTime2 = 1000;
    return r;
  };
  auto unit = [] {
    SKTRCalRecord r = KTRDefaultCalRecord();
    r.pressureZeroTime = r.pressureScaleTime = r.vacuumLevelTime = r.servoTime = r.servoTime2 = 1000;
    // The one value in which the unit differs from the host, so the offset afterwards tells whose
    // item was kept.
    r.pressureZeroOffset = 1.0f;
    return r;
  };
  // hostNewer, unitNewer and stamped are the flags Merge returns; date and offset are what the
  // host record holds after it.
  struct SCase {
    const char* name;
    uint32_t hostDate, unitDate;
    bool hostNewer, unitNewer, stamped;
    uint32_t date;  // of the host's offset afterwards
    float offset;
  };
  // The offset of the default record, and so the host's own value in the cases below.
  const float nominal = 64424508.0f;
  // Dates compare as unsigned numbers. A unit date of -1 is first replaced by the current time:
  // 1700000000 beats a host date of 1000, but loses to 0x80000000, which is 2147483648. The
  // stamped flag is set in both cases, even when the host's item is kept. A host date of -1 is not
  // stamped but counts as never, so 1000 on the unit is later.
  const std::vector<SCase> cases = {
      {"unit later", 1000, 2000, false, true, false, 2000, 1.0f},
      {"unit earlier", 1000, 500, true, false, false, 1000, nominal},
      {"equal dates: the unit's values, no flag", 1000, 1000, false, false, false, 1000, 1.0f},
      {"-1 stamped now, later than the host", 1000, 0xFFFFFFFFu, false, true, true, uint32_t(kNow), 1.0f},
      {"-1 stamped now, earlier than the host", 0x80000000u, 0xFFFFFFFFu, true, false, true, 0x80000000u, nominal},
      {"0x80000000 is later than 0x7FFFFFFF", 0x7FFFFFFFu, 0x80000000u, false, true, false, 0x80000000u, 1.0f},
      {"0x7FFFFFFF is earlier than 0x80000000", 0x80000000u, 0x7FFFFFFFu, true, false, false, 0x80000000u, nominal},
      {"never (0) on the unit", 1000, 0, true, false, false, 1000, nominal},
      {"never (-1) on the host", 0xFFFFFFFFu, 1000, false, true, false, 1000, 1.0f},
      {"never on both", 0, 0, false, false, false, 0, 1.0f},
  };
  auto fileUnit = Unit(u"0123");
  for (const SCase& c : cases) {
    CCalDataQ41 data(File("merge.cal"), fileUnit);
    SKTRCalRecord h = host();
    h.pressureZeroTime = c.hostDate;
    // The file is shared by the cases, so the host record is set anew before each merge and
    // nothing is carried over.
    data.SetRecord(h);
    SKTRCalRecord u = unit();
    u.pressureZeroTime = c.unitDate;
    const CCalDataQ41::SMerge m = data.Merge(u, false);
    EXPECT_EQ(c.hostNewer, m.hostNewer) << c.name;
    EXPECT_EQ(c.unitNewer, m.unitNewer) << c.name;
    EXPECT_EQ(c.stamped, m.stamped) << c.name;
    EXPECT_EQ(c.date, data.GetRecord().pressureZeroTime) << c.name;
    EXPECT_EQ(c.offset, data.GetRecord().pressureZeroOffset) << c.name;
  }

  // An item takes its own values only: the servo low point 48 and 56, the vacuum gauge 24 and 32.
  SKTRCalRecord r;
  {
    CCalDataQ41 data(File("items.cal"), fileUnit);
    data.SetRecord(host());
    // Starts as a copy of the host's record, so the fields changed below are the only differences.
    SKTRCalRecord u = host();
    u.servoTime = u.vacuumLevelTime = 2000;
    // The two servo dates point opposite ways: 2000 is later than the host's 1000 and brings in
    // servoA and servoC, while 500 is earlier and leaves servoB and servoD alone.
    u.servoTime2 = 500;
    u.servoA = u.servoB = u.servoC = u.servoD = 5.0f;
    u.vacuumGaugeA = u.vacuumGaugeB = u.vacuumLevel = u.vacuumReference = 6.0f;
    // Later than the host's value, yet not taken over: the check below still finds 0. This second
    // date plays no part in the merge.
    u.vacuumLevelTime2 = 3000;
    data.Merge(u, false);
    r = data.GetRecord();
  }
  EXPECT_EQ((std::vector<float>{5, 4095, 5, 268435456}), (std::vector<float>{r.servoA, r.servoB, r.servoC, r.servoD}));
  EXPECT_EQ((std::vector<float>{6, 7717519.5f, 6, 760}),
            (std::vector<float>{r.vacuumGaugeA, r.vacuumGaugeB, r.vacuumLevel, r.vacuumReference}));
  EXPECT_EQ(0u, r.vacuumLevelTime2);
  // Merged and saved: the file holds it.
  CCalDataQ41 again(File("items.cal"), fileUnit);
  // A second object on the same file shows that the merged values were written and not just held
  // in memory.
  EXPECT_EQ(First64(r), First64(again.GetRecord()));
}

TEST_F(CalDataQ41Test, TheTextsOfACalibratedRecord) {
  CCalDataQ41 data(File("texts.cal"), Unit(u"0123"));
  SKTRCalRecord r = KTRDefaultCalRecord();
  // All five dates are set because IsComplete is expected to be true; the defaults alone are not
  // complete.
  r.pressureZeroTime = r.pressureScaleTime = r.vacuumLevelTime = 1700000000;
  r.servoTime = 1700000100;
  // Later than servoTime by 100 seconds, so the texts show which of the two servo dates is
  // printed: this one.
  r.servoTime2 = 1700000200;
  data.SetRecord(r);
  EXPECT_TRUE(data.IsComplete());
  // The expected dates go through the same formatter, so the test does not depend on the local
  // time zone.
  const CStr date = CDateTime(1700000000).FormatLocal();
  const CStr servoDate = CDateTime(1700000200).FormatLocal();
  EXPECT_EQ(date, data.GetInfoText(164));
  EXPECT_EQ(CStr(u"100.00 %"), data.GetInfoText(167));
  EXPECT_EQ(servoDate, data.GetInfoText(169));

  CStr scale;
  data.WritePressureScale(scale);
  EXPECT_EQ(
      CStr(u"Pressure Scale:\r\n    Date:              ") + date + CStr(u"\r\n    Percent of Nominal = 100.00\r\n\r\n"),
      scale);
  // The default servo points: about 0 mmHg low and 1000 mmHg high, nominal and actual alike.
  CStr servo;
  data.WriteServoValve(servo);
  const std::string text = servo.ToUtf8();
  ASSERT_EQ(0u, text.find("Servo Valve:\r\n    Date:              " + servoDate.ToUtf8() + "\r\n    Low Point:  "));
  std::vector<double> values;
  // Collects the number behind each "= " in the order printed. strtod stops at the first character
  // that is not part of a number, so a unit after the value does no harm.
  for (size_t at = text.find("= "); at != std::string::npos; at = text.find("= ", at + 2))
    values.push_back(std::strtod(text.c_str() + at + 2, nullptr));
  ASSERT_EQ(4u, values.size());
  // The points are converted from counts, so they are compared within a tolerance.
  EXPECT_NEAR(0.0, values[0], 0.05);
  EXPECT_NEAR(0.0, values[1], 0.05);
  EXPECT_NEAR(1000.0, values[2], 0.5);
  EXPECT_NEAR(1000.0, values[3], 0.5);
  EXPECT_NE(std::string::npos, text.find("  \r\n\r\n"));

  // The gauge at its reference count reads the 0.001 mmHg end of its table: 1 as a vacuum level.
  CStr gauge;
  data.WriteVacuumGauge(gauge);
  const std::string g = gauge.ToUtf8();
  const size_t nominalAt = g.find("    Nominal    = ");
  const size_t actualAt = g.find(", Actual = ");
  ASSERT_NE(std::string::npos, nominalAt);
  ASSERT_NE(std::string::npos, actualAt);
  // 17 and 11 are the lengths of the two labels searched for above; change them together with the
  // labels.
  EXPECT_DOUBLE_EQ(1.0, std::strtod(g.c_str() + nominalAt + 17, nullptr));
  EXPECT_DOUBLE_EQ(1.0, std::strtod(g.c_str() + actualAt + 11, nullptr));
  // Three line ends, six characters, must close the text: one more than after the pressure scale.
  EXPECT_EQ(g.size() - 6, g.rfind("\r\n\r\n\r\n"));

  CStr offset;
  data.WritePressureOffset(offset);
  const std::string o = offset.ToUtf8();
  ASSERT_NE(std::string::npos, o.find("\r\nNominal="));
  // No spaces around the equals sign here, unlike the gauge text, so the number starts 8
  // characters on.
  EXPECT_DOUBLE_EQ(0.0, std::strtod(o.c_str() + o.find("Nominal=") + 8, nullptr));
}

}  // namespace
