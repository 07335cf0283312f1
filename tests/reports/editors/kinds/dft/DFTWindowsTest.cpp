// The interactive DFT windows as the named views of a sample's window, headless on the resource module's
// templates, with the calculation queue pumped by hand: the stepping, a range drag, the smoothing marker,
// closing with a step queued, and the dual-model window without a reference sample.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/DFTModelWriter.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/dft/DFTInteractiveEditors.h"
#include "reports/editors/kinds/SampleWindowFixture.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graphwin/ReportGraphPointWin.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "sample/document/GasAdsSample.h"

using namespace platform::win;

namespace dft_windows_test {

constexpr size_t kSweep = CDFTReportType::kSweepCount;

// 12 slit widths from 4 to 40 Å, width w filling near ln p = -12 / w.
calctest::SDFTModelFile Kernel() {
  calctest::SDFTModelFile file;
  for (int j = 0; j < 12; ++j) file.widths.push_back(4 * std::pow(10.0, j / 11.0));
  for (double w : file.widths) file.pressures.push_back(std::exp(-12 / w));
  for (double p : file.pressures) {
    std::vector<double> row;
    for (double w : file.widths) row.push_back(0.2 * w / 4 * (0.1 + 0.9 / (1 + std::exp(-(std::log(p) + 12 / w) * 4))));
    file.kernel.push_back(row);
  }
  return file;
}

class DFTWindowsTest : public sample_window_test::SampleWindowTest {
 protected:
  void AddTypes(CReportListBase& list) override {
    list.Add(new CIsothermReportType(nullptr));
    list.Add(new CDFTPoreSizeReportType(nullptr));
    list.Add(new CDFTDualModelReportType(nullptr));
  }
  void SetUp() override {
    SampleWindowTest::SetUp();
    GetDFTCalculationQueue().DiscardAll();
  }
  void TearDown() override {
    if (frame != kNoWindow && s.IsWindow(frame)) s.DestroyWindow(frame);
    s.DispatchPending();
    GetDFTCalculationQueue().DiscardAll();
    SampleWindowTest::TearDown();
    CDFTModelList::GetInstance().Clear();
  }

  // A sample on disk of the kernel's isotherm with the type selected, in its window.
  template <typename E>
  E* Open(int reportTypeId, uint16_t branch = CDFTReportType::kAdsorption, const std::vector<double>& falling = {}) {
    if (!NewSample()) return nullptr;
    const calctest::SDFTModelFile kernel = Kernel();
    std::vector<double> q;
    for (const std::vector<double>& row : kernel.kernel) {
      double sum = 0;
      for (double k : row) sum += 10 * k;
      q.push_back(sum);
    }
    std::vector<double> p = kernel.pressures;
    // A desorption branch after the turning point.
    for (double x : falling) {
      p.push_back(x);
      q.push_back(q.back() * x / p[p.size() - 2]);
    }
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, p, q), 0);
    sample->GetCollectedData()->GetPressureTable().GetPointTable().SetReportTypes({102, 118, 125});
    // The model of the sample's gas and temperature.
    GAD set(sample.get());
    set.Fill();
    calctest::SDFTModelFile model = kernel;
    model.gas = set.GetGasName().ToUtf8();
    model.bathTemperature = set.Record().m_analysisTemperature;
    std::filesystem::create_directories(tmp.Path() / "models");
    std::ofstream(tmp.Path() / "models" / "slit.DF2", std::ios::binary) << model.Bytes();
    CDFTModelList::GetInstance().Clear();
    EXPECT_TRUE(CDFTModelList::GetInstance().ScanFolder(CStr::FromUtf8((tmp.Path() / "models").string())));
    E* editor = Page<E>(ShowSample(reportTypeId, [&](CGasAdsReportOpt& options) {
      auto* type = dynamic_cast<CDFTReportType*>(options.GetReportList()->FindTypeById(reportTypeId));
      type->GetModel() = CDFTModelList::GetInstance()[0];
      type->SetBranch(branch);
    }));
    if (!editor) ADD_FAILURE() << "no DFT window among the pages";
    return editor;
  }
  // Serves the queue until the window's calculation has ended; answers the passes.
  static int PumpToEnd(CDFTInteractiveBase& window) {
    int passes = 0;
    while (window.GetPendingCalculation() && passes < 100) {
      GetDFTCalculationQueue().RunNext();
      ++passes;
    }
    return passes;
  }
  static size_t Points(const CReportGraphData& graph, size_t curve) {
    const SReportCurve* c = graph.GetCurve(curve);
    return c && c->GetXColumn() ? c->GetXColumn()->GetNumbers().size() : 0;
  }
};

