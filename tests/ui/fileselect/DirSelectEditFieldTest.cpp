/*
 * Drives an edit field bound to a folder path, using real temporary folders. Text reaches the
 * field by keystroke, through SetFolderText or from the browse button. Typed text is committed
 * when the focus leaves, the other two at once, and a missing folder typed by the user is never
 * committed. Browsing is scripted: OnBrowseRun installs a factory, the selector started by the
 * button gets a CScriptedFace from it, and that face hands the selector and its session to the
 * test's lambda.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "common/FieldTestSupport.h"
#include "common/TempFolder.h"
#include "platform/win/controls/EditControl.h"
#include "ui/fileselect/DirSelectEditField.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectSession.h"

namespace fieldtest {
namespace {

namespace sfs = std::filesystem;

// The browse button's selector, played by the test.
class CScriptedFace : public CFileSelectFace {
 public:
  // The selector is held by reference, so a face must not outlive the selector it was made for.
  explicit CScriptedFace(std::function<bool(CFileSelector&, CFileSelectSession&)> script, CFileSelector& selector)
      : m_script(std::move(script)), m_selector(selector) {}
  // The script's result stands for the user's decision: true accepts the selection and false
  // cancels it.
  bool Run(CFileSelectSession& session) override { return m_script(m_selector, session); }
  bool EditDestination(CReportDest&, bool, bool) override { return false; }

 private:
  std::function<bool(CFileSelector&, CFileSelectSession&)> m_script;
  CFileSelector& m_selector;
};

class FolderEditTest : public FieldDialogTest {
 protected:
  void SetUp() override {
    FieldDialogTest::SetUp();
    // Folders a and b exist in every test; names such as none and nox are never created and serve
    // as missing folders.
    sfs::create_directories(m_dir / "a");
    sfs::create_directories(m_dir / "b");
  }
  void TearDown() override {
    // The installed factory captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    SetFileSelectFaceFactory({});
    FieldDialogTest::TearDown();
  }

  CStr Path(const std::string& relative) const { return CStr::FromUtf8((m_dir / relative).string()); }

  // Replaces the control's text as the user would, keystroke by keystroke.
  void TypeInto(const std::u16string& text) {
    Focus(kEdit);
    // Selecting from 0 to -1 covers the whole text, so the first keystroke replaces what was
    // there.
    edit::SetSel(Item(kEdit), 0, -1);
    System().TypeText(text);
  }

  // Every browse runs this script; it records the mode and start folder the selector got.
  void OnBrowseRun(std::function<bool(CFileSelectSession&)> userAction) {
    // The user action is captured by value in both lambdas because they run after OnBrowseRun has
    // returned.
    SetFileSelectFaceFactory([this, userAction](CFileSelector& selector) {
      return std::make_unique<CScriptedFace>(
          [this, userAction](CFileSelector& s, CFileSelectSession& session) {
            ++browseRuns;
            browseMode = s.GetMode().mode;
            browseStart = s.GetInitialSpec().GetFullPath();
            return userAction(session);
          },
          selector);
    });
  }

  testsupport::TempFolder m_tmp{"folderedit-", "/tmp"};
  // This member is initialised from m_tmp and has to stay declared after it, since members are
  // initialised in declaration order.
  sfs::path m_dir = m_tmp.Path();
  int browseRuns = 0;
  int32_t browseMode = 0;
  CStr browseStart;
};

TEST_F(FolderEditTest, MissingFoldersShowRedWithCodeEight) {
  struct Case {
    std::string name;
    CStr folder;
    int code;
  };
  // A trailing separator makes no difference, while a relative or an empty path gets the same code
  // as a missing folder.
  const Case cases[] = {
      {"existing", Path("a"), kFieldValid},       {"existing with separator", Path("a/"), kFieldValid},
      {"missing", Path("none"), kFieldDirectory}, {"relative", CStr(u"a"), kFieldDirectory},
      {"empty", CStr(), kFieldDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStr bound = c.folder;
    CHVDirSelectEditField field(kEdit, &bound);
    AttachAndLoad(field);
    EXPECT_EQ(TextOf(kEdit), c.folder.Text());
    EXPECT_TRUE(field.IsFolderBrowseEnabled());
    EXPECT_EQ(field.Validate(), c.code);
    EXPECT_EQ(Background(kEdit),
              c.code == kFieldValid ? CHVDirSelectEditField::kNormalColour : CHVDirSelectEditField::kErrorColour);
    // Each round puts a new field on the same control, so the old one has to release the window
    // before it is destroyed and the next one attaches.
    field.UnsubclassWindow();
  }
}

TEST_F(FolderEditTest, DisabledFieldWithAMissingFolderHasNoError) {
  CStr bound = Path("none");
  CHVDirSelectEditField field(kEdit, &bound);
  AttachAndLoad(field);
  // Enabling checks the folder and raises the error, disabling clears it and tells the editor
  // once, and enabling again brings it back.
  field.Enable(true);
  ASSERT_EQ(field.GetErrorCode(), kFieldDirectory);
  field.Enable(false);
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
  EXPECT_EQ(field.Validate(), kFieldValid);
  EXPECT_EQ(editor.cleared, 1);
  field.Enable(true);
  EXPECT_EQ(field.GetErrorCode(), kFieldDirectory);
}

TEST_F(FolderEditTest, LeavingWithAMissingFolderKeepsTheBoundText) {
  CStr bound = Path("a");
  CHVDirSelectEditField field(kEdit, &bound);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventTextEdited);
  log.Listen(field.ChangedEvents(), kEventValueChanged);
  TypeInto(Path("nox").Text());
  // There is one event for each character typed. Replacing the selected old text with the first
  // character adds none.
  EXPECT_EQ(log.Count(kEventTextEdited), static_cast<int>(Path("nox").GetLength()));
  EXPECT_TRUE(editor.IsModified());
  Focus(kOther);
  // Leaving does not commit a missing folder: the bound string keeps the last good one, and the
  // error code and colour show that the text differs from it.
  EXPECT_EQ(bound, Path("a"));
  EXPECT_EQ(field.GetErrorCode(), kFieldDirectory);
  EXPECT_EQ(Background(kEdit), CHVDirSelectEditField::kErrorColour);
  EXPECT_EQ(log.Count(kEventValueChanged), 0);
}

TEST_F(FolderEditTest, LeavingWithAnExistingFolderCommitsAndRaisesValueChanged) {
  CStr bound = Path("a");
  CHVDirSelectEditField field(kEdit, &bound);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventValueChanged);
  TypeInto(Path("b").Text());
  EXPECT_EQ(bound, Path("a"));  // not before leaving
  Focus(kOther);
  EXPECT_EQ(bound, Path("b"));
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
  EXPECT_EQ(log.Count(kEventValueChanged), 1);
}

TEST_F(FolderEditTest, SameFolderWrittenDifferentlyChangesNothing) {
  CStr bound = Path("a");
  CHVDirSelectEditField field(kEdit, &bound);
  AttachAndLoad(field);
  // The spellings differ from the bound path in their trailing separators alone, one of them a
  // backslash. That counts as no change, so the bound text and the display keep their first form.
  for (const CStr& same : {Path("a/"), Path("a//"), CStr::FromUtf8((m_dir / "a").string() + "\\")}) {
    field.SetFolderText(same);
    EXPECT_EQ(bound, Path("a"));
    EXPECT_EQ(TextOf(kEdit), Path("a").Text());
    EXPECT_FALSE(field.IsDirty());
  }
  // A different folder is committed at once here, without waiting for the field to lose the focus.
  field.SetFolderText(Path("b"));
  EXPECT_EQ(bound, Path("b"));
  EXPECT_EQ(TextOf(kEdit), Path("b").Text());
  EXPECT_TRUE(field.IsDirty());
}

TEST_F(FolderEditTest, BrowsingRunsTheFolderSelectorFromTheBoundFolder) {
  CStr bound = Path("a");
  CHVDirSelectEditField field(kEdit, &bound);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventValueChanged);
  // Plays a user who opens folder b and presses OK; the session's own verdict decides whether the
  // browse counts as accepted.
  OnBrowseRun([this](CFileSelectSession& session) {
    CFileSpec target;
    target.SetFolder(Path("b"));
    session.ChangeFolder(target);
    return session.PressOk() == CFileSelectSession::kAccepted;
  });
  field.PressBrowseButton();
  EXPECT_EQ(browseRuns, 1);
  EXPECT_EQ(browseMode, CHVDirSelectEditField::kFolderSelectMode);
  // The selector starts in the bound folder with an all-files pattern added. The folder it returns
  // ends in a separator, and the field takes it in that form.
  EXPECT_EQ(browseStart, Path("a/*.*"));
  EXPECT_EQ(bound, Path("b/"));
  EXPECT_EQ(TextOf(kEdit), Path("b/").Text());
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
  EXPECT_EQ(log.Count(kEventValueChanged), 1);
}

TEST_F(FolderEditTest, CancelledBrowsingChangesNothing) {
  CStr bound = Path("a");
  CHVDirSelectEditField field(kEdit, &bound);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventValueChanged);
  OnBrowseRun([](CFileSelectSession&) { return false; });
  field.PressBrowseButton();
  EXPECT_EQ(browseRuns, 1);
  EXPECT_EQ(bound, Path("a"));
  EXPECT_EQ(TextOf(kEdit), Path("a").Text());
  // A cancelled browse leaves no trace: the field is not dirty and no event is raised, even though
  // the selector did run.
  EXPECT_FALSE(field.IsDirty());
  EXPECT_EQ(log.Count(kEventValueChanged), 0);

  // A disabled control's button does nothing.
  field.Enable(false);
  field.PressBrowseButton();
  EXPECT_EQ(browseRuns, 1);
}

}  // namespace
}  // namespace fieldtest
