// The start-up sequence of the application object with the desktop steps and the model hooks recorded.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "security/log/LogUI.h"
#include "ui/dialogs/DebugShowState.h"
#include "ui/fields/Menu.h"

namespace {

namespace win = platform::win;

// Stands in for the default sample, with a loaded state chosen by the test. A sample that is not
// loaded makes the start-up end with the "no defaults" message.
class CFakeDefaultSample : public CCoordSubset {
 public:
  explicit CFakeDefaultSample(bool loaded) { SetLoaded(loaded); }
  uint16_t GetSubsetType() const override { return 300; }
  void SetDefaults() override {}
};

// Settings that report themselves invalid, which must stop the start-up right after they are
// created.
class CInvalidDefaults : public testsupport::CTestDefaults {
 public:
  using CTestDefaults::CTestDefaults;
  bool IsValid() const override { return false; }
};

// Each step the start-up takes is one word of the trace.
class CRecordingApp : public CBaseApp {
 public:
  explicit CRecordingApp(const std::filesystem::path& ini) : m_ini(ini) {}

  std::vector<std::string> trace;
  // The fields from here on decide how the steps turn out. They are read while InitInstance or Run
  // is working, so a test sets them beforehand.
  uint32_t mutexError = 0;
  bool defaultsValid = true;
  bool fileSubsystemReady = true;
  bool defaultSampleLoaded = true;
  int32_t fileError = 0;
  bool throwInLoop = false;

 protected:
  // The open mode is part of the recorded word, so a change of mode breaks the expected trace just
  // as a change of order does.
  std::unique_ptr<CCoordSubset> CreateDefaultSample(const CFileSpec&, int openMode) override {
    trace.push_back("default-sample:" + std::to_string(openMode));
    return std::make_unique<CFakeDefaultSample>(defaultSampleLoaded);
  }
  void SetUpModel() override { trace.push_back("model"); }
  std::unique_ptr<CDefaults> CreateDefaults() override {
    trace.push_back("defaults");
    if (!defaultsValid) return std::make_unique<CInvalidDefaults>(m_ini);
    return std::make_unique<testsupport::CTestDefaults>(m_ini);
  }
  std::unique_ptr<CMainFrame> CreateMainFrame() override {
    trace.push_back("frame");
    return std::make_unique<CMainFrame>();
  }
  std::unique_ptr<CFileTypeTable> CreateFileSubsystem() override {
    trace.push_back("files");
    return std::make_unique<CFileTypeTable>();
  }
  // Leaves no word in the trace; a false result shows up as the box that follows "files".
  bool SetUpFileSubsystem(CFileTypeTable&) override { return fileSubsystemReady; }
  void SetUpFrame(CMainFrame&) override { trace.push_back("frame-setup"); }
  void LateStartUp() override { trace.push_back("late"); }
  std::unique_ptr<CLogUIInterface> CreateApplicationLog() override {
    trace.push_back("log");
    return std::make_unique<CFakeLogUI>();
  }
  // Records the full name and builds the holder from the chosen error code, so a test can play the
  // second instance without another process running.
  std::unique_ptr<CInstanceMutexHolder> CreateInstanceMutex(const CStr& name) override {
    trace.push_back("lock:" + name.ToUtf8());
    return std::make_unique<CInstanceMutexHolder>(mutexError, nullptr);
  }
  void ShowFrameworkMessage(const CStr& text) override { trace.push_back("box:" + text.ToUtf8()); }
  void ShowSeverityMessage(const CStr& text) override { trace.push_back("message:" + text.ToUtf8()); }
  void RunSplash(const CFileSpec&) override { trace.push_back("splash"); }
  int32_t ReadFileManagerError() const override { return fileError; }
  // 7 is an arbitrary exit code that lets a test see Run pass on the loop's own result.
  int RunMessageLoop() override {
    if (throwInLoop) throw std::runtime_error("escaped");
    return 7;
  }
  CFileSpec GetProgramFile() const override { return CFileSpec(u"/opt/aldrane/bin/aldrane"); }
  void ReadVersionTexts(CStr& name, CStr& version) const override {
    name = CStr(u"Aldrane");
    version = CStr(u"1.0");
  }