TEST_F(DFTWindowsTest, OneStepAtOnceThenOnePerPassWithARedrawAndNoneWhenComplete) {
  auto* window = Open<CDFTSingleInteractiveEditor>(CDFTPoreSizeReportType::kReportTypeId);
  ASSERT_TRUE(window);
  CDFTReportType& type = window->GetDFTType();
  EXPECT_TRUE(type.IsInteractive());
  EXPECT_FALSE(window->IsModified());
  EXPECT_NE(window->GetPendingCalculation(), nullptr);

  // The step made while the window was built belongs to the calculations reset after it: the queued
  // entry starts them again, one engine per pass.
  EXPECT_EQ(type.GetCalcCount(), 0u);
  ASSERT_TRUE(GetDFTCalculationQueue().RunNext());
  EXPECT_EQ(type.GetCalcCount(), 1u);
  EXPECT_EQ(type.GetSweepCount(), 0u);
  for (size_t pass = 1; pass <= kSweep; ++pass) {
    ASSERT_TRUE(GetDFTCalculationQueue().RunNext());
    EXPECT_EQ(type.GetSweepCount(), pass);
    // The redraw after the step: the goodness of fit shows every sweep entry so far but the first, whose
    // smoothing 0 has no place on the logarithmic axis.
    EXPECT_EQ(Points(window->GetSmoothingGraph(), 0), pass - 1);
  }
  EXPECT_TRUE(type.IsComplete(*window->GetDataSets()));
  EXPECT_NE(window->GetPendingCalculation(), nullptr);
  GetDFTCalculationQueue().RunNext();  // the entry sees the complete type and ends
  EXPECT_EQ(window->GetPendingCalculation(), nullptr);
  EXPECT_EQ(type.GetSweepCount(), kSweep);
  EXPECT_FALSE(GetDFTCalculationQueue().RunNext() && !GetDFTCalculationQueue().IsEmpty());
  EXPECT_FALSE(ServeInterruptQueues());
  EXPECT_GT(window->GetResultGraph().GetCurves().size(), 0u);
  // The fitted isotherm follows the result: the last curve of the isotherm graph.
  ASSERT_TRUE(type.GetCalc(0)->IsValid()) << type.GetCalc(0)->m_status;
  const CReportGraphData& isotherm = window->GetRangeGraph();
  EXPECT_GT(Points(isotherm, isotherm.GetCurves().size() - 1), 0u);
}

TEST_F(DFTWindowsTest, ARangeDragActsOnlyWhenFinal) {
  auto* window = Open<CDFTSingleInteractiveEditor>(CDFTPoreSizeReportType::kReportTypeId);
  ASSERT_TRUE(window);
  CDFTReportType& type = window->GetDFTType();
  PumpToEnd(*window);
  ASSERT_EQ(type.GetSweepCount(), kSweep);
  const double start = type.GetPressureRange().GetStart();
  const double end = type.GetPressureRange().GetEnd();
  const CInteractiveReport::TSelection flags(Kernel().pressures.size(), 0);

  window->OnRangeAndSelectionChanged(0, 0, 0.05, 0.3, flags);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetStart(), start);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetEnd(), end);
  EXPECT_EQ(type.GetSweepCount(), kSweep);
  EXPECT_EQ(window->GetPendingCalculation(), nullptr);
  EXPECT_FALSE(window->IsModified());

  window->OnRangeAndSelectionChanged(0, 1, 0.05, 0.3, flags);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetStart(), 0.05);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetEnd(), 0.3);
  EXPECT_EQ(type.GetCalcCount(), 1u);  // reset, then one step at once
  EXPECT_EQ(type.GetSweepCount(), 0u);
  EXPECT_NE(window->GetPendingCalculation(), nullptr);
  EXPECT_TRUE(window->IsModified());
  // The isotherm's points in the range are the marked ones.
  const SReportCurve* points = window->GetRangeGraph().GetCurve(0);
  ASSERT_TRUE(points && points->GetSlot(SReportCurve::kSlotSelection).column);
  const std::vector<double>& xs = points->GetXColumn()->GetNumbers();
  const std::vector<double>& marks = points->GetSlot(SReportCurve::kSlotSelection).column->GetNumbers();
  ASSERT_EQ(marks.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(marks[i], xs[i] >= 0.05 && xs[i] <= 0.3 ? 1.0 : 0.0) << xs[i];
}

