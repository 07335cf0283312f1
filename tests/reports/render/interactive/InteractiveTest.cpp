// The interactive part of an editor over a small form: slots made under the editor through the editor's
// graph hook, range moves passed on by the live flags, and the arrangement that moves the form's controls.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/interactive/Interactive.h"
#include "ui/editors/Editor.h"

using namespace platform::win;

namespace {

constexpr uint32_t kFormTemplate = 5262;

class CTestEditor : public CHVEditor, public CInteractive {
 public:
  explicit CTestEditor(Hwnd parent)
      : CHVEditor(kFormTemplate, nullptr, nullptr, CFileSpec(), {}, parent), CInteractive(this) {}

  void OnRangeChosen(int slot, double low, double high) override { chosen.push_back({slot, low, high}); }
  void BuildGraph(int slot, CReportGraphData& graph) override {
    built.push_back(slot);
    SReportGraphAxis* x = graph.AddAxis(SReportGraphAxis::kBottom, 1, u"x");
    x->SetRange(0, 10);
    x->SetAutoRange(false, false);
    graph.AddAxis(SReportGraphAxis::kLeft, 2, u"y")->SetAutoRange(true, true);
    SReportCurve* curve = graph.AddCurve(u"c", 1, 2);
    for (int i = 0; i <= 10; ++i) curve->AddPoint(i, i * i);
  }
  void UpdateGraph(int slot, CReportGraphData&) override { updated.push_back(slot); }
  void SetInteractiveMode() override {}

  struct SChosen {
    int slot;
    double low;
    double high;
    friend bool operator==(const SChosen&, const SChosen&) = default;
  };
  std::vector<SChosen> chosen;
  std::vector<int> built;
  std::vector<int> updated;
};

class InteractiveTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    editor = new CTestEditor(main);  // deletes itself with its window
  }
  void TearDown() override {
    if (s.IsWindow(editor->GetSafeHwnd())) s.DestroyWindow(editor->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  CTestEditor* editor = nullptr;
};

TEST_F(InteractiveTest, SlotsAreBuiltUnderTheEditorAndLiveSlotsPassEveryMove) {
  editor->ResetRangeGraphSlot(0, true);
  editor->ResetGraphSlot(2, false);
  editor->ResetGraphSlot(7, true);  // no such slot
  EXPECT_EQ(editor->built, (std::vector<int>{0, 2}));
  ASSERT_NE(editor->GetSlotWindow(0), nullptr);
  EXPECT_NE(dynamic_cast<CReportGraphRangeWin*>(editor->GetSlotWindow(0)), nullptr);
  EXPECT_EQ(dynamic_cast<CReportGraphRangeWin*>(editor->GetSlotWindow(2)), nullptr);
  EXPECT_EQ(editor->GetSlotWindow(1), nullptr);
  EXPECT_EQ(s.GetParent(editor->GetSlotWindow(2)->GetHwnd()), editor->GetSafeHwnd());
  EXPECT_EQ(editor->GetSlotWindow(2)->GetGraph(), editor->GetGraphData(2));
  EXPECT_EQ(editor->GetGraphData(2)->FindAxis(1)->rangeStored, 1);  // kept as the range to restore
  EXPECT_EQ(editor->GetGraphData(2)->FindAxis(1)->storedMaximum, 10);

  // Slot 0 is live, slot 2 only takes a dropped marker.
  for (auto [slot, final] : {std::pair{0, 0}, {0, 1}, {2, 0}, {2, 1}, {5, 1}})
    editor->OnRangeChanged(slot, final, 1, 2);
  EXPECT_EQ(editor->chosen, (std::vector<CTestEditor::SChosen>{{0, 1, 2}, {0, 1, 2}, {2, 1, 2}}));

  // The range window reports to the part as its slot; a refresh updates every slot with a window.
  editor->SetGraphWindowRange(0, 3, 4);
  auto* range = dynamic_cast<CReportGraphRangeWin*>(editor->GetSlotWindow(0));
  EXPECT_EQ(range->GetLow(), 3);
  EXPECT_EQ(range->GetHigh(), 4);
  editor->RefreshResults();
  EXPECT_EQ(editor->updated, (std::vector<int>{0, 2}));
}

TEST_F(InteractiveTest, TheFirstArrangementMovesTheFormByTheSplitAndTheSameSizeAgainMovesNothing) {
  editor->ResetGraphSlot(0, true);
  const Hwnd add = s.GetDlgItem(editor->GetSafeHwnd(), 121);
  const Rect before = s.GetRectInParent(add);
  // Mode 1, shares 0.64 and 0.5, right column at least 450: W = 1500 splits at 960.
  editor->ArrangeWindows(0, 1500, 701);
  EXPECT_EQ(editor->GetControlOffset(), (Point{960, 0}));
  EXPECT_EQ(s.GetRectInParent(add).left, before.left + 960);
  EXPECT_EQ(s.GetRectInParent(editor->GetSlotWindow(0)->GetHwnd()), (Rect{0, 0, 960, 350}));
  editor->ArrangeWindows(0, 1500, 701);
  EXPECT_EQ(s.GetRectInParent(add).left, before.left + 960);
  // W = 1000 leaves the right column 450 wide.
  editor->ArrangeWindows(0, 1000, 701);
  EXPECT_EQ(editor->GetControlOffset(), (Point{550, 0}));
  EXPECT_EQ(s.GetRectInParent(add).left, before.left + 550);
}

}  // namespace
