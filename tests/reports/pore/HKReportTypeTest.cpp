/*
 * Tests the HK report type at three levels: its stored options, the calculation engine, and the
 * pages and values of a full run. The option tests read records made by a Python script, from
 * version 6 down to 1, and old fixed-offset blocks through a converter. The engine test feeds in
 * pressures computed from known pore widths and expects those widths back. The run tests build
 * samples in a fixture, call DoInitReport to calculate, and only then ask for parts, summary
 * values or interactive curves. Parts are addressed by position among those present, so
 * switched-off parts and an error part shift the indexes.
 */
#include <cmath>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/PoreRecords.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"

namespace hk_test {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

std::string HkRecord(const std::string& kind) { return poretest::PythonRecord("hkmp_records.py", kind); }

// Returns the content codes of the two plots in order, so that a test can compare both at once.
std::vector<int> PlotKinds(const CHKReportType& type) {
  return {type.GetPlotData(0).GetYQuantity(), type.GetPlotData(1).GetYQuantity()};
}

TEST(HKRecord, DefaultsOfANewObject) {
  CHKReportType type(nullptr);
  EXPECT_EQ(type.GetSubsetType(), 317);
  EXPECT_EQ(type.GetTypeKey().ToUtf8(), "HKReportType");
  EXPECT_EQ(type.GetEnteredIP(), 3.49e-43);
  EXPECT_EQ(type.GetPressureRange().GetStart(), 1e-9);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.18);
  EXPECT_TRUE(type.GetPressureRange().IsRelative());
  EXPECT_EQ(PlotKinds(type), (std::vector<int>{2, 3}));
  EXPECT_EQ(type.GetPartCount(), 3);  // the summary switch never counts
  // Words 0 to 2 switch the three countable parts, and clearing them leaves no page at all.
  type.SetPartWord(0, 0);
  type.SetPartWord(1, 0);
  type.SetPartWord(2, 0);
  EXPECT_EQ(type.GetPartCount(), 0);
}

TEST(HKRecord, VersionSixReadsEveryMemberAndWritesTheSameBytes) {
  const std::string v6 = HkRecord("hk_v6");
  CHKReportType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, v6));
  EXPECT_EQ(type.GetPartWord(3), 1);
  EXPECT_EQ(type.GetIPSelection(), 1);
  EXPECT_EQ(type.GetEnteredIP(), 2.5e-43);
  EXPECT_EQ(type.GetPoreModel(), 2);
  EXPECT_EQ(type.GetChengYangCorrection(), 1);
  EXPECT_EQ(type.GetPhysicalParams().GetAdsorbent(4).m_name.ToUtf8(), "Zeolite");
  EXPECT_EQ(type.GetColumns().GetColumn(5), 0);
  EXPECT_EQ(type.GetPlotData(0).GetOverlay(), 4);
  EXPECT_EQ(type.GetPlotData(1).GetPoint(kPlotMinimum).x, 20.0);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.15);
  EXPECT_EQ(type.GetSmoothDistribution(), 1);
  // Writing gives back the very bytes that were read, so a member that is skipped, reordered or
  // changed in width shows up even without a check of its own.
  EXPECT_EQ(WriteRecord(type), v6);
  // The cuts leave one byte, half of the record and all but its last byte; each must be reported
  // as a failure.
  for (size_t cut : {size_t{1}, v6.size() / 2, v6.size() - 1}) {
    CHKReportType shortened(nullptr);
    EXPECT_FALSE(ReadRecord(shortened, v6.substr(0, cut))) << cut;
  }
}

