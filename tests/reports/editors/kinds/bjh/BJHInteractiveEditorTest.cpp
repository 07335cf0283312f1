// The interactive window of the BJH and Dollimore-Heal types as the named view of a sample's window,
// headless on the resource module's templates: its fields, the pore-size range dragged on the result
// graphs (nanometres on screen, angstroms stored), the recalculation, the imported-data command and the
// column choice of the tabular page.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/editors/common/ImportedDataDialog.h"
#include "reports/editors/kinds/bjh/BJHInteractiveEditor.h"
#include "reports/editors/kinds/bjh/BJHTabularEditors.h"
#include "reports/editors/kinds/SampleWindowFixture.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"

using namespace platform::win;

namespace bjh_interactive_test {

class BJHInteractiveEditorTest : public sample_window_test::SampleWindowTest {
 protected:
  void AddTypes(CReportListBase& list) override {
    list.Add(new CSummaryReportType(nullptr));
    list.Add(new CIsothermReportType(nullptr));
    list.Add(new CBJHAdReportType(nullptr));
    list.Add(new CDHAdReportType(nullptr));
  }
  void SetUp() override {
    SampleWindowTest::SetUp();
    InstallImportedDataDialog();
    GetUnitSelection_Length()->Select(0);  // nm
  }
  void TearDown() override {
    GetUnitSelection_Length()->Select(1);
    SampleWindowTest::TearDown();
  }

  // A sample of nitrogen whose adsorption branch condenses between 0.6 and 0.8, the type selected, in its
  // window.
  CBJHInteractiveEditor* Open(int reportTypeId) {
    if (!NewSample()) return nullptr;
    if (CAdsorptiveDataSubset* gas = sample->GetCollectedData()->GetAdsorptive()) {
      CStr message;
      gas->SetImportedConstants(message, 16.2f, 0.0015468f, 0.0f);
      gas->SetName(CStr(u"N2"));
      gas->SetMnemonic(CStr(u"N2"));
      gas->SetCompressibilityCorrection(true);  // the liquid density factor as given
    }
    std::vector<double> p;
    std::vector<double> q;
    for (int i = 1; i <= 40; ++i) {
      p.push_back(0.02 + 0.0243 * i);
      q.push_back(100.0 * p.back() / (1.0 + 2.0 * p.back()) + 150.0 / (1.0 + std::exp(-(p.back() - 0.7) / 0.03)));
    }
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, p, q), 0);
    sample->GetCollectedData()->GetPressureTable().GetPointTable().SetReportTypes({106, 120});
    return Page<CBJHInteractiveEditor>(ShowSample(reportTypeId));
  }
  CBJHBaseReportType& Type(int id) const {
    return *dynamic_cast<CBJHBaseReportType*>(Options().GetReportList()->FindTypeById(id));
  }
  bool HasControl(CHVEditor& page, int id) const { return s.GetDlgItem(page.GetSafeHwnd(), id) != kNoWindow; }
};

// Each method opens on its own template; neither has the page's range fields or part list, the
// Dollimore-Heal one no factor nor correction; both result graphs show the stored range in nm.
TEST_F(BJHInteractiveEditorTest, EachMethodOpensOnItsTemplateWithTheRangeOnBothGraphs) {
  struct Case {
    int id;
    uint32_t templateId;
    bool factor;
  };
  for (const Case& c :
       {Case{CBJHAdReportType::kReportTypeId, 5451, true}, Case{CDHAdReportType::kReportTypeId, 5460, false}}) {
    SCOPED_TRACE(c.id);
    CBJHInteractiveEditor* editor = Open(c.id);
    ASSERT_TRUE(editor);
    EXPECT_EQ(CBJHInteractiveEditor::TemplateFor(Type(c.id)), c.templateId);
    EXPECT_TRUE(Type(c.id).IsInteractive());
    for (int id : {11140, 11164, 11168, 11162}) EXPECT_TRUE(HasControl(*editor, id)) << id;
    for (int id : {11160, 11165}) EXPECT_EQ(HasControl(*editor, id), c.factor) << id;
    for (int id : {11151, 11154, 11007, 11011, 11020}) EXPECT_FALSE(HasControl(*editor, id)) << id;
    EXPECT_EQ(editor->GetReportPartList(), nullptr);
    for (int slot : {0, 2}) {
      CReportGraphRangeWin* range = RangeWindow(*editor, slot);
      ASSERT_TRUE(range) << slot;
      EXPECT_NEAR(range->GetLow(), 1.7, 1e-9);
      EXPECT_NEAR(range->GetHigh(), 300.0, 1e-9);
      ASSERT_TRUE(editor->GetGraphData(slot));
      EXPECT_GE(editor->GetGraphData(slot)->GetCurves().size(), 2u) << slot;
    }
    ASSERT_TRUE(editor->GetGraphWindow());
    EXPECT_TRUE(editor->GetGraphWindow()->HasWindow());
    s.DestroyWindow(frame);
    s.DispatchPending();
    EXPECT_FALSE(Type(c.id).IsInteractive());
  }
}

