/*
 * Runs file selections through their dialogs, from a CFileSelector built on a mode, a start folder
 * and a status mask to the paths it returns. RunSelection comes back when the dialog has closed,
 * so a test queues its actions in a DialogScript beforehand. The steps then work on the dialog by
 * window handle: they fill controls, select rows, press buttons and copy what they see into locals
 * that are checked afterwards. The last step has to close the dialog with OK or Cancel.
 */
#include "common/FileDialogTestSupport.h"
#include "persistence/files/AttrCacheDb.h"
#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileListDialog.h"

namespace {

using namespace filedialogtest;

std::string Text(Hwnd dialog, int id) { return U8(CStr(System().GetWindowText(Item(dialog, id)))); }
void SetText(Hwnd dialog, int id, const std::string& text) {
  System().SetWindowText(Item(dialog, id), U16(text).Text());
}
// Sends the command straight to the dialog without going through the button; the first test covers
// the button itself.
void Ok(Hwnd dialog) { System().SendMessage(dialog, WM_COMMAND, MakeWParam(kListOkId, 0), 0); }
void Cancel(Hwnd dialog) { System().SendMessage(dialog, WM_COMMAND, MakeWParam(IDCANCEL, 0), 0); }

class FileListDialogTest : public FileDialogTest {
 protected:
  // The a.smp that many tests select comes from the base fixture. The files added here bring in
  // other statuses, another kind of file and a subfolder.
  void SetUp() override {
    FileDialogTest::SetUp();
    WriteDocument("data/B.SMP", "K618", "8", "second sample");
    WriteDocument("data/c.mth", "K618", "4", "a method");
    WriteDocument("data/sub/s2.smp", "K618", "2");
    WriteDocument("data/sub/s8.smp", "K618", "8");
    // Selectors that get this info are given an empty CFileSpec, so their start folder data/ comes
    // from here.
    m_info = CFileSelectorInfo(u"SampleDirectoryInfo", U16(Str("data") + "/"), u"*.SMP", 0, 0, CStr());
    InstallFileSelectFaces();
  }
  void TearDown() override {
    // The faces are reached through a global factory, so it is reset before the base fixture is
    // torn down.
    SetFileSelectFaceFactory({});
    FileDialogTest::TearDown();
  }
  // The own dialog's mode with the name field.
  static SFileSelectMode OwnMode() {
    // The option is set on a local copy, so the name field is added for the caller's mode alone.
    SFileSelectMode mode = GetFileSelectMode(11);
    mode.SetOption(SFileSelectMode::kNameField, true);
    return mode;
  }
  bool Run(CFileSelector& selector, DialogScript& script) {
    // The script has to be in place before the selection starts, because control does not return
    // here while the dialog is open.
    script.Install();
    return selector.RunSelection();
  }
  CFileSelectorInfo m_info;
};

TEST_F(FileListDialogTest, ClickingOkOrPressingReturnConfirmsTheChosenRow) {
  // A mouse click and the Return key sent to the OK button must lead to the same chosen path.
  for (const bool byKey : {false, true}) {
    CFileSelector selector(OwnMode(), CFileSpec(), &m_info, 0, CStr(), nullptr);
    DialogScript script;
    script.Then([&](Hwnd d) {
      SelectRows(d, kListFilesId, {"a.smp"});
      if (byKey)
        System().SendMessage(Item(d, kListOkId), WM_CHAR, VK_RETURN, 0);
      else
        System().Click(Item(d, kListOkId));
    });
    ASSERT_TRUE(Run(selector, script)) << byKey;
    EXPECT_TRUE(CFileSpec(selector.GetSelectedFile()).IsSamePath(CFileSpec(U16(Str("data") + "/a.smp")))) << byKey;
  }
}

TEST_F(FileListDialogTest, ListsTheFolderWithItsColumnsAndChoosesARow) {
  SFileSelectMode mode = OwnMode();
  mode.SetOption(SFileSelectMode::kColumnA, true);
  CFileSelector selector(mode, CFileSpec(), &m_info, 0, CStr(), nullptr);
  std::vector<std::string> headings, names, descriptions, dates, statuses, applications;
  std::string nameShown, folderShown;
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        // The columns are read inside the step because the controls are gone once the run has
        // returned.
        Hwnd header = listview::GetHeader(Item(d, kListFilesId));
        for (int i = 0; i < header::GetItemCount(header); ++i)
          headings.push_back(U8(CStr(header::GetItemText(header, i))));
        names = Column(d, kListFilesId, 0);
        descriptions = Column(d, kListFilesId, 1);
        dates = Column(d, kListFilesId, 2);
        statuses = Column(d, kListFilesId, 3);
        applications = Column(d, kListFilesId, 4);
        folderShown = Text(d, kListFolderId);
        SelectRows(d, kListFilesId, {"a.smp"});
        nameShown = Text(d, kListNameId);
      })
      .Then(Ok);
  ASSERT_TRUE(Run(selector, script));
  EXPECT_EQ(headings, (std::vector<std::string>{"Name", "Description", "Date Modified", "Status", "Application"}));
  ASSERT_EQ(names.size(), 2u);  // the mode's pattern: no method file
  // The test does not rely on the order of the rows, so it looks up where a.smp is and uses that
  // index for the other columns.
  size_t a = names[0] == "a.smp" ? 0 : 1;
  EXPECT_EQ(names[a], "a.smp");
  EXPECT_EQ(descriptions[a], "first sample");
  EXPECT_FALSE(dates[a].empty());
  // The status column shows the text that belongs to status 4, not the number.
  EXPECT_EQ(statuses[a], U8(FindKeyedText(4)));
  EXPECT_EQ(applications[a], "K618");
  EXPECT_EQ(folderShown, Str("data") + "/");
  EXPECT_EQ(nameShown, "a.smp");
  EXPECT_EQ(selector.GetChosenPaths(), (std::vector<CStr>{U16(Str("data/a.smp"))}));
  EXPECT_EQ(U8(m_info.GetFolder()), Str("data") + "/");
}

