// The interactive windows of the surface-area types as the named views of a sample's window, headless on
// the resource module's templates: range drags through the range-notify entry points, the recalculated
// results, the context menu and the posted page rebuild, a change of units.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers/UnitSelection.h"
#include "platform/resources/Resources.h"
#include "platform/win/Clipboard.h"
#include "platform/win/menus/Menus.h"
#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/AlphaSTable.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/InteractiveEditors.h"
#include "reports/editors/kinds/IsothermInteractiveEditor.h"
#include "reports/editors/kinds/SampleWindowFixture.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/render/graphwin/ReportGraphPointWin.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/itemwin/ReportItemWindow.h"
#include "reports/render/viewer/ReportPageWin.h"
#include "sample/document/GasAdsSample.h"
#include "ui/container/ContainerForSubset.h"

using namespace platform::win;

namespace interactive_editors_test {

// Fills a sample with points computed from the BET equation, opens it in a document window and
// works the interactive page of one report type. Open returns that page, and the tests send it
// range notifications, mouse messages, keystrokes or menu commands. A change is followed into the
// options of the report type, the graphs and result table on the page, and the modified flag.
// Because the points come from a known kC and kQm, a BET fit has to give these two constants back.
constexpr double kC = 100.0;
constexpr double kQm = 50.0;  // cm³/g STP

// The BET isotherm for the relative pressure x. For x = 0.1 it gives 500 / (0.9 * 10.9), about
// 50.97. The denominator is zero at x = 1, so callers stay below that: Open ends at 0.5 and the
// alpha-s reference at 0.946.
double BETQuantity(double x) { return kQm * kC * x / ((1 - x) * (1 + (kC - 1) * x)); }

class InteractiveEditorsTest : public sample_window_test::SampleWindowTest {
 protected:
  // No test opens the summary type's window, but it has to be in the list: the isotherm marker
  // stores its pressure there.
  void AddTypes(CReportListBase& list) override {
    list.Add(new CSummaryReportType(nullptr));
    list.Add(new CIsothermReportType(nullptr));
    list.Add(new CBETReportType(nullptr));
    list.Add(new CLangmuirReportType(nullptr));
    list.Add(new CTPlotReportType(nullptr));
    list.Add(new CAlphaSReportType(nullptr));
  }

  // A sample on disk of BET-equation points at 0.02 to 0.5 with the type selected, in its window.
  CKindInteractiveEditor* Open(int reportTypeId) {
    // Callers assert the returned page, so a sample that could not be made ends the test there.
    if (!NewSample()) return nullptr;
    std::vector<double> x;
    std::vector<double> q;
    // Later checks count on this spacing: index 3 is 0.08, index 5 is 0.12 and index 20 is 0.42.
    for (int i = 0; i < 25; ++i) {
      x.push_back(0.02 + 0.02 * i);
      q.push_back(BETQuantity(x.back()));
    }
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, x, q), 0);
    // The report types whose point flags the collected points keep.
    sample->GetCollectedData()->GetPressureTable().GetPointTable().SetReportTypes({102, 103, 104, 105, 116});
    return Page(ShowSample(reportTypeId));
  }
  template <typename E = CKindInteractiveEditor>
  static E* Page(CContainer* container) {
    // The qualified name is needed because this Page hides the base class's template and would
    // otherwise call itself.
    return SampleWindowTest::Page<E>(container);
  }
  template <typename T>
  T& Type() const {
    // Looks the type up in the options of the current sample, so the tests fetch it again after
    // each Open.
    return *dynamic_cast<T*>(Options().GetReportList()->FindTypeById(T::kReportTypeId));
  }
  // The result table stands in slot 1. Its text is turned into UTF-8 so that the tests can search
  // and compare it as a std::string.
  static std::string TableText(CInteractive& editor) {
    std::u16string out;
    editor.GetTablePageWindow(1)->WriteText(out);
    return CStr(out).ToUtf8();
  }
};

