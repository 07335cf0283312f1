/*
 * Checks the shell-style file dialog by running it with scripted steps in place of a user. A test
 * builds a CFileSelector over folders under m_dir, queues steps in a DialogScript and hands both
 * to Run, which returns 1 for an accepted choice and 2 when the script runs out with the dialog
 * still open. Steps find controls by id and copy what they see into locals, which are checked
 * after Run. Message boxes are recorded and read through Boxes(), so their number and order show
 * which OK press was refused.
 */
#include "common/FileDialogTestSupport.h"
#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "ui/fileselect/FileKindInfo.h"

namespace {

using namespace filedialogtest;

std::string ItemText(Hwnd dialog, int id) { return U8(CStr(System().GetWindowText(Item(dialog, id)))); }
// Replaces the whole text of the name box, so a script can type several names in a row without
// clearing it in between.
void Type(Hwnd dialog, const std::string& text) {
  System().SetWindowText(Item(dialog, kShellNameId), U16(text).Text());
}
void PressOk(Hwnd dialog) { button::Click(Item(dialog, IDOK)); }

std::vector<std::string> Rows(Hwnd dialog) { return Column(dialog, kShellListId, 0); }
// The qualifier in the body is needed: inside this namespace the plain name finds this
// two-parameter function first, which hides the three-parameter helper of filedialogtest.
void SelectRows(Hwnd dialog, const std::vector<std::string>& names) {
  filedialogtest::SelectRows(dialog, kShellListId, names);
}

class ShellFileDialogTest : public FileDialogTest {
 protected:
  // Adds to the data folder that the base fixture fills, where the tests also expect a.smp and the
  // folder sub. B.SMP has an upper-case extension to show that the type filter ignores case, and
  // c.mth is the file that a sample filter must leave out.
  void SetUp() override {
    FileDialogTest::SetUp();
    WriteDocument("data/B.SMP", "K618", "8");
    WriteDocument("data/c.mth", "K618", "4");
  }
  // Runs the dialog for the selector with the script; answers RunShellDialog.
  int Run(CFileSelector& selector, DialogScript& script, CFileSpec* resultSpec = nullptr) {
    // The script must be in place before RunShellDialog, which does not return until the dialog
    // has ended.
    script.Install();
    CFileSelectSession session(selector);
    CFileSpec spec;
    CStr text;
    int answer = RunShellDialog(selector, session, spec, text, u"Open");
    // Copied whatever the answer is, so a caller must check for 1 before it relies on the path.
    if (resultSpec) *resultSpec = spec;
    return answer;
  }
};

// ComputeShellDialogOptions is called directly here, with no dialog open. The comparison is of the
// whole flag word, so a flag too many fails just as a missing one does.
TEST_F(ShellFileDialogTest, OptionsFollowTheModeAndTheDialog) {
  struct {
    int mode;
    bool multiple, mustExist, save, secured;
    // The flags the dialog has before the call. The first row starts with multi-select and
    // file-must-exist and expects both gone, so an option the mode lacks is cleared and not merely
    // left unset.
    uint32_t existing, expected;
  } cases[] = {
      {3, false, false, false, false, kFosAllowMultiSelect | kFosFileMustExist,
       kFosForceFileSystem | kFosHidePinnedPlaces},
      {5, true, true, false, false, 0,
       kFosAllowMultiSelect | kFosPathMustExist | kFosFileMustExist | kFosForceFileSystem | kFosHidePinnedPlaces},
      {12, false, false, false, false, 0, kFosPickFolders | kFosForceFileSystem | kFosHidePinnedPlaces},
      {2, false, false, true, false, 0, kFosOverwritePrompt | kFosForceFileSystem | kFosHidePinnedPlaces},
      {13, false, true, true, true, 0,
       kFosOverwritePrompt | kFosForceFileSystem | kFosHidePinnedPlaces | kFosPathMustExist | kFosFileMustExist |
           kFosNoTestFileCreate},
  };
  for (const auto& c : cases) {
    SFileSelectMode mode = GetFileSelectMode(c.mode);
    // Set from the row even when false, so that the defaults of GetFileSelectMode cannot decide
    // the result.
    mode.SetOption(SFileSelectMode::kMultiple, c.multiple);
    mode.SetOption(SFileSelectMode::kMustExist, c.mustExist);
    EXPECT_EQ(ComputeShellDialogOptions(c.existing, mode, c.save, c.secured), c.expected) << c.mode;
  }
}

TEST_F(ShellFileDialogTest, ChoosingFromTheViewAndByName) {
  SFileSelectMode mode = GetFileSelectMode(3);
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  std::vector<std::string> rows;
  std::string nameAfterSelect;
  DialogScript script;
  // The rows are read before the selection, and the name box after it, because selecting a row is
  // expected to copy its name there.
  script
      .Then([&](Hwnd d) {
        rows = Rows(d);
        SelectRows(d, {"a.smp"});
        nameAfterSelect = ItemText(d, kShellNameId);
      })
      .Then(PressOk);
  CFileSpec result;
  ASSERT_EQ(Run(selector, script, &result), 1);
  // Folders first, then the files of the current type in either case.
  EXPECT_EQ(rows, (std::vector<std::string>{"sub", "B.SMP", "a.smp"}));
  EXPECT_EQ(nameAfterSelect, "a.smp");
  EXPECT_EQ(U8(result.GetFullPath()), Str("data/a.smp"));
  EXPECT_EQ(selector.GetChosenPaths().size(), 1u);

  // A name of no file kind is completed with the type's extension and the dialog asked again; the
  // missing file's question answered Cancel keeps it open; a typed folder is entered.
  CFileSelector second(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  // Queued before the run, since the question comes up while the dialog is still inside Run.
  m_log->replies = {2};
  std::string completed, folderShown;
  DialogScript again;
  // The first OK only turns notes.xyz into notes.xyz.SMP: .xyz is kept and the extension is added
  // behind it. The question about the missing file names the completed text. The second OK enters
  // data/sub without accepting anything, so the script runs out and the answer is 2.
  again.Then([](Hwnd d) { Type(d, "notes.xyz"); })
      .Then(PressOk)
      .Then([&](Hwnd d) { completed = ItemText(d, kShellNameId); })
      .Then([](Hwnd d) { Type(d, "sub"); })
      .Then(PressOk)
      .Then([&](Hwnd d) { folderShown = ItemText(d, kShellFolderId); });
  EXPECT_EQ(Run(second, again), 2);
  EXPECT_EQ(completed, "notes.xyz.SMP");
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(U8(Boxes().back().text).find("notes.xyz.SMP"), std::string::npos);
  EXPECT_EQ(folderShown, Str("data/sub") + "/");
}

// The first two rows differ only in the reply to question 1502: 0 lets the save through, while 1
// keeps the dialog open until the script ends. In the third row overwriting is off, so message
// 1503 refuses the name and no reply is queued.
TEST_F(ShellFileDialogTest, SavingOverAnExistingFile) {
  struct {
    int mode;
    bool overwrite;
    std::vector<int> replies;
    int answer;
    uint32_t message;
  } cases[] = {{2, true, {0}, 1, 1502}, {2, true, {1}, 2, 1502}, {13, false, {}, 2, 1503}};
  for (const auto& c : cases) {
    // Boxes of the previous row would break the check for exactly one box below.
    m_record->boxes.clear();
    m_log->replies.assign(c.replies.begin(), c.replies.end());
    SFileSelectMode mode = GetFileSelectMode(1);
    // Only the mode number is replaced; apart from the filter and the overwrite option, the other
    // settings stay those of mode 1.
    mode.mode = c.mode;
    mode.SetFilterText(u"*.SMP");
    mode.SetOption(SFileSelectMode::kOverwrite, c.overwrite);
    CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
    DialogScript script;
    script.Then([](Hwnd d) { Type(d, "a.smp"); }).Then(PressOk);
    EXPECT_EQ(Run(selector, script), c.answer) << c.mode;
    ASSERT_EQ(Boxes().size(), 1u) << c.mode;
    // The overwrite question names the full path, the refusal only the name as typed.
    CStr argument = c.message == 1502 ? U16(Str("data/a.smp")) : CStr(u"a.smp");
    EXPECT_EQ(U8(Boxes()[0].text), U8(FormatId(c.message, argument))) << c.mode;
  }
}

// The first name is missing from an existing folder, the second lies in a folder that does not
// exist. The box for the second is expected to name the folder.
TEST_F(ShellFileDialogTest, RefusalsKeepTheDialogOpen) {
  SFileSelectMode mode = GetFileSelectMode(5);  // must exist
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  DialogScript script;
  script.Then([](Hwnd d) { Type(d, "missing.smp"); })
      .Then(PressOk)
      .Then([&](Hwnd d) { Type(d, Str("gone") + "/x.smp"); })
      .Then(PressOk);
  EXPECT_EQ(Run(selector, script), 2);
  // Two boxes for two OK presses prove that the first refusal left the dialog usable.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_NE(U8(Boxes()[0].text).find("missing.smp"), std::string::npos);
  EXPECT_NE(U8(Boxes()[1].text).find(Str("gone")), std::string::npos);
  EXPECT_TRUE(selector.GetChosenPaths().empty());
}

TEST_F(ShellFileDialogTest, SecuredModeChecksMovesAndTheChosenFile) {
  sfs::create_directories(m_dir / "repo/inner");
  WriteDocument("repo/r.smp", "K618", "4");
  SetSecured(false);
  // The shared text names the folder that counts as the repository: data lies outside it,
  // repo/inner inside.
  GetSelectorSharedText() = U16(Str("repo"));
  SFileSelectMode mode = GetFileSelectMode(3);
  // Starting from a file inside the repository must raise no box. boxesAfterStart checks this, so
  // the two boxes counted at the end belong to the two refused entries.
  CFileSelector selector(mode, Path("repo/r.smp"), nullptr, 0, CStr(), nullptr);
  std::string folderAfterMove, folderInside;
  size_t boxesAfterStart = 0;
  DialogScript script;
  script.Then([&](Hwnd) { boxesAfterStart = Boxes().size(); })
      .Then([&](Hwnd d) { Type(d, Str("data")); })  // a move outside: refused
      .Then(PressOk)
      .Then([&](Hwnd d) { folderAfterMove = ItemText(d, kShellFolderId); })
      .Then([&](Hwnd d) { Type(d, Str("data/a.smp")); })  // a typed full path outside: refused too
      .Then(PressOk)
      .Then([](Hwnd d) { Type(d, "inner"); })  // a move inside passes
      .Then(PressOk)
      .Then([&](Hwnd d) {
        // The folder is read before the last path is typed, while the dialog still shows
        // repo/inner. The full path then leads back to repo, which is allowed because it stays
        // inside.
        folderInside = ItemText(d, kShellFolderId);
        Type(d, Str("repo/r.smp"));
      })
      .Then(PressOk);
  CFileSpec result;
  ASSERT_EQ(Run(selector, script, &result), 1);
  EXPECT_EQ(boxesAfterStart, 0u);
  // A refused move leaves the folder as it was, with its closing slash.
  EXPECT_EQ(folderAfterMove, Str("repo") + "/");
  EXPECT_EQ(folderInside, Str("repo/inner") + "/");
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(U8(Boxes()[0].text), U8(CStr::CStrFromId(3689)));
  EXPECT_EQ(U8(Boxes()[1].text), U8(CStr::CStrFromId(3689)));
  EXPECT_EQ(U8(result.GetFullPath()), Str("repo/r.smp"));
}

TEST_F(ShellFileDialogTest, FolderModeHidesTheNameAndAnswersAFolder) {
  SFileSelectMode mode = GetFileSelectMode(12);
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  // Both start as true, so the checks fail if the script step never ran.
  bool nameVisible = true, labelVisible = true;
  std::vector<std::string> rows;
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        nameVisible = System().IsWindowVisible(Item(d, kShellNameId));
        labelVisible = System().IsWindowVisible(Item(d, kShellNameLabelId));
        rows = Rows(d);
        SelectRows(d, {"sub"});
      })
      .Then(PressOk);
  CFileSpec result;
  ASSERT_EQ(Run(selector, script, &result), 1);
  EXPECT_FALSE(nameVisible);
  EXPECT_FALSE(labelVisible);
  // B.SMP, a.smp and c.mth lie in the same folder, but folder mode lists none of them.
  EXPECT_EQ(rows, (std::vector<std::string>{"sub"}));
  // The chosen folder comes back in the folder part of the path, and the file name stays empty.
  EXPECT_EQ(U8(result.GetFolder()), Str("data/sub") + "/");
  EXPECT_TRUE(result.GetFileName().IsEmpty());
}