// Members an older record lacks keep their defaults; plot contents outside 2-7 are put back.
TEST(HKRecord, OlderVersions) {
  // One old record and what must come out of it; the pore model is 2 in each case, so it has no
  // field.
  struct Case {
    const char* kind;
    std::vector<int> plotKinds;
    double rangeEnd;
    int smooth;
  };
  // hk_v3 and hk_v2 leave smoothing at 0, while the later ones carry 1. hk_v2 also ends its range
  // at 1.0, not at the 0.18 of a new object.
  const std::vector<Case> cases = {
      {"hk_v6_repair", {2, 3}, 0.15, 1}, {"hk_v5", {2, 3}, 0.15, 1},
      {"hk_v4", {3, 2}, 0.15, 1},  // words 2 and 7 of the old block: 3, then 2
      {"hk_v3", {3, 2}, 0.15, 0},        {"hk_v2", {2, 3}, 1.0, 0},
  };
  for (const Case& c : cases) {
    CHKReportType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, HkRecord(c.kind))) << c.kind;
    EXPECT_EQ(PlotKinds(type), c.plotKinds) << c.kind;
    EXPECT_EQ(type.GetPressureRange().GetEnd(), c.rangeEnd) << c.kind;
    EXPECT_EQ(type.GetSmoothDistribution(), c.smooth) << c.kind;
    EXPECT_EQ(type.GetPoreModel(), 2) << c.kind;
  }
  // Version 1: the diameters of adsorbent 5, those of the named adsorptives, an entered parameter.
  CHKReportType old(nullptr);
  ASSERT_TRUE(ReadRecord(old, HkRecord("hk_v1")));
  EXPECT_EQ(old.GetIPSelection(), 1);
  // The expected value is written as a product because the comparison is exact, and 3.49 * 1e-43
  // may differ from the literal 3.49e-43 in its last bit.
  EXPECT_EQ(old.GetEnteredIP(), 3.49 * 1e-43);
  EXPECT_EQ(old.GetPoreModel(), 0);
  EXPECT_EQ(old.GetPhysicalParams().GetAdsorbentIndex(), 5);
  EXPECT_EQ(old.GetPhysicalParams().GetAdsorbent().m_values.m_diameter, 3.1);
  EXPECT_EQ(old.GetPhysicalParams().GetAdsorbent().m_values.m_secondDiameter, 2.7);
  EXPECT_EQ(old.GetPhysicalParams().FindAdsorbate(CStr(u"ar")).m_values.m_diameter, 3.3);
  // Only a gas already in the table takes its diameter from the old record: Ar gets 3.3, N2 has
  // 3.0, and Xe is not added.
  EXPECT_EQ(old.GetPhysicalParams().FindAdsorbate(CStr(u"N2")).m_values.m_diameter, 3.0);
  EXPECT_EQ(old.GetPhysicalParams().IndexOfName(CStr(u"Xe")), -1);  // an unknown name adds nothing
  EXPECT_EQ(old.GetColumns().GetColumn(0), 2);
  EXPECT_EQ(old.GetLegacySummaryValue(), 1);
}

// The summary value of the options being converted wins over the one of the record read last.
TEST(HKRecord, LegacySummaryValueStaysWithItsOptions) {
  // The order matters: both records are read before either object is marked. If the value lived
  // only in shared state, the second read, with its cleared word, would already have overwritten
  // the first object's value.
  CHKReportType first(nullptr);
  ASSERT_TRUE(ReadRecord(first, HkRecord("hk_v6")));  // word 3 set
  CHKReportType second(nullptr);
  CHKReportType defaults(nullptr);
  ASSERT_TRUE(ReadRecord(second, WriteRecord(defaults)));  // word 3 clear
  // The flags are static and shared by all options, so marking an object as old puts its own
  // remembered value there; the next marking replaces it.
  first.MarkOldOptions(true);
  EXPECT_TRUE(LegacySummaryFlags::IsIncludedAndSelected(LegacySummaryFlags::kHorvathKawazoe));
  second.MarkOldOptions(true);
  EXPECT_FALSE(LegacySummaryFlags::IsIncludedAndSelected(LegacySummaryFlags::kHorvathKawazoe));
}