// A drag in nm stores angstroms (x10) within 1-99999.999; the other graph follows unclamped; the report
// is recalculated for the new range and the window marked modified.
TEST_F(BJHInteractiveEditorTest, ADragInNanometresStoresAngstromsTheOtherGraphFollowsAndTheReportReruns) {
  CBJHInteractiveEditor* editor = Open(CBJHAdReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  CBJHBaseReportType& type = Type(CBJHAdReportType::kReportTypeId);
  ASSERT_EQ(type.GetCalc(0).m_status, CBJHCalc::kComputed);
  const double wholeVolume = type.GetCalc(0).m_totalVolume;
  // The size axis spans whole decades around the stored 1.7-300 nm and stays while the range is dragged.
  const SReportGraphAxis* axis = editor->GetGraphData(0)->FindAxis(CBJHInteractiveEditor::kSizeAxis);
  ASSERT_TRUE(axis);
  const double axisMinimum = axis->minimum;
  const double axisMaximum = axis->maximum;
  EXPECT_FALSE(axis->autoMinimum || axis->autoMaximum);
  EXPECT_NEAR(std::log10(axisMaximum / axisMinimum), std::round(std::log10(axisMaximum / axisMinimum)), 1e-9);
  EXPECT_LE(axisMinimum, axis->FromDisplay(1.7));
  EXPECT_GE(axisMaximum, axis->FromDisplay(300.0));
  struct Case {
    int slot;
    double low, high, minimum, maximum;
  };
  for (const Case& c :
       {Case{0, 3.0, 6.0, 30.0, 60.0}, Case{2, 6.5, 2.5, 25.0, 65.0}, Case{0, 0.01, 20000.0, 1.0, 99999.999}}) {
    SCOPED_TRACE(c.slot);
    editor->SetModified(false);
    Drag(*editor, c.slot, c.low, c.high);
    EXPECT_NEAR(type.GetLowerSizeLimit().GetValue(), c.minimum, 1e-9);
    EXPECT_NEAR(type.GetUpperSizeLimit().GetValue(), c.maximum, 1e-9);
    CReportGraphRangeWin* other = RangeWindow(*editor, 2 - c.slot);
    EXPECT_DOUBLE_EQ(other->GetLow(), c.low);
    EXPECT_DOUBLE_EQ(other->GetHigh(), c.high);
    EXPECT_TRUE(editor->IsModified());
    const CBJHCalc& calc = type.GetCalc(0);
    EXPECT_DOUBLE_EQ(calc.m_minDiameter, c.minimum);
    EXPECT_DOUBLE_EQ(calc.m_maxDiameter, c.maximum);
    EXPECT_EQ(axis->minimum, axisMinimum);
    EXPECT_EQ(axis->maximum, axisMaximum);
    if (c.maximum < 100.0) {
      EXPECT_LT(calc.m_totalVolume, wholeVolume);
    }
  }
  // A change of units shows the stored range again in the new unit (angstroms).
  GetUnitSelection_Length()->Select(1);
  NotifyUnitSelectionChanged();
  EXPECT_NEAR(RangeWindow(*editor, 0)->GetLow(), DPoreSize::Definition().units.ToDisplay(1.0), 1e-9);
  EXPECT_NEAR(RangeWindow(*editor, 2)->GetHigh(), DPoreSize::Definition().units.ToDisplay(99999.999), 1e-6);
}

// The pore window's context command opens the imported data dialog: Cancel changes nothing, OK marks the
// window modified.
TEST_F(BJHInteractiveEditorTest, TheImportedDataCommandOpensItsDialog) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    CBJHInteractiveEditor* editor = Open(CBJHAdReportType::kReportTypeId);
    ASSERT_TRUE(editor);
    editor->SetModified(false);
    bool shown = false;
    testsupport::InputScript steps;
    steps.Then([&](Hwnd dialog) {
      shown = s.GetDlgItem(dialog, CImportedDataDialog::kImportId) != kNoWindow;
      s.SendMessage(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    });
    steps.Install();
    EXPECT_TRUE(editor->OnContextCommand(CInteractiveReport::kCmdImportedDialog));
    EXPECT_TRUE(shown);
    EXPECT_EQ(editor->IsModified(), ok);
    s.DestroyWindow(frame);
    s.DispatchPending();
  }
}

// An option of the window's form reruns the report at once.
TEST_F(BJHInteractiveEditorTest, AnOptionChangeRecalculates) {
  CBJHInteractiveEditor* editor = Open(CBJHAdReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  CBJHBaseReportType& type = Type(CBJHAdReportType::kReportTypeId);
  const double harkins = type.GetCalc(0).m_totalVolume;
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), 11140));  // Halsey
  s.DispatchPending();
  EXPECT_EQ(type.GetThicknessCurve(), CThicknessFunction::kHalsey);
  ASSERT_EQ(type.GetCalc(0).m_status, CBJHCalc::kComputed);
  EXPECT_NE(type.GetCalc(0).m_totalVolume, harkins);
}

// The tabular page's column button: Cancel leaves the columns and the page as they were; OK marks the
// page modified.
TEST_F(BJHInteractiveEditorTest, TheTabularColumnsButtonRunsTheColumnChoice) {
  CBJHAdReportType type(nullptr);
  type.SetDefaults();
  auto* page = new BJHTabularEditor(NBJHFaces::kTabularTemplate, type, main, nullptr);  // owned by its window
  const Hwnd button = s.GetDlgItem(page->GetSafeHwnd(), NBJHTabularFaces::kColumnsButton);
  ASSERT_NE(button, kNoWindow);
  const int before = type.GetColumns().GetColumn(2);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    page->SetModified(false);
    bool shown = false;
    testsupport::InputScript steps;
    steps.Then([&](Hwnd dialog) {
      const Hwnd combo = s.GetDlgItem(dialog, 2612);
      shown = combo != kNoWindow;
      s.SendMessage(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    });
    steps.Install();
    s.Click(button);
    s.DispatchPending();
    EXPECT_TRUE(shown);
    EXPECT_EQ(page->IsModified(), ok);
    EXPECT_EQ(type.GetColumns().GetColumn(2), before);
  }
  s.DestroyWindow(page->GetSafeHwnd());
}

}  // namespace bjh_interactive_test
