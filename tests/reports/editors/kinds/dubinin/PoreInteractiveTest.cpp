// The interactive Dubinin and Horvath-Kawazoe windows as named views of a sample's window, headless on the
// resource module's templates: ranges dragged on the transform plot and on the range graph, the method's
// exponent on the axis, the results recalculated, and the column choice of both option pages.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "reports/editors/kinds/dubinin/DubininInteractiveEditor.h"
#include "reports/editors/kinds/hk/HKInteractiveEditor.h"
#include "reports/editors/kinds/SampleWindowFixture.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/itemwin/ReportDataItemViewBase.h"
#include "reports/render/viewer/ReportPageWin.h"
#include "sample/document/GasAdsSample.h"

using namespace platform::win;

namespace pore_interactive_test {

using D = CDubininReportType;

// A Dubinin-Astakhov isotherm of exponent 2.37: log10 W = log10 W0 - k (log10 1/p)^n, p from 1e-5 to 0.2.
constexpr double kW0 = 150.0;
constexpr double kK = 0.02;
constexpr double kN = 2.37;
constexpr int kPoints = 25;

double Pressure(int i) { return std::pow(10.0, -5.0 + 4.3 * i / (kPoints - 1)); }
double Quantity(double p) { return kW0 * std::pow(10.0, -kK * std::pow(-std::log10(p), kN)); }
int PointsWithin(double low, double high) {
  int n = 0;
  for (int i = 0; i < kPoints; ++i) n += Pressure(i) >= low && Pressure(i) <= high ? 1 : 0;
  return n;
}

class PoreInteractiveTest : public sample_window_test::SampleWindowTest {
 protected:
  void AddTypes(CReportListBase& list) override {
    list.Add(new CIsothermReportType(nullptr));
    list.Add(new CDubininReportType(nullptr));
    list.Add(new CHKReportType(nullptr));
  }

  // A sample on disk with the report selected, in its window; the options are set before it opens.
  template <typename E>
  E* Open(int reportTypeId, const std::function<void(CGasAdsReportOpt&)>& options = nullptr) {
    if (!NewSample()) return nullptr;
    std::vector<double> x;
    std::vector<double> q;
    for (int i = 0; i < kPoints; ++i) {
      x.push_back(Pressure(i));
      q.push_back(Quantity(x.back()));
    }
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, x, q), 0);
    if (CAdsorptiveDataSubset* gas = sample->GetCollectedData()->GetAdsorptive()) gas->SetMnemonic(CStr(u"N2"));
    sample->GetCollectedData()->GetPressureTable().GetPointTable().SetReportTypes({102, 108, 109});
    // The Dubinin report shows in two views: the Radushkevich and the Astakhov window.
    return SampleWindowTest::Page<E>(ShowSample(reportTypeId, options, reportTypeId == D::kReportTypeId ? 2 : 1));
  }
  template <typename E>
  E* Page() const {
    return SampleWindowTest::Page<E>(Container());
  }
  template <typename T>
  T& Type() const {
    return *dynamic_cast<T*>(Options().GetReportList()->FindTypeById(T::kReportTypeId));
  }
  // The width of the result table's window: the table spans its page once it is shown.
  static int TableWidth(CInteractive& editor) {
    const auto& windows = editor.GetTablePageWindow(1)->GetItemWindows();
    return windows.size() == 1 ? windows.front()->GetScaledRect().Width() : 0;
  }
  static std::string TableText(CInteractive& editor) {
    std::u16string out;
    editor.GetTablePageWindow(1)->WriteText(out);
    return CStr(out).ToUtf8();
  }
  bool Visible(CHVEditor& editor, int id) const { return s.IsWindowVisible(s.GetDlgItem(editor.GetSafeHwnd(), id)); }
};

