// The container with the framework's own data editors as its pages.
#include <fstream>

#include "common/ContainerTestSupport.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/commoncontrols/TabControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/Editor.h"
#include "ui/editors/TabPanel.h"
#include "ui/views/View.h"

namespace ctest {
namespace {

// A document whose edit view is two data editors on template 4300 (a button 100 and a check box 101).
class CEditedDoc : public CDoc {
 public:
  using CDoc::CDoc;
  int CreateEditPages(CContainer* container) override {
    for (int i = 0; i < 2; ++i) {
      auto* page = new CHVEditor(4300, container, this, CFileSpec());
      page->AddButtonField(100);
      page->AttachFields();
      editors.push_back(page);
    }
    return 2;
  }
  std::vector<CHVEditor*> editors;  // owned by their windows
};

// A sample whose reports can be shown, with one named view (on which it opens) and two edit pages.
void WithNamedView(CDoc& doc) {
  doc.reportable = true;
  doc.viewCount = 1;
  doc.editPages = 2;
}

class ContainerEditorTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    resources = dir / "resources";
    std::filesystem::create_directories(resources / "strings");
    std::filesystem::create_directories(resources / "dialogs");
    for (const char* file : {"strings/container.tsv", "strings/units.tsv"})
      std::filesystem::copy_file(std::string(ALDRANE_SOURCE_DIR "/resources/") + file, resources / file);
    std::ofstream(resources / "dialogs/page.xml")
        << "<dialogs><dialog id=\"4300\" caption=\"\" rect=\"0,0,160,80\" style=\"WS_CHILD\">"
           "<font face=\"MS Shell Dlg 2\" size=\"8\"/>"
           "<control id=\"100\" class=\"Button\" style=\"WS_TABSTOP\" rect=\"4,4,60,14\" caption=\"&amp;Go\"/>"
           "</dialog></dialogs>\n";
    platform::resources::LoadFolder(resources.string());
  }
  void TearDown() override {
    ContainerTest::TearDown();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
  std::filesystem::path resources;
};

TEST_F(ContainerEditorTest, DataEditorsArePagesWhoseStateReachesTabsAndButtons) {
  {
    CDoc seed(300, PathOf("d.SMP"), 0);
    ASSERT_TRUE(seed.SaveAsFile(CFileSpec()));
  }
  docs.push_back(std::make_unique<CEditedDoc>(300, PathOf("d.SMP")));
  auto& doc = static_cast<CEditedDoc&>(*docs.back());
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->GetPages().size(), 2u);
  ASSERT_NE(c->GetTabPanel(), nullptr);
  const Hwnd tabs = c->GetTabPanel()->GetSafeHwnd();
  EXPECT_EQ(win::tab::GetItemCount(tabs), 2);
  CHVEditor* second = doc.editors[1];
  EXPECT_EQ(second->GetContainer(), c);
  EXPECT_TRUE(s.IsWindowVisible(doc.editors[0]->GetSafeHwnd()));
  EXPECT_GT(doc.editors[0]->GetTotalSize().cx, 0);

  // The editor's own notices: modified enables Save, a field error marks its tab and disables Save.
  second->SetModified(true);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  second->OnFieldError(nullptr);
  EXPECT_EQ(win::tab::GetItemData(tabs, 1), 1);
  EXPECT_FALSE(c->GetSaveButton()->IsEnabled());
  second->OnFieldErrorCleared(nullptr);
  EXPECT_EQ(win::tab::GetItemData(tabs, 1), 0);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));

  // Field messages go to the container's status bar.
  second->ShowFieldMessage(CStr(u"Between 1 and 5"));
  EXPECT_EQ(win::statusbar::GetText(c->GetStatusBar(), win::statusbar::SB_SIMPLEID), u"Between 1 and 5");

  // Saving and closing: the editors go with their windows and leave the container's page list.
  EXPECT_EQ(c->Save(1), 1);
  EXPECT_FALSE(c->IsModified());
  s.SendMessage(c->GetSafeHwnd(), win::WM_CLOSE);
  EXPECT_TRUE(record->boxes.empty());
}