TEST_F(InteractiveEditorsTest, BETDragOnEitherGraphMovesTheOtherStoresTheRangeAndRecoversCAndQm) {
  // Slots 0 and 2 hold the two range graphs, with the table between them. A new sample is opened
  // for each, so the second pass starts unmodified.
  for (const int slot : {0, 2}) {
    SCOPED_TRACE(slot);
    CKindInteractiveEditor* editor = Open(CBETReportType::kReportTypeId);
    ASSERT_TRUE(editor);
    CBETReportType& bet = Type<CBETReportType>();
    EXPECT_TRUE(bet.IsInteractive());
    EXPECT_FALSE(editor->IsModified());
    // Maps 0 to 2 and 2 to 0.
    const int other = 2 - slot;
    // The dragged graph gets its range by hand, and the notification below then has to bring the
    // other graph along.
    RangeWindow(*editor, slot)->SetRange(0.1, 0.2);
    editor->OnRangeChanged(slot, 0, 0.1, 0.2);
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, other)->GetLow(), 0.1);
    Drag(*editor, slot, 0.05, 0.3);
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, other)->GetLow(), 0.05);
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, other)->GetHigh(), 0.3);
    EXPECT_DOUBLE_EQ(bet.GetFitRangeStart(), 0.05);
    EXPECT_DOUBLE_EQ(bet.GetFitRangeEnd(), 0.3);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(Container()->IsModified());
    // The points lie exactly on the BET line, whose slope is 99 / 5000 = 0.0198 and whose
    // intercept is 1 / 5000 = 0.0002. So c = 1 + 0.0198 / 0.0002 = 100 and qm = 1 / 0.02 = 50 for
    // any fit range, and the tolerance only covers rounding.
    EXPECT_NEAR(bet.GetResult(0).m_c, kC, 1e-6 * kC);
    EXPECT_NEAR(bet.GetResult(0).m_qm, kQm, 1e-6 * kQm);
    EXPECT_NE(TableText(*editor).find("BET Surface Area"), std::string::npos) << TableText(*editor);
    s.DestroyWindow(frame);
    EXPECT_FALSE(bet.IsInteractive() && s.IsWindow(frame));
  }
}

TEST_F(InteractiveEditorsTest, AMouseDragOfTheUpperMarkerOnTheIsothermPlotMovesTheFitRange) {
  CKindInteractiveEditor* editor = Open(CBETReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  CReportGraphRangeWin* isotherm = RangeWindow(*editor, 2);
  ASSERT_TRUE(isotherm && isotherm->IsGraphInteractive());
  const CGraphAxisPainter* x = isotherm->FirstAxisOfKind(SReportGraphAxis::kBottom);
  ASSERT_TRUE(x);
  int from = 0;
  int to = 0;
  // The upper marker has to stand at 0.3 when the page opens, or the hover check below fails. The
  // pressure is converted to the displayed unit before the axis turns it into a pixel.
  ASSERT_TRUE(x->VisiblePixel(x->GetAxis().ToDisplay(0.3), from));
  ASSERT_TRUE(x->VisiblePixel(x->GetAxis().ToDisplay(0.2), to));
  const Rect plot = isotherm->GetPlotRect();
  // Packs a mouse position as Windows messages carry it, y in the high word and x in the low word,
  // halfway down the plot. px is not masked, so it must be a non-negative 16-bit value.
  const auto at = [&](int px) { return static_cast<LParam>((((plot.top + plot.bottom) / 2) << 16) | px); };
  const Hwnd h = isotherm->GetHwnd();
  // A move without a button comes first, as with a real mouse, and shows that the pointer is over
  // the upper marker and not the lower one.
  s.SendMessage(h, WM_MOUSEMOVE, 0, at(from));
  EXPECT_EQ(isotherm->GetState(), CReportGraphRangeWinBase::kHoverHigh);
  s.SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
  // A stop halfway makes this a drag in several steps rather than one jump.
  s.SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, at((from + to) / 2));
  s.SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, at(to));
  s.SendMessage(h, WM_LBUTTONUP, 0, at(to));
  CBETReportType& bet = Type<CBETReportType>();
  // Mouse positions are whole pixels, so the dragged end comes back only roughly. The end that was
  // not dragged must stay exactly at 0.05.
  EXPECT_NEAR(bet.GetFitRangeEnd(), 0.2, 0.01);
  EXPECT_DOUBLE_EQ(bet.GetFitRangeStart(), 0.05);
  EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetHigh(), bet.GetFitRangeEnd());
  EXPECT_TRUE(editor->IsModified());
}

