/*
 * Checks the combo box that lists the files of a folder, ties one of them to a bound text, and
 * ends with an entry for browsing. The fixture builds a small editor window with two combos and
 * supplies the folders through SetDirectoryInfoSource. Attach hands a field to the editor,
 * connects it to its control and fills it, in that order. Choosing an item commits the bound text,
 * and ApplySelection then gives the file. Browsing goes through a face factory, which the tests
 * replace with a scripted one.
 */
#include "app/MainFrame.h"
#include "common/FileSelectTestFixture.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/editors/EditorBase.h"
#include "ui/lists/FileSelectComboField.h"
#include "ui/lists/MethodCombo.h"

namespace {

using namespace platform::win;

enum : int { kComboId = 100, kEditComboId = 101 };

class ComboEditor : public CHVEditorBase {};

class FileSelectComboTest : public FileSelectTest {
 protected:
  void SetUp() override {
    FileSelectTest::SetUp();
    System().Reset();
    sfs::create_directories(m_dir / "data/methods");
    m_methods = CFileSelectorInfo(u"MethodDirectoryInfo", U16(Str("data/methods") + "/"), u"*.MTH", 0, 0, CStr());
    m_samples = CFileSelectorInfo(u"SampleDirectoryInfo", U16(Str("data") + "/"), u"*.SMP", 0, 0, CStr());
    // Answers directory 1 with the samples and 2 with the methods; any other number has no folder.
    // The pointers lead to members of the fixture, so they hold for the whole test.
    SetDirectoryInfoSource([this](int32_t n) { return n == 2 ? &m_methods : n == 1 ? &m_samples : nullptr; });
    DialogTemplate t;
    t.caption = u"Editor";
    t.rect = DluRect{0, 0, 200, 100};
    t.items = {{kComboId, kComboBoxClass, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, {5, 5, 120, 60}, {}},
               {kEditComboId, kComboBoxClass, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 0, {5, 25, 120, 60}, {}}};
    m_window = CreateDialogIndirect(t, kNoWindow, nullptr);
    m_editor.SetEditorWindow(m_window);
  }
  // The face factory is dropped first, because its lambda refers to locals of the test that has
  // just ended.
  void TearDown() override {
    SetFileSelectFaceFactory({});
    DestroyFileManager();
    System().Reset();
    FileSelectTest::TearDown();
  }
  template <typename T>
  T* Attach(std::unique_ptr<T> field) {
    // The editor takes ownership; the returned pointer is for use during the test only.
    T* raw = m_editor.Add(std::move(field));
    m_editor.AttachFields();
    raw->FillList();
    return raw;
  }
  // The items as "text|value" with a "*" for the selected one.
  std::vector<std::string> Items(CHVComboBoxField& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetItemCount(); ++i) {
      std::string text = U8(CStr(combobox::GetLBText(combo.GetSafeHwnd(), i)));
      // The value is the file's place in GetFileList, or -1 for an entry that stands for no file,
      // such as the browse entry.
      out.push_back(text + "|" + std::to_string(combo.GetItemValue(i)) + (combo.GetSelection() == i ? "*" : ""));
    }
    return out;
  }
  // The browse entry as the list shows it, with a bullet in front of its text.
  std::string Browse() const { return "\u2022 " + U8(CStr::CStrFromId(2840)); }
  // The user picks an item from the list.
  void Choose(CHVComboBoxField& combo, int index) { combobox::ChooseItem(combo.GetSafeHwnd(), index); }

  CFileSelectorInfo m_methods;
  CFileSelectorInfo m_samples;
  Hwnd m_window = kNoWindow;
  ComboEditor m_editor;
};

