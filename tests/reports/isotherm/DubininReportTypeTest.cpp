// The Dubinin report type: its record in every version and the legacy block, the order of its parts,
// the run over a model isotherm with both methods, its tables, plots, validation and interactive services.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/RecordBlock.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/isotherm/OptionTableRows.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace dubinin_test {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using T = CDubininReportType;

std::array<int, 6> Columns(const CDUBColumnArray& columns) {
  std::array<int, 6> ids{};
  for (int i = 0; i < 6; ++i) ids[static_cast<size_t>(i)] = columns.GetColumn(i);
  return ids;
}

TEST(DubininRecordTest, DefaultsAndEveryVersion) {
  T type(nullptr);
  // The three flags are Astakhov, Radushkevich and fitting the exponent, so a new type runs
  // Astakhov alone with a searched exponent.
  EXPECT_EQ(type.m_methodFlags, (std::array<uint16_t, 3>{1, 0, 1}));
  EXPECT_EQ(type.m_partFlags, (std::array<uint16_t, 4>{1, 0, 0, 0}));
  EXPECT_EQ(Columns(type.m_columns), (std::array<int, 6>{2, 1, 3, 4, 5, 6}));
  // The lookup ignores case. Three gases are entered from the start, which leaves the entry at
  // index 3 empty.
  EXPECT_EQ(type.m_affinity.Find(u"ar").Value(0), 0.267);
  EXPECT_EQ(type.m_affinity.GetAt(3).IsEmpty(), true);
  EXPECT_EQ(type.m_astakhovMin, 0.0001);
  EXPECT_EQ(type.m_radushkevichMax, 0.05);

  const std::string v5 = ReadFixture("dubinin_v5.bin");
  ASSERT_FALSE(v5.empty());
  ASSERT_TRUE(ReadRecord(type, v5));
  EXPECT_EQ(type.m_methodFlags, (std::array<uint16_t, 3>{1, 1, 0}));
  EXPECT_EQ(type.m_fixedExponent, 2.4);
  EXPECT_EQ(type.m_transformPlot.GetPoint(kPlotMinimum).x, 0.5);
  EXPECT_EQ(type.m_distributionPlot.GetPoint(kPlotMaximum).x, 40.0);
  EXPECT_EQ(type.m_radushkevichMin, 0.001);
  EXPECT_EQ(type.m_radushkevichMax, 0.08);
  EXPECT_EQ(type.m_astakhovMin, 0.0002);
  EXPECT_EQ(type.m_astakhovMax, 0.04);
  EXPECT_EQ(Columns(type.m_columns), (std::array<int, 6>{7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(type.m_affinity.Find(u"KR").Value(0), 0.37);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.9);
  EXPECT_EQ(LegacySummaryFlags::Get(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kDubinin2), 1);
  // Writing back must give the same bytes, which also covers members that have no check of their
  // own above.
  EXPECT_EQ(WriteRecord(type), v5);

  // Version 4: the same members after the legacy header; the reserved word is not kept.
  T v4(nullptr);
  // A fresh object is used so that values left from the version 5 record cannot hide a member that
  // version 4 fails to read. Writing uses the newest layout, so the result can be compared with
  // the version 5 bytes.
  ASSERT_TRUE(ReadRecord(v4, ReadFixture("dubinin_v4.bin")));
  EXPECT_EQ(WriteRecord(v4), v5);

  // Version 3: one range for both methods.
  ASSERT_TRUE(ReadRecord(type, ReadFixture("dubinin_v3.bin")));
  EXPECT_EQ(type.m_astakhovMin, 0.002);
  EXPECT_EQ(type.m_astakhovMax, 0.06);
  // The one stored range, 0.002 to 0.06, has to reach both methods and replace the separate ranges
  // read from version 5.
  EXPECT_EQ(type.m_radushkevichMax, 0.06);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.8);

  // Version 2: the range from the version-1 transform plot; the pressure range takes its defaults.
  ASSERT_TRUE(ReadRecord(type, ReadFixture("dubinin_v2.bin")));
  EXPECT_EQ(type.m_radushkevichMin, 0.003);
  EXPECT_EQ(type.m_astakhovMax, 0.07);
  // The object still held 0.8 from the version 3 record, so 1.0 shows that the default was put
  // back and not merely left alone.
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 1.0);
  EXPECT_EQ(type.m_fixedExponent, 1.8);

  // Version 1: the ranges stay, the transform plot is reset.
  type.SetMethodRange(true, 0.0005, 0.03);
  // The two ranges are made different from each other and from the earlier records, so the checks
  // after the read can tell that version 1 left them untouched. The flag true selects Astakhov,
  // false Radushkevich.
  type.SetMethodRange(false, 0.0006, 0.02);
  ASSERT_TRUE(ReadRecord(type, ReadFixture("dubinin_v1.bin")));
  EXPECT_EQ(type.m_fixedExponent, 2.2);
  EXPECT_EQ(type.m_astakhovMin, 0.0005);
  EXPECT_EQ(type.m_radushkevichMax, 0.02);
  // The comparison is with a newly made plot, so the test does not repeat the default value.
  EXPECT_EQ(type.m_transformPlot.GetPoint(kPlotMaximum).y, CPlotData().GetPoint(kPlotMaximum).y);
  EXPECT_EQ(Columns(type.m_columns), (std::array<int, 6>{7, 6, 5, 4, 3, 2}));

  // Cut short and too new.
  EXPECT_FALSE(ReadRecord(type, v5.substr(0, 60)));
  std::string v6 = v5;
  // The first byte carries the version; 6 is one above the newest known layout and must be refused
  // although the rest of the record is intact.
  v6[0] = 6;
  EXPECT_FALSE(ReadRecord(type, v6));
}