TEST_F(InteractiveEditorsTest, LangmuirTPlotAndAlphaSKeepTheDraggedRangeAndFollowAUnitChange) {
  struct Case {
    int id;
    // In the unit the range is stored in. Changing the displayed pressure unit must not alter
    // these numbers, neither in the options nor on the graph.
    double low, high;
  };
  for (const Case& c :
       {Case{CLangmuirReportType::kReportTypeId, 40.0, 300.0}, Case{CTPlotReportType::kReportTypeId, 3.8, 6.2},
        Case{CAlphaSReportType::kReportTypeId, 0.5, 1.5}}) {
    SCOPED_TRACE(c.id);
    CKindInteractiveEditor* editor = Open(c.id);
    ASSERT_TRUE(editor);
    Drag(*editor, 0, c.low, c.high);
    EXPECT_DOUBLE_EQ(editor->GetResultRange().first, c.low);
    EXPECT_DOUBLE_EQ(editor->GetResultRange().second, c.high);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetLow(), c.low);
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetHigh(), c.high);
    const std::string before = TableText(*editor);
    const std::shared_ptr<CUnitSelection> pressure = GetUnitSelection_GasPressure();
    const int32_t saved = pressure->GetSelectedId();
    // Takes whichever of the two units is not selected, so the selection really changes whatever
    // it was before.
    pressure->Select(saved == 32 ? 34 : 32);  // mmHg or kPa
    NotifyUnitSelectionChanged();
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetLow(), c.low);
    EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetHigh(), c.high);
    EXPECT_DOUBLE_EQ(editor->GetResultRange().first, c.low);
    // Only the Langmuir table is required to read differently in the new unit; the other two cases
    // just have to keep their range.
    if (c.id == CLangmuirReportType::kReportTypeId) {
      EXPECT_NE(TableText(*editor), before);
    }
    // The unit selection is shared by the whole process, so it is put back before the next case
    // opens a window.
    pressure->Select(saved);
    NotifyUnitSelectionChanged();
    s.DestroyWindow(frame);
  }
}

