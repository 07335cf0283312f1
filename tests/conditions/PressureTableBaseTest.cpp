/*
 * Tests the expansion of target steps into single pressure points and the table that holds such
 * points. Expansion turns each step into one or more targets with matching absolute pressure, dose
 * and equilibration entries, and counts the rising part. The table tests cover storage,
 * out-of-range access, report assignments, gas synchronisation, curve points and report output.
 * Several of them depend on state set just before, such as the absolute flag or the current
 * column, so the order of calls within a test matters.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/pressure/PressureTableBase.h"
#include "gas/massspec/MassSpecList.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"

namespace {

STargetStep Step(double start, double target, double increment, double dose = 0.0, uint16_t interval = 5) {
  STargetStep step;
  step.start = start;
  step.target = target;
  step.increment = increment;
  step.dose = dose;
  step.interval = interval;
  return step;
}

std::vector<double> Relative(const SExpandedTargets& out) {
  std::vector<double> values;
  for (const DPressureRel& value : out.relative) values.push_back(value.GetValue());
  return values;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  // The tolerance is needed because targets are reached by adding increments, and sums such as 0.1
  // + 0.05 + 0.05 are not exact in binary.
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

TEST(ExpandTargets, TableOfCases) {
  struct SCase {
    const char* name;
    std::vector<STargetStep> steps;
    std::vector<double> targets;
    uint16_t adsorptionCount;
  };
  // Only the first step can emit its start pressure, and only if it lies above a tiny threshold.
  // The adsorption count stops at the first target that does not rise: in rise, fall, rise it
  // covers 0.2 and 0.5, and the later 0.6 is not counted.
  const SCase cases[] = {
      {"increments to the target", {Step(0.1, 0.3, 0.05)}, {0.1, 0.15, 0.2, 0.25, 0.3}, 5},
      {"start 0 emits no first point", {Step(0.0, 0.2, 0.1)}, {0.1, 0.2}, 2},
      {"start 2e-9 emits one", {Step(2e-9, 0.2, 0.0)}, {2e-9, 0.2}, 2},
      {"rise, fall, rise",
       {Step(0, 0.2, 0), Step(0, 0.5, 0), Step(0, 0.3, 0.1), Step(0, 0.6, 0)},
       {0.2, 0.5, 0.4, 0.3, 0.6},
       2},
      {"equal targets count as descending", {Step(0, 0.2, 0), Step(0, 0.2, 0), Step(0, 0.4, 0)}, {0.2, 0.2, 0.4}, 1},
      {"negative increment is none", {Step(0, 0.5, -0.1), Step(0, 0.2, -0.1)}, {0.5, 0.2}, 1},
      {"later start pressures are not used", {Step(0, 0.1, 0), Step(0.9, 0.3, 0.1)}, {0.1, 0.2, 0.3}, 3},
      {"empty table", {}, {}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SExpandedTargets out;
    ExpandTargetSteps(c.steps, out);
    ExpectNear(Relative(out), c.targets);
    EXPECT_EQ(out.adsorptionCount, c.adsorptionCount);
    // A failed assertion inside ExpectNear leaves only that helper, so the size is asserted here
    // again before indexing the absolute values.
    ASSERT_EQ(out.absolute.size(), c.targets.size());
    for (size_t i = 0; i < c.targets.size(); ++i) EXPECT_NEAR(out.absolute[i].GetValue(), c.targets[i] * 1000, 1e-9);
  }
}

TEST(ExpandTargets, CarriesDoseAndIntervalOfEachStep) {
  SExpandedTargets out;
  // The first step gives 0.1, 0.15 and 0.2, the second only 0.3. Indexes 0 to 2 therefore carry
  // dose 2.5 and interval 30, index 3 carries 1.5 and 60.
  ExpandTargetSteps({Step(0.1, 0.2, 0.05, 2.5, 30), Step(0, 0.3, 0, 1.5, 60)}, out);
  ASSERT_EQ(out.dose.size(), 4u);
  EXPECT_EQ(out.dose[0].GetValue(), 2.5);
  EXPECT_EQ(out.equilibration[2].GetValue(), 30.0);
  EXPECT_EQ(out.dose[3].GetValue(), 1.5);
  EXPECT_EQ(out.equilibration[3].GetValue(), 60.0);
}

TEST(ExpandTargets, TinyIncrementsStopAtTheAnalysisBlockLimit) {
  SExpandedTargets out;
  // The first step alone would need about 9e11 points. The limit is reached while still rising, so
  // the second step adds nothing and every emitted point counts as adsorption.
  ExpandTargetSteps({Step(0, 0.9, 1e-12), Step(0, 0.1, 1e-12)}, out);
  EXPECT_EQ(out.relative.size(), kMaxExpandedTargets);
  EXPECT_EQ(out.dose.size(), kMaxExpandedTargets);
  EXPECT_EQ(out.adsorptionCount, kMaxExpandedTargets);
}

TEST(PressureTableBase, StoredMembersRoundTripAndFailOnShortData) {
  CPressureTableBase table;
  table.Resize(3);
  for (uint16_t i = 0; i < 3; ++i) table.GetPtrAt(i)->SetValue(1, 0.1 * (i + 1));
  // The flag is set to 0 so that IsRelative() after reading confirms the stored value.
  table.SetAbsolute(0);
  std::stringstream out;
  ASSERT_TRUE(table.Write(out));
  const std::string bytes = out.str();

  CPressureTableBase back;
  std::istringstream in(bytes);
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetEntry(2).GetValue(1), table.GetEntry(2).GetValue(1));
  EXPECT_TRUE(back.IsRelative());
  // An index past the last row returns the shared default entry by reference, so callers get a
  // valid object but no row of the table.
  EXPECT_EQ(&back.GetEntry(3), &back.GetDefault());

  CPressureTableBase shortTable;
  // Dropping the last 20 bytes cuts into the stored data, and the read must report failure.
  std::istringstream cut(bytes.substr(0, bytes.size() - 20));
  EXPECT_FALSE(shortTable.Read(cut));
}

TEST(PressureTableBase, AbsoluteFlagAndAssignments) {
  CPressureTableBase table;
  EXPECT_TRUE(table.HasAbsolutePressures());
  // The flag can be changed this way only while the table has no rows: here 0 is accepted, but
  // after Resize(2) the request for 1 is ignored and 0 is returned.
  EXPECT_EQ(table.SetAbsoluteIfEmpty(0), 0);
  table.Resize(2);
  EXPECT_EQ(table.SetAbsoluteIfEmpty(1), 0);
  table.SetAllAssignments(true);
  // The column selects which assignment bit is tested. 30 is the last usable one, so 31 reads as
  // unassigned even after all have been set.
  table.SetColumn(30);
  EXPECT_TRUE(table.IsAssignedAt(1));
  table.SetColumn(31);
  EXPECT_FALSE(table.IsAssignedAt(1));
  // Defaults restore the absolute flag to 1 but keep the number of rows.
  table.SetDefaults();
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetAbsolute(), 1);
}

SMassSpecTableEntry Gas(const char16_t* name, double firstIntensity) {
  SMassSpecTableEntry entry;
  entry.name = CStr(name);
  // Only the first mass and intensity matter to the tests, so every gas shares mass 28.
  entry.masses.SetAt(0, 28.0);
  entry.intensities.SetAt(0, firstIntensity);
  return entry;
}

TEST(PressureTableBase, MassSpecGasesFollowTheGivenListThroughTheReference) {
  CMassSpecList reference;
  reference.Append(Gas(u"N2", 100));
  reference.Append(Gas(u"Ar", 50));
  reference.Append(Gas(u"Zero", 0));
  CPressureTableBase table;
  CMassSpecList given;
  given.Append(Gas(u"N2", 1));
  given.Append(Gas(u"Zero", 1));
  given.Append(Gas(u"Unknown", 1));
  // The given list only selects names; the data comes from the reference, hence 100 and not 1.
  // Zero is dropped because its reference intensity is 0, Unknown because the reference has no
  // such gas.
  table.SyncMassSpecGases(given, reference);
  ASSERT_EQ(table.GetMassSpecGases().GetCount(), 1u);
  EXPECT_EQ(table.GetMassSpecGases().GetAt(0).intensities[0], 100.0);

  CMassSpecList next;
  next.Append(Gas(u"Ar", 1));
  // A second call replaces the selection: N2 goes because it is no longer given, and Ar is fetched
  // from the reference.
  table.SyncMassSpecGases(next, reference);
  ASSERT_EQ(table.GetMassSpecGases().GetCount(), 1u);
  EXPECT_EQ(table.GetMassSpecGases().GetAt(0).name.ToUtf8(), "Ar");
}

TEST(PressureTableBase, CurvePointsPairAColumnWithColumn4) {
  CPressureTableBase table;
  table.Resize(2);
  table.GetPtrAt(1)->SetValue(3, 500.0);
  table.GetPtrAt(1)->SetValue(4, 12.0);
  CHVPointList points;
  // This leftover point must vanish, as the list is rebuilt with one point per row.
  points.Add(CHVPoint(9, 9));
  table.MakeCurvePoints(points, 3);
  ASSERT_EQ(points.GetCount(), 2);
  EXPECT_EQ(points.GetAt(1), CHVPoint(500.0, 12.0));
}

}  // namespace

namespace {

TEST(PressureTableBase, KeepsOnlyReportTypesThatAcceptPointsInItsOwnCopy) {
  using conditionstest::CTestReportType;
  // Only 100 and 103 accept points, so they become entries 0 and 1 of the table's list, while the
  // source list keeps its four entries.
  CTestReportType summary(100, true), options(1, false), other(2, false), bet(103, true);
  conditionstest::CTestReportList list({&options, &other, &summary, &bet});
  CPressureTableBase table(&list);
  ASSERT_NE(table.GetReportList(), nullptr);
  EXPECT_EQ(table.GetReportList()->GetCount(), 2);
  EXPECT_EQ(table.FindReportEntry(103), 1);
  EXPECT_EQ(table.FindReportEntry(1), -1);
  EXPECT_EQ(list.GetCount(), 4);

  CPressureTableBase copy;
  copy.Assign(table);
  // Assign must give the copy a list of its own, not a shared pointer.
  ASSERT_NE(copy.GetReportList(), table.GetReportList());
  EXPECT_EQ(copy.FindReportEntry(100), 0);
}

}  // namespace

namespace {

TEST(PressureTableBase, ReportTablesNeedOptionsAndFollowTheirSwitches) {
  CPressureTableBase table;
  table.Resize(2);
  table.GetPtrAt(0)->SetValue(1, 0.2);
  table.GetPtrAt(1)->SetValue(1, 0.76);
  table.GetPtrAt(1)->SetValue(3, 500.0);
  table.GetPtrAt(1)->SetMinutes(12);
  CReportPageData page{u"page"};
  // Without options no table is created and the call returns null.
  EXPECT_EQ(table.AddTargetPressureReport(&page, nullptr, false, false, nullptr), nullptr);

  SPressureReportOptions options;
  auto* target = dynamic_cast<CReportTableData*>(table.AddTargetPressureReport(&page, nullptr, true, true, &options));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetColumnCount(), 5u);
  // The absolute value is derived from the relative target: 0.76 times 1000 is 760.
  EXPECT_EQ(conditionstest::ReportCells(target, 4).back(), DPressureAbs(760.0).FormatValue().ToUtf8());
  EXPECT_EQ(conditionstest::ReportCells(target, 1).back(), "");

  table.SetAbsolute(1);
  options.details = true;
  auto* collected = dynamic_cast<CReportTableData*>(table.AddCollectedPressureReport(&page, nullptr, false, &options));
  ASSERT_NE(collected, nullptr);
  EXPECT_EQ(collected->GetColumnCount(), 4u);  // absolute, dosed, adsorbed, time word
  EXPECT_EQ(conditionstest::ReportCells(collected, 0).back(), DPressureAbs(500.0).FormatValue().ToUtf8());
  EXPECT_EQ(conditionstest::ReportCells(collected, 3).back(), "12");
  // With both switches off nothing is added, and the table passed in comes back unchanged as the
  // result.
  options.pressures = false;
  options.details = false;
  EXPECT_EQ(table.AddCollectedPressureReport(&page, collected, false, &options), collected);
}

}  // namespace