TEST(DubininRecordTest, LegacyBlock) {
  const std::string bytes = ReadFixture("dubinin_legacy.bin");
  ASSERT_EQ(bytes.size(), 300u);
  T type(nullptr);
  std::unique_ptr<COldReportConverter> converter;
  // The converter is made by the type and writes its results into that same type, so the type has
  // to outlive it.
  type.CreateOldConverter(converter);
  const CRecordBlock block({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  converter->ConvertExtendedRecord(CStr(), block, u"n2");
  EXPECT_EQ(type.m_methodFlags, (std::array<uint16_t, 3>{1, 1, 0}));
  EXPECT_EQ(type.m_fixedExponent, 2.5);
  EXPECT_EQ(type.m_partFlags, (std::array<uint16_t, 4>{1, 0, 1, 1}));
  // The byte 0xFF is -1, which a column ignores.
  EXPECT_EQ(Columns(type.m_columns), (std::array<int, 6>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(type.m_affinity.Find(u"N2").Value(0), 0.5);
  // The gas name passed to the converter replaces the spelling of the existing N2 entry along with
  // its coefficient. No second entry is added, and the other gases keep their defaults.
  EXPECT_EQ(type.m_affinity.GetAt(0).GetName(), CStr(u"n2"));
  EXPECT_EQ(type.m_affinity.Find(u"Ar").Value(0), 0.267);

  T neither(nullptr);
  std::string other = bytes;
  // A value of 3 in this byte selects neither method. The change is made in a copy so that the
  // fixture's bytes stay as they were read.
  other[236] = 3;
  // The shared pointer variable is given a new converter here, because the earlier one is tied to
  // the first type.
  neither.CreateOldConverter(converter);
  converter->ConvertExtendedRecord(CStr(), CRecordBlock({reinterpret_cast<const uint8_t*>(other.data()), other.size()}),
                                   u"N2");
  EXPECT_EQ(neither.m_methodFlags[T::kAstakhov], 0);
  EXPECT_EQ(neither.m_methodFlags[T::kRadushkevich], 0);
}

// Kinds 0 and 1 are the Radushkevich and Astakhov tables, 2 and 3 their transform plots, and 4 the
// distribution plot. A part appears when its method and its part flag are both on, and the
// distribution depends on Astakhov.
TEST(DubininPartsTest, PartOrderByMethodsAndFlags) {
  struct Case {
    std::array<uint16_t, 3> methods;
    std::array<uint16_t, 4> parts;
    std::vector<int> kinds;
  };
  // In the second case the distribution flag is on but Astakhov is off, so just the Radushkevich
  // table remains. With no method on, the list is empty whatever the part flags say.
  const std::vector<Case> cases = {
      {{1, 1, 1}, {1, 1, 1, 0}, {0, 1, 2, 3, 4}}, {{0, 1, 1}, {1, 0, 1, 0}, {0}},
      {{1, 0, 1}, {1, 1, 1, 0}, {1, 3, 4}},       {{0, 1, 0}, {1, 1, 0, 0}, {0, 2}},
      {{1, 1, 0}, {0, 1, 0, 0}, {2, 3}},          {{0, 0, 0}, {1, 1, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    T type(nullptr);
    type.m_methodFlags = c.methods;
    type.m_partFlags = c.parts;
    std::vector<int> kinds;
    for (int i = 0; i < type.GetPartCount(); ++i) kinds.push_back(type.GetPartKind(i));
    EXPECT_EQ(kinds, c.kinds) << c.methods[0] << c.methods[1] << " " << c.parts[0] << c.parts[1] << c.parts[2];
  }
}

TEST(DubininPartsTest, ValidationAndTransforms) {
  T type(nullptr);
  EXPECT_FALSE(type.FailsValidation(GADList()));
  CReportPageData page(u"v");
  CReportLabelValueTable table(&page, SUnitAwareText(CStr()), 75, 775);
  EXPECT_FALSE(type.AppendValidationRow(&table));
  // log10(0.05 / 0.001) is 1.70, below the two decades that the validation asks for.
  type.SetMethodRange(true, 0.001, 0.05);  // 1.70 decades
  EXPECT_TRUE(type.FailsValidation(GADList()));
  type.m_methodFlags[T::kAstakhov] = 0;
  // Both methods are off by now and the narrow Astakhov range still counts. A null table is
  // accepted when the caller just wants the answer without a row being added.
  EXPECT_TRUE(type.AppendValidationRow(nullptr));
  // log10 of 0 is taken as 1e-9: a maximum of 100 falls just short of two decades.
  EXPECT_TRUE(T::IsNarrowRange(0.0, 100.0));
  EXPECT_FALSE(T::IsNarrowRange(0.0, 101.0));
  // For Radushkevich the transform is the square of log10(1/x): 0.01 gives 2² = 4, and the inverse
  // returns 10^-2.
  EXPECT_DOUBLE_EQ(type.ForwardTransform(0.01, false), 4.0);
  EXPECT_DOUBLE_EQ(type.InverseTransform(4.0, false), 0.01);
  // Zero has no logarithm, so the transform takes it as a pressure of 1e-9, which gives 9² = 81.
  // The range check above differs: there it is the logarithm that is replaced by 1e-9.
  EXPECT_DOUBLE_EQ(type.ForwardTransform(0.0, false), 81.0);
  CReportLabelValueTable results(&page, SUnitAwareText(CStr()), 75, 775);
  // No run has taken place and the index is 2, so the call has no results to draw on and simply
  // has to return.
  type.AppendInteractiveResults(results, 2);
}

// The run fixture: samples of the model isotherm W = W0·10^(-(2.303RT log(1/x)/(βE0))^n / 2.303).
class DubininRunTest : public TSurfaceAreaRunTest<T> {
 protected:
  DubininRunTest() : TSurfaceAreaRunTest<T>("dubinin-") {}
  static constexpr double kTemperature = 77.35, kBeta = 0.33, kDensity = 0.0015468, kSigma = 0.162;

  CGasAdsSample& AddModel(const std::string& name, double betaE0, double w0, double n) {
    std::vector<double> xs, ws;
    // The integer counter gives 38 exact steps from 1e-4 to about 0.5, free of the drift that
    // adding 0.1 repeatedly would bring.
    for (int k = -40; k <= -3; ++k) {
      const double x = std::pow(10.0, k / 10.0);
      const double a = kDubininEnergyFactor * kTemperature * std::log10(1 / x) / betaE0;
      xs.push_back(x);
      ws.push_back(w0 * std::pow(10.0, -std::pow(a, n) / 2.303));
    }
    CGasAdsSample& sample = AddSample(name, xs, ws);
    // LastRecord refers to the sample just added, so these fields must be set after AddSample and
    // before another sample follows.
    auto& record = LastRecord();
    record.m_analysisTemperature = kTemperature;
    record.m_densityConversionFactor = kDensity;
    record.m_crossSectionalArea = kSigma;
    // The gas name selects the affinity coefficient from the type's table, and the tests rely on
    // N2 having kBeta there.
    record.m_gasName = u"N2";
    return sample;
  }
};

TEST_F(DubininRunTest, BothMethodsOnAModelIsotherm) {
  CGasAdsSample& sample = AddModel("DR.SMP", 6.0, 300.0, 2.0);
  T& type = Own(sample);
  type.m_methodFlags = {1, 1, 1};
  type.m_partFlags = {1, 1, 1, 1};
  // The columns run backwards from 7 to 2, so a table that ignored the chosen order would show the
  // wrong headings.
  type.m_columns.SetColumn(0, 7);
  type.m_columns.SetColumn(1, 6);
  type.m_columns.SetColumn(2, 5);
  type.m_columns.SetColumn(3, 4);
  type.m_columns.SetColumn(4, 3);
  type.m_columns.SetColumn(5, 2);
  ASSERT_TRUE(type.DoInitReport(m_list, type.GetInstanceCount(m_list))) << ::testing::PrintToString(Errors(type));
  const SDubininResults* r = type.GetResults(0);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->drEnergy * kBeta, 6.0, 1e-9);
  EXPECT_NEAR(r->drLimitingCapacity, 300.0, 1e-8);
  EXPECT_NEAR(r->daExponent, 2.0, 1e-5);
  // The two volume getters return different quantities: this one gives the limiting capacity of
  // 300, while the Astakhov one below gives the micropore volume, 0.0015468 · 300 = 0.46404.
  EXPECT_NEAR(type.GetRadushkevichVolume().GetValue(), 300.0, 1e-8);
  EXPECT_NEAR(type.GetRadushkevichArea().GetValue(), kSigma * 300.0 * 6.02214129e23 / 2.2414e22, 1e-6);
  EXPECT_NEAR(type.GetAstakhovVolume().GetValue(), kDensity * 300.0, 1e-6);
  EXPECT_EQ(type.GetPartCount(), 5);

  CReportPageData page(u"d");
  CReportDataItemBase* last = nullptr;
  std::vector<CReportDataItemBase*> items;
  // Each part receives the item emitted before it, so the parts have to be emitted in order.
  for (int i = 0; i < type.GetPartCount(); ++i) items.push_back(last = type.EmitPart(i, page, m_list, last));
  // The Radushkevich table drops the Astakhov-only ids; the Astakhov table shows all six in order.
  auto* drTable = dynamic_cast<CReportTableData*>(items[0]);
  auto* daTable = dynamic_cast<CReportTableData*>(items[1]);
  ASSERT_NE(drTable, nullptr);
  ASSERT_NE(daTable, nullptr);
  EXPECT_EQ(drTable->GetColumnCount(), 4u);
  EXPECT_EQ(daTable->GetColumnCount(), 6u);
  // Ids 7 and 6 belong to Astakhov and are dropped, so the Radushkevich table starts with id 5,
  // the third one chosen.
  EXPECT_EQ(drTable->GetColumn(0)->GetHeading().templateText, type.GetColumnHeading(5, false));
  EXPECT_EQ(daTable->GetColumn(5)->GetHeading().templateText, type.GetColumnHeading(2, true));
  // The transform plot's used points lie on the fitted line.
  auto* drPlot = dynamic_cast<CReportGraphData*>(items[2]);
  ASSERT_NE(drPlot, nullptr);
  const SReportCurve* curve = drPlot->GetCurve(0);
  ASSERT_NE(curve, nullptr);
  // The curve carries the points used in the fit, whereas the distribution curve below carries all
  // points of the data set.
  EXPECT_EQ(curve->GetXColumn()->GetCount(), r->drUsedCount);
  auto* distribution = dynamic_cast<CReportGraphData*>(items[4]);
  ASSERT_NE(distribution, nullptr);
  EXPECT_EQ(distribution->GetCurve(0)->GetXColumn()->GetCount(), r->pointCount);

  // A second run does not repeat the notes.
  const size_t notes = type.GetErrors().size();
  ASSERT_TRUE(type.DoInitReport(m_list, type.GetInstanceCount(m_list)));
  EXPECT_EQ(type.GetErrors().size(), notes);
}

TEST_F(DubininRunTest, AFailedOverlayComesFirstAsTheErrorPart) {
  CGasAdsSample& sample = AddModel("S.SMP", 6.0, 300.0, 2.0);
  // One point is too few for a fit, which makes this overlay fail while the samples on either side
  // of it succeed.
  AddSample("EMPTY.SMP", {0.01}, {5.0});
  AddModel("O.SMP", 5.0, 200.0, 2.0);
  T& type = Own(sample);
  type.m_partFlags = {1, 1, 0, 0};
  type.m_transformPlot.SetFlag(kPlotOverlay, 1);
  ASSERT_EQ(type.GetInstanceCount(m_list), 3);
  // A failed overlay does not fail the run, since the report's own sample at index 0 could be
  // calculated.
  ASSERT_TRUE(type.DoInitReport(m_list, 3));
  EXPECT_TRUE(type.IsFailed(1));
  EXPECT_FALSE(type.IsFailed(2));
  // The three parts are the error part, the Astakhov table and its transform plot. The error part
  // shifts the others by one, which is why the plot is emitted as part 2.
  EXPECT_EQ(type.GetPartCount(), 3);
  EXPECT_EQ(type.GetPartKind(0), T::kErrorPart);
  CReportPageData page(u"o");
  auto* plot = dynamic_cast<CReportGraphData*>(type.EmitPart(2, page, m_list, nullptr));
  ASSERT_NE(plot, nullptr);
  // Curve 0 is the own sample and curve 1 is O.SMP, although that is sample 2: a failed overlay
  // takes no curve and leaves no gap.
  EXPECT_NE(plot->GetCurve(1), nullptr);
  EXPECT_EQ(plot->GetCurve(2), nullptr);
}

TEST_F(DubininRunTest, NoAffinityCoefficientFailsTheSample) {
  CGasAdsSample& sample = AddModel("KR.SMP", 6.0, 300.0, 2.0);
  // Xenon is not among the gases entered by default, so no coefficient is found. Unlike a failed
  // overlay, the failure of the report's own sample ends the run.
  LastRecord().m_gasName = u"Xe";
  T& type = Own(sample);
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  EXPECT_TRUE(type.HasRunFailed());
  EXPECT_EQ(type.GetPartKind(0), T::kErrorPart);
}

}  // namespace dubinin_test

namespace dubinin_options_test {

TEST(DubininOptionsTableTest, CoefficientsInEntryOrderAndTheAstakhovRows) {
  CDubininReportType type(nullptr);
  // Krypton is new to the table and goes behind the three default gases; sorting by name would put
  // it elsewhere.
  type.m_affinity.Set(u"Kr", 0.37, 0.0);
  // The exponent flag stays on although Astakhov is off, so the checks below show that the method
  // decides whether its row is listed.
  type.m_methodFlags = {0, 1, 1};
  const std::vector<std::string> rows = OptionTableRows(type);
  std::vector<std::string> coefficients;
  for (const std::string& row : rows)
    for (const char* name : {"N2 |", "Ar |", "CO2 |", "Kr |"})
      if (row.rfind(name, 0) == 0) coefficients.push_back(name);
  EXPECT_EQ(coefficients, (std::vector<std::string>{"N2 |", "Ar |", "CO2 |", "Kr |"}));
  // Without Astakhov neither the exponent switch nor the distribution plot is listed.
  const std::string fit = CStr::CStrFromId(5662).ToUtf8(), distribution = CStr::CStrFromId(5632).ToUtf8();
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find(fit), std::string::npos) << row;
    EXPECT_EQ(row.find(distribution), std::string::npos) << row;
  }
  // Astakhov is on and fitting is off, the state in which the table lists the row for the fixed
  // exponent.
  type.m_methodFlags = {1, 0, 0};
  bool exponent = false;
  for (const std::string& row : OptionTableRows(type))
    exponent = exponent || row.find(CStr::CStrFromId(5663).ToUtf8()) == 0;
  EXPECT_TRUE(exponent);
}

}  // namespace dubinin_options_test