// The t-plot and alpha-s windows hold the options their report changes: a click of a thickness curve, a
// keystroke in the reference area and an edit of the reference grid rerun the report and mark the window
// modified.
TEST_F(InteractiveEditorsTest, TheTPlotAndAlphaSFormsRerunTheReportOnAnOptionChange) {
  {
    CKindInteractiveEditor* editor = Open(CTPlotReportType::kReportTypeId);
    ASSERT_TRUE(editor);
    for (int id : {11140, 11010, 11257, 11250, 11242}) EXPECT_TRUE(editor->FindFieldById(id)) << id;
    EXPECT_FALSE(editor->FindFieldById(11244));  // the thickness range is dragged on the graph
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(editor->GetSafeHwnd(), 11250)));
    const std::string before = TableText(*editor);
    // The name must be missing at first, or finding it after the click would prove nothing.
    ASSERT_EQ(before.find("Halsey"), std::string::npos);
    ASSERT_TRUE(editor->GetGraphData(0));
    EXPECT_EQ(editor->GetGraphData(0)->GetSubtitle().GetText(), CStr::CStrFromId(5040));
    s.Click(s.GetDlgItem(editor->GetSafeHwnd(), 11140));
    EXPECT_EQ(Type<CTPlotReportType>().GetEquationType(), CThicknessFunction::kHalsey);
    EXPECT_EQ(editor->GetGraphData(0)->GetSubtitle().GetText(), CStr::CStrFromId(5041));  // the graph's too
    EXPECT_NE(TableText(*editor).find("Halsey"), std::string::npos) << TableText(*editor);
    EXPECT_TRUE(editor->IsModified());
    s.DestroyWindow(frame);
  }
  CKindInteractiveEditor* editor = Open(CAlphaSReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  for (int id : {103, 104, 107}) EXPECT_TRUE(editor->FindFieldById(id)) << id;
  EXPECT_FALSE(editor->FindFieldById(101));  // the alpha-s range is dragged on the graph
  // A reference given behind the window's back shows in the table only once the report reruns.
  std::vector<CHVPoint>& reference = Type<CAlphaSReportType>().GetReferencePoints();
  reference.clear();
  for (int i = 0; i < 40; ++i) {
    // 40 points from 0.01 to 0.01 + 0.024 * 39 = 0.946, below the pole of BETQuantity at 1.
    const double x = 0.01 + 0.024 * i;
    reference.push_back(CHVPoint{x, BETQuantity(x)});
  }
  // Taken after the reference was replaced but before any rerun, so the difference below comes
  // from the keystroke.
  const std::string before = TableText(*editor);
  const Hwnd area = s.GetDlgItem(editor->GetSafeHwnd(), 107);
  s.SetFocus(area);
  // Emptied first so that the typed 3 is the whole value and is not added to the old text. This
  // single keystroke has to rerun the report, with no Return and no change of focus.
  s.SetWindowText(area, u"");
  s.TypeText(u"3");
  EXPECT_NEAR(Type<CAlphaSReportType>().GetReferenceAreaValue(), 3.0, 1e-12);
  EXPECT_NE(TableText(*editor), before);
  EXPECT_TRUE(editor->IsModified());
  // The grid shows the reference; a typed point and a deleted row rerun the report.
  CAlphaSTable* table = FindAlphaSTable(*editor);
  ASSERT_TRUE(table);
  // The page was not told about the new points, so the grid is refilled by hand before its rows
  // are counted.
  table->FillGrid();
  ASSERT_EQ(table->GetDataRowCount(), 40);
  editor->SetModified(false);
  std::string shown = TableText(*editor);
  // Grid cell (1, 2) is the y value of the first point, since the grid counts its headers. The
  // typed 0.5 stays below the next y, so the rising order holds.
  table->GetGrid()->EditCell(1, 2);
  s.TypeText(u"0.5");
  s.PressKey(VK_RETURN);
  EXPECT_DOUBLE_EQ(reference[0].GetY(), 0.5);
  EXPECT_NE(TableText(*editor), shown);
  EXPECT_TRUE(editor->IsModified());
  // Read again because the typed point has already changed the table; the delete must change it
  // once more.
  shown = TableText(*editor);
  s.SetFocus(table->GetGrid()->GetSafeHwnd());
  // Grid row 20 is data row 19, and button 2164 deletes the row that has the focus.
  table->GetGrid()->SetFocusCell(20, 1);
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), 2164));
  EXPECT_EQ(reference.size(), 39U);
  EXPECT_NE(TableText(*editor), shown);
  s.DestroyWindow(frame);
}