TEST_F(PoreInteractiveTest, RadushkevichDragOnTheTransformAxisStoresPressuresAndRecalculates) {
  auto* editor = Open<CDubininInteractiveEditor>(D::kReportTypeId);
  ASSERT_TRUE(editor);
  D& type = Type<D>();
  EXPECT_EQ(editor->GetMethod(), NDubininFaces::kRadushkevichMethod);
  EXPECT_TRUE(type.IsInteractive());
  for (int id : {NDubininFaces::kFitExponent, 11446, NDubininFaces::kExponent})
    EXPECT_FALSE(Visible(*editor, id)) << id;
  EXPECT_TRUE(Visible(*editor, NDubininFaces::kAffinity));
  CReportGraphRangeWin* window = RangeWindow(*editor, 0);
  ASSERT_TRUE(window);
  // The default range 1e-4 to 0.05 on x = (log10 1/p)^2.
  EXPECT_NEAR(window->GetLow(), std::pow(std::log10(20.0), 2), 1e-12);
  EXPECT_NEAR(window->GetHigh(), 16.0, 1e-12);
  EXPECT_FALSE(editor->IsModified());

  // Live: a move applies at once. x = 1 .. 9 is p = 0.1 .. 1e-3.
  editor->OnRangeChanged(0, 0, 1.0, 9.0);
  EXPECT_NEAR(type.m_radushkevichMin, 1e-3, 1e-15);
  EXPECT_NEAR(type.m_radushkevichMax, 0.1, 1e-13);
  ASSERT_TRUE(type.GetResults(0));
  EXPECT_EQ(type.GetResults(0)->drUsedCount, PointsWithin(1e-3, 0.1));
  EXPECT_TRUE(editor->IsModified());
  EXPECT_NE(TableText(*editor).find(CStr::CStrFromId(5725).ToUtf8()), std::string::npos) << TableText(*editor);
  EXPECT_GT(TableWidth(*editor), 300);

  // Below the start of the axis: the range ends at p = 1, no NaN is stored and the report still runs.
  editor->OnRangeChanged(0, 1, -0.5, 4.0);
  EXPECT_FALSE(std::isnan(type.m_radushkevichMax));
  EXPECT_DOUBLE_EQ(type.m_radushkevichMax, 1.0);
  EXPECT_NEAR(type.m_radushkevichMin, 0.01, 1e-15);
  EXPECT_EQ(type.GetResults(0)->drUsedCount, PointsWithin(0.01, 1.0));
}

TEST_F(PoreInteractiveTest, AstakhovAppliesOnlyTheDropAndItsAxisFollowsTheExponent) {
  // Both methods' windows are views of the sample, named after the method; the second is the Astakhov one.
  auto* first = Open<CDubininInteractiveEditor>(D::kReportTypeId, [](CGasAdsReportOpt& options) {
    auto& type = *dynamic_cast<D*>(options.GetReportList()->FindTypeById(D::kReportTypeId));
    type.m_methodFlags[D::kFitExponent] = 0;
    type.m_fixedExponent = kN;
  });
  ASSERT_TRUE(first);
  EXPECT_EQ(sample->GetViewCount(), 2);
  EXPECT_EQ(sample->GetViewName(0), CStr::CStrFromId(6195));
  EXPECT_EQ(sample->GetViewName(1), CStr::CStrFromId(6198));
  ASSERT_TRUE(Container()->SelectView(Container()->GetViewChoice() + 1));
  auto* editor = Page<CDubininInteractiveEditor>();
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->GetMethod(), NDubininFaces::kAstakhovMethod);
  D& type = Type<D>();
  EXPECT_TRUE(Visible(*editor, NDubininFaces::kExponent));
  EXPECT_DOUBLE_EQ(editor->GetAxisExponent(), kN);

  const double before = type.m_astakhovMin;
  editor->OnRangeChanged(0, 0, 1.0, 20.0);
  EXPECT_EQ(type.m_astakhovMin, before) << "a move is not applied";
  editor->OnRangeChanged(0, 1, 1.0, 20.0);
  EXPECT_NEAR(type.m_astakhovMin, std::pow(10.0, -std::pow(20.0, 1.0 / kN)), 1e-12 * type.m_astakhovMin);
  EXPECT_NEAR(type.m_astakhovMax, 0.1, 1e-13);
  EXPECT_EQ(type.GetResults(0)->daUsedCount, PointsWithin(type.m_astakhovMin, type.m_astakhovMax));
  EXPECT_NEAR(RangeWindow(*editor, 0)->GetHigh(), 20.0, 1e-9);

  // The fitted exponent of the isotherm (2.37) becomes the axis exponent, and the markers follow it.
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), NDubininFaces::kFitExponent));
  ASSERT_EQ(type.m_methodFlags[D::kFitExponent], 1);
  const double fitted = editor->GetAxisExponent();
  EXPECT_NEAR(fitted, kN, 0.05);
  EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetLow(), DubininAxisX(type.m_astakhovMax, fitted));
  EXPECT_DOUBLE_EQ(RangeWindow(*editor, 0)->GetHigh(), DubininAxisX(type.m_astakhovMin, fitted));
}

