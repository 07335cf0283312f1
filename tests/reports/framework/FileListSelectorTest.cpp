/*
 * Drives the file chooser with scripted dialog steps over a folder of sample documents and
 * compares both lists, the message box and the result. SetUp lays out the files and offers
 * m_samples as the directory of kind 1; a test then builds a list or selector, installs its script
 * and starts the dialog, which returns when a step sends OK or Cancel. Widget state has to be read
 * inside the steps, while what the caller gets back is checked after the call.
 */
#include <cstdio>

#include "common/FileDialogTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/framework/run/OverlayList.h"
#include "reports/framework/selection/FileListSelector.h"
#include "reports/framework/selection/SelectedFilesCtrl.h"
#include "ui/fileselect/FileListDialog.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

using namespace filedialogtest;

class FileListSelectorTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    // 27 files are two more than the limit of 25. Two-digit numbers make the order by name the
    // same as the order by number.
    for (int i = 1; i <= 27; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "data/S%02d.SMP", i);
      WriteDocument(name, "K618", "8");
    }
    // This needs a file system that tells upper from lower case; otherwise it would replace
    // S01.SMP.
    WriteDocument("data/s01.SMP", "K618", "8");  // another file than S01.SMP
    WriteText("data/notes.TXT", "x");
    m_samples = CFileSelectorInfo(u"SampleDirectoryInfo", U16(Str("data") + "/"), u"*.SMP", 0, 0, CStr());
    m_samples.SetSort(1, 1);  // by name
    // The source captures this and hands out a pointer to m_samples, so the fixture must live as
    // long as dialogs ask for it.
    SetDirectoryInfoSource([this](int32_t n) { return n == GetDirectoryNumberOfKind(1) ? &m_samples : nullptr; });
  }
  CStr Sample(const char* name) const { return Path(std::string("data/") + name).GetFullPath(); }
  // Reads the full paths from the dialog's own list box in row order, so it works only while the
  // dialog is open.
  static std::vector<std::string> Chosen(Hwnd d) {
    std::vector<std::string> out;
    const Hwnd list = Item(d, kSelectedFilesId);
    for (int i = 0; i < listbox::GetCount(list); ++i) out.push_back(U8(CStr(listbox::GetText(list, i))));
    return out;
  }
  static void Click(Hwnd d, int id) { System().Click(Item(d, id)); }

  CFileSelectorInfo m_samples;
};

TEST_F(FileListSelectorTest, TheTwentySixthFileIsRefusedAndChosenFilesLeaveTheFolderRows) {
  OverlayList list;
  list.SetSelectorFlags(7);
  list.Assign({Sample("S01.SMP")});
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        EXPECT_EQ(U8(CStr(System().GetWindowText(d))), "Overlay Files");
        EXPECT_FALSE(System().IsWindowVisible(Item(d, kChooserSwitchId)));
        EXPECT_TRUE(System().IsWindowEnabled(Item(d, kListOkId)));
        const std::vector<std::string> rows = Column(d, kListFilesId, 0);
        // The chosen S01.SMP is left out, s01.SMP (another file) and a.smp stay, the text file is not listed.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "S01.SMP"), 0);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "s01.SMP"), 1);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "notes.TXT"), 0);
        std::vector<std::string> pick;
        // 26 rows are picked with S01.SMP already chosen. There is room for 24, so S02 to S25 go
        // in and S26 and S27 are refused.
        for (int i = 2; i <= 27; ++i) {
          char name[16];
          std::snprintf(name, sizeof name, "S%02d.SMP", i);
          pick.emplace_back(name);
        }
        SelectRows(d, kListFilesId, pick);
        Click(d, kChooserAddId);
      })
      .Then([&](Hwnd d) {
        // A failed ASSERT leaves this lambda, not the test, so the Remove click below would be
        // skipped.
        ASSERT_EQ(m_record->boxes.size(), 1u);
        EXPECT_EQ(m_record->boxes[0].text, CStr(u"At most 25 files can be chosen."));
        const std::vector<std::string> chosen = Chosen(d);
        ASSERT_EQ(chosen.size(), 25u);
        EXPECT_EQ(chosen.front(), U8(Sample("S02.SMP")));  // before the first chosen row
        EXPECT_EQ(chosen.back(), U8(Sample("S01.SMP")));
        const std::vector<std::string> rows = Column(d, kListFilesId, 0);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "S25.SMP"), 0);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "S26.SMP"), 1);
        EXPECT_FALSE(System().IsWindowEnabled(Item(d, kChooserAddId)));
        // Index -1 clears the selection of all rows first, so that Remove takes just row 24, the
        // last one, which is S01.SMP.
        listbox::SetSel(Item(d, kSelectedFilesId), -1, false);
        listbox::SetSel(Item(d, kSelectedFilesId), 24, true);
        Click(d, kChooserRemoveId);
      })
      .Then([&](Hwnd d) {
        EXPECT_EQ(Chosen(d).size(), 24u);
        const std::vector<std::string> rows = Column(d, kListFilesId, 0);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "S01.SMP"), 1);
        EXPECT_TRUE(System().IsWindowEnabled(Item(d, kChooserAddId)));
        // Activating a folder row adds it too.
        SelectRows(d, kListFilesId, {"S27.SMP"});
        System().SendMessage(d, WM_COMMAND, MakeWParam(kListOkId, 0), 0);
      });
  script.Install();
  ASSERT_TRUE(ChooseOverlayFiles(list));
  EXPECT_EQ(list.GetName(0), Sample("S02.SMP"));
  EXPECT_EQ(list.GetName(23), Sample("S25.SMP"));
  // After the removal 24 names remain, at indexes 0 to 23. OK takes the chosen list as it stands:
  // the S27.SMP selected in the folder rows is not added.
  EXPECT_TRUE(list.GetName(24).IsEmpty());
  EXPECT_TRUE(list.GetCompanion(0).IsEmpty());
}