// Each window's result table starts at the top left corner of its page, wider than a sliver, when the window
// opens and after a recalculation has filled the page again.
TEST_F(InteractiveEditorsTest, TheResultTableStartsAtTheTopLeftOfItsPage) {
  for (const int id : {CBETReportType::kReportTypeId, CLangmuirReportType::kReportTypeId,
                       CTPlotReportType::kReportTypeId, CAlphaSReportType::kReportTypeId}) {
    SCOPED_TRACE(id);
    CKindInteractiveEditor* editor = Open(id);
    ASSERT_TRUE(editor);
    for (const bool refilled : {false, true}) {
      SCOPED_TRACE(refilled);
      if (refilled) editor->Recalculate();
      // Fetched in each pass, after the recalculation, so that the refilled page is the one
      // measured.
      CReportPageWin* page = editor->GetTablePageWindow(1);
      ASSERT_TRUE(page && page->HasWindow());
      const Rect client = s.GetClientRect(page->GetHwnd());
      // Keeps the check against half the client width below from passing on a page that has almost
      // no width itself.
      ASSERT_GT(client.Width(), 100);
      Rect first{};
      bool found = false;
      for (const auto& window : page->GetItemWindows()) {
        // Entries of another class and items without a window are passed over, as they have no
        // position to measure.
        const auto* item = dynamic_cast<const CReportItemWindow*>(window.get());
        if (!item || item->GetHwnd() == kNoWindow) continue;
        // Where the item's window lies inside the page's client area.
        const Rect screen = s.GetWindowRect(item->GetHwnd());
        const Point at = s.ScreenToClient(page->GetHwnd(), Point{screen.left, screen.top});
        const Rect r{at.x, at.y, at.x + screen.Width(), at.y + screen.Height()};
        // Keeps the topmost item; among items at the same height the first one found stays.
        if (!found || r.top < first.top) first = r;
        found = true;
      }
      ASSERT_TRUE(found);
      EXPECT_EQ(0, first.left);
      EXPECT_EQ(0, first.top);
      EXPECT_GT(first.Width(), client.Width() / 2);
      EXPECT_GT(first.Height(), 20);
    }
    s.DestroyWindow(frame);
  }
}

TEST_F(InteractiveEditorsTest, RangeGraphAppliesThePressureRangeLiveAndOnReleaseOnly) {
  CKindInteractiveEditor* editor = Open(CBETReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  CBETReportType& bet = Type<CBETReportType>();
  // One entry per collected point, where 1 excludes the point. Index 3 is the point at 0.08.
  CInteractiveReport::TSelection selection(25, 0);
  selection[3] = 1;
  editor->OnRangeAndSelectionChanged(0, 0, 0.1, 0.4, selection);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetStart(), 0.1);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetEnd(), 0.4);
  EXPECT_TRUE(bet.GetPressureRange().IsRelative());
  // The selection reaches the sample's collected points.
  std::vector<uint16_t> flags;
  dynamic_cast<GAD*>(editor->GetDataSets()->GetAt(0))->GetExclusions(true, bet.GetReportTypeId(), flags);
  ASSERT_EQ(flags.size(), 25U);
  EXPECT_EQ(flags[3], 1);
  // The curve of the range graph marks the points in the range that are not excluded.
  const SReportCurve* curve = editor->GetRangeGraph().GetCurve(0);
  ASSERT_TRUE(curve);
  const auto& marks = curve->slots[SReportCurve::kSlotSelection].column->GetNumbers();
  ASSERT_EQ(marks.size(), 25U);
  EXPECT_EQ(marks[2], 0.0);   // 0.06 is below the range
  EXPECT_EQ(marks[3], 0.0);   // 0.08 excluded
  EXPECT_EQ(marks[5], 1.0);   // 0.12
  EXPECT_EQ(marks[20], 0.0);  // 0.42 above it
  // Without live updates only the release applies a range.
  editor->BuildRangeGraph(false);
  // The second argument is 0 while the drag goes on and 1 at the release. So this call leaves the
  // start at 0.1, and the next one with the same range moves it to 0.2.
  editor->OnRangeAndSelectionChanged(0, 0, 0.2, 0.3, selection);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetStart(), 0.1);
  editor->OnRangeAndSelectionChanged(0, 1, 0.2, 0.3, selection);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetStart(), 0.2);
}