TEST_F(ShellFileDialogTest, TypeChangesAndTheColumnLayout) {
  SFileSelectMode mode = GetFileSelectMode(3);
  // With this option on, the headings checked below include Status.
  mode.SetOption(SFileSelectMode::kStatus, true);
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  selector.SetFilterKinds({1, 2, 65}, u"Documents");
  std::string nameAfterAll;
  std::vector<std::string> headings, cells;
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        Hwnd list = Item(d, kShellListId);
        Hwnd header = listview::GetHeader(list);
        for (int i = 0; i < header::GetItemCount(header); ++i)
          headings.push_back(U8(CStr(header::GetItemText(header, i))));
        // Row 2 is a.smp: the folder sub takes row 0 and B.SMP row 1. The three cells are its
        // name, product and status text.
        for (int c = 0; c < 3; ++c) cells.push_back(U8(CStr(listview::GetItemText(list, 2, c))));
        Type(d, "report.mth");
        // Changing the type also rewrites the extension of a typed name, here from report.mth to
        // report.SMP. With all files listed, c.mth can then be selected, which the sample filter
        // would hide.
        combobox::ChooseItem(Item(d, kShellTypeId), 3);  // "*.*"
        nameAfterAll = ItemText(d, kShellNameId);
        SelectRows(d, {"c.mth"});
      })
      .Then(PressOk);
  ASSERT_EQ(Run(selector, script), 1);
  EXPECT_EQ(headings, (std::vector<std::string>{"Name", "Application", "Status", "Date Modified"}));
  EXPECT_EQ(cells, (std::vector<std::string>{"a.smp", "K618", U8(FindKeyedText(4))}));
  EXPECT_EQ(nameAfterAll, "report.SMP");
  // The accepted dialog saved its columns; the next one restores them.
  std::vector<SPropertyKey> saved = LoadShellColumnLayout();
  EXPECT_EQ(saved, DefaultShellColumns(mode));
  // Two columns instead of the default four, so the count of 2 in the next dialog can only come
  // from the stored layout.
  SaveShellColumnLayout({PropertyDateModified(), PropertyItemNameDisplay()});
  CFileSelector next(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  size_t columns = 0;
  DialogScript nextScript;
  nextScript.Then([&](Hwnd d) { columns = static_cast<size_t>(listview::GetColumnCount(Item(d, kShellListId))); });
  EXPECT_EQ(Run(next, nextScript), 2);
  EXPECT_EQ(columns, 2u);
}