TEST(HKDescriptions, DefaultsAndOutOfRangeValues) {
  CHKReportType type(nullptr);
  // 9 lies outside the valid contents 2 to 7 and is set directly, without the repair that reading
  // a record does.
  type.GetPlotData(1).SetYQuantity(9);
  const NMeta::STypeValue tree = NMeta::DescribeObject(&type);
  ASSERT_EQ(tree.members.size(), 10u);
  const auto& entered = tree.members[2];
  EXPECT_EQ(entered.value.ToUtf8(), "3.49e-43");
  EXPECT_EQ(tree.members[3].value.ToUtf8(), "0");
  EXPECT_EQ(tree.members[3].display, CStr::CStrFromId(3623));
  EXPECT_EQ(tree.members[1].display, CStr::CStrFromId(3461));
  const auto& parts = tree.members[0];
  ASSERT_EQ(parts.members.size(), 4u);
  // The first three switches are on and show one text; the fourth, the summary switch, is off in a
  // new object and shows the other.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(parts.members[i].display, CStr::CStrFromId(i < 3 ? 10348 : 10349)) << i;
  const auto& plots = tree.members[7];
  ASSERT_EQ(plots.members.size(), 2u);
  ASSERT_EQ(plots.members[1].members.size(), 2u);  // the content and the overlay after the base part
  EXPECT_EQ(plots.members[1].bases.size(), 1u);
  // The description keeps the raw number 9, and its display falls back to a valid text instead of
  // staying empty or failing.
  EXPECT_EQ(plots.members[1].members[0].value.ToUtf8(), "9");
  EXPECT_EQ(plots.members[1].members[0].display, CStr::CStrFromId(3433));
  EXPECT_EQ(tree.members[5].members.size() > 0, true);  // the physical parameters, by their own entry
}