TEST_F(InteractiveEditorsTest, ContextMenuIsATableAndAHighWordIsSwallowed) {
  CKindInteractiveEditor* editor = Open(CBETReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  const Hmenu menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, u"first");
  // The items go in front of the one already in the menu, and the returned 6 includes the two
  // separators, which appear as 0 in the list below.
  EXPECT_EQ(editor->AddContextMenuItems(menu, 0), 6);
  const unsigned ids[] = {34026, 34025, 0, 34031, 34027, 0, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(menu, i), ids[i] == 0 ? 0U : ids[i]) << i;
  EXPECT_NE(GetMenuState(menu, 34026, MF_BYCOMMAND) & MF_CHECKED, 0U);  // BET is selected
  DestroyMenu(menu);

  CBETReportType& bet = Type<CBETReportType>();
  // These two ids lie just outside the menu's own, so the editor reports them as not handled.
  EXPECT_FALSE(editor->OnContextCommand(34024));
  EXPECT_FALSE(editor->OnContextCommand(34032));
  // With a high word of 1 the command counts as handled but does nothing: BET stays selected and
  // the page unmodified. The same id without it switches the selection off.
  EXPECT_TRUE(editor->OnContextCommand((1u << 16) | 34026));
  EXPECT_TRUE(Options().IsSelected(CBETReportType::kReportTypeId));
  EXPECT_FALSE(editor->IsModified());
  EXPECT_TRUE(editor->OnContextCommand(34026));
  EXPECT_FALSE(Options().IsSelected(CBETReportType::kReportTypeId));
  EXPECT_TRUE(editor->IsModified());
  // A single data set starts without overlays; toggling with an empty overlay list rebuilds nothing.
  EXPECT_FALSE(bet.IsInteractivePerDataSet());
  EXPECT_TRUE(editor->OnContextCommand(34025));
  EXPECT_TRUE(bet.IsInteractivePerDataSet());
  // Runs whatever was posted, so that finding the same editor afterwards shows that no rebuild was
  // waiting.
  s.DispatchPending();
  EXPECT_EQ(Page(Container()), editor);
}