TEST_F(ShellFileDialogTest, EnteringAProgramLibrarySelectsItsFilter) {
  sfs::create_directories(m_dir / "libs");
  sfs::create_directories(m_dir / "data/one");
  WriteDocument("data/one/l.smp", "K618", "4");
  WriteDocument("data/one/l.mth", "K618", "4");
  {
    // The inner block closes the stream, so that the line is written out before
    // SetUpWindowsLibraries is called.
    std::ofstream out(m_dir / "libs/Sample Information.library-ms");
    out << "Folder=" << Str("data/one") << "\n";
  }
  CFileSelectorInfo libraryInfo(u"LibraryDirectoryInfo", U16(Str("libs") + "/"), u"*.*", 0, 0, CStr());
  // The lambda refers to the local libraryInfo, which is declared first and so outlives the dialog
  // run.
  SetDirectoryInfoSource([&](int32_t n) { return n == 9 ? &libraryInfo : nullptr; });
  SetUpWindowsLibraries({5}, true);
  SFileSelectMode mode = GetFileSelectMode(3);
  mode.SetFilterText(u"*.MTH");
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  // The order of these calls fixes the type list: kind 2 gives index 0, "*.MTH", and kind 1 gives
  // index 1, "*.SMP".
  selector.AddFileKindFilter(2);
  selector.AddFileKindFilter(1);
  int typeBefore = 0, typeAfter = 0;
  std::vector<std::string> rows;
  std::string name;
  std::vector<std::string> places;
  DialogScript script;
  script.Then([&](Hwnd d) {
    Hwnd list = Item(d, kShellPlacesId);
    for (int i = 0; i < listbox::GetCount(list); ++i) places.push_back(U8(CStr(listbox::GetText(list, i))));
    typeBefore = combobox::GetCurSel(Item(d, kShellTypeId));
    Type(d, "mine");
    listbox::SetCurSel(list, 0);
    // Setting the selection of a list box from code sends no notification, so the double click is
    // reported by hand. The library has been entered when the call returns, which lets the same
    // step read the type, rows and name.
    System().NotifyParent(list, LBN_DBLCLK);
    typeAfter = combobox::GetCurSel(Item(d, kShellTypeId));
    rows = Rows(d);
    name = ItemText(d, kShellNameId);
  });
  EXPECT_EQ(Run(selector, script), 2);
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.front(), "Sample Information");
  EXPECT_EQ(typeBefore, 0);
  EXPECT_EQ(typeAfter, 1);  // "*.SMP"
  // The folder holds l.mth too; its absence shows that the new filter was applied and not just
  // selected in the box.
  EXPECT_EQ(rows, (std::vector<std::string>{"l.smp"}));
  EXPECT_EQ(name, "mine");  // put back after the OK press that applied the filter
}

