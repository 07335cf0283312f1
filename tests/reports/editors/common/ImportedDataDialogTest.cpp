// The imported-data dialog headless on template 1372: deleting selected data sets, importing a file, and
// Cancel putting the list back as it was.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/editors/common/ImportedDataDialog.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

// Each name becomes a three-line block, a header and two points, set one after another without a
// separator. Five names therefore make one text from which ImportText must read five sets.
std::string Sets(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " (A, cm3/g, Incremental)\n20 1\n10 2\n";
  return text;
}

std::vector<std::string> Names(const CImportedPoreDataSetList& list) {
  std::vector<std::string> out;
  for (const CImportedPoreDataSet& set : list) out.push_back(set.GetName().ToUtf8());
  return out;
}

// The list is a member, so what a dialog run leaves in it can still be checked once Run has
// returned. A test starts with the sets A to E.
class ImportedDataDialogTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallImportedDataDialog();
    CStr error;
    // The tests' expected counts and orders build on these five sets, so a failed import stops the
    // test here.
    ASSERT_EQ(list.ImportText(Sets({"A", "B", "C", "D", "E"}), u"source", error), 5u);
  }
  void TearDown() override {
    s.SetInputDriver(nullptr);
    // The runner is static and would outlive this test, so it is cleared here, before the window
    // system goes down.
    CImportedPoreDataSetList::SetImportDialogRunner(nullptr);
    MainWindowTest::TearDown();
  }
  // Runs the dialog through the list's own entry; the step acts on it, then it ends with OK or Cancel.
  bool Run(const std::function<void(CImportedDataDialog&, win::Hwnd)>& step, bool ok) {
    // The queued step captures locals by reference, so the script has to live until
    // RunImportDialog returns. Install must come before that call, because the modal run does not
    // return until a step ends the dialog.
    testsupport::InputScript script;
    script.Then([&](win::Hwnd d) {
      step(*s.FindHandler<CImportedDataDialog>(d), d);
      s.SendMessage(d, win::WM_COMMAND, ok ? win::IDOK : win::IDCANCEL, 0);
    });
    script.Install();
    return list.RunImportDialog(main);
  }

  CImportedPoreDataSetList list;
  testsupport::TempFolder tmp{"importeddata-", "/tmp"};
};

TEST_F(ImportedDataDialogTest, DeletingTheSecondAndFourthKeepsTheOthersInOrder) {
  EXPECT_TRUE(Run(
      [&](CImportedDataDialog& dialog, win::Hwnd d) {
        CHVListBoxField& field = *dialog.GetListField();
        ASSERT_EQ(field.GetItemCount(), 5);
        EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(d, CImportedDataDialog::kImportId)));
        const win::Hwnd box = s.GetDlgItem(d, CImportedDataDialog::kListId);
        // The dialog opens with its first row selected. Without this line A would be deleted along
        // with rows 1 and 3, which are B and D counted from zero.
        win::listbox::SetSel(box, 0, false);
        win::listbox::SetSel(box, 1, true);
        win::listbox::SetSel(box, 3, true);
        s.Click(s.GetDlgItem(d, CImportedDataDialog::kDeleteId));
        ASSERT_EQ(field.GetItemCount(), 3);
        // After the deletion row 0 is selected again, which is why the delete button is still
        // enabled.
        EXPECT_EQ(field.GetSelection(), 0);
        EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(d, CImportedDataDialog::kDeleteId)));
      },
      true));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C", "E"}));
}

TEST_F(ImportedDataDialogTest, CancelPutsBackWhatWasImportedAndDeleted) {
  const std::string path = (tmp.Path() / "three.TXT").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the dialog reads it.
  std::ofstream(path, std::ios::binary) << Sets({"F", "G", "H"});
  EXPECT_FALSE(Run(
      [&](CImportedDataDialog& dialog, win::Hwnd d) {
        // Importing by path goes around the file chooser. The five sets and the three new ones
        // give the 8 rows expected after the refresh.
        dialog.ImportFile(CFileSpec(CStr::FromUtf8(path)));
        dialog.Refresh();
        EXPECT_EQ(dialog.GetListField()->GetItemCount(), 8);
        // The list itself changes while the dialog is still open. Cancel must therefore undo the
        // import and the deletion; it cannot just drop a pending copy.
        EXPECT_EQ(Names(list).back(), "H");
        s.Click(s.GetDlgItem(d, CImportedDataDialog::kDeleteId));  // the first, selected
        EXPECT_EQ(Names(list).front(), "B");
      },
      false));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // An empty list: nothing to delete, room to import.
  list.SetDefaults();
  Run(
      [&](CImportedDataDialog& dialog, win::Hwnd d) {
        EXPECT_EQ(dialog.GetListField()->GetItemCount(), 0);
        EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(d, CImportedDataDialog::kImportId)));
        EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(d, CImportedDataDialog::kDeleteId)));
      },
      true);
}

}  // namespace
