// The degas units' sections as another reader of the settings file (configparser) sees them after the chain's
// compaction and after adding units: the sections moved together, the count, the address given, the serial
// numbers refused and why.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/unit/KestrovaSlots.h"
#include "degas/unit/KTRUnitsFixture.h"

namespace kestrovaslots_test {

namespace fs = std::filesystem;

// The file's "section|key|value" lines.
std::set<std::string> Read(const fs::path& ini) {
  // The script is run by a separate Python process, so the expectations rest on how configparser
  // reads the file and not on the program's own reader.
  const auto result =
      testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/ini_dump.py", ini.string()});
  // A set keeps neither order nor duplicates, so count() of a line gives 0 or 1 and the tests do
  // not depend on the order of the sections.
  std::set<std::string> lines;
  size_t start = 0;
  // Only text ended by a newline is taken. For "a\nb\n" the entries start at 0 and 2; from 4 on no
  // newline is found and the loop ends.
  for (size_t end; (end = result.output.find('\n', start)) != std::string::npos; start = end + 1)
    lines.insert(result.output.substr(start, end - start));
  return lines;
}

CFileSpec Spec(const fs::path& path) { return CFileSpec(CStr::FromUtf8(path.string())); }

TEST(KestrovaSlots, CompactionMovesWholeSections) {
  testsupport::TempFolder folder("kestrovaslots");
  const fs::path ini = folder.Path() / "aldrane.ini";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the next call reads it. The count says 3 while section 2 is missing.
  std::ofstream(ini) << "[private]\nKestrovas=3\n[Kestrova 1]\nSerial=K1\nTCPAddr=10.0.0.2\n"
                     << "[Kestrova 3]\nSerial=K3\nTCPAddr=10.0.0.4\nModel=Q41\n";
  EXPECT_EQ(2, CompactKTRSlots(Spec(ini), true));
  const auto lines = Read(ini);
  // Model is neither serial nor address, yet it has to arrive under the new number with them.
  for (const char* line : {"private|Kestrovas|2", "Kestrova 1|Serial|K1", "Kestrova 2|Serial|K3",
                           "Kestrova 2|TCPAddr|10.0.0.4", "Kestrova 2|Model|Q41"})
    EXPECT_EQ(1u, lines.count(line)) << line;
  // A key left under the old number would keep a part of K3 in the file twice.
  for (const auto& line : lines) EXPECT_EQ(std::string::npos, line.find("Kestrova 3|")) << line;
  // Without moving, only the count follows.
  std::ofstream(ini) << "[private]\nKestrovas=0\n[Kestrova 2]\nSerial=K2\n";
  // The wrong count 0 becomes 1, the number of sections present, not 2, the highest number in use.
  // The unit itself stays in section 2.
  EXPECT_EQ(1, CompactKTRSlots(Spec(ini), false));
  EXPECT_EQ(1u, Read(ini).count("Kestrova 2|Serial|K2"));
  EXPECT_EQ(1u, Read(ini).count("private|Kestrovas|1"));
}

TEST(KestrovaSlots, AddingUnits) {
  testsupport::TempFolder folder("kestrovaslots");
  const fs::path ini = folder.Path() / "aldrane.ini";
  const fs::path other = folder.Path() / "other.ini";
  std::ofstream(other) << "[private]\nKestrovas=1\nPCIP=10.0.0.1\n[Kestrova 1]\nSerial=123\nTCPAddr=10.0.0.2\n";
  // The edited file is also in the list of files to search, but it has not been written yet, so
  // the one entry must come from other.ini. The collected list serves all cases below.
  const std::vector<SOtherSerial> others = CollectOtherSerials({Spec(other), Spec(ini)}, Spec(ini));
  ASSERT_EQ(1u, others.size());
  EXPECT_EQ(123, others[0].number);
  const struct {
    const char* name;
    const char* pcip;
    const char* serial;
    uint32_t message;
    const char* address;  // "TCPAddr" written (null: nothing written)
  } cases[] = {
      // 10.0.0.2 is the other application's unit.
      {"the next free address", "10.0.0.1", "K5", 0, "10.0.0.3"},
      {"a demonstration unit without PCIP", "", "Demo-1", 0, ""},
      {"DEM1 without PCIP", "", "DEM1", 0, ""},
      // Only the first three letters make a demonstration unit.
      {"7demo without PCIP", "", "7demo", 8415, nullptr},
      // The comparison with the other application is numeric.
      {"0123 against 123", "10.0.0.1", "0123", 8414, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening the file truncates it, so a unit added by one case takes no slot or address from the
    // next.
    std::ofstream(ini) << "[private]\nKestrovas=0\nPCIP=" << c.pcip << "\n";
    const SKTRAddResult result = AddKTRUnit(CStr::FromUtf8(c.serial), Spec(ini), others, {Spec(other)});
    EXPECT_EQ(c.message, result.message) << result.text.ToUtf8();
    // Of the results in the table only 8414, the serial clash, sets keepOpen; the refusal 8415
    // does not.
    EXPECT_EQ(c.message == 8414, result.keepOpen);
    const auto lines = Read(ini);
    // A refusal has to leave the count at 0 and return unit number 0, which no unit has, as units
    // count from 1.
    if (c.address == nullptr) {
      EXPECT_EQ(1u, lines.count("private|Kestrovas|0"));
      EXPECT_EQ(0u, result.unitNumber);
      continue;
    }
    EXPECT_EQ(1, result.unitNumber);
    EXPECT_EQ(1u, lines.count(std::string("Kestrova 1|Serial|") + c.serial));
    EXPECT_EQ(1u, lines.count(std::string("Kestrova 1|TCPAddr|") + c.address));
    EXPECT_EQ(1u, lines.count("private|Kestrovas|1"));
  }
  // A serial configured here already, and no free place among four.
  std::ofstream(ini) << "[private]\nPCIP=10.0.0.1\n[Kestrova 1]\nSerial=A\n[Kestrova 2]\nSerial=B\n"
                     << "[Kestrova 3]\nSerial=C\n[Kestrova 4]\nSerial=D\n";
  // The blanks around B are ignored when it is compared with slot 2. All four slots are taken as
  // well, so 8423 instead of 8416 shows that the duplicate is looked for before a free place.
  EXPECT_EQ(8423u, AddKTRUnit(CStr(u" B "), Spec(ini), {}, {}).message);
  EXPECT_EQ(8416u, AddKTRUnit(CStr(u"E"), Spec(ini), {}, {}).message);
}

TEST(KestrovaSlots, TheProgramTellsTheMakersOtherApplicationsWhereItsSettingsAre) {
  testsupport::TempFolder folder("kestrovaslots");
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the string that getenv returned.
  const std::string saved = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").string().c_str(), 1);
  const fs::path ini = folder.Path() / "aldrane.ini";
  std::ofstream(ini) << "[private]\n";
  WriteProgramRegistryValue(Spec(ini));
  const auto lines = Read(folder.Path() / "config" / "Harvelle" / "HKEY_LOCAL_MACHINE.ini");
  EXPECT_EQ(1u, lines.count("SOFTWARE\\Classes\\Harvelle\\Q41\\path|@|" + ini.string()));
  // The null test keeps a variable that was not set apart from one that was set but empty. The
  // value comes from the copy, not from the old pointer.
  if (before) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(KestrovaSlots, AddIsGrayedWhileAStartupRuns) {
  ktrunits::CKTRUnitsRig rig("kestrovaslots");
  rig.Settings({{"DEM1", ""}});
  CKestrovaChain& chain = *CKestrovaChain::GetChain();
  EXPECT_EQ(1, chain.GetCount());
  EXPECT_TRUE(chain.CanAdd());
  EXPECT_TRUE(chain.CanRemove());
  // One starting unit blocks both commands for the whole chain, and clearing its mark below ends
  // that state.
  chain.SetStarting(1, true);
  EXPECT_FALSE(chain.CanAdd());
  EXPECT_FALSE(chain.CanRemove());
  chain.SetStarting(1, false);
  // The chain's popup stands after File with Add and Remove.
  EXPECT_EQ(u"&Kestrova", platform::win::GetMenuString(rig.bar, 1, platform::win::MF_BYPOSITION));
  EXPECT_EQ((std::vector<std::string>{"&Add...", "&Remove..."}), rig.PopupItems());
}

}  // namespace kestrovaslots_test