// Copies the value's bytes in the machine's own order to an offset that need not be aligned. The
// type named in the call sets the width, so Put<float> at 156 fills bytes 156 to 159. Nothing
// checks the end: offset plus size must stay inside the vector.
template <typename V>
void Put(std::vector<uint8_t>& bytes, size_t offset, V value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(HKConverter, ExtendedRecord) {
  // The block is exactly as long as the converter demands, and fields that are not set stay zero.
  std::vector<uint8_t> bytes(COldHKReportConverter::kFieldEnd, 0);
  Put<uint8_t>(bytes, 43, 1);
  // The four diameters are exact in binary, so they survive the step from float to double and can
  // be compared with EXPECT_EQ. 3.49 is not, which is why the parameter is checked with
  // EXPECT_NEAR.
  Put<float>(bytes, 156, 3.5f);
  Put<float>(bytes, 160, 3.25f);
  Put<float>(bytes, 164, 2.5f);
  Put<float>(bytes, 168, 2.25f);
  Put<float>(bytes, 172, 3.49f);
  Put<uint8_t>(bytes, 176, 1);
  const int8_t columns[6] = {1, 2, 3, 0, -1, 6};
  std::memcpy(bytes.data() + 177, columns, 6);
  Put<uint8_t>(bytes, 203, 1);  // the second plot on
  CHKReportType type(nullptr);
  // Set to 2 beforehand so that the 0 expected below proves that the converter resets the pore
  // model.
  type.SetPoreModel(2);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  // The gas name comes as an argument, not from the block. Kr is not in the table, so a set is
  // added with the two diameters from the block and the default density.
  converter->ConvertExtendedRecord(CStr(), CRecordBlock(bytes), CStr(u"Kr"));
  const CPhysParameter& krypton = type.GetPhysicalParams().FindAdsorbate(CStr(u"KR"));
  EXPECT_EQ(krypton.m_values.m_diameter, 3.5);
  EXPECT_EQ(krypton.m_values.m_secondDiameter, 3.25);
  EXPECT_EQ(krypton.m_values.m_density, CHKPhysicalParams::DefaultParameter().m_values.m_density);
  EXPECT_EQ(type.GetPhysicalParams().GetAdsorbentIndex(), 5);
  EXPECT_EQ(type.GetPhysicalParams().GetAdsorbent().m_values.m_diameter, 2.5);
  EXPECT_EQ(type.GetPoreModel(), 0);
  EXPECT_EQ(type.GetIPSelection(), 1);
  // The block stores 3.49 and the report 3.49e-43, so the converter scales by 1e-43.
  EXPECT_NEAR(type.GetEnteredIP(), 3.49e-43, 1e-49);
  const std::vector<int> words{1, 0, 1, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(type.GetPartWord(i), words[static_cast<size_t>(i)]) << i;
  // The old column codes 1 and 2 change places, so a stored 1, 2 becomes 2, 1, while 3, 0 and 6
  // stay as they are.
  const std::vector<int> expected{2, 1, 3, 0, -1 & 0xFFFF, 6};
  // Entry 4, stored as -1, is left out of the comparison.
  for (int i = 0; i < 6; ++i)
    if (i != 4) {
      EXPECT_EQ(type.GetColumns().GetColumn(i), expected[static_cast<size_t>(i)]) << i;
    }
  // A gas it knows keeps its values; a record one byte short changes nothing.
  CHKReportType known(nullptr);
  known.CreateOldConverter(converter);
  // N2 is already in the table, so its diameter stays 3.0 and the block's 3.5 is ignored. The
  // adsorbent's diameter is still taken over.
  converter->ConvertExtendedRecord(CStr(), CRecordBlock(bytes), CStr(u"n2"));
  EXPECT_EQ(known.GetPhysicalParams().FindAdsorbate(CStr(u"N2")).m_values.m_diameter, 3.0);
  EXPECT_EQ(known.GetPhysicalParams().GetAdsorbent().m_values.m_diameter, 2.5);
  CHKReportType unchanged(nullptr);
  unchanged.CreateOldConverter(converter);
  // The length is checked before any field is used: even the parameter choice, which lies well
  // inside the block, stays at 0.
  converter->ConvertExtendedRecord(CStr(), CRecordBlock(std::span<const uint8_t>(bytes.data(), bytes.size() - 1)),
                                   CStr(u"Kr"));
  EXPECT_EQ(unchanged.GetIPSelection(), 0);
  EXPECT_EQ(unchanged.GetPhysicalParams().IndexOfName(CStr(u"Kr")), -1);
}

// Pressures of chosen widths by the published slit, cylinder and sphere relations (written in the script,
// with scipy's brentq finding each width back) give those widths back within the engine's tolerance.
TEST(HKEngine, PublishedRelationsGiveTheirWidthsBack) {
  // The script gets the same model number as the engine, so each of the three relations is tested
  // against itself.
  for (int model : {0, 1, 2}) {
    const std::string out =
        testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/hk_pressures.py",
                                 std::to_string(model), "5", "8", "12", "16", "20"})
            .output;
    std::istringstream lines(out);
    std::vector<double> widths;
    SHKInput in;
    // Each line holds a width, its pressure and the width that scipy found back. The loop ends
    // when three numbers can no longer be read.
    for (double w = 0, p = 0, back = 0; lines >> w >> p >> back;) {
      // This checks the script, not the engine: if its own inversion were off, the comparison
      // below would prove nothing.
      EXPECT_NEAR(back, w, 1e-9) << model;
      widths.push_back(w);
      in.m_pressures.push_back(p);
      // The quantities simply rise by 10 per point, from 10 to 50; the widths under test do not
      // depend on a realistic isotherm.
      in.m_quantities.push_back(10.0 * static_cast<double>(widths.size()));
    }
    // Stops here if the script failed or printed too little, and shows its output. With no points,
    // the loop over the widths would pass without checking anything.
    ASSERT_EQ(widths.size(), 5u) << model << out;
    in.m_adsorbent = {3.4, 2.917, 3.845e15, 1.02e-24, 1.35e-29};
    in.m_adsorbate = {3.0, 2.574, 6.7e14, 1.46e-24, 2.0e-29};
    in.m_temperature = 77.35;
    in.m_densityFactor = 0.0015468;
    in.m_poreModel = model;
    // The whole calculation happens in the constructor. The allowed error grows with the width:
    // 0.025 at 5 and 0.1 at 20.
    const CHKCalc calc(in);
    ASSERT_EQ(calc.m_status, CHKCalc::kComputed) << model;
    // The search stops within 0.1 % of the pressure; the widths then lie within 0.5 % (the relations are
    // steep in ln p).
    for (size_t i = 0; i < widths.size(); ++i)
      EXPECT_NEAR(calc.m_widths[static_cast<uint32_t>(i)], widths[i], 0.005 * widths[i]) << model << " " << i;
  }
}

TEST(HKNames, PageKindsAndNames) {
  CHKReportType type(nullptr);
  // With the middle part off, index 1 moves on to the second plot, whose name is then asked for.
  type.SetPartWord(1, 0);
  type.GetPlotData(1).SetYQuantity(7);  // drawn as cumulative
  ASSERT_EQ(type.GetPartCount(), 2);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(5870));
  type.GetPartName(name, 1);
  EXPECT_EQ(name, CStr::CStrFromId(5920));
  // Only indexes 0 and 1 exist here; one past the end is reported as the error kind.
  EXPECT_EQ(type.GetPartKind(2), CHKReportType::kErrorPart);
  EXPECT_EQ(type.CountEarlierPartsOfKind(1), 0);
}