TEST_F(FileSelectComboTest, MethodComboListsDefaultFilesAndBrowseEntry) {
  WriteDocument("data/methods/one.mth", "K618", "4", "Method One");
  CStr bound;
  auto* combo = Attach(std::make_unique<CMethodCombo>(kComboId, &bound, 501, u"K618"));
  EXPECT_EQ(Items(*combo),
            (std::vector<std::string>{U8(CStr::CStrFromId(1833)) + "|-1", "Method One|1*", Browse() + "|-1"}));
  // The default entry takes place 0 of the file list too, so the first real file is at 1.
  EXPECT_EQ(U8(combo->GetFileList()[1].GetFullPath()), Str("data/methods/one.mth"));
  // Files of another kind or model are not listed.
  WriteDocument("data/methods/x.smp", "K618", "4", "Not a method");
  WriteDocument("data/methods/other.mth", "Other", "4", "Other model");
  // The bound text is empty, and without this call the first listed file would be selected again.
  combo->ClearSelectFirst();
  combo->UpdateControl();
  EXPECT_EQ(Items(*combo),
            (std::vector<std::string>{U8(CStr::CStrFromId(1833)) + "|-1", "Method One|1", Browse() + "|-1"}));

  // Choosing a file commits and applies it; choosing the bound entry of no file does not.
  combo->SetFileName(u"Lost Method");
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"Lost Method|-1*", U8(CStr::CStrFromId(1833)) + "|-1",
                                                     "Method One|2", Browse() + "|-1"}));
  CFileSpec chosen;
  Choose(*combo, 2);
  EXPECT_EQ(combo->GetLastBrowseResult(), CFileSelectComboField::kChanged);
  ASSERT_TRUE(combo->ApplySelection(chosen));
  EXPECT_EQ(U8(chosen.GetFullPath()), Str("data/methods/one.mth"));
  EXPECT_EQ(U8(bound), "Method One");
  // The bound text is set back by hand, since the choice above changed it to Method One.
  // UpdateControl then puts the entry without a file at index 0 again.
  bound = u"Lost Method";
  combo->UpdateControl();
  Choose(*combo, 0);
  EXPECT_FALSE(combo->ApplySelection(chosen));
  // Even the forced variant needs a file behind the entry, and a failed call leaves the bound text
  // alone.
  EXPECT_FALSE(combo->ApplySelectionForced(chosen));
  EXPECT_EQ(U8(bound), "Lost Method");
}

TEST_F(FileSelectComboTest, BoundTextOfAListedFileIsListedOnceOnThatFile) {
  WriteDocument("data/a.smp", "K618", "4", "Alpha");
  WriteDocument("data/b.smp", "K618", "4", "Beta");
  CStr bound = u"Beta";
  auto* combo =
      Attach(std::make_unique<CFileSelectComboField>(kComboId, &m_samples, &bound, u"*.SMP", true, CStr(), true, 300));
  std::vector<std::string> items = Items(*combo);
  // Alpha, Beta and the browse entry. A fourth item would mean that the bound text was added
  // although a file already carries it.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::count(items.begin(), items.end(), "Beta|" + std::to_string(combo->GetSelection()) + "*"), 1);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& s) { return s.rfind("Beta", 0) == 0; }), 1);

  // Also behind an extra first entry.
  {
    ComboEditor editor;
    editor.SetEditorWindow(m_window);
    auto* extra = editor.Add(MakeFileSelectComboField(kEditComboId, &m_samples, &bound, u"*.SMP", true, u"(none)"));
    editor.AttachFields();
    extra->FillList();
    std::vector<std::string> withExtra = Items(*extra);
    ASSERT_EQ(withExtra.size(), 4u);
    EXPECT_EQ(withExtra[0], "(none)|-1");
    EXPECT_EQ(
        std::count_if(withExtra.begin(), withExtra.end(), [](const std::string& s) { return s.rfind("Beta", 0) == 0; }),
        1);
    EXPECT_EQ(U8(extra->GetItemText(extra->GetSelection())), "Beta");
    // The control belongs to m_window and outlives this local editor, so the field must let go of
    // it before it is destroyed.
    extra->UnsubclassWindow();
  }

  // An empty bound text selects the first listed file; ClearSelectFirst none.
  bound.Empty();
  combo->UpdateControl();
  EXPECT_EQ(combo->GetSelection(), 0);
  combo->ClearSelectFirst();
  combo->UpdateControl();
  EXPECT_EQ(combo->GetSelection(), -1);
}

TEST_F(FileSelectComboTest, AListWithoutFilesSaysWhereTheFilesAreExpected) {
  CStr bound;
  auto field = MakeFileSelectComboField(kComboId, &m_samples, &bound, u"*.SMP", false, u"(none)");
  // Set before Attach, which takes over the field and fills the list straight away.
  field->SetEmptyListText(3520);  // "No adsorptive files (*.ADP) are in %1%"
  auto* combo = Attach(std::move(field));
  const std::string note = U8(FormatId(3520, U16(Str("data") + "/")));
  // The note has value -1 like the entries around it, and names the folder that was searched.
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"(none)|-1", note + "|-1", Browse() + "|-1"}));
  // Choosing the note chooses no file.
  Choose(*combo, 1);
  CFileSpec file;
  EXPECT_FALSE(combo->ApplySelectionForced(file));
  // Once the folder holds a file, the note is gone.
  WriteDocument("data/a.smp", "K618", "4", "Alpha");
  combo->UpdateControl();
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"(none)|-1", "Alpha|1*", Browse() + "|-1"}));
}

