/*
 * Tests how CAppDefaults finds the settings file, names the default files and runs the service
 * mode. CSettingsSearchTest builds a fresh folder with a program folder, two record stores and
 * candidate folders, and collects what the search tells and proposes. CServiceModeTest adds a
 * settings file that is found, a fake clock and hooks in place of the timer and the password
 * question, so that 73 hours pass in one call. Files and records are written before CAppDefaults
 * is constructed, because its constructor runs the search and may start the mode.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/settings/AppDefaults.h"
#include "app/settings/AppOptions.h"
#include "app/settings/OptionKeyTable.h"
#include "app/settings/SettingsUnitSelectionStore.h"
#include "app/ShellMenuHandlers.h"
#include "common/TempFolder.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"
#include "platform/os/files/Profile.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/style/ReportStyle.h"
#include "ui/fields/Menu.h"

namespace {

namespace sfs = std::filesystem;

CFileSpec Spec(const sfs::path& path) { return CFileSpec(CStr::FromUtf8(path.string())); }

TEST(AppDefaults, AreTheDefaultsWhileTheyExistAndNameTheSettingsFolder) {
  // Registration is global: the constructor sets what GetDefaults answers and the destructor
  // clears it. This first check therefore also fails if an earlier test left an object alive.
  EXPECT_EQ(GetDefaults(), nullptr);
  auto defaults = std::make_unique<CAppDefaults>(CFileSpec(u"/etc/aldrane/aldrane.ini"));
  ASSERT_EQ(GetDefaults(), defaults.get());
  EXPECT_EQ(GetDefaults()->GetIniFileSpec().GetFullPath(), CStr(u"/etc/aldrane/aldrane.ini"));
  const CFileSpec folder = GetDefaults()->GetSettingsDirectory();
  EXPECT_EQ(folder.GetFolder(), defaults->GetIniFileSpec().GetFolder());
  EXPECT_TRUE(folder.GetFileName().IsEmpty());
  defaults.reset();
  EXPECT_EQ(GetDefaults(), nullptr);
}

TEST(AppDefaults, FilterOfEachSubsetType) {
  CAppDefaults defaults(CFileSpec(u"/etc/aldrane/aldrane.ini"));
  // Types may share a filter, as 300 and 1451 do; 0 and 9999 get the fallback *.$$$.
  const struct {
    uint16_t type;
    const char16_t* filter;
  } cases[] = {{252, u"*.NBK"}, {300, u"*.SMP"},      {1451, u"*.SMP"},     {903, u"*.ANC"}, {1301, u"*.MTP"},
               {725, u"*.DEG"}, {1620, u"*.SVT-Q41"}, {1622, u"*.SRO-Q41"}, {0, u"*.$$$"},   {9999, u"*.$$$"}};
  for (const auto& c : cases) EXPECT_EQ(defaults.GetDefaultFileForType(c.type), CStr(c.filter)) << c.type;
}

// A program folder, two registry stores and documents folders in a fresh folder.
class CSettingsSearchTest : public ::testing::Test {
 protected:
  CSettingsSearchTest() : m_folder("defaults") {
    for (const char* sub : {"bin", "docs", "other", "propose", "user"}) sfs::create_directories(Path(sub));
    search.machineStore = Spec(Path("machine.ini"));
    search.userStore = Spec(Path("user/aldrane.ini"));
    // The first proposed folder is not created, so the search has to pass it over and propose the
    // second. Joining an empty name adds the trailing separator that marks a folder.
    search.proposalFolders = {Spec(Path("missing") / ""), Spec(Path("propose") / "")};
    search.tell = [this](const CStr& text) { told.push_back(text); };
    search.choose = [this](const CFileSpec& proposal, const CStr&, CFileSpec& chosen) {
      proposals.push_back(proposal);
      if (!choice) return false;
      chosen = Spec(*choice);
      return true;
    };
  }

  sfs::path Path(const std::string& name) const { return m_folder.Path() / name; }
  CFileSpec Program() const { return Spec(Path("bin/aldrane")); }
  static std::u16string Section() { return u"SOFTWARE\\Harvelle\\aldrane\\documents"; }
  // A record maps a program folder (the key) to a documents folder (the value); writing the same
  // key again replaces the value.
  void Record(const CFileSpec& store, const std::string& programFolder, const std::string& documents) {
    ASSERT_TRUE(platform::profile::WriteString(store.GetFullPath().ToUtf8(), Section(),
                                               CStr::FromUtf8(programFolder).View(), CStr::FromUtf8(documents).View()));
  }
  // Opening the stream truncates the file, so a second call replaces the settings of the first.
  void MakeSettings(const std::string& folder, const std::string& text = "[private]\n") {
    std::ofstream(Path(folder) / "aldrane.ini") << text;
  }
  // Reads the user store under the program folder with its trailing slash, the spelling under
  // which a choice is recorded; no record gives an empty text.
  CStr Recorded() const {
    return CStr(platform::profile::GetString(search.userStore.GetFullPath().ToUtf8(), Section(),
                                             CStr::FromUtf8(Path("bin").string() + "/").View(), u"", 300));
  }

  SSettingsSearch search;
  std::vector<CStr> told;
  std::vector<CFileSpec> proposals;
  std::optional<sfs::path> choice;

 private:
  testsupport::TempFolder m_folder;
};

TEST_F(CSettingsSearchTest, RecordedFolderOfTheProgramFolderIsTaken) {
  MakeSettings("docs");
  MakeSettings("other");
  // Belongs to another program folder, so it must not lead to the settings file in "other", which
  // does exist.
  Record(search.machineStore, Path("elsewhere").string() + "/", Path("other").string());
  // This key matches, but its documents folder does not exist, so the search goes on to the user's
  // store.
  Record(search.machineStore, Path("bin").string() + "/", Path("missing").string());
  // The program folder in other letters is still the program folder.
  Record(search.userStore, Path("BIN").string(), Path("docs").string() + "/");
  EXPECT_EQ(CAppDefaults::FindSettingsFile(Program(), search).GetFullPath(),
            CStr::FromUtf8((Path("docs") / "aldrane.ini").string()));
  EXPECT_TRUE(told.empty());
  // The machine's record comes first.
  Record(search.machineStore, Path("bin").string() + "/", Path("other").string());
  EXPECT_EQ(CAppDefaults::FindSettingsFile(Program(), search).GetFullPath(),
            CStr::FromUtf8((Path("other") / "aldrane.ini").string()));
}

TEST_F(CSettingsSearchTest, AMissingFileIsAskedForAndTheChoiceRecorded) {
  Record(search.userStore, Path("bin").string() + "/", Path("docs").string());  // holds no settings file
  MakeSettings("other");
  choice = Path("other") / "renamed.ini";  // another name: the program's name in that folder is taken
  // The recorded folder holds no settings file, so the user is told once and asked once; of the
  // chosen renamed.ini just the folder counts.
  CFileSpec found = CAppDefaults::FindSettingsFile(Program(), search);
  EXPECT_EQ(found.GetFullPath(), CStr::FromUtf8((Path("other") / "aldrane.ini").string()));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].FindText(CStr(u"aldrane.ini")), -1);
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0].GetFullPath(), CStr::FromUtf8((Path("propose") / "aldrane.ini").string()));
  EXPECT_EQ(Recorded(), CStr::FromUtf8(Path("other").string() + "/"));

  // A chosen folder without the file, or a cancelled dialog, finds nothing and records nothing.
  sfs::remove(Path("other") / "aldrane.ini");
  EXPECT_TRUE(CAppDefaults::FindSettingsFile(Program(), search).IsEmpty());
  choice.reset();
  EXPECT_TRUE(CAppDefaults::FindSettingsFile(Program(), search).IsEmpty());
  EXPECT_EQ(Recorded(), CStr::FromUtf8(Path("other").string() + "/"));

  // The constructor runs the same search; with nothing found the object exists but is invalid and
  // has no store.
  CAppDefaults defaults(Program(), search);
  EXPECT_FALSE(defaults.IsValid());
  EXPECT_EQ(defaults.GetSettingsStore(), nullptr);
}

TEST_F(CSettingsSearchTest, ValidDefaultsReadTheSettingsAndNameTheDefaultSample) {
  MakeSettings("docs", "[private]\nStartServiceMode=1\n");
  Record(search.userStore, Path("bin").string(), Path("docs").string());
  COptionKeyTable flags;
  CAppDefaults defaults(Program(), search);
  ASSERT_TRUE(defaults.IsValid());
  ASSERT_NE(defaults.GetSettingsStore(), nullptr);
  EXPECT_EQ(defaults.GetSettingsStore()->existed, 1);
  EXPECT_EQ(defaults.GetDefaultSampleFileSpec().GetFullPath(), CStr::FromUtf8((Path("docs") / "aldrane.SMP").string()));
  // No logo beside the program: none is named (one there is, below).
  EXPECT_EQ(GetDefaultLogoPath(), CStr());
  // This path is named although the test makes no such file, unlike the logo, which has to exist.
  EXPECT_EQ(GetReportStylePath(), CStr::FromUtf8((Path("docs") / "reportstyle.dta").string()));
  // Turned on by the setting: no timer, flag 6 as it was.
  EXPECT_TRUE(defaults.IsServiceMode());
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 0);
  EXPECT_EQ(defaults.GetServiceModeTimerId(), 0u);
  std::ofstream(Path("bin") / "hvllogo.emf") << "logo";
  {
    CAppDefaults withLogo(Program(), search);
    EXPECT_EQ(GetDefaultLogoPath(), CStr::FromUtf8((Path("bin") / "hvllogo.emf").string()));
  }
}

TEST_F(CSettingsSearchTest, UnitSelectionsRoundTripThroughTheSettingsFile) {
  MakeSettings("docs");
  CFileSpec settings = Spec(Path("docs") / "aldrane.ini");
  // The saving and loading functions take just the file and work on this same shared selection, so
  // the original choice is put back at the end for later tests.
  std::shared_ptr<CUnitSelection> pressure = GetUnitSelection_GasPressure();
  const int32_t original = pressure->GetSelectedId();
  const NBaseUnit::SChoice& other = pressure->GetChoices().back();
  pressure->Select(other.unitId);
  SaveUnitSelectionsToFile(settings);
  // Moves away from the saved choice, so that the match below has to come from the file.
  pressure->Select(pressure->GetChoices().front().unitId);
  LoadUnitSelectionsFromFile(settings);
  EXPECT_EQ(pressure->GetSelectedId(), other.unitId);
  // A text of no choice (another language of the texts) keeps the selection.
  settings.WriteProfileString(u"private", pressure->GetName(), u"no such unit");
  LoadUnitSelectionsFromFile(settings);
  EXPECT_EQ(pressure->GetSelectedId(), other.unitId);
  pressure->Select(original);
}

// A service mode that the setting turned on runs under the main frame's own timer and ends with it.
TEST_F(CSettingsSearchTest, AServiceModeFromTheSettingEndsAfterSeventyThreeHoursThroughTheFramesTimer) {
  // The tick starts 65536 ms before its 32-bit wrap, so the run crosses it.
  platform::clock::FakeClock clock{0xFFFF0000u, 1800000000};
  MakeSettings("docs", "[private]\nStartServiceMode=1\n");
  Record(search.userStore, Path("bin").string(), Path("docs").string());
  COptionKeyTable flags;
  CAppDefaults defaults(Program(), search);
  ASSERT_TRUE(defaults.IsServiceMode());
  CAppOptions options;
  platform::win::System().Reset();
  CHVMenu frameMenu;
  CHVMenu shellMenu;
  auto frame = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &frameMenu));
  RegisterMenuHandlers(shellMenu, defaults, options, frame->MakeShellMenuHooks());
  const auto runFor = [](uint32_t ms, platform::clock::FakeClock& c) {
    // Advancing the clock fires nothing by itself; the tick service and the message dispatch after
    // it let the frame's timer act.
    c.Advance(ms);
    TickTimerService();
    platform::win::System().DispatchPending();
  };
  // One timer period short of the limit the mode is still on; the next period reaches the limit
  // and ends it.
  runFor(CAppDefaults::kServiceModeLimitMs - CAppDefaults::kServiceModeTimerPeriodMs, clock);
  EXPECT_TRUE(defaults.IsServiceMode());
  runFor(CAppDefaults::kServiceModeTimerPeriodMs, clock);
  EXPECT_FALSE(defaults.IsServiceMode());
  EXPECT_EQ(defaults.GetServiceModeTimerId(), 0u);
  UnregisterMenuHandlers(shellMenu);
  frame->ReleaseMainMenu();
}

class CServiceModeTest : public CSettingsSearchTest {
 protected:
  CServiceModeTest() {
    MakeSettings("docs");
    Record(search.userStore, Path("bin").string(), Path("docs").string());
    // The timer hook answers id 12, which the tests later expect in killed. The last hook plays
    // the password question: accept is the answer and asked counts the calls.
    CAppDefaults::SetServiceModeHooks({[this](uint32_t period) {
                                         periods.push_back(period);
                                         return uint32_t{12};
                                       },
                                       [this](uint32_t id) { killed.push_back(id); },
                                       [this] {
                                         ++asked;
                                         return accept;
                                       }});
  }
  // The hooks are static and capture this, so they must go before the fixture does.
  ~CServiceModeTest() override { CAppDefaults::SetServiceModeHooks({}); }

  platform::clock::FakeClock clock{0xFFFF0000u, 1800000000};  // the tick wraps during the mode
  COptionKeyTable flags;
  std::vector<uint32_t> periods, killed;
  int asked = 0;
  bool accept = true;
};

TEST_F(CServiceModeTest, EndsSeventyThreeHoursAfterItBeganWhateverTheWallClock) {
  CAppDefaults defaults(Program(), search);
  defaults.ToggleServiceMode();
  ASSERT_TRUE(defaults.IsServiceMode());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(periods, std::vector<uint32_t>{60000});
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 1);

  // The wall clock falls from 1800000000 to 1000, yet the mode must neither end early nor run
  // longer.
  clock.SetWallTime(1000);  // set back
  // 73 hours are 262800 seconds. One millisecond less keeps the mode on; the one added below
  // reaches the limit exactly and ends it.
  clock.Advance(262800u * 1000u - 1);
  defaults.CheckServiceModeTimeout();
  EXPECT_TRUE(defaults.IsServiceMode());
  clock.Advance(1);
  defaults.CheckServiceModeTimeout();
  EXPECT_FALSE(defaults.IsServiceMode());
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 0);
  EXPECT_EQ(killed, std::vector<uint32_t>{12});
  EXPECT_EQ(defaults.GetServiceModeTimerId(), 0u);
}

TEST_F(CServiceModeTest, TheCommandTogglesAndARefusedPasswordLeavesItOff) {
  CAppDefaults defaults(Program(), search);
  accept = false;
  // Set beforehand, so that the 0 below shows the refusal clearing the flag and not merely leaving
  // it alone.
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kServiceMode);
  defaults.ToggleServiceMode();
  EXPECT_FALSE(defaults.IsServiceMode());
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 0);
  accept = true;
  defaults.ToggleServiceMode();
  defaults.ToggleServiceMode();
  EXPECT_FALSE(defaults.IsServiceMode());
  // The single killed id belongs to the accepted run. Three toggles ask twice: the refused one and
  // the accepted one, while switching off asks nothing.
  EXPECT_EQ(killed, std::vector<uint32_t>{12});
  EXPECT_EQ(asked, 2);
}

TEST_F(CServiceModeTest, StartServiceModeSkipsThePasswordOnlyOutsideSecuredMode) {
  MakeSettings("docs", "[private]\nStartServiceMode=1\n");
  CAppDefaults defaults(Program(), search);
  defaults.ToggleServiceMode();  // on from the setting: the command switches it off
  EXPECT_FALSE(defaults.IsServiceMode());
  defaults.ToggleServiceMode();
  EXPECT_TRUE(defaults.IsServiceMode());
  // With the setting present, the second toggle switched the mode on without the question.
  EXPECT_EQ(asked, 0);
  defaults.ToggleServiceMode();

  // In secured mode the setting no longer counts: the toggle asks and is refused, and a newly
  // built object starts with the mode off.
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode);
  accept = false;
  defaults.ToggleServiceMode();
  EXPECT_FALSE(defaults.IsServiceMode());
  EXPECT_EQ(asked, 1);
  CAppDefaults secured(Program(), search);
  EXPECT_FALSE(secured.IsServiceMode());
}

TEST_F(CServiceModeTest, ModeFromTheSettingAlsoEndsAfterSeventyThreeHours) {
  MakeSettings("docs", "[private]\nStartServiceMode=1\n");
  CAppDefaults defaults(Program(), search);
  ASSERT_TRUE(defaults.IsServiceMode());
  // No toggle started this mode, so its time counts from the constructor. The jump of 262800000 ms
  // also passes the wrap of the tick.
  clock.Advance(262800u * 1000u);
  defaults.CheckServiceModeTimeout();
  EXPECT_FALSE(defaults.IsServiceMode());
}

}  // namespace