TEST_F(ContainerTest, ViewChoiceReplacesThePagesAndKeepsTheModifiedState) {
  CDoc& doc = StoredDoc("v.SMP", 1);
  WithNamedView(doc);
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  // A sample whose reports can be shown opens on its first named view (mode 0: choice 2).
  EXPECT_EQ(c->GetViewChoice(), 2);
  ASSERT_EQ(c->GetPages().size(), 1u);
  EXPECT_EQ(c->GetPages()[0]->GetTemplateId(), 600u);
  const Hwnd combo = c->GetViewChoiceCombo();
  ASSERT_EQ(win::combobox::GetCount(combo), 3);
  EXPECT_EQ(win::combobox::GetLBText(combo, 0), u"Edit View");
  EXPECT_EQ(win::combobox::GetLBText(combo, 2), u"Report 1");
  EXPECT_EQ(win::combobox::GetCurSel(combo), 2);

  c->SetModified(true);
  win::combobox::ChooseItem(combo, 0);
  s.DispatchPending();
  EXPECT_EQ(c->GetViewChoice(), 0);
  ASSERT_EQ(c->GetPages().size(), 2u);
  EXPECT_EQ(c->GetPages()[1]->GetTemplateId(), 501u);
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(c->GetPages()[0]->IsModified());

  // The alternate view makes no pages for this document: the choice answers false.
  EXPECT_FALSE(c->SelectView(1));
}

TEST_F(ContainerTest, TabsShowThePagesAndMarkTheirErrors) {
  CDoc& doc = StoredDoc("t.SMP", 1, 300, 3);
  CContainer* c = Open(doc);
  ASSERT_NE(c->GetTabPanel(), nullptr);
  const Hwnd tabs = c->GetTabPanel()->GetSafeHwnd();
  ASSERT_EQ(win::tab::GetItemCount(tabs), 3);
  EXPECT_EQ(win::tab::GetItemText(tabs, 1), u"Page\nB");
  EXPECT_GT(c->GetTabStripHeight(), 0);
  EXPECT_TRUE(s.IsWindowVisible(tabs));
  EXPECT_EQ(s.GetRectInParent(doc.Page(0)->GetEditorWindow()).top, c->GetTabStripHeight());

  doc.Page(1)->error = true;
  c->OnEditorError(doc.Page(1));
  EXPECT_EQ(win::tab::GetItemData(tabs, 1), 1);
  EXPECT_FALSE(Enabled(c->GetSaveButton()));
  doc.Page(1)->error = false;
  doc.Page(1)->SetModified(true);
  c->UpdateButtons(doc.Page(1));
  EXPECT_EQ(win::tab::GetItemData(tabs, 1), 0);
  EXPECT_TRUE(Enabled(c->GetSaveButton()));

  // Picking a tab brings its page forward.
  const win::Rect third = win::tab::GetItemRect(tabs, 2);
  s.Click(tabs, win::Point{third.left + 2, third.top + 2});
  s.DispatchPending();
  EXPECT_EQ(c->GetCurrentPageIndex(), 2);
  EXPECT_TRUE(s.IsWindowVisible(doc.Page(2)->GetEditorWindow()));
  EXPECT_FALSE(s.IsWindowVisible(doc.Page(0)->GetEditorWindow()));
}

// Edits held by the pages alone survive a view choice, also one that makes no pages.
TEST_F(ContainerTest, ModifiedStateSurvivesAViewThatMakesNoPages) {
  CDoc& doc = StoredDoc("n.SMP", 1);
  WithNamedView(doc);
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->GetPages().size(), 1u);
  doc.Page(0)->SetModified(true);
  ASSERT_TRUE(c->IsModified());
  EXPECT_FALSE(c->SelectView(1));  // the alternate view makes nothing here
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(Enabled(c->GetSaveButton()));
  EXPECT_TRUE(c->SelectView(0));
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(c->GetPages()[0]->IsModified());

  // So closing asks; Cancel keeps the frame.
  log->replies = {SMessageReply::kCancel};
  EXPECT_EQ(c->QueryClose(), 0);
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].kind, kMessageYesNoCancel);
}

// The view choice is a field of the bar, laid out with the buttons (kind 5) and clear of them.
TEST_F(ContainerTest, ViewChoiceIsLaidOutWithTheBarButtons) {
  CDoc& doc = StoredDoc("b.SMP", 1);
  WithNamedView(doc);
  CContainer* c = Open(doc);
  ASSERT_NE(c, nullptr);
  const Hwnd combo = c->GetViewChoiceCombo();
  ASSERT_NE(combo, win::kNoWindow);
  int comboKind = 0;
  for (const auto& [field, kind] : c->GetBar()->GetBar())
    if (field->GetControl() == combo) comboKind = kind;
  EXPECT_EQ(comboKind, CHVView::kBarSpread);
  const win::Rect comboRect = s.GetRectInParent(combo);
  for (CHVButtonField* button : {c->GetSaveButton(), c->GetCloseButton(), c->GetReportButton()}) {
    if (!button) continue;
    const win::Rect r = s.GetRectInParent(button->GetControl());
    EXPECT_TRUE(r.right <= comboRect.left || comboRect.right <= r.left) << button->GetControlId();
  }
  EXPECT_EQ(s.GetFont(combo), CreateDialogFont());
  // Choosing a view is no edit of the document.
  win::combobox::ChooseItem(combo, 0);
  s.DispatchPending();
  EXPECT_EQ(c->GetViewChoice(), 0);
  EXPECT_FALSE(c->IsModified());
  EXPECT_FALSE(c->GetBar()->IsModified());
}