TEST_F(FileSelectComboTest, AttributeFiltersAndTheExtraFirstEntry) {
  WriteDocument("data/s3.smp", "K618", "3", "Three");
  WriteDocument("data/s4.smp", "K618", "4", "Four");
  WriteDocument("data/none.smp", "K618", "", "No status");
  // The filter compares with 3 and either requires or forbids a match. A file without the
  // attribute passes both ways, so "No status" is in both lists, while Three and Four change
  // places.
  struct {
    bool mustEqual;
    std::vector<std::string> listed;
  } cases[] = {{true, {"No status", "Three"}}, {false, {"Four", "No status"}}};
  for (const auto& c : cases) {
    CStr bound;
    ComboEditor editor;
    editor.SetEditorWindow(m_window);
    auto* combo = editor.Add(MakeFileSelectComboField(kComboId, &m_samples, &bound, u"*.SMP", false, u"(none)"));
    if (c.mustEqual)
      combo->AddAttributeFilterNumber(kAttrRecordVersion, 3);
    else
      combo->AddAttributeFilter(kAttrRecordVersion, u"3", false);
    editor.AttachFields();
    combo->FillList();
    std::vector<std::string> items = Items(*combo);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.front(), "(none)|-1");
    EXPECT_EQ(items.back(), Browse() + "|-1");
    std::vector<std::string> listed;
    // Skips the first entry and the browse entry at the end, and cuts off the value and the
    // selection mark.
    for (size_t i = 1; i + 1 < items.size(); ++i) listed.push_back(items[i].substr(0, items[i].find('|')));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed) << c.mustEqual;
    // In the first row s4.smp has just been filtered out. It is expected to pass after this call,
    // so attribute 0x7FFF lifts the earlier filter instead of adding another.
    combo->AddAttributeFilter(0x7FFF, CStr(), true);
    EXPECT_TRUE(combo->AcceptsFile(Path("data/s4.smp")));
    combo->UnsubclassWindow();
  }
}

TEST_F(FileSelectComboTest, FillListRefillsOnlyAfterFolderChangesDropDownAlways) {
  WriteDocument("data/methods/one.mth", "K618", "4", "Method One");
  CStr bound = u"Method One";
  auto* combo =
      Attach(std::make_unique<CFileSelectComboField>(kComboId, &m_methods, &bound, u"*.MTH", true, CStr(), true, 501));
  ASSERT_EQ(combo->GetItemCount(), 2);
  // Without a folder change FillList leaves the list alone.
  combobox::AddString(combo->GetSafeHwnd(), u"marker");
  combo->FillList();
  EXPECT_EQ(combo->GetItemCount(), 3);
  EXPECT_FALSE(combo->RefreshFromFolder());
  // A file copied in shows on the next drop-down.
  sfs::copy_file(m_dir / "data/methods/one.mth", m_dir / "data/methods/two.mth");
  // Dropping the list down refills it: the marker goes and two.mth comes in, which gives 3 again.
  // The copy has the same title, and the selection still shows Method One.
  combobox::ShowDropDown(combo->GetSafeHwnd(), true);
  EXPECT_EQ(combo->GetItemCount(), 3);  // two files and the browse entry
  EXPECT_EQ(U8(combo->GetItemText(combo->GetSelection())), "Method One");
}

TEST_F(FileSelectComboTest, BrowsingAddsTheChosenFile) {
  // The file to be browsed for lies outside the folder that the combo lists.
  sfs::create_directories(m_dir / "elsewhere");
  WriteDocument("data/methods/one.mth", "K618", "4", "Method One");
  WriteDocument("elsewhere/far.mth", "K618", "4", "Far Method");
  CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, U16("K618"), 2}});
  int runs = 0;
  bool chooseFile = true;
  SetFileSelectFaceFactory([&](CFileSelector& selector) -> std::unique_ptr<CFileSelectFace> {
    auto face = std::make_unique<CScriptFace>();
    // Runs once for each opened dialog. Returning false stands for a cancelled dialog, and true
    // requires that PressOk accepted the typed path.
    face->script = [&, mode = selector.GetMode().mode](CFileSelectSession& s) {
      ++runs;
      EXPECT_EQ(mode, 4);
      if (!chooseFile) return false;
      s.TypeName(U16(Str("elsewhere/far.mth")));
      return s.PressOk() == CFileSelectSession::kAccepted;
    };
    return face;
  });
  CStr bound = u"Method One";
  auto* combo =
      Attach(std::make_unique<CFileSelectComboField>(kComboId, &m_methods, &bound, u"*.MTH", true, CStr(), true, 501));
  // Cancelled: the previous selection comes back and nothing changes.
  chooseFile = false;
  // The list holds Method One and the browse entry, so index 1 opens the dialog.
  Choose(*combo, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(combo->GetSelection(), 0);
  EXPECT_EQ(combo->GetLastBrowseResult(), CFileSelectComboField::kNoSelection);
  EXPECT_EQ(U8(bound), "Method One");

  chooseFile = true;
  Choose(*combo, 1);
  // The file from outside joins the list at place 1 and is selected. The last entry is now
  // expected without its bullet, and must still be recognised as the browse entry below.
  EXPECT_EQ(Items(*combo),
            (std::vector<std::string>{"Method One|0", "Far Method|1*", U8(CStr::CStrFromId(2840)) + "|-1"}));
  EXPECT_EQ(U8(bound), "Far Method");
  CFileSpec chosen;
  ASSERT_TRUE(combo->ApplySelection(chosen));
  EXPECT_EQ(U8(chosen.GetFullPath()), Str("elsewhere/far.mth"));
  EXPECT_TRUE(combo->IsBrowseEntryText(combo->GetItemText(2)));
}