TEST_F(FileListDialogTest, PatternsTypedPathsAndStatusRefusals) {
  SFileSelectMode mode = OwnMode();
  // The status mask of 4 is what refuses the files with status 8 and status 2 below.
  CFileSelector selector(mode, CFileSpec(), &m_info, 4, CStr(), nullptr);
  std::vector<std::string> afterPattern;
  std::string folderShown, nameShown;
  bool openAfterPattern = false;
  DialogScript script;
  script.Then([](Hwnd d) { SetText(d, kListNameId, "*.MTH"); })
      .Then(Ok)  // the pattern becomes the list's filter; the dialog stays open
      .Then([&](Hwnd d) {
        openAfterPattern = System().IsWindow(d);
        afterPattern = Column(d, kListFilesId, 0);
        SetText(d, kListNameId, Str("data/sub/s8.smp"));
      })
      .Then(Ok)  // the folder moves; status 8 is refused
      .Then([&](Hwnd d) {
        // A full path typed as the name is split even though its file is refused: the list moves
        // to data/sub and the name field keeps s8.smp alone.
        folderShown = Text(d, kListFolderId);
        nameShown = Text(d, kListNameId);
        // A bare name is looked up in the folder now shown, data/sub, where s2.smp lies.
        SetText(d, kListNameId, "s2.smp");
      })
      .Then(Ok)  // status 2 is refused too
      .Then(Cancel);
  EXPECT_FALSE(Run(selector, script));
  EXPECT_TRUE(openAfterPattern);
  EXPECT_EQ(afterPattern, (std::vector<std::string>{"c.mth"}));
  EXPECT_EQ(folderShown, Str("data/sub") + "/");
  EXPECT_EQ(nameShown, "s8.smp");
  // Applying the pattern brings up no message box. The two refusals differ in their text: string
  // 1519 for status 8 and string 1518 for status 2, each with the file's name.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(U8(Boxes()[0].text), U8(FormatId(1519, u"s8.smp")));
  EXPECT_EQ(U8(Boxes()[1].text), U8(FormatId(1518, u"s2.smp")));
  EXPECT_TRUE(selector.IsCancelled());
}