// Adds a micropore sample to the shared run fixture, which supplies the data list, the samples and
// access to their own options.
class HKRunTest : public TSurfaceAreaRunTest<CHKReportType> {
 protected:
  HKRunTest() : TSurfaceAreaRunTest("hk_run") {}
  // A Langmuir-like micropore isotherm from 1e-6 to 0.15.
  CGasAdsSample& MicroporeSample(const std::string& name, double scale = 1.0) {
    std::vector<double> p;
    std::vector<double> q;
    for (int i = 0; i < 30; ++i) {
      // Thirty pressures evenly spaced in the logarithm over 5.2 decades: i = 0 gives 1e-6 and i =
      // 29 gives 10 to the power -0.8, about 0.158.
      const double x = 1e-6 * std::pow(10.0, i * 5.2 / 29.0);
      p.push_back(x);
      // A Langmuir curve with a capacity of 200 and a constant of 5e4. At x = 2e-5 the product is
      // 1 and the uptake is half, 100; the first point has about 9.5 and the last almost 200.
      q.push_back(scale * 200.0 * 5e4 * x / (1.0 + 5e4 * x));
    }
    CGasAdsSample& sample = AddSample(name, p, q);
    // LastRecord refers to the sample just added, so these lines must follow AddSample. The gas
    // name and the temperature select and scale the calculation.
    LastRecord().m_gasName = CStr(u"N2");
    LastRecord().m_analysisTemperature = 77.35;
    LastRecord().m_densityConversionFactor = 0.0015468;
    return sample;
  }
};

