/*
 * Checks how a unit's section in aldrane.ini becomes its names, colours, files and valves, how it
 * tells listeners of changes, and how instrument addresses and installed settings files are found.
 * Tests that need settings write the ini in a temporary folder first and construct the unit
 * afterwards. Small listener types record the calls they get, so that both number and order can be
 * compared. Where a second opinion is to be had, the expected values come from outside, such as
 * the system's address functions or python's configparser. The address tests use no fixture and
 * set up what they need themselves.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/UnitAddresses.h"

namespace fs = std::filesystem;

namespace {

// Cuts each 16-bit unit to one byte, which is right for ASCII text only; the paths and addresses
// compared here are ASCII.
std::string Utf8(const CStr& text) {
  std::string out;
  for (char16_t c : text.Text()) out.push_back(static_cast<char>(c));
  return out;
}

// The members depend on each other in the order they are declared: the folder gives the ini path,
// and the defaults are set up with that path.
class InstConfigTest : public ::testing::Test {
 protected:
  // Replaces the whole file, so a test that loops over cases starts each one without the keys of
  // the last.
  void WriteIni(const std::string& text) const { std::ofstream(m_ini) << text; }
  std::string Hardware() const { return (m_folder.Path() / "Hardware").string() + "/"; }

  testsupport::TempFolder m_folder{"instconfig"};
  fs::path m_ini = m_folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults m_defaults{m_ini};
};

// Keeps every busy notice in order. It gets none until Register is called, unlike SNotify below.
struct SListener : CInstConfigData {
  using CInstConfigData::CInstConfigData;
  void OnBusyChanged(bool busy) override { calls.push_back(busy); }
  std::vector<bool> calls;
};

// Keeps the manual control notices; constructing it is enough to be told.
struct SNotify : CInstConfigNotify {
  using CInstConfigNotify::CInstConfigNotify;
  void OnManualControlChanged(bool on) override { calls.push_back(on); }
  std::vector<bool> calls;
};

TEST_F(InstConfigTest, ReadsItsSectionAndNamesItsFiles) {
  WriteIni("[Unit 3]\nSerial=123\nModel=K618\nPort=7\nBackColor=10 20 30\nForeColor=1 2\n");
  CInstConfigK614 unit(3);
  EXPECT_EQ(unit.GetFirstCommandId(), 4200);
  EXPECT_EQ(unit.GetInfoCommandId(), 4203);
  EXPECT_EQ(unit.GetSectionName(), CStr(u"Unit 3"));
  EXPECT_EQ(unit.GetModel(), CStr(u"K618"));
  EXPECT_EQ(unit.GetPortText(), CStr(u"7"));
  // The ini lists red, green and blue, and the packed value has red in the lowest byte: 10 20 30
  // becomes 0x1E140A.
  EXPECT_EQ(unit.GetBackColor(), 30u * 65536 + 20 * 256 + 10);
  EXPECT_EQ(unit.GetForeColor(), 2u * 256 + 1);  // blue keeps the default's 0
  const std::pair<const CFileSpec&, const char*> files[] = {
      {unit.GetSettingsFile(), "123.sst"},
      {unit.GetCalibrationFile(), "cal123.dat"},
      {unit.GetSecondCalibrationFile(), "cal123.dat"},
      {unit.GetConfigurationFile(), "123.cfg"},
      {unit.GetScheduledTestsFile(), "scheddiagtests123.dat"},
      {unit.GetProblemDiagnosticFile(), "probdiag123.dat"},
  };
  for (const auto& [file, name] : files) EXPECT_EQ(Utf8(file.GetFullPath()), Hardware() + name);
  EXPECT_EQ(Utf8(unit.GetInfoFile().GetFullPath()), Hardware() + "info123.dat");
  // The firmware file's name does not contain the serial number, unlike those above.
  EXPECT_EQ(Utf8(unit.GetFirmwareFile().GetFullPath()), Hardware() + "aldrane.BIN");
  EXPECT_EQ(Utf8(unit.GetDataFolder()), Hardware());

  // The service unit is given neither a serial nor a settings section, and ignores the "Unit %d"
  // pattern for its section name.
  CInstConfigBase service(CInstConfigBase::kServiceUnit, CStr(), CStr(u"Unit %d"), 0);
  EXPECT_EQ(service.GetSerialNumber(), CStr(u"service"));
  EXPECT_EQ(service.GetSectionName(), CStr(u"Diagnostic Unit"));
}

// Each colour part falls back by itself. "10 20" sets red and green and leaves blue at the default
// 0xFF, hence 0xFF140A, while "x" yields no part at all and stays white.
TEST_F(InstConfigTest, MissingColoursAndSettingsGiveTheirDefaults) {
  const struct {
    const char* text;
    uint32_t back;
  } cases[] = {
      {"", 0xFFFFFF}, {"BackColor=10 20 30\n", 0x1E140A}, {"BackColor=10 20\n", 0xFF140A}, {"BackColor=x\n", 0xFFFFFF}};
  for (const auto& c : cases) {
    WriteIni(std::string("[Unit 1]\n") + c.text);
    CInstConfigK614 unit(1);
    EXPECT_EQ(unit.GetBackColor(), c.back) << c.text;
    EXPECT_EQ(unit.GetForeColor(), 0u);
    EXPECT_TRUE(unit.GetSerialNumber().IsEmpty());
  }
}

// The serial is part of file names, so a separator in it could lead out of the Hardware folder,
// and a leading dot would hide the file.
TEST_F(InstConfigTest, SerialNumbersThatLeaveTheFolderAreMadeSafe) {
  for (const char* serial : {"../a/b", "..\\x", ".hidden", "a\tb"}) {
    WriteIni(std::string("[Unit 1]\nSerial=") + serial + "\n");
    CInstConfigK614 unit(1);
    for (const CFileSpec* file : {&unit.GetSettingsFile(), &unit.GetCalibrationFile(), &unit.GetConfigurationFile()}) {
      const fs::path path(Utf8(file->GetFullPath()));
      EXPECT_EQ(path.parent_path().string() + "/", Hardware()) << serial;
      EXPECT_NE(path.filename().string().front(), '.') << serial;
    }
  }
  // A leading dot and each separator become underscores, while the second dot may stay: "../a/b"
  // turns into "_._a_b". An ordinary serial with a hyphen is left alone.
  EXPECT_EQ(SerialFileName(CStr(u"../a/b")), CStr(u"_._a_b"));
  EXPECT_EQ(SerialFileName(CStr(u"K618-0042")), CStr(u"K618-0042"));
}

// The prefix is compared without regard to case and must be complete and at the start, so "de" and
// "xdem" do not count.
TEST_F(InstConfigTest, DemonstrationUnitsBeginWithDem) {
  const std::pair<const char*, bool> cases[] = {{"dem", true},   {"DEMO1", true}, {"Dem42", true}, {"de", false},
                                                {"xdem", false}, {"", false},     {"1234", false}};
  for (const auto& [serial, demo] : cases) {
    CInstConfigBase unit(1, CStr::FromUtf8(serial), CFileSpec(CStr::FromUtf8(m_folder.Path().string())));
    EXPECT_EQ(unit.IsDemo(), demo) << serial;
  }
}

TEST_F(InstConfigTest, AnAnalyzerRegistersItsLibraryInTheAnalyzersScriptTable) {
  // The tables belong to the process, so entries from units of earlier tests are removed first.
  GetScriptVariableTable(0).Clear();
  GetScriptVariableTable(1).Clear();
  {
    CInstConfigK614 unit(1);
    CInstConfigK614 second(2);
    // Two units register the same library, and the set holds it once.
    EXPECT_EQ(GetScriptVariableTable(0).GetLibraries(), (std::set<CScrVariableTable::Entry>{{std::nullopt, 30352}}));
    EXPECT_TRUE(GetScriptVariableTable(1).GetLibraries().empty());
    EXPECT_EQ(unit.GetLibrarySet(), (CInstConfigBase::LibrarySet{{CStr(), 0}}));
  }
  // The table is the process's: it outlives the units.
  EXPECT_TRUE(GetScriptVariableTable(0).Contains(std::nullopt, 30352));
  EXPECT_FALSE(GetScriptVariableTable(0).Contains(CStr(u"x"), 30352));
}

// Helium has valve 7 without being among the three names; names 1, 2 and 3 have valves 8, 9 and
// 14. Case is ignored, and 0 means that the gas is not connected.
TEST_F(InstConfigTest, InletValvesFollowTheGasNames) {
  CInstConfigK614 unit(1);
  unit.SetGasNames(CStr(u"N2"), CStr(u"Ar"), CStr(u"CO2"));
  const std::pair<const char16_t*, int> cases[] = {{u"he", 7},   {u"HE", 7}, {u"n2", 8}, {u"Ar", 9},
                                                   {u"co2", 14}, {u"Kr", 0}, {u"", 0}};
  for (const auto& [gas, valve] : cases) {
    EXPECT_EQ(unit.GetInletValve(CStr(gas)), valve);
    EXPECT_EQ(unit.IsGasConnected(CStr(gas)), valve != 0);
  }
  unit.SetGasNames(CStr(u"N2"), CStr(u"n2"), CStr());
  EXPECT_EQ(unit.GetInletValve(CStr(u"N2")), 8);  // the first match
  EXPECT_EQ(unit.GetInletValve(CStr()), 0);       // an empty gas name 3 matches nothing
}

// Values are used up in the order of the tokens. After a [SEC], which takes the first value, [PR1]
// shows the second, 12.5; without a [SEC] it shows the first, 0.2.
TEST_F(InstConfigTest, StatusTextsReplaceTheirTokens) {
  const float values[] = {0.2f, 12.5f, 3.14159f, 7.0f};
  const CStr pressure = DPressure1(12.5).FormatValue();
  const CStr unit = DPressure0().GetUnitLabel();
  // A number in brackets is a count of decimals, not an index: [2]|[0]|[3] takes 0.2, 12.5 and
  // 3.14159 in turn and gives 0.20, 12 and 3.142. Unknown tokens and a bracket that is not closed
  // stay as they are.
  const struct {
    const char16_t* text;
    int count;
    std::u16string expected;
  } cases[] = {
      {u"[SEC] s, [PR1] [PR-U]", 2, u"1 s, " + pressure.Text() + u" " + unit.Text()},
      {u"[X] [SEC]", 1, u"[X] 1"},
      {u"[SEC]", 1, u"1"},
      {u"[2]|[0]|[3]", 4, u"0.20|12|3.142"},
      {u"a [PR1] [PR2] [PR3]", 1, u"a " + DPressure1(0.2).FormatValue().Text() + u"  "},  // no value past the count
      {u"open [PR1", 0, u"open [PR1"},
      {u"[Po]", 0, DPoPressure().GetUnitLabel().Text()},
      {u"no tokens", 4, u"no tokens"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceStatusTokens(CStr(c.text), c.count, values).Text(), c.expected);
  // Seconds round to the nearest whole number with halves going up, and are at least 1, so 2.5
  // gives 3 and -5 gives 1. The 0.2 in the table above becomes 1 for the same reason.
  const float seconds[] = {2.4f, 2.5f, 1.49f, -5.0f};
  const char16_t* expected[] = {u"2", u"3", u"1", u"1"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReplaceStatusTokens(CStr(u"[SEC]"), 1, seconds + i).Text(), expected[i]);
  EXPECT_TRUE(CInstConfigK614::FormatStatusText(0, 4, values).IsEmpty());
}

TEST_F(InstConfigTest, BusyAndManualControlTellTheirListeners) {
  auto unit = std::make_shared<CInstConfigK614>(1);
  SListener first(*unit);
  SListener second(*unit);
  first.Register();
  // Registering twice must not bring each notice twice; the equal call lists below show that.
  first.Register();
  second.Register();
  // An end without a begin is ignored and tells nobody.
  unit->EndBusy();
  EXPECT_TRUE(first.calls.empty());
  unit->BeginBusy();
  unit->BeginBusy();
  unit->SetBusy(0, false);
  unit->EndBusy();
  // Both begins are passed on as true, but the two ends bring a single false.
  EXPECT_EQ(first.calls, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(second.calls, first.calls);
  {
    // The listener leaves the unit's list when it is destroyed; otherwise the unit would keep a
    // pointer to a dead object.
    SListener gone(*unit);
    gone.Register();
  }
  EXPECT_EQ(unit->GetDataListeners().size(), 2u);

  SNotify notify(unit);
  unit->SetManualControl(true);
  unit->SetManualControl(false);
  EXPECT_EQ(notify.calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(unit->IsManualControl());
}

TEST_F(InstConfigTest, WrittenSettingsReadBackWithConfigParser) {
  WriteIni("[Unit 2]\nSerial=77\nSessionID=abc\n");
  CInstConfigK614 unit(2);
  unit.UpdateSessionId(0);
  EXPECT_FALSE(unit.IsNewSession());  // a text that is no number counts as 0
  // Above 2147483647, so the number has to be kept and read back as unsigned.
  unit.UpdateSessionId(4000000000u);
  EXPECT_TRUE(unit.IsNewSession());
  // The same id again is no new session, which shows that the last one was stored.
  unit.UpdateSessionId(4000000000u);
  EXPECT_FALSE(unit.IsNewSession());
  unit.SetUnitSetting(CStr(u"TCPAddr"), CStr(u"192.168.77.5"));
  const std::string program =
      "import configparser,sys\nc=configparser.ConfigParser()\nc.optionxform=str\nc.read(sys.argv[1])\n"
      "print(c['Unit 2']['SessionID'], c['Unit 2']['TCPAddr'], c['Unit 2']['Serial'])";
  // configparser keeps the case of the keys through optionxform=str, so a key written in another
  // case would be missed. The untouched Serial must still be there.
  const auto result = testsupport::RunProgram({testsupport::kSystemPython, "-c", program, m_ini.string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "4000000000 192.168.77.5 77\n");
  EXPECT_EQ(unit.GetUnitSetting(CStr(u"Missing"), CStr(u"d"), CFileSpec(), true), CStr(u"d"));
}

TEST_F(InstConfigTest, LibrarySetsOfTheAnalyzer) {
  CInstConfigK614 unit(1);
  // Turns the second part of the library entry from 0, as in the test above, into 1.
  unit.SetLowPressureTransducer(true);
  EXPECT_EQ(unit.GetLibrarySet(), (CInstConfigBase::LibrarySet{{CStr(), 1}}));
  EXPECT_EQ(unit.GetLibrarySet().size(), 1u);  // filled once
}

// Takes inet_pton as the measure, including for texts with a missing or extra part, an octet above
// 255 or a stray space.
TEST(UnitAddressesTest, ParseAndFormatAgreeWithTheSystem) {
  for (const char* text :
       {"192.168.77.101", "0.0.0.0", "255.255.255.255", "10.0.0.1", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3",
        "a.b.c.d", "1.2.3.4 ", " 1.2.3.4", "", "1.2.3.", "999999999999.1.1.1"}) {
    in_addr system{};
    const bool systemParsed = inet_pton(AF_INET, text, &system) == 1;
    uint32_t ours = 0;
    EXPECT_EQ(ParseIPv4(CStr::FromUtf8(text), ours), systemParsed) << text;
    // After a failed parse there is no system address to compare with.
    if (!systemParsed) continue;
    EXPECT_EQ(ours, ntohl(system.s_addr)) << text;
    char back[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &system, back, sizeof back);
    EXPECT_EQ(Utf8(FormatIPv4(ours)), back);
  }
  uint32_t signedAddress = 0;
  // Signs stand outside the table because inet_pton refuses them. "-0" passes since its value is
  // 0, whereas "-1" is below the range.
  EXPECT_TRUE(ParseIPv4(CStr(u"+10.-0.+0.7"), signedAddress));  // a sign is allowed
  EXPECT_EQ(signedAddress, 0x0A000007u);
  EXPECT_FALSE(ParseIPv4(CStr(u"10.-1.0.7"), signedAddress));  // but no negative octet
}

TEST(UnitAddressesTest, TheFirstFreeAddressOfTheNetwork) {
  testsupport::TempFolder folder("addresses");
  const fs::path a = folder.Path() / "a.ini";
  const fs::path b = folder.Path() / "b.ini";
  std::ofstream(a) << "[private]\nPCIP=192.168.77.2\nUnits=9\nKestrovas=1\n[Unit 7]\nTCPAddr=192.168.77.4\n"
                      "[Kestrova 1]\nTCPAddr=bad\n";
  std::ofstream(b) << "[private]\nUnits=1\n[Unit 1]\nTCPAddr=192.168.77.3\n";
  const std::vector<CFileSpec> files{CFileSpec(CStr::FromUtf8(a.string())), CFileSpec(CStr::FromUtf8(b.string()))};
  // Unit 7 lies past the six units of a kind that are looked at.
  EXPECT_EQ(FindFreeInstrumentAddress(files, CStr(u"192.168.77.101")), CStr(u"192.168.77.4"));
  // Without a valid address there is no network to search, and the result is empty.
  EXPECT_EQ(FindFreeInstrumentAddress(files, CStr(u"not an address")), CStr());
  std::vector<CFileSpec> many;
  // Occupies 2 to 253, one file each. The empty result shows that 254 is not offered, and the test
  // above that 1 is not either.
  for (int i = 2; i <= 253; ++i) {
    const fs::path file = folder.Path() / ("u" + std::to_string(i) + ".ini");
    std::ofstream(file) << "[private]\nPCIP=10.1.1." << i << "\n";
    many.emplace_back(CStr::FromUtf8(file.string()));
  }
  EXPECT_EQ(FindFreeInstrumentAddress(many, CStr(u"10.1.1.1")), CStr());
  // Dropping the last file frees 253, the highest address the search gives out.
  many.pop_back();
  EXPECT_EQ(FindFreeInstrumentAddress(many, CStr(u"10.1.1.1")), CStr(u"10.1.1.253"));
}

TEST(UnitAddressesTest, InstalledSettingsFilesComeFromTheRegistryStore) {
  testsupport::TempFolder folder("registry");
  // getenv returns null for an unset variable, and a string cannot be built from null. An unset
  // variable is kept as the empty text, which makes the end of the test unset it again.
  const std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  // The registry store is looked up below this folder, so the variable must be set before the list
  // is asked for.
  setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
  fs::create_directories(folder.Path() / "Harvelle");
  const fs::path programs = folder.Path() / "programs";
  fs::create_directories(programs);
  std::ofstream(programs / "one.ini") << "\n";
  std::ofstream(programs / "two.ini") << "\n";
  std::ofstream(folder.Path() / "Harvelle" / "HKEY_CLASSES_ROOT.ini")
      << "[Harvelle\\One\\path]\n@=" << (programs / "one").string()
      << "\n[Harvelle\\Gone\\path]\n@=" << (programs / "gone").string()
      << "\n[Other\\Three\\path]\n@=" << (programs / "two").string() << "\n";
  std::ofstream(folder.Path() / "Harvelle" / "HKEY_LOCAL_MACHINE.ini")
      << "[SOFTWARE\\Harvelle\\Two]\nApp=two\nPath=" << programs.string() << "\n[SOFTWARE\\Harvelle\\NoApp]\nPath=x\n";
  // The classes entry gives a path without its extension, and the machine entry gives folder and
  // name apart; both lead to an .ini file. Left out are the entry whose file does not exist, the
  // one under another top key and the one without an App value.
  const std::vector<CFileSpec> list = ListInstalledSettingsFiles();
  std::vector<std::string> names;
  for (const CFileSpec& file : list) names.push_back(Utf8(file.GetFullPath()));
  EXPECT_EQ(names, (std::vector<std::string>{(programs / "one.ini").string(), (programs / "two.ini").string()}));
  if (old.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

}  // namespace
