// The main menu's SPC command: its greying under "RestrictUser", and the choice of "*.SPC" files in the
// folder of directory kind 21 that the main frame then opens.
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/FileSubsystem.h"
#include "app/MainFrameBase.h"
#include "common/DefaultObjectFileSubsystem.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "platform/resources/Resources.h"
#include "platform/win/menus/Menus.h"
#include "reports/spc/run/SPCFilesCommand.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

// Runs OpenSpcFilesCommand and its menu entry with test doubles for the main frame, the selector's
// face and the object-file subsystem. The selector's face notes the listed names and answers with
// its preset choice; an accepted choice travels on to the frame's OpenFiles, which just records
// it. The fixture points directory 21 at a temporary folder and installs the face factory, so a
// test sets m_face.choice, and where needed the listing filter, before it runs the command.
class CSpcCommandFrame : public CMainFrameBase {
 public:
  // The frame registers itself as the main window for its lifetime, which is how the command
  // reaches it without being given a pointer.
  CSpcCommandFrame() { SetMainWindow(this); }
  ~CSpcCommandFrame() override { SetMainWindow(nullptr); }
  CCoordSubset* GetActiveDocument(uint16_t, int) override { return nullptr; }
  void AddModelessOwner(platform::win::Hwnd) override {}
  void RemoveModelessOwner(platform::win::Hwnd) override {}
  bool HasModelessOwner(platform::win::Hwnd) const override { return false; }
  const std::vector<platform::win::Hwnd>& GetModelessOwners() const override { return m_owners; }
  bool IsFileOpen(const CFileSpec&) const override { return false; }
  // Assignment keeps the files of the latest call alone, so a test that counts them sees one call
  // and not a sum.
  void OpenFiles(const std::vector<CFileSpec>& files) override { opened = files; }
  void RememberFile(const CStr&) override {}
  bool IsRememberedFile(const CStr&) const override { return false; }
  void ForgetFile(const CStr&) override {}
  bool SaveContainerAs(CContainer&, int) override { return false; }

  std::vector<CFileSpec> opened;

 private:
  std::vector<platform::win::Hwnd> m_owners;
};

class CRestrictingFiles : public CDefaultObjectFileSubsystem {
 public:
  CRestrictingFiles() : CDefaultObjectFileSubsystem(nullptr) {}
  bool IsRestrictUser() const override { return restrict; }

  bool restrict = false;
};

// The user of the selector: sees the listed files, then chooses one or cancels.
class CChoosingFace : public CFileSelectFace {
 public:
  // The names are noted before the choice is looked at, so a cancelled run also fills listed. The
  // list grows from run to run and is not cleared here. An empty choice stands for Cancel.
  bool Run(CFileSelectSession& session) override {
    for (const CFileSpec& file : session.ListFiles()) listed.push_back(file.GetFileName());
    if (choice.IsEmpty()) return false;
    session.SelectFiles({choice});
    return session.PressOk() == CFileSelectSession::kAccepted;
  }
  bool EditDestination(CReportDest&, bool, bool) override { return true; }

  std::vector<CStr> listed;
  CStr choice;
};

class SPCFilesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ResetUserMessagesForTest();
    CreateFileManager(u"Aldrane K618");
    GetDirectoryInfo(21).SetLocation(CFileSpec(CStr::FromUtf8((tmp.Path() / "*.SPC").string())));
    // c.SMP is there to show that the "*.SPC" pattern keeps other files out of the list.
    for (const char* name : {"a.SPC", "b.SPC", "c.SMP"}) std::ofstream(tmp.Path() / name) << "x";
    // The selector takes ownership of the face it gets, while the tests must read m_face
    // afterwards. The factory therefore gives away a small forwarding face and keeps m_face in the
    // fixture.
    SetFileSelectFaceFactory([this](CFileSelector&) {
      auto face = std::make_unique<CForwardingFace>();
      face->target = &m_face;
      return face;
    });
  }
  void TearDown() override {
    // The factory captures this fixture, so it is removed before the fixture goes.
    SetFileSelectFaceFactory({});
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  struct CForwardingFace : CFileSelectFace {
    CChoosingFace* target = nullptr;
    bool Run(CFileSelectSession& session) override { return target->Run(session); }
    bool EditDestination(CReportDest& d, bool e, bool m) override { return target->EditDestination(d, e, m); }
  };

  // tmp is declared before defaults, whose initializer uses its path; members are built in this
  // order and destroyed in reverse.
  testsupport::TempFolder tmp{"spccmd-", "/tmp"};
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
  CChoosingFace m_face;
  CSpcCommandFrame frame;
};

TEST_F(SPCFilesCommandTest, WithoutARegisteredFamilyTheCommandDoesNothing) {
  m_face.choice = u"a.SPC";
  // The answer is true although nothing was opened; false is kept for a cancelled selector. The
  // empty listed shows that the face did not run, even with a choice ready.
  EXPECT_TRUE(OpenSpcFilesCommand());
  EXPECT_TRUE(m_face.listed.empty());
  EXPECT_TRUE(frame.opened.empty());
}

TEST_F(SPCFilesCommandTest, TheChosenSpcFileOpensAndCancellingAnswersFalse) {
  CFileManager::GetFileManager()->SetListingFilter({{0, CStr(u"K618"), 2}});
  m_face.choice = u"b.SPC";
  ASSERT_TRUE(OpenSpcFilesCommand());
  EXPECT_EQ(m_face.listed, (std::vector<CStr>{u"a.SPC", u"b.SPC"}));
  ASSERT_EQ(frame.opened.size(), 1u);
  EXPECT_EQ(frame.opened[0].GetFullPath(), CStr::FromUtf8((tmp.Path() / "b.SPC").string()));
  // Cleared so that the last check speaks of the cancelled call and not of b.SPC from the first
  // one.
  frame.opened.clear();
  m_face.choice = CStr();
  EXPECT_FALSE(OpenSpcFilesCommand());
  EXPECT_TRUE(frame.opened.empty());
}

TEST_F(SPCFilesCommandTest, TheMenuRunsTheCommandAndGreysItWhileTheUserIsRestricted) {
  CRestrictingFiles files;
  CHVMenu menu;
  InstallSpcMenuCommand(menu);
  platform::win::Hmenu handle = platform::win::CreatePopupMenu();
  platform::win::AppendMenu(handle, platform::win::MF_STRING, kSpcFilesCommand, u"SPC");
  // Restricted comes first, so the second pass on the same menu handle also proves that the grey
  // state is taken away again.
  for (bool restricted : {true, false}) {
    files.restrict = restricted;
    menu.DispatchMenuInit(nullptr, 0, &handle);
    EXPECT_EQ((platform::win::GetMenuState(handle, kSpcFilesCommand, platform::win::MF_BYCOMMAND) &
               platform::win::MF_GRAYED) != 0,
              restricted);
  }
  // Without a listing filter the command would return before the selector runs, and opened would
  // stay empty.
  CFileManager::GetFileManager()->SetListingFilter({{0, CStr(u"K618"), 2}});
  m_face.choice = u"a.SPC";
  menu.DispatchCommand(nullptr, kSpcFilesCommand);
  ASSERT_EQ(frame.opened.size(), 1u);
  platform::win::DestroyMenu(handle);
}

}  // namespace