TEST_F(FileListDialogTest, SecuredModeChecksTheTypedPathAndTheFolderField) {
  sfs::create_directories(m_dir / "repo/inner");
  WriteDocument("repo/r.smp", "K618", "4");
  SetSecured(false);
  // The shared text is set through the returned reference and names the allowed folder: repo is
  // accepted, data is refused.
  GetSelectorSharedText() = U16(Str("repo"));
  SFileSelectMode mode = OwnMode();
  CFileSelector selector(mode, Path("repo/r.smp"), nullptr, 0, CStr(), nullptr);
  std::string folderAfterField;
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        // The folder field takes its text when it loses the focus, so the step needs real focus
        // changes and keystrokes here.
        System().SetFocus(Item(d, kListFolderId));
        edit::SetSel(Item(d, kListFolderId), 0, -1);
        System().TypeText(U16(Str("data")).Text());
        System().DispatchPending();
        System().SetFocus(Item(d, kListNameId));  // leaving the folder field takes it: refused
        // After the refusal the field is back at repo/, the folder it showed before.
        folderAfterField = Text(d, kListFolderId);
        SetText(d, kListNameId, Str("data/a.smp"));
      })
      .Then(Ok)  // a typed path outside the allowed folders: refused
      .Then([&](Hwnd d) { SetText(d, kListNameId, Str("repo/r.smp")); })
      .Then(Ok);
  ASSERT_TRUE(Run(selector, script));
  EXPECT_EQ(folderAfterField, Str("repo") + "/");
  // There is one box for the folder field and one for the typed path, both with the same text.
  // Neither closes the dialog, so the third attempt can still succeed.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(U8(Boxes()[0].text), U8(CStr::CStrFromId(3689)));
  EXPECT_EQ(U8(Boxes()[1].text), U8(CStr::CStrFromId(3689)));
  EXPECT_EQ(selector.GetChosenPaths(), (std::vector<CStr>{U16(Str("repo/r.smp"))}));
}

TEST_F(FileListDialogTest, SortKeysAndAnEmptyDoubleClick) {
  SFileListEntry a, b;
  a.fileName = u"a.smp";
  b.fileName = u"b.smp";
  a.description = u"zeta";
  b.description = u"alpha";
  a.lastWriteTime = 10;
  b.lastWriteTime = 20;
  a.recordVersion = 8;
  b.recordVersion = 2;
  a.attribute0 = b.attribute0 = u"K618";
  // The key's size picks the column and its sign the direction: 1 is the name, 2 the description,
  // 3 the write time and 4 recordVersion. Key 2 gives 1 because zeta sorts after alpha, and -3
  // turns the order of times 10 and 20 round. Key 5 ties on equal attributes, and key 7 gives 0 as
  // well.
  struct {
    int key, expected;
  } cases[] = {{1, -1}, {-1, 1}, {2, 1}, {3, -1}, {-3, 1}, {4, 1}, {5, 0}, {7, 0}};
  for (const auto& c : cases) {
    // The result is reduced to its sign before comparing, so its size does not matter.
    int result = CompareFileRows(a, b, c.key);
    EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.key;
  }

  // Sorted by the info's column and direction; a double click on no row keeps the dialog open.
  m_info.SetSort(1, 0);  // description, descending
  SFileSelectMode mode = OwnMode();
  CFileSelector selector(mode, CFileSpec(), &m_info, 0, CStr(), nullptr);
  std::vector<std::string> order;
  bool open = false;
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        order = Column(d, kListFilesId, 1);
        // The selection is cleared first, so that the double click has no chosen row to confirm.
        SelectRows(d, kListFilesId, {});
        listview::NmListView nm;
        nm.hdr.code = NM_DBLCLK;
        // A list view reports item -1 when the click hits no row.
        nm.iItem = -1;
        System().SendNotify(Item(d, kListFilesId), nm.hdr);
      })
      .Then([&](Hwnd d) { open = System().IsWindow(d); })
      .Then(Cancel);
  EXPECT_FALSE(Run(selector, script));
  // The info counts columns from 0 while the keys of CompareFileRows start at 1, so the
  // description is column 1 here and key 2 there.
  EXPECT_EQ(order, (std::vector<std::string>{"second sample", "first sample"}));
  EXPECT_TRUE(open);
}

