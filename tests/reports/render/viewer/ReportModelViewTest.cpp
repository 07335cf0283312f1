/*
 * Drives the report viewer in the simulated window system: pages are added to a model, Open
 * creates the view inside an 800 by 600 frame, and the tests then send mouse messages or call the
 * tool bar and read back panes, tabs and buttons. The window system and the report style are
 * shared by the whole process, so both are reset around each test. The style file lies in the
 * temporary folder, where a dragged split can be stored without touching the user's own.
 */
#include <memory>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/style/ReportStyle.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportModelSplitterWnd.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportModelViewToolBar.h"
#include "reports/render/viewer/ReportPageWin.h"

namespace {

using namespace platform::win;

// Packs x into the low and y into the high 16 bits, as mouse messages carry them. The mask keeps a
// negative x out of y's half. A y of -5000 becomes 0xEC78, which is -5000 again when read as a
// signed 16-bit number.
LParam PointParam(int x, int y) { return static_cast<LParam>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

class ReportModelViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    System().Reset();
    SetReportStylePath(CStr::FromUtf8((m_folder.Path() / "reportstyle.dta").string()));
    ReloadReportStyle();
    CreateParams frame;
    frame.className = kPlainWindowClass;
    frame.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    frame.rect = {0, 0, 800, 600};
    m_frame = System().CreateWindowEx(frame);
    m_model = std::make_shared<CReportModel>(u"Report");
  }
  // The view goes first, while its windows still exist. The style is then loaded from a path where
  // no test has stored anything, so that a split dragged here does not reach the next test.
  void TearDown() override {
    m_view.reset();
    System().Reset();
    SetReportStylePath(CStr::FromUtf8((m_folder.Path() / "none.dta").string()));
    ReloadReportStyle();
  }

  CReportPageData* AddPage(const char16_t* name, bool header) {
    CReportPageData* page = m_model->AddPage(name);
    if (header) page->AddHeaderItem()->SetRect({0, 0, 800, 100}, false);
    CReportTextData* text = page->AddTextItem();
    text->SetRect({75, 0, 775, 20}, false);
    text->SetText(CStr(name));
    return page;
  }
  // Call it after adding the pages. A failed ASSERT leaves only this helper and not the test that
  // called it.
  void Open() {
    m_view = std::make_unique<CReportModelView>(m_model, CFileSpec());
    ASSERT_TRUE(m_view->Create(m_frame, System().GetClientRect(m_frame), 1));
  }
  CReportModelSplitterWnd& Splitter() const { return *m_view->GetSplitter(); }
  // No move message is sent in between, so the place of release alone decides the new split.
  void DragBar(int from, int to) {
    const Hwnd splitter = Splitter().GetHwnd();
    System().SendMessage(splitter, WM_LBUTTONDOWN, 1, PointParam(10, from));
    System().SendMessage(splitter, WM_LBUTTONUP, 0, PointParam(10, to));
  }

  testsupport::TempFolder m_folder{"viewer-"};
  Hwnd m_frame = kNoWindow;
  std::shared_ptr<CReportModel> m_model;
  std::unique_ptr<CReportModelView> m_view;
};

TEST_F(ReportModelViewTest, HeaderPaneOnlyForPagesWithAHeaderItem) {
  CReportPageData* plain = AddPage(u"Plain", false);
  CReportPageData* headed = AddPage(u"Headed", true);
  Open();
  EXPECT_EQ(Splitter().GetHeaderPane(), nullptr);
  const Rect client = System().GetClientRect(Splitter().GetHwnd());
  EXPECT_EQ(System().GetRectInParent(Splitter().GetBodyPane()->GetHwnd()), client) << "the bar is covered too";

  m_view->ShowPage(headed);
  ASSERT_NE(Splitter().GetHeaderPane(), nullptr);
  const Rect header = System().GetRectInParent(Splitter().GetHeaderPane()->GetHwnd());
  EXPECT_EQ(header.bottom, Splitter().BarTop());
  // The bar takes the 4 pixels between the two panes: the header ends at its top and the body
  // starts right below it.
  EXPECT_EQ(System().GetRectInParent(Splitter().GetBodyPane()->GetHwnd()).top, Splitter().BarTop() + 4);
  m_view->ShowPage(plain);
  EXPECT_EQ(Splitter().GetHeaderPane(), nullptr);
}

