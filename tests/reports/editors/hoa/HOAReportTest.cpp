/*
 * Checks the heat-of-adsorption report without any window, from sample isotherms to fitted lines,
 * graphs and report parts. Most tests put isotherms in sample files, add them to a report, set the
 * quantities, call Calculate and then read the results or build output from them. Expected values
 * come from a Langmuir model with a known heat or from an independent regression. Further tests
 * cover the stored record, a notebook file that is saved and reopened, and the import of the older
 * text state.
 */
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/HoaTestSupport.h"
#include "reports/editors/hoa/LegacyHoaState.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"

using namespace NGasNotebook;

namespace {

// Repeated addition of the step gathers rounding error, and the small allowance keeps the last
// value from being lost to it. From 0.5 to 9.5 by 0.5 this gives 19 quantities.
std::vector<double> Quantities(double from, double to, double step) {
  std::vector<double> q;
  for (double v = from; v <= to + 1e-12; v += step) q.push_back(v);
  return q;
}

std::string WrittenBytes(CDataContainer& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

std::vector<double> ConfigQuantities(const CHOAReport::Configuration& config) {
  std::vector<double> q;
  for (const auto& c : config) q.push_back(c.GetQuantity());
  return q;
}

// The folder installs the sample reader when it is constructed and withdraws it when it is
// destroyed. As a fixture member it therefore outlives every report made inside a test body.
class HOAReportTest : public ::testing::Test {
 protected:
  // Adds the isotherms to the report, each from a sample file of its own.
  void AddIsotherms(CHOAReport& report, const std::vector<SSampleIsotherm>& isotherms) {
    // Files are named s0.SMP, s1.SMP and so on, because the set refuses a path it already holds. A
    // second call for the same report would reuse those names.
    for (size_t i = 0; i < isotherms.size(); ++i) {
      CStr messages;
      ASSERT_TRUE(
          report.GetIsotherms().AddSampleFile(m_folder.Add("s" + std::to_string(i) + ".SMP", isotherms[i]), messages));
    }
  }

  hoatest::SampleFolder m_folder;
};

}  // namespace

TEST_F(HOAReportTest, LangmuirIsothermsGiveTheirHeat) {
  const double heat = 15.0;  // kJ/mol
  const std::vector<double> points = Quantities(0.5, 9.5, 0.5);
  CHOAReport report;
  AddIsotherms(report, {hoatest::Langmuir(77, heat, 12, 1e-12, points), hoatest::Langmuir(87, heat, 12, 1e-12, points),
                        hoatest::Langmuir(97, heat, 12, 1e-12, points)});
  report.SetQuantities(1, 9, 5);
  ASSERT_TRUE(report.Calculate());
  ASSERT_EQ(report.GetResults().size(), 5u);
  for (const auto& result : report.GetResults()) {
    ASSERT_TRUE(result->HasFit());
    EXPECT_NEAR(result->IsostericHeat(), heat, heat * 1e-6) << result->Quantity();
    EXPECT_NEAR(result->IsostericHeatError(), 0, heat * 1e-6);
  }
}

TEST_F(HOAReportTest, FitEqualsLinearRegressionOfLnPOnInverseTemperature) {
  // At quantity 2 the isotherms reach 50, 300, 1200 and 2900, which do not lie on one line.
  std::vector<SSampleIsotherm> isotherms;
  const double temperatures[] = {77, 87, 97, 107}, pressures[] = {50, 300, 1200, 2900};
  for (int i = 0; i < 4; ++i)
    isotherms.push_back({temperatures[i], {{pressures[i] / 2, 1}, {pressures[i], 2}, {pressures[i] * 2, 3}}});
  CHOAReport report;
  AddIsotherms(report, isotherms);
  // Only the first isostere is examined. The second quantity is there because a configuration
  // holds at least two.
  report.SetQuantities(2, 2.5, 2);
  ASSERT_TRUE(report.Calculate());
  const CIsostereCalc& r = *report.GetResults()[0];
  // scipy.stats.linregress(1/T, ln P)
  EXPECT_NEAR(r.m_slope, -1126.0333238228782, 1126 * 1e-6);
  EXPECT_NEAR(r.Intercept(), 18.594334097758914, 18.6 * 1e-6);
  EXPECT_NEAR(r.m_slopeError, 42.46332192398227, 42.5 * 1e-5);
  // The heat is the negated slope times the gas constant: 1126.033 x 0.00831441 = 9.3623 kJ/mol.
  // The error scales the same way, 42.4633 x 0.00831441 = 0.35306.
  EXPECT_NEAR(r.IsostericHeat(), 9.362302727926176, 9.36 * 1e-6);
  EXPECT_NEAR(r.IsostericHeatError(), 0.3530574684379774, 0.353 * 1e-5);
  EXPECT_EQ(r.m_points.size(), 4u);
}

TEST_F(HOAReportTest, ExclusionsTooFewIsothermsAndEmptyIsosteres) {
  const std::vector<double> points = Quantities(0.5, 9.5, 0.5);
  CHOAReport report;
  AddIsotherms(report, {hoatest::Langmuir(77, 10, 12, 1e-10, points), hoatest::Langmuir(87, 10, 12, 1e-10, points),
                        hoatest::Langmuir(97, 10, 12, 1e-10, points)});
  report.SetQuantities(2, 4, 2);
  // An exclusion belongs to one quantity and names the isotherm by identity, so the isostere at 2
  // loses a point while the one at 4 keeps all three.
  report.GetConfiguration()[0].Exclude(report.GetIsotherms().GetIsotherms()[1]->GetIdentity());
  ASSERT_TRUE(report.Calculate());
  EXPECT_EQ(report.GetResults()[0]->m_points.size(), 2u);
  EXPECT_EQ(report.GetResults()[1]->m_points.size(), 3u);

  // Quantities beyond every isotherm: results without lines and error 7193.
  report.SetQuantities(50, 60, 3);
  EXPECT_FALSE(report.Calculate());
  EXPECT_EQ(report.GetResults().size(), 3u);
  // The fixture's text for 7193 is "text3 %1%", and the placeholder is filled with nothing here,
  // which leaves the trailing space.
  EXPECT_EQ(report.GetErrors(), std::vector<CStr>{CStr(u"text3 ")});

  // Fewer than two isotherms: the previous results are cleared and the error replaces the earlier one.
  report.SetQuantities(2, 4, 2);
  ASSERT_TRUE(report.Calculate());
  // After the first removal the next isotherm moves to index 0, so removing index 0 twice leaves
  // one of the three.
  ASSERT_TRUE(report.GetIsotherms().Remove(0) && report.GetIsotherms().Remove(0));
  EXPECT_FALSE(report.Calculate());
  EXPECT_TRUE(report.GetResults().empty());
  EXPECT_EQ(report.GetErrors(), std::vector<CStr>{CStr(u"text2 ")});
}

// Both ends belong to the range, so five quantities from 1 to 3 are (3 - 1) / 4 = 0.5 apart. A
// count of 1 is raised to 2 and 1001 is lowered to 1000. The steps are exact in binary, which
// allows the comparison without a tolerance.
TEST(HOAReportQuantities, SpacingCountsAndRange) {
  struct {
    int count;
    std::vector<double> expected;
  } cases[] = {{2, {1, 3}}, {5, {1, 1.5, 2, 2.5, 3}}, {1, {1, 3}}};
  for (const auto& c : cases) {
    CHOAReport::Configuration config;
    CHOAReport::SetQuantities(config, 1, 3, c.count);
    EXPECT_EQ(ConfigQuantities(config), c.expected) << c.count;
  }
  CHOAReport::Configuration config;
  CHOAReport::SetQuantities(config, 0, 1, 1001);
  EXPECT_EQ(config.size(), 1000u);

  CHOAReport report;
  EXPECT_EQ(report.GetConfiguration().size(), 10u);
  EXPECT_EQ(report.GetQuantityRange(), std::make_pair(0.0001, 0.001));
  // With one quantity both ends of the range are that quantity; with none the range falls back to
  // 0 to 0.0001.
  report.GetConfiguration().resize(1);
  EXPECT_EQ(report.GetQuantityRange(), std::make_pair(0.0001, 0.0001));
  report.GetConfiguration().clear();
  EXPECT_EQ(report.GetQuantityRange(), std::make_pair(0.0, 0.0001));
  EXPECT_EQ(report.GetEnabledPartCount(), 3);
  report.m_tableFlag = 0;
  EXPECT_EQ(report.GetEnabledPartCount(), 2);
  // The report has parts 0 to 2, so asking for part 3 answers false.
  EXPECT_FALSE(report.IsPartEnabled(3));
}

TEST(HOAReportRecord, EqualsTheFixtureBothWays) {
  const std::string fixture = hoatest::Fixture("hoareport342.bin");
  CHOAReport report;
  std::istringstream in(fixture);
  ASSERT_TRUE(report.Read(in));
  EXPECT_EQ(report.m_tableFlag, 1);
  EXPECT_EQ(report.m_isostereGraphFlag, 0);
  EXPECT_EQ(report.m_heatGraphFlag, 1);
  EXPECT_EQ(report.GetIsotherms().GetCount(), 2u);
  ASSERT_EQ(ConfigQuantities(report.GetConfiguration()), (std::vector<double>{1.5, 2.0}));
  EXPECT_TRUE(report.GetConfiguration()[0].GetExclusions().empty());
  // Exclusions are stored as identities, so they still point at the right isotherm once the set
  // has been read back.
  EXPECT_TRUE(report.GetConfiguration()[1].IsExcluded(report.GetIsotherms().GetIsotherms()[0]->GetIdentity()));
  EXPECT_EQ(WrittenBytes(report), fixture);

  // A refused or cut record leaves the defaults.
  for (std::string bytes : {fixture.substr(0, fixture.size() - 1), std::string(1, '\x02') + fixture.substr(1)}) {
    CHOAReport damaged;
    std::istringstream cut(bytes);
    EXPECT_FALSE(damaged.Read(cut));
    EXPECT_EQ(damaged.GetConfiguration().size(), 10u);
    EXPECT_EQ(damaged.GetIsotherms().GetCount(), 0u);
  }
}

TEST_F(HOAReportTest, NotebookFileReopensEqual) {
  // The file manager and the registered notebook type must be in place before a report is
  // constructed on a path. Both are global, so the test undoes them at the end.
  CreateFileManager(u"Aldrane");
  ClearSubsetTypeRegistry();
  CHOAReport::RegisterNotebookType();
  const CFileSpec path(CStr::FromUtf8(m_folder.Path("n.NBK")));
  std::string written;
  {
    CHOAReport report(path, kHVIEditing);
    AddIsotherms(report, {{77, {{10, 1}, {20, 2}}}, {87, {{15, 1}, {30, 2}}}});
    report.SetQuantities(1, 2, 3);
    // The quantities are 1, 1.5 and 2, so this excludes the second isotherm at 2 and gives the
    // file an exclusion to carry.
    report.GetConfiguration()[2].Exclude(report.GetIsotherms().GetIsotherms()[1]->GetIdentity());
    report.m_heatGraphFlag = 0;
    ASSERT_TRUE(report.SaveAsFile(CFileSpec()));
    written = WrittenBytes(report);
  }
  {
    // The writing report has left its scope by now, so this one is built from the file alone. Its
    // isotherms come back as stored copies, and results are not restored: Calculate has to run
    // again.
    CHOAReport reopened(path, kHVIReading);
    EXPECT_EQ(WrittenBytes(reopened), written);
    EXPECT_EQ(reopened.GetIsotherms().GetIsotherms()[0]->GetState(), kIsoRestored);
    EXPECT_TRUE(reopened.GetResults().empty());
  }
  ClearSubsetTypeRegistry();
  DestroyFileManager();
}

TEST_F(HOAReportTest, LegacyStateWithAMissingFileAddsTheOthersAndNoExclusions) {
  const SSampleIsotherm iso{77, {{10, 1}, {20, 2}}};
  const CFileSpec a = m_folder.Add("a.SMP", iso), c = m_folder.Add("c.SMP", {87, {{15, 1}, {30, 2}}});
  // The text holds a count and the quantities, then a file count and, for each file, its path and
  // a line whose last three numbers are one use flag per quantity. The line "0.5 1 0 1" thus
  // becomes "101". At this point b.SMP is named but does not exist.
  const std::string text = "3\n1.0\n2.0\n3.0\n3\n" + a.GetFullPath().ToUtf8() + "\n0.5 1 0 1\n" +
                           m_folder.Path("b.SMP") + "\n0.5 1 1 1\n" + c.GetFullPath().ToUtf8() +
                           "\n0.5 1 1 0\n7\ncomment\n1 2.5 3.5\ntitle\n1 0 1 4 5\n0.1 0.2 6\n";
  SLegacyHoaState state;
  ASSERT_TRUE(ParseLegacyHoaState(text, state, false));
  EXPECT_EQ(state.m_quantities, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(state.m_useFlags, (std::vector<CStr>{u"101", u"111", u"110"}));
  EXPECT_EQ(state.m_isostereGraphFlag, 0);
  CHOAReport report;
  report.ImportLegacyState(state);
  EXPECT_EQ(report.GetIsotherms().GetCount(), 2u);
  EXPECT_EQ(m_folder.Boxes().size(), 1u);
  // One file that cannot be added drops all exclusions, even the one that "101" asks for on the
  // first isotherm, which was added.
  for (const auto& config : report.GetConfiguration()) EXPECT_TRUE(config.GetExclusions().empty());
  EXPECT_EQ(report.m_isostereGraphFlag, 0);

  // With every file present, "101" for the first isotherm excludes it from the second isostere only.
  m_folder.Add("b.SMP", {97, {{20, 1}, {40, 2}}});
  CHOAReport full;
  full.ImportLegacyState(state);
  ASSERT_EQ(full.GetIsotherms().GetCount(), 3u);
  const auto& isos = full.GetIsotherms().GetIsotherms();
  EXPECT_FALSE(full.GetConfiguration()[0].IsExcluded(isos[0]->GetIdentity()));
  EXPECT_TRUE(full.GetConfiguration()[1].IsExcluded(isos[0]->GetIdentity()));
  // The flags of c are "110", so it is left out at the third quantity. At the second only a is
  // excluded, since b and c both have a 1 there.
  EXPECT_TRUE(full.GetConfiguration()[2].IsExcluded(isos[2]->GetIdentity()));
  EXPECT_EQ(full.GetConfiguration()[1].GetExclusions().size(), 1u);
}

TEST(LegacyHoaState, ShortAndMalformedTexts) {
  struct {
    const char* text;
    bool ok;
    size_t quantities, files;
  } cases[] = {
      {"0\n0\n", true, 1, 0},                         // no quantity: the default one
      {"2\n1.5\n", false, 0, 0},                      // cut inside the quantities
      {"1\n1.5\n4000000000\n/a.SMP\n", false, 0, 0},  // a file count far beyond the text
      {"x", false, 0, 0},
      {"1\n2\n1\n/a.SMP\n0.5 1\n", true, 1, 1},  // nothing after the lists: flags keep their defaults
  };
  for (const auto& c : cases) {
    SLegacyHoaState state;
    EXPECT_EQ(ParseLegacyHoaState(c.text, state, true), c.ok) << c.text;
    // After a failed parse the state is not examined, so the counts given for those cases are only
    // fillers.
    if (!c.ok) continue;
    EXPECT_EQ(state.m_quantities.size(), c.quantities) << c.text;
    EXPECT_EQ(state.m_files.size(), c.files) << c.text;
    EXPECT_EQ(state.m_tableFlag, 1);
  }
}

TEST_F(HOAReportTest, GraphsShowEveryIsostereAndTheHeatOfThoseWithLines) {
  const std::vector<double> points = Quantities(0.5, 9.5, 0.5);
  CHOAReport report;
  AddIsotherms(report, {hoatest::Langmuir(77, 12, 12, 1e-11, points), hoatest::Langmuir(87, 12, 12, 1e-11, points)});
  // The quantities are 5, 27.5 and 50, and the isotherms end at 9.5. All three isosteres get a
  // curve in their graph, but only the first has a fit line and so only it contributes a point to
  // the heat graph.
  report.SetQuantities(5, 50, 3);  // only the first quantity lies on the isotherms
  ASSERT_TRUE(report.Calculate());
  CReportGraphData isosteres, heat;
  report.BuildIsostereGraph(isosteres, true);
  report.BuildIsostereGraph(isosteres, false);  // rebuilding replaces the curves
  ASSERT_EQ(isosteres.GetCurves().size(), 3u);
  EXPECT_TRUE(isosteres.GetCurves()[0]->fitLine);
  EXPECT_FALSE(isosteres.GetCurves()[1]->fitLine);
  EXPECT_EQ(isosteres.GetCurves()[0]->GetXColumn()->GetCount(), 2u);
  EXPECT_TRUE(isosteres.HasAxis(1) && isosteres.HasAxis(2));
  report.BuildHeatGraph(heat, true);
  ASSERT_EQ(heat.GetCurves().size(), 1u);
  EXPECT_EQ(heat.GetCurves()[0]->GetYColumn()->GetCount(), 1u);
  EXPECT_EQ(heat.GetCurves()[0]->markerShape, 4);
  // Axis 2 of the heat graph has a fixed lower end at zero instead of one chosen from the data.
  EXPECT_FALSE(heat.FindAxis(2)->autoMinimum);
  EXPECT_EQ(heat.FindAxis(2)->minimum, 0.0);
}

TEST_F(HOAReportTest, PartsTabulateAndPlotTheIsosteresWithLines) {
  std::vector<SSampleIsotherm> isotherms;
  const double temperatures[] = {77, 87, 97, 107}, pressures[] = {50, 300, 1200, 2900};
  for (int i = 0; i < 4; ++i)
    isotherms.push_back({temperatures[i], {{pressures[i] / 2, 1}, {pressures[i], 2}, {pressures[i] * 2, 3}}});
  CHOAReport report;
  AddIsotherms(report, isotherms);
  // The isotherms end at quantity 3, so 20 is out of reach and that isostere gets no line. Unlike
  // the editor's graph, the printed parts leave it out.
  report.SetQuantities(2, 20, 2);  // the second isostere has no points
  ASSERT_TRUE(report.Calculate());
  CReportPageData page(u"p");
  // Parts 0, 1 and 2 are the table, the isostere graph and the heat graph. The last argument is
  // the item emitted before, null for the first, and the casts also check which kind of item came
  // back.
  auto* table = dynamic_cast<CReportTableData*>(report.EmitPart(0, page, nullptr));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->GetColumnCount(), 5u);
  // These are the regression values of the fit test, -1126.033 and 18.5943, as rounded for the
  // table.
  EXPECT_EQ(table->GetColumn(1)->GetCellText(0), CStr(u"-1126.0"));
  EXPECT_EQ(table->GetColumn(2)->GetCellText(0), CStr(u"18.594"));
  EXPECT_TRUE(table->GetColumn(1)->GetCellText(1).IsEmpty());  // one row only
  auto* isosteres = dynamic_cast<CReportGraphData*>(report.EmitPart(1, page, table));
  ASSERT_TRUE(isosteres);
  EXPECT_EQ(isosteres->GetCurves().size(), 1u);
  auto* heat = dynamic_cast<CReportGraphData*>(report.EmitPart(2, page, table));
  ASSERT_TRUE(heat);
  EXPECT_EQ(heat->GetLegendMode(), 2);
  // A number past the last part emits nothing and hands back the item it was given.
  EXPECT_EQ(report.EmitPart(3, page, table), table);
}