struct CSampleDocument : CCoordSubset {
  uint16_t GetSubsetType() const override { return 300; }
  void SetDefaults() override {}
};
// Stands in for the main window and reports whichever document the test has set, or none.
struct CFrame : CMainFrame {
  CCoordSubset* active = nullptr;
  CCoordSubset* GetActiveDocument(uint16_t, int) override { return active; }
};

TEST_F(FileSelectComboTest, BrowsingForTheActiveDocumentAddsItsAttributeColumns) {
  // Two products with different numbers: only K618, entered with 2, is expected among the
  // exclusions, never K614.
  CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, U16("K618"), 2}, {kAttrProduct, U16("K614"), 1}});
  CSampleDocument sample;
  CFrame frame;
  CMainFrameBase::SetMainWindow(&frame);
  std::vector<std::string> excluded;
  // The factory is called when the browse entry is chosen, which makes it the place to look at the
  // selector before a dialog would open.
  SetFileSelectFaceFactory([&](CFileSelector& selector) -> std::unique_ptr<CFileSelectFace> {
    for (const SFAttrEntry& e : selector.GetExclusionList()) excluded.push_back(U8(e.text));
    EXPECT_TRUE(selector.GetMode().Option(SFileSelectMode::kMustExist));
    EXPECT_FALSE(selector.GetMode().Option(SFileSelectMode::kMultiple));
    return std::make_unique<CScriptFace>();  // cancels
  });
  struct {
    const char16_t* filter;
    bool active;
    std::vector<std::string> excluded;
  } cases[] = {{u"*.MTH", true, {"K618"}}, {u"*.MTH", false, {}}, {u"*.ADP", true, {}}};
  for (const auto& c : cases) {
    excluded.clear();
    frame.active = c.active ? &sample : nullptr;
    CStr bound;
    ComboEditor editor;
    editor.SetEditorWindow(m_window);
    auto* combo = editor.Add(
        std::make_unique<CFileSelectComboField>(kComboId, &m_methods, &bound, c.filter, false, CStr(), false, 0));
    editor.AttachFields();
    combo->FillList();
    // The browse entry is the last item, however many files are listed.
    Choose(*combo, combo->GetItemCount() - 1);
    EXPECT_EQ(excluded, c.excluded) << U8(CStr(c.filter)) << c.active;
    combo->UnsubclassWindow();
  }
  // The frame is a local, so the pointer to it must be cleared before the test returns.
  CMainFrameBase::SetMainWindow(nullptr);
}

TEST_F(FileSelectComboTest, TheBoundTextFollowsTheEditPartAndTheBulletIsStripped) {
  CStr bound;
  auto* combo = Attach(
      std::make_unique<CFileSelectComboField>(kEditComboId, &m_samples, &bound, u"*.SMP", false, CStr(), false, 0));
  // The last entry is expected as the plain text, without the bullet that Browse() puts in front.
  EXPECT_EQ(U8(combo->GetItemText(combo->GetItemCount() - 1)), U8(CStr::CStrFromId(2840)));
  System().SetWindowText(combo->GetSafeHwnd(), u"typed");
  // The edit notification alone carries the typed text into the bound one; no item is chosen and
  // no commit is called.
  System().NotifyParent(combo->GetSafeHwnd(), CBN_EDITCHANGE);
  EXPECT_EQ(U8(bound), "typed");
}

}  // namespace