// A document whose frame asks for a size of its own and records the sizes its frame reports.
class CSizedDoc : public CDoc {
 public:
  CSizedDoc(const CFileSpec& path, std::pair<int, int> size) : CDoc(300, path), preferred(size) {}
  int CreateEditPages(CContainer* container) override {
    container->SetSizeCallbacks([this] { return preferred; },
                                [this](int width, int height) { reported.emplace_back(width, height); });
    return CreateEditPagesNow(container);
  }
  std::pair<int, int> preferred;
  std::vector<std::pair<int, int>> reported;
};

TEST_F(ContainerTest, AFrameLargerThanItsParentOpensInsideItAndReportsOnlyTheUsersSize) {
  struct Case {
    std::pair<int, int> preferred;
    bool fits;
  };
  {
    CDoc seed(300, PathOf("sized.SMP"), 0);
    ASSERT_TRUE(seed.SaveAsFile(CFileSpec()));
  }
  for (const Case& c :
       {Case{{600, 400}, true}, Case{{1300, 700}, false}, Case{{700, 1000}, false}, Case{{1500, 1200}, false}}) {
    SCOPED_TRACE(::testing::Message() << c.preferred.first << " x " << c.preferred.second);
    docs.push_back(std::make_unique<CSizedDoc>(PathOf("sized.SMP"), c.preferred));
    auto& doc = static_cast<CSizedDoc&>(*docs.back());
    CContainer* container = Open(doc);
    ASSERT_NE(container, nullptr);
    const Hwnd frame = container->GetSafeHwnd();
    const win::Rect area = s.GetClientRect(s.GetParent(frame));
    const win::Rect r = s.GetRectInParent(frame);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= area.right && r.bottom <= area.bottom)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    if (c.fits) {
      EXPECT_EQ(r.Width() - 4, c.preferred.first);
      EXPECT_EQ(r.Height() - 4, c.preferred.second);
      ASSERT_FALSE(doc.reported.empty());
      EXPECT_EQ(doc.reported.back(), c.preferred);
    } else {
      EXPECT_TRUE(r.Width() == area.Width() || r.Height() == area.Height());
      EXPECT_TRUE(doc.reported.empty()) << "the fitted size is not the user's";
    }
    // The user's own size is reported, and so is a later return to the fitted one.
    const win::Rect fitted = s.GetWindowRect(frame);
    s.SetWindowPos(frame, win::kNoWindow, 0, 0, 504, 304, win::SWP_NOMOVE);
    ASSERT_FALSE(doc.reported.empty());
    EXPECT_EQ(doc.reported.back(), (std::pair{500, 300}));
    s.SetWindowPos(frame, win::kNoWindow, 0, 0, fitted.Width(), fitted.Height(), win::SWP_NOMOVE);
    EXPECT_EQ(doc.reported.back(), (std::pair{fitted.Width() - 4, fitted.Height() - 4}));
    s.DestroyWindow(frame);
  }
}

TEST_F(ContainerTest, TabStripFollowsRemovedPagesAndProgrammaticChoices) {
  CDoc& doc = StoredDoc("p.SMP", 1, 300, 3);
  CContainer* c = Open(doc);
  ASSERT_NE(c->GetTabPanel(), nullptr);
  const Hwnd tabs = c->GetTabPanel()->GetSafeHwnd();

  // A page chosen by the program stays chosen when the strip is activated.
  c->SelectPage(2, false);
  c->GetTabPanel()->Activate();
  EXPECT_EQ(win::tab::GetCurSel(tabs), 2);
  EXPECT_EQ(c->GetCurrentPageIndex(), 2);

  // A removed page takes its tab; the current page keeps its tab selected.
  c->RemoveEditor(doc.Page(1));
  ASSERT_EQ(win::tab::GetItemCount(tabs), 2);
  EXPECT_EQ(win::tab::GetItemText(tabs, 0), u"Page\nA");
  EXPECT_EQ(win::tab::GetItemText(tabs, 1), u"Page\nC");
  EXPECT_EQ(c->GetCurrentPageIndex(), 1);
  EXPECT_EQ(win::tab::GetCurSel(tabs), 1);
  c->GetTabPanel()->Activate();
  EXPECT_EQ(win::tab::GetCurSel(tabs), 1);

  c->RemoveEditor(doc.Page(2));  // the current one
  EXPECT_EQ(win::tab::GetItemCount(tabs), 1);
  EXPECT_EQ(c->GetCurrentPage(), nullptr);
}

}  // namespace
}  // namespace ctest