// A name is completed at most once: a name that already has the type's extension is complete whatever
// its kind, and one OK ends the dialog.
TEST_F(ShellFileDialogTest, ANameIsCompletedOnce) {
  WriteText("data/pic.png", "png");
  SFileSelectMode mode = GetFileSelectMode(1);
  mode.SetFilterText(u"*.PNG");
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  {
    // This session ends with the block, before Run opens its own on the same selector.
    CFileSelectSession session(selector);
    // Completing a completed name must change nothing. For example, pic.jpg becomes pic.jpg.PNG in
    // the first call and stays so in the second, while pic.png already matches *.PNG apart from
    // case.
    for (const char* name : {"pic.png", "pic", "pic.jpg", "pic.jpg.PNG"}) {
      CFileSpec once = session.CompleteName(Path(std::string("data/") + name));
      EXPECT_TRUE(session.CompleteName(once).IsSamePath(once)) << name;
    }
    EXPECT_EQ(U8(session.CompleteName(Path("data/pic.png")).GetFileName()), "pic.png");
    EXPECT_EQ(U8(session.CompleteName(Path("data/pic.jpg")).GetFileName()), "pic.jpg.PNG");
  }
  DialogScript script;
  script.Then([](Hwnd d) { Type(d, "pic.png"); }).Then(PressOk);
  CFileSpec result;
  ASSERT_EQ(Run(selector, script, &result), 1);
  EXPECT_EQ(U8(result.GetFullPath()), Str("data/pic.png"));
  EXPECT_TRUE(Boxes().empty());
}