TEST_F(HKRunTest, RunsTheEngineWithTheOwnOptionsAndFillsThePages) {
  CGasAdsSample& sample = MicroporeSample("micro.smp");
  // The pore model is set on the sample's options and not on the report object, so finding it in
  // the result shows whose options the engine used.
  Own(sample).SetPoreModel(CHKCalc::kCylinder);
  CHKReportType type(nullptr);
  type.GetPlotData(0).SetOverlay(5);
  type.GetPlotData(1).SetOverlay(5);
  // Runs the calculations; the checks below only read what it left in the object.
  ASSERT_TRUE(type.DoInitReport(m_list, 1)) << ::testing::PrintToString(Errors(type));
  const CHKCalc& calc = type.GetCalc(0);
  ASSERT_EQ(calc.m_status, CHKCalc::kComputed);
  EXPECT_EQ(calc.m_poreModel, CHKCalc::kCylinder);  // the sample's own options
  EXPECT_GT(calc.m_pressures.size(), 10u);
  EXPECT_EQ(type.GetAbsolutePressures().size(), calc.m_pressures.size());
  EXPECT_EQ(type.GetTotalPoreVolume().GetValue(), calc.m_totalVolume);
  double value = 0.0;
  ASSERT_TRUE(type.GetSPCValue(141, value));
  EXPECT_EQ(value, calc.m_totalVolume);
  ASSERT_TRUE(type.GetSPCValue(142, value));
  EXPECT_EQ(value, calc.m_medianWidth);
  // A code that does not belong to this report is answered with false.
  EXPECT_FALSE(type.GetSPCValue(131, value));
  // Both plots ask for the cylinder reference: one calculation, the others none.
  ASSERT_NE(type.GetModelCalc(1), nullptr);
  EXPECT_EQ(type.GetModelCalc(0), nullptr);
  EXPECT_EQ(type.GetModelCalc(2), nullptr);
  EXPECT_EQ(type.GetModelCalc(1)->m_poreModel, 1);

  // The table's columns are filled before the first part is emitted; column 3 then has one row per
  // calculated pressure.
  ASSERT_TRUE(type.FillColumns());
  CReportPageData page(u"hk");
  // EmitPart returns the last item it put on the page, and the cast checks that it is a table.
  CReportDataItemBase* last = type.EmitPart(0, page, m_list, nullptr);
  auto* table = dynamic_cast<CReportTableData*>(last);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetColumns().size(), 6u);
  EXPECT_EQ(table->GetColumns()[3]->GetData()->GetCount(), calc.m_pressures.size());
  CReportPageData plots(u"plot");
  // With no error page, part 0 is the table and parts 1 and 2 are the two plots.
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(2, plots, m_list, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 2u);  // the sample and its cylinder reference
  EXPECT_EQ(graph->GetCurves()[1]->GetNameText(), CStr::CStrFromId(5825));
  EXPECT_EQ(graph->GetCurves()[0]->GetXColumn()->GetCount(), calc.m_widths.GetCount());
  // Second curves by the overlay choice (the second axis names the plain dV/dw even when smoothed); a
  // stored x range in decreasing order gives a reversed axis.
  struct PlotCase {
    // The overlay choice that is written into the first plot.
    int overlay;
    uint16_t smooth;
    size_t curves;
    // The text id of the second curve's name, or 0 when only the sample's own curve is expected.
    uint32_t secondName;
  };
  // Overlay 1 adds nothing here because the list holds a single sample; the next test gives it a
  // second one and gets a second curve.
  for (const PlotCase& c :
       {PlotCase{3, 1, 2, 5867}, PlotCase{2, 0, 2, 5822}, PlotCase{1, 0, 1, 0}, PlotCase{0, 0, 1, 0}}) {
    // The options change on the same object without another DoInitReport, so each EmitPart has to
    // build its graph from the current options and the results already held.
    type.GetPlotData(0).SetOverlay(static_cast<uint16_t>(c.overlay));
    type.SetSmoothDistribution(c.smooth);
    // The stored points count only with the automatic x range off. A minimum of 30 and a maximum
    // of 5 become an axis from 5 with the reversed mark set.
    type.GetPlotData(0).SetFlag(kPlotAutoX, 0);
    type.GetPlotData(0).SetPoint(kPlotMinimum, {30.0, 0.0});
    type.GetPlotData(0).SetPoint(kPlotMaximum, {5.0, 1.0});
    CReportPageData second(u"second");
    auto* overlaid = dynamic_cast<CReportGraphData*>(type.EmitPart(1, second, m_list, nullptr));
    ASSERT_NE(overlaid, nullptr);
    ASSERT_EQ(overlaid->GetCurves().size(), c.curves) << c.overlay;
    EXPECT_EQ(overlaid->FindAxis(1)->minimum, 5.0);
    EXPECT_EQ(overlaid->FindAxis(1)->reversed, 1);
    if (c.secondName != 0) {
      EXPECT_EQ(overlaid->GetCurves()[1]->GetNameText(), CStr::CStrFromId(c.secondName)) << c.overlay;
    }
    // Only this overlay brings a third axis, so FindAxis(3) is not asked for in the other cases.
    if (c.overlay == 3) {
      EXPECT_EQ(overlaid->FindAxis(3)->title.templateText, FormatId(5923, GetUT_SmallLength().GetLabel()));
    }
  }
  // Overlay 7: a curve per imported pore data set of the sample.
  CImportedPoreDataSet imported;
  imported.SetName(CStr(u"Imported"));
  imported.SetArrays(CDoubleArray(std::vector<double>{20.0, 10.0, 5.0}), CDoubleArray(std::vector<double>{0.1, 0.2}),
                     0.0, 0.0);
  // The set goes into the sample's options after the calculation, and the plot still shows it:
  // imported data are looked up when the part is emitted.
  dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions())->GetImportedDataSets()->Add(imported);
  type.GetPlotData(0).SetOverlay(7);
  CReportPageData importedPage(u"imported");
  auto* withImported = dynamic_cast<CReportGraphData*>(type.EmitPart(1, importedPage, m_list, nullptr));
  ASSERT_NE(withImported, nullptr);
  ASSERT_EQ(withImported->GetCurves().size(), 2u);
  EXPECT_EQ(withImported->GetCurves()[1]->GetNameText().ToUtf8(), "Imported");
  EXPECT_FALSE(withImported->GetCurves()[1]->IsEmpty(false));
  // The options report.
  CReportPageData options(u"o");
  EXPECT_NE(type.ExportToReport(options, CExportOptions(), nullptr), nullptr);
}