 private:
  std::filesystem::path m_ini;
};

class BaseAppStartup : public ::testing::Test {
 protected:
  // Short texts replace the real ones so that the recorded boxes can be compared word for word.
  // The %1% in 3353 and 3355 receives the path of the default sample.
  void SetUp() override {
    win::System().Reset();
    ResetUserMessagesForTest();
    platform::resources::SetString(1558, u"bad settings");
    platform::resources::SetString(1559, u"files not ready");
    platform::resources::SetString(1000, u"running");
    platform::resources::SetString(3353, u"read-only %1%");
    platform::resources::SetString(3355, u"no defaults %1%");
    platform::resources::SetString(1573, u"%1% %2%");
  }
  // Also runs after tests that have already shut the application down or whose start-up failed, so
  // ExitInstance must bear being called again. Loading the resource folder puts the real texts
  // back for later tests.
  void TearDown() override {
    app->ExitInstance();
    app.reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ResetUserMessagesForTest();
  }
  void WriteSettings(const std::string& text) { std::ofstream(ini) << text; }
  // The trace from the given word on.
  std::vector<std::string> TraceFrom(const std::string& first) const {
    // If the word was never recorded both iterators are the end, and the empty result fails the
    // comparison instead of reading past the trace.
    auto it = std::find(app->trace.begin(), app->trace.end(), first);
    return {it, app->trace.end()};
  }