// The rows of a library come from its several folders; a chosen row is the file of its own folder.
TEST_F(ShellFileDialogTest, ALibraryRowKeepsItsOwnFolder) {
  SetUpTwoFolderSampleLibrary();
  SFileSelectMode mode = GetFileSelectMode(3);
  // Makes a wrongly joined path visible: if m.smp were looked up in a folder that lacks it, the
  // dialog would refuse it as missing.
  mode.SetOption(SFileSelectMode::kMustExist, true);
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  std::vector<std::string> rows;
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        Hwnd places = Item(d, kShellPlacesId);
        listbox::SetCurSel(places, 0);
        // Entering the library fills the rows at once, so they can be read and selected in the
        // same step.
        System().NotifyParent(places, LBN_DBLCLK);
        rows = Rows(d);
        SelectRows(d, {"m.smp"});
      })
      .Then(PressOk);
  CFileSpec result;
  ASSERT_EQ(Run(selector, script, &result), 1);
  EXPECT_EQ(rows, (std::vector<std::string>{"l.smp", "m.smp"}));
  // The path leads to data/two, although the selector was started in data.
  EXPECT_EQ(U8(result.GetFullPath()), Str("data/two/m.smp"));
  EXPECT_TRUE(Boxes().empty());
}

// Secured mode: a file of the repository that links out of it is refused, and so is a dangling link in
// a save (the save would create the file it points to).
TEST_F(ShellFileDialogTest, SecuredModeRefusesLinksOutOfTheRepository) {
  sfs::create_directories(m_dir / "repo");
  WriteDocument("repo/r.smp", "K618", "4");
  // The first argument is the target, the second the link. link.smp leads to an existing file
  // outside the repository, dangling.SMP to one that does not exist yet.
  sfs::create_symlink(m_dir / "data/a.smp", m_dir / "repo/link.smp");
  sfs::create_symlink(m_dir / "data/new.SMP", m_dir / "repo/dangling.SMP");
  SetSecured(false);
  GetSelectorSharedText() = U16(Str("repo"));
  struct {
    int mode;
    const char* name;
  } cases[] = {{3, "link.smp"}, {14, "dangling.SMP"}, {14, "dangling"}};  // the last one completed
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_record->boxes.clear();
    SFileSelectMode mode = GetFileSelectMode(c.mode);
    CFileSelector selector(mode, Path("repo/r.smp"), nullptr, 0, CStr(), nullptr);
    DialogScript script;
    std::string name = c.name;
    // The name without an extension must be checked after completion: only dangling.SMP is a link,
    // so a check of the typed text would find nothing to refuse.
    script.Then([name](Hwnd d) { Type(d, name); }).Then(PressOk);
    EXPECT_EQ(Run(selector, script), 2);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(U8(Boxes().back().text), U8(CStr::CStrFromId(3689)));
  }
  // None of the refused saves may have created the target through the link.
  EXPECT_FALSE(sfs::exists(m_dir / "data/new.SMP"));
}

}  // namespace