TEST_F(FileListSelectorTest, CancelKeepsTheListAndADoubleClickAdds) {
  OverlayList list;
  list.SetSelectorFlags(7);
  list.Assign({Sample("S03.SMP"), Sample("S04.SMP")});
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        SelectRows(d, kListFilesId, {"S05.SMP"});
        listview::NmListView nm;
        nm.hdr.code = NM_DBLCLK;
        // In a list sorted by name S05.SMP is not row 0, yet it is the file added: the selected
        // row counts, not iItem.
        nm.iItem = 0;
        System().SendNotify(Item(d, kListFilesId), nm.hdr);
      })
      .Then([&](Hwnd d) {
        EXPECT_EQ(Chosen(d),
                  (std::vector<std::string>{U8(Sample("S05.SMP")), U8(Sample("S03.SMP")), U8(Sample("S04.SMP"))}));
        System().SendMessage(d, WM_COMMAND, MakeWParam(IDCANCEL, 0), 0);
      });
  script.Install();
  EXPECT_FALSE(ChooseOverlayFiles(list));
  EXPECT_EQ(list.GetChosenNames(), (std::vector<CStr>{Sample("S03.SMP"), Sample("S04.SMP")}));
}

// The folder's K618 documents belong to family 2: column mode 2 keeps them, any other family's mode
// hides them, and a mode outside the families adds no group.
TEST_F(FileListSelectorTest, ColumnModesChooseTheFamiliesListed) {
  for (const auto& [mode, listed] : std::vector<std::pair<int16_t, bool>>{{2, true}, {1, false}, {3, true}}) {
    OverlayList list;
    list.SetSelectorFlags(7);
    list.SetColumnMode(mode);
    // Filled inside the step, as the dialog's rows can no longer be read once it has closed.
    size_t rows = 0;
    DialogScript script;
    script.Then([&](Hwnd d) {
      rows = Column(d, kListFilesId, 0).size();
      System().SendMessage(d, WM_COMMAND, MakeWParam(IDCANCEL, 0), 0);
    });
    script.Install();
    EXPECT_FALSE(ChooseOverlayFiles(list));
    EXPECT_EQ(rows > 0, listed) << "column mode " << mode;
  }
}

TEST_F(FileListSelectorTest, WithoutAMaximumTheSwitchTakesTheListsOutOfPlay) {
  std::vector<CStr> chosen{Sample("S01.SMP")};
  int16_t all = 0;
  SFileSelectMode mode = GetFileSelectMode(11);
  CFileSpec start = Folder("data");
  start.SetFileName(u"*.SMP");
  // With -1 as the maximum the switch is shown, while the overlay dialog with its limit of 25
  // hides it. The outcome comes back through all and chosen, so both must outlive the selector.
  CFileListSelector selector(mode, chosen, &all, 15, start, &m_samples, -1);
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        EXPECT_TRUE(System().IsWindowVisible(Item(d, kChooserSwitchId)));
        Click(d, kChooserSwitchId);
      })
      .Then([&](Hwnd d) {
        for (int id : {kChooserAddId, kChooserRemoveId, kSelectedFilesId, static_cast<int>(kListFilesId)})
          EXPECT_FALSE(System().IsWindowEnabled(Item(d, id))) << id;
        EXPECT_TRUE(System().IsWindowEnabled(Item(d, kListOkId)));
        System().SendMessage(d, WM_COMMAND, MakeWParam(kListOkId, 0), 0);
      });
  script.Install();
  EXPECT_TRUE(selector.RunSelection());
  EXPECT_EQ(all, 1);
  EXPECT_EQ(chosen, (std::vector<CStr>{Sample("S01.SMP")}));
}

}  // namespace