TEST_F(InteractiveEditorsTest, PageRebuildRunsAfterTheHandlerReturned) {
  CKindInteractiveEditor* editor = Open(CBETReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  // An overlay name makes the list non-empty, and that is what turns the toggle 34025 into a page
  // rebuild.
  Options().GetOverlayList()->SetName(0, CStr(u"/tmp/none.SMP"));
  Options().SelectReport(CBETReportType::kReportTypeId);
  // The command returns on a live editor; the page is made again only when the posted rebuild runs.
  EXPECT_TRUE(editor->OnContextCommand(34025));
  EXPECT_EQ(Page(Container()), editor);
  EXPECT_TRUE(Type<CBETReportType>().IsInteractivePerDataSet());
  s.DispatchPending();
  // The rebuild replaces the page, so the old editor pointer is not used from here on and the page
  // is looked up again.
  CKindInteractiveEditor* rebuilt = Page(Container());
  ASSERT_TRUE(rebuilt);
  EXPECT_TRUE(rebuilt->GetSlotWindow(0));
  // A rebuild posted for a window closed meanwhile finds no window.
  EXPECT_TRUE(rebuilt->OnContextCommand(34025));
  s.DestroyWindow(frame);
  s.DispatchPending();
}

TEST_F(InteractiveEditorsTest, IsothermMarkerTakesTheNearestMeasuredPointOrTheDefaultPressure) {
  InstallIsothermInteractiveEditorFace();
  // The result is not used, because Open looks for a CKindInteractiveEditor; the next line fetches
  // the page by its own class.
  Open(CIsothermReportType::kReportTypeId);
  auto* editor = Page<CIsothermInteractiveEditor>(Container());
  ASSERT_TRUE(editor);
  auto& summary = Type<CSummaryReportType>();
  EXPECT_FALSE(editor->IsModified());
  // Points lie at 0.02, 0.04, ... 0.5; the default is the first one's times 2/pi.
  EXPECT_NEAR(editor->GetDefaultSummaryPressure(), 0.02 * 0.6366197730950255, 1e-15);
  struct Case {
    int16_t item;
    double x, expected;
  };
  // 0.331 is 0.009 from 0.34 but 0.011 from 0.32, so it goes up. 0.0131 is far closer to the
  // default pressure, about 0.01273, than to the first point at 0.02. The items 0 and 2 show that
  // the pressure is stored for the item that is set.
  for (const Case& c :
       {Case{0, 0.205, 0.20}, Case{2, 0.331, 0.34}, Case{2, 0.0131, 0.02 * 0.6366197730950255}, Case{0, 0.499, 0.50}}) {
    SCOPED_TRACE(c.x);
    editor->SetSummaryItem(c.item);
    editor->OnPointMoved(0, 0, c.x);
    EXPECT_NEAR(summary.GetSinglePointPressureUsed(c.item), c.expected, 1e-12);
    EXPECT_NEAR(editor->GetSummaryPressure(), c.expected, 1e-12);
  }
  EXPECT_TRUE(editor->IsModified());
  // Another marker index changes nothing.
  editor->SetSummaryItem(0);
  // 0.1 is a measured point and would be taken if the marker index were ignored; item 0 has to
  // keep the 0.50 of the last case.
  editor->OnPointMoved(1, 1, 0.1);
  EXPECT_NEAR(summary.GetSinglePointPressureUsed(0), 0.50, 1e-12);
  // The marker stands at the item's pressure on both isotherm graphs.
  for (const int slot : {CIsothermInteractiveEditor::kLinearSlot, CIsothermInteractiveEditor::kLogSlot}) {
    auto* window = dynamic_cast<CReportGraphPointWin*>(editor->GetSlotWindow(slot));
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(window->GetPoint(0), 0.50);
  }
  s.DestroyWindow(frame);
  // Faces are registered by report type, outside this window, so the test removes the one it
  // installed.
  RemoveReportTypeFaces(CIsothermReportType::kReportTypeId);
}

// The import buttons of the isotherm view serve entered data (status 4) only; there the clipboard's table, with
// comma decimals and a lower-case header, replaces the points.
TEST_F(InteractiveEditorsTest, TheIsothermViewOfEnteredDataImportsAClipboardTable) {
  InstallIsothermInteractiveEditorFace();
  // Two samples that differ in their status: 8 must leave both buttons disabled, 4 must enable
  // them.
  for (const uint16_t status : {uint16_t{8}, uint16_t{4}}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(NewSample());
    sample->SetStatus(status);
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, {0.05, 0.1, 0.2}, {10, 12, 14}), 0);
    sample->GetCollectedData()->GetPressureTable().GetPointTable().SetReportTypes({102, 103});
    auto* editor = Page<CIsothermInteractiveEditor>(ShowSample(CIsothermReportType::kReportTypeId));
    ASSERT_TRUE(editor);
    for (const int id :
         {CIsothermInteractiveEditor::kImportTextButton, CIsothermInteractiveEditor::kImportClipboardButton})
      EXPECT_EQ(s.IsWindowEnabled(s.GetDlgItem(editor->GetSafeHwnd(), id)), status == 4) << id;
    if (status == 4) {
      // Semicolons separate the columns because the comma is the decimal sign. The header tells
      // which column is which and that the quantity is in mmol/g.
      clipboard::SetText(u"relative pressure;quantity adsorbed (mmol/g)\r\n0,1;1,5\r\n0,2;2\r\n0,3;2,5\r\n0,4;3\r\n");
      const Hwnd button = s.GetDlgItem(editor->GetSafeHwnd(), CIsothermInteractiveEditor::kImportClipboardButton);
      // Sends what a clicked button sends its parent: id and BN_CLICKED in the first parameter,
      // its handle in the second.
      s.SendMessage(editor->GetSafeHwnd(), WM_COMMAND,
                    MakeWParam(CIsothermInteractiveEditor::kImportClipboardButton, BN_CLICKED), ToLParam(button));
      std::vector<double> pressures, relative, adsorbed;
      // Four rows instead of the three imported before, so the table has replaced the points and
      // was not added to them.
      ASSERT_EQ(sample->GetCollectedData()->CopyColumnsToArrays(pressures, relative, adsorbed, false), 4u);
      EXPECT_DOUBLE_EQ(relative[2], 0.3);
      // One mmol of gas takes 22.414 cm³ at STP, so the 3 mmol/g of the last row are stored as
      // 67.242 cm³/g.
      EXPECT_NEAR(adsorbed[3], 3 * 22.414, 1e-9);
      EXPECT_TRUE(editor->IsModified());
    }
    s.DestroyWindow(frame);
    s.DispatchPending();
  }
  RemoveReportTypeFaces(CIsothermReportType::kReportTypeId);
}

}  // namespace interactive_editors_test