TEST_F(HKRunTest, FailuresOverlaysAndValidation) {
  CHKReportType type(nullptr);
  // A count of zero fails at once and leaves a message with the class name as the last error.
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
  EXPECT_EQ(Errors(type).back(), "1001-  INTERNAL ERROR: No sample data items passed to class HKReportType");
  MicroporeSample("a.smp");
  AddSample("b.smp", {0.01}, {5.0});  // an overlay of one point
  type.GetPlotData(0).SetOverlay(1);
  // A failed overlay does not fail the run: the result is true as long as the first sample can be
  // calculated, and the failure is kept per sample.
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  EXPECT_TRUE(type.IsFailed(1));
  EXPECT_TRUE(type.HasErrorPart());
  // The error page comes first and moves the others on by one: the table is part 1 and the first
  // plot is part 2, the one emitted below.
  EXPECT_EQ(type.GetPartKind(0), CHKReportType::kErrorPart);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(5791).Concat(CStr::CStrFromId(3070)));
  // Counts how often the overlay message is among the errors, so that a repeat is noticed as well
  // as a missing one.
  const auto announced = [&] {
    int n = 0;
    for (const std::string& text : Errors(type)) n += text == Id(5417) ? 1 : 0;
    return n;
  };
  // A second run of the same object, which would add the message again if it were not remembered.
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  EXPECT_EQ(announced(), 1);  // an overlay is announced once per object
  CReportPageData page(u"p");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(2, page, m_list, nullptr));
  ASSERT_NE(graph, nullptr);
  // The failed overlay keeps its curve, so the number of curves follows the samples in the list
  // and not the successful calculations.
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  EXPECT_TRUE(graph->GetCurves()[1]->IsEmpty(false));  // the failed overlay's curve stays empty

  // The interactive window's graph: two curves per data set, refilled from the engines.
  CReportGraphData interactive;
  type.SetupInteractiveGraph(interactive, m_list);
  EXPECT_TRUE(interactive.HasAxis(1) && interactive.HasAxis(2) && interactive.HasAxis(3));
  // Two data sets with two curves each: 0 and 1 belong to the good sample, 2 and 3 to the failed
  // one. The second curve of a pair uses axis 3.
  ASSERT_EQ(interactive.GetCurves().size(), 4u);
  EXPECT_EQ(interactive.GetCurves()[1]->GetYAxisId(), 3);
  // Setting up creates the curves; this call copies the calculated widths and values into them,
  // and the failed sample's curves stay empty.
  type.RefreshInteractiveCurves(interactive, m_list);
  EXPECT_EQ(interactive.GetCurves()[0]->GetXColumn()->GetCount(), type.GetCalc(0).m_widths.GetCount());
  EXPECT_EQ(interactive.GetCurves()[1]->GetYColumn()->GetCount(), type.GetCalc(0).m_widths.GetCount());
  EXPECT_TRUE(interactive.GetCurves()[2]->IsEmpty(false));
  CReportPageData rowsPage(u"rows");
  CReportLabelValueTable rows(&rowsPage, SUnitAwareText(CStr()), 75, 775);
  type.AddInteractiveSummaryRows(rows);
  EXPECT_EQ(rows.GetLabelData()->GetCount(), 3u);

  // Validation: the range's points end below 0.1 (passes), then reach it.
  type.GetPressureRange().SetEnd(0.09);
  // Both checks answer true for a problem, so false is the good result here.
  EXPECT_FALSE(type.CheckPressures(m_list, nullptr));
  // The sample's points go up to about 0.158, so an end of 0.3 lets in pressures above 0.1.
  type.GetPressureRange().SetEnd(0.3);
  EXPECT_TRUE(type.FailsValidation(m_list));

  // A failed sample: no values.
  CHKReportType lone(nullptr);
  // The one-point sample now stands alone and first in its own list. As the leading sample its
  // failure fails the whole run, unlike its failure as an overlay above.
  GADList one;
  one.Add(std::make_unique<GAD>(m_list.GetAt(1)->GetSample()));
  // The new data set is empty until Fill reads the sample, so this must come before DoInitReport.
  one.GetAt(0)->Fill();
  EXPECT_FALSE(lone.DoInitReport(one, 1));
  double value = 0.0;
  // After a failed run the summary value is refused and the median width reads as 0, so callers
  // should look at the returned flag and not at the number.
  EXPECT_FALSE(lone.GetSPCValue(141, value));
  EXPECT_EQ(lone.GetMedianPoreWidth().GetValue(), 0.0);
}

}  // namespace hk_test