  // The order of these three members matters: the ini path is made from the folder and the
  // application from the path. Destruction runs the other way, so the folder goes last.
  testsupport::TempFolder folder{"startup"};
  std::filesystem::path ini = folder.Path() / "aldrane.ini";
  std::unique_ptr<CRecordingApp> app = std::make_unique<CRecordingApp>(ini);
};

TEST_F(BaseAppStartup, RunsTheHooksInOrderAndShowsTheFrame) {
  WriteSettings("[private]\n");
  ASSERT_TRUE(app->InitInstance());
  // The log comes first so that it exists for everything after it, and the lock is tried before
  // the settings are read. The Global prefix puts the mutex in the namespace that all Windows
  // sessions share. There is no "splash" because the file has no ShowSplash key.
  const std::vector<std::string> expected = {"log",         "lock:Global\\HarvelleCorporationaldraneApplicationRunning",
                                             "defaults",    "model",
                                             "frame",       "files",
                                             "frame-setup", "default-sample:3",
                                             "late"};
  EXPECT_EQ(app->trace, expected);
  EXPECT_EQ(app->GetAppName(), CStr(u"Aldrane 1.0"));
  EXPECT_EQ(CLogUI::GetApplicationName(), CStr(u"Aldrane 1.0"));  // boxes and message windows are captioned so
  EXPECT_TRUE(app->HoldsInstanceLock());
  ASSERT_NE(app->GetMainFrame(), nullptr);
  const win::Hwnd frame = app->GetMainFrame()->GetSafeHwnd();
  EXPECT_EQ(win::System().GetMainWindow(), frame);
  EXPECT_TRUE(win::System().IsWindowVisible(frame));
  EXPECT_EQ(win::System().GetWindowText(frame), u"Aldrane 1.0");
  EXPECT_NE(CDebugShowState::Instance(), nullptr);
  EXPECT_EQ(app->GetProfilePath().GetFullPath(), CStr::FromUtf8(ini.string()));
}

TEST_F(BaseAppStartup, SplashOnlyForShowSplashOne) {
  // Only the exact value 1 counts; 2 is not taken as on.
  for (const auto& [settings, shown] :
       std::vector<std::pair<std::string, bool>>{{"[private]\n", false},
                                                 {"[private]\nShowSplash=0\n", false},
                                                 {"[private]\nShowSplash=1\n", true},
                                                 {"[private]\nShowSplash=2\n", false}}) {
    SCOPED_TRACE(settings);
    WriteSettings(settings);
    // The assignment below builds the new application before it destroys the old one, so the old
    // one has to give up its global objects first. On the first pass this shuts down an
    // application that never started.
    app->ExitInstance();
    app = std::make_unique<CRecordingApp>(ini);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(std::count(app->trace.begin(), app->trace.end(), "splash"), shown ? 1 : 0);
    if (shown) {
      // The splash comes after the default sample is opened and directly before the late start-up.
      EXPECT_EQ(TraceFrom("splash"), (std::vector<std::string>{"splash", "late"}));
    }
  }
}

TEST_F(BaseAppStartup, FailuresEndAtTheirStepWithTheirMessage) {
  // The default sample is expected beside the settings file, under the same base name.
  const std::string sample = (folder.Path() / "aldrane.SMP").string();
  // The full trace from "defaults" to "late". The two late failures are reported only after all of
  // it has run, so their tails are this list plus one message.
  const std::vector<std::string> untilDefaults = {"defaults",         "model",  "frame", "files", "frame-setup",
                                                  "default-sample:3", "splash", "late"};
  auto with = [&](const std::string& last) {
    std::vector<std::string> tail = untilDefaults;
    tail.push_back(last);
    return tail;
  };
  struct SCase {
    const char* name;
    std::function<void(CRecordingApp&)> arrange;
    std::vector<std::string> tail;  // the trace from "defaults" on
  };
  // The first two cases break off at the failing step and use the framework box. The last two
  // concern the default sample, run on to the end and use the severity message; InitInstance
  // returns false for them as well.
  const SCase cases[] = {
      {"bad settings before any window",
       [](CRecordingApp& a) { a.defaultsValid = false; },
       {"defaults", "box:bad settings"}},
      {"file subsystem not ready",
       [](CRecordingApp& a) { a.fileSubsystemReady = false; },
       {"defaults", "model", "frame", "files", "box:files not ready"}},
      {"read-only default sample after the splash and the late start-up", [](CRecordingApp& a) { a.fileError = 13; },
       with("message:read-only " + sample)},
      {"no default objects", [](CRecordingApp& a) { a.defaultSampleLoaded = false; },
       with("message:no defaults " + sample)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The splash is switched on so that the late failures are shown to come after it.
    WriteSettings("[private]\nShowSplash=1\n");
    app->ExitInstance();
    // Drops the windows of the previous case, which would otherwise be counted in the check for no
    // windows below.
    win::System().Reset();
    app = std::make_unique<CRecordingApp>(ini);
    c.arrange(*app);
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(TraceFrom("defaults"), c.tail);
    // Only the bad settings case has a tail of two words. The others have already created the
    // frame, so nothing is claimed about their windows.
    if (c.tail.size() == 2) {
      EXPECT_TRUE(win::System().TopLevelWindows().empty());
    }
  }
}

TEST_F(BaseAppStartup, SecondInstanceShowsItsMessageBeforeAnyWindow) {
  WriteSettings("[private]\n");
  // The holder reports that the mutex already exists, so the start-up ends after "log" and "lock"
  // with the box, and the settings are never created.
  app->mutexError = CInstanceMutexHolder::kAlreadyExists;
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(app->trace.back(), "box:running");
  EXPECT_FALSE(app->HoldsInstanceLock());
  EXPECT_EQ(std::count(app->trace.begin(), app->trace.end(), "defaults"), 0);
  EXPECT_TRUE(win::System().TopLevelWindows().empty());
}

TEST_F(BaseAppStartup, AnExceptionEscapingTheLoopReleasesTheLockAndEndsIt) {
  WriteSettings("[private]\n");
  platform::resources::SetString(3034, u"unexpected");
  ASSERT_TRUE(app->InitInstance());
  EXPECT_EQ(app->Run(), 7);
  // The same running application is used again: the first Run returned the loop's 7 and left the
  // lock in place. Now the exception must end inside Run, which shows text 3034 in place of the
  // exception's own, releases the lock and returns 0.
  app->throwInLoop = true;
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->trace.back(), "box:unexpected");
  EXPECT_FALSE(app->HoldsInstanceLock());
}

TEST_F(BaseAppStartup, ShutDownReleasesEverything) {
  WriteSettings("[private]\n");
  ASSERT_TRUE(app->InitInstance());
  // Both global pointers are checked before the shutdown as well, since a null afterwards would
  // prove nothing if they had never been set.
  EXPECT_NE(GetDefaults(), nullptr);
  EXPECT_NE(GetFileSubsystem(), nullptr);
  app->ExitInstance();
  EXPECT_EQ(CDebugShowState::Instance(), nullptr);
  EXPECT_EQ(GetFileSubsystem(), nullptr);
  EXPECT_EQ(GetDefaults(), nullptr);
  EXPECT_EQ(app->GetMainMenu(), nullptr);
  EXPECT_FALSE(app->HoldsInstanceLock());
  EXPECT_EQ(CMainFrameBase::GetMainFrame(), nullptr);
}

}  // namespace