TEST_F(DFTWindowsTest, TheSmoothingMarkerSelectsTheNearestSweepEntryAndOnlyRedraws) {
  auto* window = Open<CDFTSingleInteractiveEditor>(CDFTPoreSizeReportType::kReportTypeId);
  ASSERT_TRUE(window);
  CDFTReportType& type = window->GetDFTType();
  PumpToEnd(*window);
  ASSERT_EQ(type.GetSweepCount(), kSweep);
  const CDFTRegularization& reg = type.GetRegularization();
  struct Case {
    double x;
    size_t entry;
  };
  for (const Case& c : {Case{reg.GetValueAt(5) * 1.05, 5}, Case{reg.GetValueAt(9) * 0.97, 9}, Case{2e-6, 0}}) {
    SCOPED_TRACE(c.x);
    ASSERT_EQ(type.FindSmoothingIndex(c.x), c.entry);
    window->OnPointMoved(0, 0, c.x);
    EXPECT_EQ(reg.GetType(), c.entry);
    EXPECT_EQ(type.GetSweepCount(), kSweep);
    EXPECT_EQ(window->GetPendingCalculation(), nullptr);
    // The chosen entry is the shown calculation, and the marker sits on its value (0 on the log axis: 1e-6).
    EXPECT_DOUBLE_EQ(type.GetCalc(0)->m_lambda, reg.GetValueAt(c.entry));
    EXPECT_DOUBLE_EQ(window->GetMarkerWindow()->GetPoint(0), c.entry == 0 ? 1e-6 : reg.GetValueAt(c.entry));
  }
}

TEST_F(DFTWindowsTest, AnEditedSmoothingValueRecomputesTheLastSweepEntryAndAnotherChoiceOnlyRedraws) {
  auto* window = Open<CDFTSingleInteractiveEditor>(CDFTPoreSizeReportType::kReportTypeId);
  ASSERT_TRUE(window);
  CDFTReportType& type = window->GetDFTType();
  PumpToEnd(*window);
  const std::shared_ptr<CDFTCalc> first = type.GetSweep().front();
  const std::shared_ptr<CDFTCalc> last = type.GetSweep().back();
  type.GetRegularization().SetValueAt(CDFTRegularization::kUser, 0.5);
  window->OnNotifyUserReg(nullptr);  // as the user value field raises it
  ASSERT_EQ(type.GetSweepCount(), kSweep);
  EXPECT_NE(type.GetSweep().back(), last);
  EXPECT_DOUBLE_EQ(type.GetSweep().back()->m_lambda, 0.5);
  EXPECT_EQ(type.GetSweep().front(), first);
  PumpToEnd(*window);  // the queued entry finds the type complete
  EXPECT_EQ(window->GetPendingCalculation(), nullptr);
  EXPECT_DOUBLE_EQ(type.GetSweep().back()->m_lambda, 0.5);

  window->OnNotifyReg(nullptr);  // as the choice list raises it
  EXPECT_EQ(window->GetPendingCalculation(), nullptr);
  EXPECT_EQ(type.GetSweep().front(), first);
}

TEST_F(DFTWindowsTest, ClosingWithAStepQueuedDequeuesIt) {
  auto* window = Open<CDFTSingleInteractiveEditor>(CDFTPoreSizeReportType::kReportTypeId);
  ASSERT_TRUE(window);
  GetDFTCalculationQueue().RunNext();
  ASSERT_NE(window->GetPendingCalculation(), nullptr);
  ASSERT_FALSE(GetDFTCalculationQueue().IsEmpty());
  s.DestroyWindow(frame);
  s.DispatchPending();
  EXPECT_FALSE(s.IsWindow(frame));
  // The next passes find nothing of the closed window (AddressSanitizer builds see any use after free).
  for (int pass = 0; pass < 3; ++pass) ServeInterruptQueues();
  EXPECT_TRUE(GetDFTCalculationQueue().IsEmpty());
}