TEST_F(PoreInteractiveTest, HKWindowDrawsTheDistributionAndTakesTheRangeOfTheRangeGraph) {
  auto* editor = Open<CHKInteractiveEditor>(CHKReportType::kReportTypeId);
  ASSERT_TRUE(editor);
  CHKReportType& type = Type<CHKReportType>();
  CReportGraphData* graph = editor->GetGraphData(0);
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetCurves().size(), 2U);
  EXPECT_GT(graph->GetCurve(0)->slots[SReportCurve::kSlotX].column->GetNumbers().size(), 3U);
  EXPECT_NE(TableText(*editor).find(CStr::CStrFromId(5871).ToUtf8()), std::string::npos) << TableText(*editor);
  EXPECT_GT(TableWidth(*editor), 300);
  // The pressure axis of the range graph is logarithmic from 1e-10.
  const SReportGraphAxis* axis = editor->GetRangeGraph().FindAxis(1);
  ASSERT_TRUE(axis);
  EXPECT_EQ(axis->linear, 0);
  const auto widths = [&] { return graph->GetCurve(0)->slots[SReportCurve::kSlotX].column->GetNumbers(); };
  const size_t before = widths().size();
  CInteractiveReport::TSelection selection(kPoints, 0);
  editor->OnRangeAndSelectionChanged(0, 0, 1e-5, 0.01, selection);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetStart(), 1e-5);
  EXPECT_DOUBLE_EQ(type.GetPressureRange().GetEnd(), 0.01);
  EXPECT_LT(widths().size(), before) << "the narrower range has fewer points";
  EXPECT_TRUE(editor->IsModified());
  // An option of the form recalculates: the cylinder geometry gives other widths.
  const std::vector<double> slit = widths();
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), 11222));
  EXPECT_EQ(type.GetPoreModel(), 1);
  EXPECT_NE(widths(), slit);
}

TEST_F(PoreInteractiveTest, TheTablePartOfEitherPageOpensTheColumnChoice) {
  testsupport::InputScript steps;
  steps.Install();
  D dubinin(nullptr);
  dubinin.SetDefaults();
  CHKReportType hk(nullptr);
  hk.SetDefaults();
  struct Case {
    CReportType* type;
    CColumnArrayBase* columns;
  };
  for (const Case& c : {Case{&dubinin, &dubinin.m_columns}, Case{&hk, &hk.GetColumns()}}) {
    SCOPED_TRACE(c.type->GetReportTypeId());
    CHVEditor* page = c.type->MakeOptionsEditor(main);
    ASSERT_TRUE(page);
    const int held = c.columns->GetColumn(1);
    steps.Then([&](Hwnd d) {
      EXPECT_EQ(combobox::GetCurSel(s.GetDlgItem(d, 2611)), held);
      combobox::ChooseItem(s.GetDlgItem(d, 2611), 0);
      s.Click(s.GetDlgItem(d, IDOK));
    });
    if (auto* own = dynamic_cast<DubininEditor*>(page)) own->EditSelectedPart(0);
    if (auto* own = dynamic_cast<CHKEditor*>(page)) own->EditSelectedPart(0);
    EXPECT_EQ(c.columns->GetColumn(1), 0);
    EXPECT_TRUE(page->IsModified());
    s.DestroyWindow(page->GetSafeHwnd());
  }
}

}  // namespace pore_interactive_test