// Every selection mode runs through its dialog to chosen paths.
TEST_F(FileListDialogTest, EveryModeRunsToChosenPaths) {
  WriteText("data/r.rpt", "report");
  // A case either selects rows or, when that list is empty, types a name. Modes 2, 4, 13, 14 and
  // 15 are given names for which this test writes no file, so a chosen path need not exist yet.
  struct {
    int mode;
    std::vector<std::string> select;  // rows to select
    std::string type;                 // else a name to type
    size_t chosen;
  } cases[] = {
      {1, {"a.smp"}, "", 1},          {2, {}, "out.rpt", 1},    {3, {"a.smp", "B.SMP"}, "", 2},  {4, {}, "new.stb", 1},
      {5, {"a.smp", "B.SMP"}, "", 2}, {6, {}, "r.rpt", 1},      {7, {"a.smp"}, "", 1},           {8, {}, "r.rpt", 1},
      {9, {"B.SMP"}, "", 1},          {10, {"a.smp"}, "", 1},   {11, {"a.smp", "B.SMP"}, "", 2}, {12, {"sub"}, "", 1},
      {13, {}, "new13.smp", 1},       {14, {}, "new14.smp", 1}, {15, {}, "new15.stb", 1},        {0, {"B.SMP"}, "", 1},
  };
  for (const auto& c : cases) {
    // Modes 0 and 13 start from the settings of mode 1 and then get their own number and the *.SMP
    // filter.
    SFileSelectMode mode = GetFileSelectMode(c.mode == 13 || c.mode == 0 ? 1 : c.mode);
    mode.mode = c.mode;
    if (c.mode == 13) mode.SetFilterText(u"*.SMP");
    if (c.mode == 0) mode.SetFilterText(u"*.SMP");
    CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
    // The selector decides from its mode which of two dialogs runs. Their list, name and OK
    // controls have different ids, so the step has to address the right set.
    const bool own = selector.UsesOwnDialog();
    const int list = own ? int{kListFilesId} : int{kShellListId};
    const int name = own ? int{kListNameId} : int{kShellNameId};
    DialogScript script;
    script.Then([&](Hwnd d) {
      if (c.select.empty())
        SetText(d, name, c.type);
      else
        SelectRows(d, list, c.select);
      if (own)
        Ok(d);
      else
        button::Click(Item(d, IDOK));
    });
    ASSERT_TRUE(Run(selector, script)) << c.mode;
    std::vector<std::string> chosen, expected;
    for (const CStr& path : selector.GetChosenPaths()) chosen.push_back(U8(path));
    // The expected paths are built from the same names the step used. Mode 12 chooses a folder, so
    // its path ends in a separator.
    for (const std::string& n : c.select.empty() ? std::vector<std::string>{c.type} : c.select)
      expected.push_back(Str("data/" + n) + (c.mode == 12 ? "/" : ""));
    // Both lists are sorted because the order in which several chosen files come back is not part
    // of this check.
    std::sort(chosen.begin(), chosen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(chosen.size(), c.chosen) << c.mode;
    EXPECT_EQ(chosen, expected) << c.mode;
  }
}

}  // namespace
