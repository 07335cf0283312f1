// The summary report's BJH, Dollimore-Heal, Horvath-Kawazoe and MP rows and pass/fail tests, read from
// the sample's own pore-size types; their incremental distributions through the report face.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/summary/SummaryValues.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/mp/MPReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"

namespace pore_summary_test {

using S = CSummaryReportType;

class PoreSummaryTest : public TSurfaceAreaRunTest<S> {
 protected:
  PoreSummaryTest() : TSurfaceAreaRunTest<S>("poresummary-") {}
  void SetUp() override {
    TSurfaceAreaRunTest<S>::SetUp();
    InstallBJHReportTypes();  // the temporary BJH type of the single-point pore-size limit
  }
  void AddTypes(CReportListBase& list) override {
    list.Add(new S(nullptr));
    list.Add(new CBETReportType(nullptr));
    list.Add(new CBJHAdReportType(nullptr));
    list.Add(new CDHAdReportType(nullptr));
    list.Add(new CHKReportType(nullptr));
    list.Add(new CMPMethodReportType(nullptr));
  }
  // A mesoporous adsorption branch, condensation between 0.6 and 0.8, up to 0.992.
  CGasAdsSample& MesoSample(const std::string& name) {
    std::vector<double> p;
    std::vector<double> q;
    for (int i = 1; i <= 40; ++i) {
      const double x = 0.02 + 0.0243 * i;
      p.push_back(x);
      q.push_back(100.0 * x / (1.0 + 2.0 * x) + 150.0 / (1.0 + std::exp(-(x - 0.7) / 0.03)));
    }
    CGasAdsSample& sample = AddSample(name, p, q);
    LastRecord().m_gasName = CStr(u"N2");
    LastRecord().m_crossSectionalArea = 0.162;
    LastRecord().m_densityConversionFactor = 0.0015468;
    return sample;
  }
  template <typename T>
  T& Type(int id) const {
    return *dynamic_cast<T*>(m_list.GetAt(0)->FindReportType(id));
  }
  static void Test(S& summary, int i, EPassFailType kind, double low, double high) {
    CSummaryPassFail& entry = summary.PassFail(i);
    entry.m_enabled = 1;
    entry.m_kind = static_cast<uint16_t>(kind);
    entry.m_lowerLimit = GetLimitValueForKind(entry.m_kind);
    entry.m_upperLimit = GetLimitValueForKind(entry.m_kind);
    entry.m_lowerLimitOn = 1;
    entry.m_upperLimitOn = 1;
    entry.m_lowerLimit.SetValue(low);
    entry.m_upperLimit.SetValue(high);
  }
  static std::vector<std::string> PageRows(const CReportPageData& page) {
    std::vector<std::string> rows;
    for (const auto& item : page) {
      if (auto* text = dynamic_cast<const CReportTextData*>(item.get())) rows.push_back(text->GetText().ToUtf8());
      auto* table = dynamic_cast<const CReportTableData*>(item.get());
      if (!table) continue;
      rows.push_back("# " + table->GetTitleText().ToUtf8());
      if (table->GetColumnCount() < 2) continue;
      for (size_t r = 0; r < table->GetColumn(0)->GetData()->GetCount(); ++r)
        rows.push_back(table->GetColumn(0)->GetCellText(r).ToUtf8() + " | " +
                       table->GetColumn(1)->GetCellText(r).ToUtf8());
    }
    return rows;
  }
  static bool Has(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string Row(uint32_t label, const CStr& value) { return Id(label) + " | " + value.ToUtf8(); }
  // The BJH total pore volume of an independent peeling of the data set's points.
  double PeeledVolume() const {
    std::string points;
    const GAD& set = *m_list.GetAt(0);
    for (uint16_t i = 0; i < set.GetAdsorptionCount(); ++i) {
      const CPressureData& point = set.GetMainPoints()[i];
      char pair[64];
      std::snprintf(pair, sizeof pair, "%s%.17g:%.17g", i ? "," : "", point.GetValue(kRelativeColumn),
                    point.GetValue(kQuantityColumn));
      points += pair;
    }
    std::istringstream lines(
        testsupport::RunProgram(
            {testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/bjh_peeling.py", "bjh", "0.0015468", points})
            .output);
    double total = 0.0;
    for (double d = 0, v = 0; lines >> d >> v;) total += v;
    return total;
  }
};

TEST_F(PoreSummaryTest, RowsAndTestsEqualTheSampleTypes) {
  CGasAdsSample& sample = MesoSample("meso.smp");
  Type<CBJHAdReportType>(106).SetCorrection(CBJHCalc::kNone);
  const double peeled = PeeledVolume();
  ASSERT_GT(peeled, 0.0);
  S& summary = Own(sample);
  summary.SetAllSummaryRows(false);
  for (int id : {106, 120, 108, 110}) summary.EnableSummaryRowsForReportType(id);
  summary.SetFlag(S::kShowSinglePointAdsPoreVolume, 1);
  // Limits compare at the display precision (6 decimals): the peeled value passes, 5e-6 above it fails.
  Test(summary, 0, EPassFailType::BJHAdsPoreVolume, peeled, peeled);
  Test(summary, 1, EPassFailType::BJHAdsPoreVolume, peeled + 5e-6, 1.0);
  Test(summary, 2, EPassFailType::DHAdsAveragePoreWidth, 0.0, 1e6);  // passes
  Test(summary, 3, EPassFailType::BJHDesArea, 0.0, 1e6);             // no desorption type: not evaluated

  CReportPageData page(u"s");
  summary.EmitPart(0, page, m_list, nullptr);
  const std::vector<std::string> rows = PageRows(page);
  const auto& bjh = Type<CBJHAdReportType>(106);
  const auto& dh = Type<CDHAdReportType>(120);
  ASSERT_TRUE(bjh.IsSummaryAvailable());
  ASSERT_TRUE(dh.IsSummaryAvailable());
  EXPECT_NEAR(bjh.GetCumulativeVolume().GetValue(), peeled, 1e-9 * peeled);

  // BJH and DH: the heading, then the range label with the value; the average widths.
  const CStr dimension = [] {
    CStr text = GetUnitSelection_BJHPoreDim()->GetSelectedText();
    text.MakeLower();
    return text;
  }();
  const auto range = [&dimension](const CBJHBaseReportType& type) {
    return FormatId(6047, type.GetLowerSizeLimit().FormatWithUnit(), type.GetUpperSizeLimit().FormatWithUnit(),
                    dimension)
        .ToUtf8();
  };
  EXPECT_TRUE(Has(rows, Id(6045) + " | "));
  EXPECT_TRUE(Has(rows, range(bjh) + " | " + bjh.GetCumulativeArea().FormatWithUnit().ToUtf8()));
  EXPECT_TRUE(Has(rows, Id(6057) + " | "));
  EXPECT_TRUE(Has(rows, range(bjh) + " | " + DPoreVolume(peeled).FormatWithUnit().ToUtf8()));
  EXPECT_TRUE(Has(rows, Id(6048) + " | "));
  EXPECT_TRUE(Has(rows, range(dh) + " | " + dh.GetCumulativeVolume().FormatWithUnit().ToUtf8()));
  EXPECT_FALSE(Has(rows, Id(6046)));  // no BJH desorption type
  const CStr word = CStr::CStrFromId(GetUnitSelection_BJHPoreDim()->GetSelectedId() == 30 ? 6064 : 6063);
  EXPECT_TRUE(
      Has(rows, FormatId(6070, dimension, word).ToUtf8() + " | " + bjh.GetAverageWidth().FormatWithUnit().ToUtf8()));
  EXPECT_TRUE(
      Has(rows, FormatId(6078, dimension, word).ToUtf8() + " | " + dh.GetAverageWidth().FormatWithUnit().ToUtf8()));

  // The single-point volume's pore-size limit: the default BJH adsorption type's size at 0.95.
  CBJHAdReportType defaults(nullptr);
  const double limit = defaults.GetPoreSizeAtPressure(0.95, CStr(u"N2"));
  ASSERT_GT(limit, 0.0);
  EXPECT_DOUBLE_EQ(summary.GetAdsPoreSizeLimit().GetValue(), limit);
  EXPECT_TRUE(Has(rows, FormatId(6052, DPoreSize(limit).FormatWithUnit(), dimension, DPressureRel().GetUnitLabel(),
                                 DPressureRel(0.95).FormatValue())
                            .ToUtf8()));

  // HK and MP: a section when the type computed data set 0, its values as the type holds them.
  const auto& hk = Type<CHKReportType>(108);
  EXPECT_EQ(Has(rows, "# " + Id(6194)), hk.IsSummaryAvailable());
  if (hk.IsSummaryAvailable()) {
    EXPECT_TRUE(Has(rows, Row(6073, hk.GetMedianWidth().FormatWithUnit())));
  }
  const auto& mp = Type<CMPMethodReportType>(110);
  EXPECT_EQ(Has(rows, "# " + Id(6199)), mp.IsSummaryAvailable());
  if (mp.IsSummaryAvailable()) {
    EXPECT_TRUE(Has(rows, Row(6082, mp.GetAverageWidth().FormatWithUnit())));
  }

  // Pass/fail: the BJH volume of the peeling passes, 5e-6 above it fails, no source: not evaluated.
  EXPECT_TRUE(Has(rows, Id(6167)));
  const std::string low = Id(6165);
  EXPECT_TRUE(Has(rows, low.substr(0, low.find('%'))));
  EXPECT_TRUE(Has(rows, GetPassFailTestName(summary.PassFail(3)).ToUtf8() + " | " + Id(6168)));
  size_t passes = 0;
  for (const std::string& row : rows) passes += row.find(Id(6167)) != std::string::npos ? 1 : 0;
  EXPECT_EQ(passes, 2u);
}

TEST_F(PoreSummaryTest, AFailedSampleShowsNoPoreRowsAndNoValues) {
  CGasAdsSample& sample = AddSample("few.smp", {0.5}, {12.0});
  LastRecord().m_gasName = CStr(u"N2");
  S& summary = Own(sample);
  summary.SetAllSummaryRows(false);
  for (int id : {106, 120, 108, 110}) summary.EnableSummaryRowsForReportType(id);
  Test(summary, 0, EPassFailType::BJHAdsPoreVolume, 0.0, 1e6);
  Test(summary, 1, EPassFailType::HKPoreWidth, 0.0, 1e6);
  Test(summary, 2, EPassFailType::MPArea, 0.0, 1e6);
  Test(summary, 3, EPassFailType::DHAdsAveragePoreWidth, 0.0, 1e6);
  CReportPageData page(u"s");
  summary.EmitPart(0, page, m_list, nullptr);
  const std::vector<std::string> rows = PageRows(page);
  for (uint32_t id : {6188u, 6189u, 6190u, 6194u, 6199u}) EXPECT_FALSE(Has(rows, "# " + Id(id))) << id;
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Has(rows, GetPassFailTestName(summary.PassFail(i)).ToUtf8() + " | " + Id(6168))) << i;
  // The failed data set's incremental distribution: one (NaN, NaN) point.
  SNamedDataSeries series(CStr(u"x"));
  static_cast<const CReport&>(Type<CBJHAdReportType>(106)).GetIncrementalDistribution(series, 0);
  EXPECT_EQ(series.name, CStr(u"incremental distribution"));
  ASSERT_EQ(series.xs.size(), 1u);
  ASSERT_EQ(series.ys.size(), 1u);
  EXPECT_TRUE(std::isnan(series.xs[0]) && std::isnan(series.ys[0]));
  // The pore types' own SPC values and the summary's 4V/A widths: none.
  double value = 0.0;
  EXPECT_FALSE(Type<CBJHAdReportType>(106).GetSPCValue(117, value));
  EXPECT_FALSE(Type<CDHAdReportType>(120).GetSPCValue(151, value));
  summary.DoInitReport(m_list, 1);
  EXPECT_FALSE(summary.GetSPCValue(153, value));
}

// The summary's 4V/A SPC value is the single-point volume over the BET area (cm³/g over m²/g in Å).
TEST_F(PoreSummaryTest, AveragePoreWidthSPCValue) {
  CGasAdsSample& sample = MesoSample("spc.smp");
  S& summary = Own(sample);
  auto& bet = Type<CBETReportType>(103);
  ASSERT_TRUE(bet.DoInitReport(m_list, 1));
  ASSERT_GT(bet.GetFirstSurfaceArea(), 0.0);
  ASSERT_TRUE(summary.DoInitReport(m_list, 1));
  double value = 0.0;
  ASSERT_TRUE(summary.GetSPCValue(153, value));
  ASSERT_TRUE(summary.IsSinglePointPoreVolumeValid(0));
  EXPECT_NEAR(value, summary.GetSinglePointPoreVolume(0) * 4.0 / bet.GetFirstSurfaceArea() * 1e4, 1e-9 * value);
  EXPECT_GT(summary.GetAdsPoreSizeLimit().GetValue(), 0.0);  // the BJH adsorption type is listed
}

TEST_F(PoreSummaryTest, IncrementalDistributionThroughTheReportFace) {
  MesoSample("incremental.smp");
  Type<CBJHAdReportType>(106).SetCorrection(CBJHCalc::kNone);  // the run takes the sample's options
  CBJHAdReportType bjh(nullptr);
  CHKReportType hk(nullptr);
  CMPMethodReportType mp(nullptr);
  ASSERT_TRUE(bjh.DoInitReport(m_list, 1));
  ASSERT_TRUE(hk.DoInitReport(m_list, 1));
  const auto series = [](const CReport& report, size_t n) {
    SNamedDataSeries out(CStr(u"x"));
    report.GetIncrementalDistribution(out, n);
    return out;
  };
  // BJH: each interval's closing boundary and its volume increment; the increments add up to the total.
  const SNamedDataSeries b = series(bjh, 0);
  EXPECT_EQ(b.name, CStr(u"incremental distribution"));
  CDoubleArray boundaries;
  CDoubleArray increments;
  bjh.GetCalc(0).GetBoundaryDiameters(boundaries);
  bjh.GetCalc(0).GetVolumeIncrements(increments);
  ASSERT_GT(increments.GetCount(), 3u);
  ASSERT_EQ(b.xs.size(), increments.GetCount());
  ASSERT_EQ(b.ys.size(), increments.GetCount());
  double total = 0.0;
  for (size_t k = 0; k < b.xs.size(); ++k) {
    EXPECT_EQ(b.xs[k], boundaries[static_cast<uint32_t>(k + 1)]);
    EXPECT_EQ(b.ys[k], increments[static_cast<uint32_t>(k)]);
    total += b.ys[k];
  }
  EXPECT_NEAR(total, PeeledVolume(), 1e-9 * total);
  // HK: the widths with the first cumulative volume as the first increment; they add up to the last one.
  const SNamedDataSeries h = series(hk, 0);
  EXPECT_EQ(h.name, CStr(u"incremental distribution"));
  const CHKCalc& calc = hk.GetCalc(0);
  ASSERT_GT(calc.m_widths.GetCount(), 2u);
  EXPECT_EQ(h.xs, calc.m_widths.Values());
  ASSERT_EQ(h.ys.size(), h.xs.size());
  double sum = 0.0;
  for (double v : h.ys) sum += v;
  const double last = calc.m_cumulativeVolumes[calc.m_cumulativeVolumes.GetCount() - 1];
  EXPECT_NEAR(sum, last, 1e-12 * last);
  // Index 26, a data set never computed and MP (no distribution of its own) leave the record as it was.
  for (const SNamedDataSeries& none : {series(bjh, 26), series(hk, 26), series(hk, 1), series(mp, 0)}) {
    EXPECT_EQ(none.name, CStr(u"x"));
    EXPECT_TRUE(none.xs.empty() && none.ys.empty());
  }
}

}  // namespace pore_summary_test