TEST_F(ReportModelViewTest, DraggedRatioClampsAndOutlastsTheViewer) {
  AddPage(u"Headed", true);
  Open();
  const int bar = Splitter().BarTop();
  // Two pixels down is inside the 4-pixel bar, so the press takes hold of it. The release far
  // above the window is clamped to 0.0, and the next one far below to 1.0. BarTop is read anew for
  // each drag because the bar has moved.
  DragBar(bar + 2, -5000);
  EXPECT_EQ(Splitter().GetSplitRatio(), 0.0);
  DragBar(Splitter().BarTop() + 1, 5000);
  EXPECT_EQ(Splitter().GetSplitRatio(), 1.0);
  DragBar(Splitter().BarTop() - 20, Splitter().BarTop() - 300);  // outside the bar: no drag
  EXPECT_EQ(Splitter().GetSplitRatio(), 1.0);

  // Stored in the style file: a restarted program reads it back.
  GetReportStyle().viewerSplit = 0.2;
  // The 0.2 was set in memory only. Reading 1.0 after the reload proves that the drag itself had
  // written the file.
  ReloadReportStyle();
  EXPECT_EQ(GetSplitRatio(), 1.0);
}

TEST_F(ReportModelViewTest, ClosedTabsReopenAtTheirPlaces) {
  CReportPageData* a = AddPage(u"A", false);
  CReportPageData* b = AddPage(u"B", false);
  CReportPageData* c = AddPage(u"C", false);
  CReportPageData* d = AddPage(u"D", false);
  Open();
  CReportModelViewToolBar& bar = m_view->GetToolBar();
  const Hwnd reopen = bar.GetButton(CReportModelViewToolBar::kReopen);
  EXPECT_FALSE(System().IsWindowVisible(reopen));
  bar.CloseTab(a);
  EXPECT_TRUE(System().IsWindowVisible(reopen));
  bar.CloseTab(c);
  EXPECT_EQ(bar.GetTabs(), (std::vector<CReportPageData*>{b, d}));
  // Whatever the order of closing, each tab returns to its place in the model: {b, d} grows back
  // to {a, b, c, d}. The button disappears once nothing is left to reopen.
  bar.ReopenClosedTab();
  bar.ReopenClosedTab();
  EXPECT_EQ(bar.GetTabs(), (std::vector<CReportPageData*>{a, b, c, d}));
  EXPECT_EQ(bar.GetCurrentTab(), 0);
  EXPECT_FALSE(System().IsWindowVisible(reopen));
  EXPECT_EQ(Splitter().GetBodyPane()->GetData(), a);

  // Closing the current last tab makes the one before it current.
  bar.SetCurrentTab(3);
  bar.CloseTab(d);
  // Index 3 was the last of four tabs; with it gone, 2 is the last.
  EXPECT_EQ(bar.GetCurrentTab(), 2);
}

TEST_F(ReportModelViewTest, TabStripHitAreasSwitchPagesAndASingleTabHasNoCloseBox) {
  AddPage(u"First", false);
  CReportPageData* second = AddPage(u"Second", false);
  Open();
  CReportModelViewToolBar& bar = m_view->GetToolBar();
  auto dc = System().GetDC(bar.GetHwnd());
  // Paint before asking for the hit areas, and again after closing a tab, so that the areas match
  // the strip as it now stands. The click lands two pixels inside the tab's corner.
  bar.PaintTabStrip(*dc);
  const auto& areas = bar.GetHitAreas();
  const auto tab = std::find_if(areas.begin(), areas.end(),
                                [](const STabHitArea& h) { return h.kind == STabHitArea::kTab && h.tab == 1; });
  ASSERT_NE(tab, areas.end());
  bar.OnTabStripClick(tab->rect.left + 2, tab->rect.top + 2);
  EXPECT_EQ(bar.GetCurrentTab(), 1);
  EXPECT_EQ(Splitter().GetBodyPane()->GetData(), second);

  bar.CloseTab(m_model->begin()->get());
  bar.PaintTabStrip(*dc);
  for (const STabHitArea& h : bar.GetHitAreas()) EXPECT_NE(h.kind, STabHitArea::kCloseBox);
}

TEST_F(ReportModelViewTest, PreviewOnlyModelGreysExportAndPrint) {
  AddPage(u"A", false);
  // Locked before the view is opened. The page still gets its tab, and only some of the buttons
  // are greyed.
  m_model->SetOutputLocked();
  Open();
  CReportModelViewToolBar& bar = m_view->GetToolBar();
  for (const int id : {100, 101, 103, 105}) EXPECT_FALSE(System().IsWindowEnabled(bar.GetButton(id))) << id;
  for (const int id : {102, 104}) EXPECT_TRUE(System().IsWindowEnabled(bar.GetButton(id))) << id;
  EXPECT_EQ(bar.GetTabs().size(), 1U);
}

}  // namespace