TEST_F(DFTWindowsTest, ADualWindowWithoutAReferenceShowsItsTextAndKeepsCurvesTwoAndThreeEmpty) {
  auto* window = Open<CDFTDualInteractiveEditor>(CDFTDualModelReportType::kReportTypeId);
  ASSERT_TRUE(window);
  const Hwnd text = s.GetDlgItem(window->GetSafeHwnd(), NDFTFaces::kReferenceText);
  ASSERT_NE(text, kNoWindow);
  EXPECT_EQ(CStr(s.GetWindowText(text)), CStr::CStrFromId(NDFTFaces::kNoReferenceText));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(window->GetSafeHwnd(), NDFTFaces::kClearReference)));
  PumpToEnd(*window);
  const CReportGraphData& isotherm = window->GetRangeGraph();
  ASSERT_EQ(isotherm.GetCurves().size(), 4u);
  EXPECT_EQ(Points(isotherm, 0), Kernel().pressures.size());
  EXPECT_EQ(Points(isotherm, 2), 0u);
  EXPECT_EQ(Points(isotherm, 3), 0u);
  EXPECT_EQ(window->GetIsothermSelection(), CDFTDualInteractiveEditor::kSampleIsotherm);

  // With the reference isotherm selected a range edits the reference range alone.
  CDFTReportType& type = window->GetDFTType();
  button::Click(s.GetDlgItem(window->GetSafeHwnd(), NDFTWindows::kIsothermSelectionLast));
  ASSERT_EQ(window->GetIsothermSelection(), CDFTDualInteractiveEditor::kReferenceIsotherm);
  const double end = type.GetPressureRange().GetEnd();
  window->OnRangeAndSelectionChanged(0, 1, 0.02, 0.4, CInteractiveReport::TSelection(3, 1));
  EXPECT_DOUBLE_EQ(type.GetReferencePressureRange().GetStart(), 0.02);
  EXPECT_DOUBLE_EQ(type.GetReferencePressureRange().GetEnd(), 0.4);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetEnd(), end);
  CInteractiveReport::TSelection flags;
  window->GetDataSets()->GetAt(0)->GetExclusions(true, type.GetReportTypeId(), flags);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), uint16_t{1}), 0);
}

TEST_F(DFTWindowsTest, BothBranchesShowTheAdsorptionPointsUpToTheHighestDesorptionPressure) {
  auto* window = Open<CDFTSingleInteractiveEditor>(CDFTPoreSizeReportType::kReportTypeId, CDFTReportType::kBothBranches,
                                                   {0.6, 0.4, 0.2, 0.1});
  ASSERT_TRUE(window);
  const CReportGraphData& isotherm = window->GetRangeGraph();
  ASSERT_EQ(isotherm.GetCurves().size(), 3u);  // desorption, adsorption, fitted
  const std::vector<double>& falling = isotherm.GetCurve(0)->GetXColumn()->GetNumbers();
  ASSERT_EQ(falling.size(), 5u);  // from the turning point down
  EXPECT_NE(isotherm.GetCurve(0)->GetNameText().ToUtf8().find("Desorption"), std::string::npos);
  const double top = *std::max_element(falling.begin(), falling.end());
  const double bottom = *std::min_element(falling.begin(), falling.end());
  EXPECT_DOUBLE_EQ(bottom, 0.1);
  std::vector<double> expected;
  for (double x : Kernel().pressures)
    if (x <= top) expected.push_back(x);
  ASSERT_GT(expected.size(), 6u);
  const std::vector<double>& rising = isotherm.GetCurve(1)->GetXColumn()->GetNumbers();
  ASSERT_EQ(rising.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(rising[i], expected[i], 1e-12);
  // A final range marks the adsorption points by range alone.
  window->OnRangeAndSelectionChanged(0, 1, 0.15, 0.5, CInteractiveReport::TSelection(4, 1));
  const std::vector<double>& marks = isotherm.GetCurve(1)->GetSlot(SReportCurve::kSlotSelection).column->GetNumbers();
  for (size_t i = 0; i < rising.size(); ++i) EXPECT_EQ(marks[i], rising[i] >= 0.15 && rising[i] <= 0.5 ? 1 : 0);
}

}  // namespace dft_windows_test
