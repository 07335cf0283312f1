/*
 * Builds stored preparation and backfill records with small Python scripts, reads them through the
 * framed reader and compares the resulting members, so older layouts stay readable. The current
 * layout is also written back and compared byte for byte. The report tests fill a page for a stub
 * product defined by its capability ids, then compare the first-column labels with texts looked up
 * by string id. Both halves depend on the same member values, since the options that are read
 * decide which rows appear.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/PythonFixture.h"

namespace {

using conditionstest::CStubSubset;
using conditionstest::ReadFramed;
using conditionstest::WriteFramed;

// Preparation options of a version, from the layout; heating values 40, 12, 200 with one degas step.
std::string StoredPrep(int version) {
  // Each condition marks the version that brought a field in, so the order of the packs is the
  // stored order. Versions 5 to 7 carry an extra word before the heating block, filled with 0xBEEF
  // so that a reader that fails to skip it gets a wrong heating flag; version 8 has no such word.
  return sampletest::PythonBytes("v = " + std::to_string(version) + R"(
out += bytes([v]) + struct.pack('<hddd', 1, 6.0, 7.0, 2.5)
if v >= 7:
    out += struct.pack('<h', 1)
out += struct.pack('<hH', 1, 300)
if v >= 3:
    out += struct.pack('<h', 1)
if v >= 2:
    out += struct.pack('<d', 20.0)
if v >= 6:
    out += struct.pack('<d', 0.02)
if v >= 4:
    out += struct.pack('<d', 250.0)
if v >= 5:
    if v <= 7:
        out += struct.pack('<H', 0xBEEF)
    out += struct.pack('<hddd', 1, 40.0, 12.0, 200.0)
    out += bytes([3]) + struct.pack('<H', 1) + bytes([5]) + struct.pack('<dddddH', 120.0, 10.0, 2.0, 3.0, 4.0, 30)
    out += struct.pack('<i', 2)
)");
}

TEST(GasAdsAnalysisPrep, ReadsEveryStoredVersion) {
  for (int v = 1; v <= 8; ++v) {
    SCOPED_TRACE(v);
    CGasAdsAnalysisPrep prep(nullptr, nullptr);
    // Versions 1 to 3 store no rate, and this preset shows that reading them leaves the member
    // alone: 111 stays, while version 4 and later replace it with 250.
    prep.m_evacuationRatePerMinute = 111.0;
    ASSERT_TRUE(ReadFramed(prep, StoredPrep(v)));
    EXPECT_EQ(prep.m_fastEvacuation, 1);
    EXPECT_EQ(prep.m_evacuationTime, 2.5);
    EXPECT_EQ(prep.m_timedTestDuration, 300);
    EXPECT_EQ(prep.m_extendedVacuumRange, v >= 7 ? 1 : 0);
    EXPECT_EQ(prep.m_extraPrepOption, v >= 3 ? 1 : 0);
    // Fields that a version lacks show their defaults: a version 1 record gives 10.0 here, a
    // version 2 record its stored 20.0.
    EXPECT_EQ(prep.m_vacuumSetpoint.GetValue(), v >= 2 ? 20.0 : 10.0);
    EXPECT_EQ(prep.m_vacuumSetpointPressure.GetValue(), v >= 6 ? 0.02 : 0.05);
    EXPECT_EQ(prep.m_evacuationRatePerMinute, v >= 4 ? 250.0 : 111.0);
    EXPECT_EQ(prep.m_heatingEnabled, v >= 5 ? 1 : 0);
    EXPECT_EQ(prep.m_targetTemperature.GetValue(), v >= 5 ? 40.0 : 30.0);
    EXPECT_EQ(prep.m_mantleRampRate.GetValue(), v >= 5 ? 12.0 : 10.0);
    EXPECT_EQ(prep.m_holdPressure.GetValue(), v >= 5 ? 200.0 : 100.0);
    EXPECT_EQ(prep.m_degasSteps.GetCount(), v >= 5 ? 1 : 0);
    // The kind is 3 even for versions without stored steps, so it is also the value of an
    // untouched step table.
    EXPECT_EQ(prep.m_degasSteps.GetKind(), 3);
    EXPECT_EQ(prep.m_elevatorOperation, v >= 5 ? 2 : 0);
  }
  CGasAdsAnalysisPrep prep(nullptr, nullptr);
  const std::string current = StoredPrep(8);
  ASSERT_TRUE(ReadFramed(prep, current));
  // Only the newest layout can round-trip, because the writer emits version 8 whatever was read.
  EXPECT_EQ(WriteFramed(prep), current);
}

TEST(GasAdsAnalysisPrep, TheSetpointDefinitionFollowsCapability0x422) {
  CStubSubset other({0x422});
  CGasAdsAnalysisPrep prep(&other, nullptr);
  // Without this capability the same member starts at 0.05, as the version test shows for records
  // before version 6.
  EXPECT_EQ(prep.m_vacuumSetpointPressure.GetValue(), 0.01);
  EXPECT_EQ(prep.m_vacuumSetpointPressure.GetDefinition().minimum, 0.001);
}

std::vector<std::string> BackfillLabels(CReportPageData& page) {
  std::vector<std::string> labels;
  for (const auto& item : page.GetItems()) {
    auto* table = dynamic_cast<CReportTableData*>(item.get());
    // Page items that are not tables give a null cast, and the loop condition skips them before
    // any column is touched.
    for (size_t row = 0; table && row < table->GetColumn(0)->GetData()->GetCount(); ++row)
      labels.push_back(table->GetColumn(0)->GetCellText(row).ToUtf8());
  }
  return labels;
}

std::vector<std::string> Texts(std::initializer_list<uint32_t> ids) {
  std::vector<std::string> texts;
  // Going through the string table keeps the expectations independent of the wording behind the
  // ids.
  for (uint32_t id : ids) texts.push_back(CStr::CStrFromId(id).ToUtf8());
  return texts;
}

TEST(GasAdsAnalysisPrep, ReportRowsOfAK618File) {
  CStubSubset k618(conditionstest::K618Capabilities());
  CGasAdsAnalysisPrep prep(&k618, nullptr);
  prep.m_extraPrepOption = 1;
  {
    CReportPageData page{u"page"};
    prep.AddReportSection(&page, nullptr, true);
    EXPECT_EQ(BackfillLabels(page), Texts({6666, 6667, 6671, 6680, 6718}));
  }
  // Fast evacuation removes row 6667 and the timed test adds row 6681; the other four rows stay.
  prep.m_fastEvacuation = 1;
  prep.m_timedTestEnabled = 1;
  CReportPageData page{u"page"};
  prep.AddReportSection(&page, nullptr, true);
  EXPECT_EQ(BackfillLabels(page), Texts({6666, 6671, 6680, 6681, 6718}));
}

TEST(GasAdsAnalysisPrep, ReportRowsOfAHeatingMantleProduct) {
  CStubSubset mantle({0x411});
  CGasAdsAnalysisPrep prep(&mantle, nullptr);
  prep.m_heatingEnabled = 1;
  prep.m_degasSteps.SetDefaults();
  prep.m_elevatorOperation = 5;
  CReportPageData page{u"page"};
  prep.AddReportSection(&page, nullptr, true);
  const std::vector<std::string> labels = BackfillLabels(page);
  const std::vector<std::string> head = Texts({6714, 6717, 6671, 8830, 8254, 8339, 8338, 8347});
  // The degas step rows sit between the fixed head and the closing label 8255, so the test asks
  // for at least one of them without fixing their number.
  ASSERT_GE(labels.size(), head.size() + 2);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), labels.begin()));
  EXPECT_EQ(labels.back(), CStr::CStrFromId(8255).ToUtf8());
  // Operation 5 has a text id in the general lookup but 0 in the report lookup, so the two
  // functions are not interchangeable.
  EXPECT_EQ(ElevatorOperationText(5), 3433u);
  EXPECT_EQ(ElevatorOperationReportText(5), 0u);
}

TEST(GasAdsAnalysisBackf, GasNamesOfEveryVersion) {
  struct SCase {
    const char* script;
    const char* name;
  };
  // The gas moved from a number (0 is He, 3 is N2) in version 1 to a 16-byte padded field in
  // version 2 and a string in version 3. All must end up as the same kind of name.
  const SCase cases[] = {
      {"out += bytes([1]) + struct.pack('<hhH', 1, 0, 0)", "He"},
      {"out += bytes([1]) + struct.pack('<hhH', 1, 0, 3)", "N2"},
      {"out += bytes([2]) + struct.pack('<hh', 1, 0) + b'He' + bytes(14)", "He"},
      {"out += bytes([3]) + struct.pack('<hh', 1, 0) + cstr('Ar')", "Ar"},
  };
  for (const SCase& c : cases) {
    CGasAdsAnalysisBackf backfill(nullptr, nullptr);
    backfill.SetDefaults();
    const std::string stored = sampletest::PythonBytes(std::string(sampletest::kPythonHelpers) + c.script);
    ASSERT_TRUE(ReadFramed(backfill, stored)) << c.script;
    EXPECT_EQ(backfill.m_backfillGasName.ToUtf8(), c.name);
    EXPECT_EQ(backfill.m_terminationBackfill, 0);
  }
  // SetDefaults is not called here, so this pins what a newly constructed object writes: version
  // 3, both options 1 and an empty name.
  CGasAdsAnalysisBackf empty(nullptr, nullptr);
  const std::string written = WriteFramed(empty);
  EXPECT_EQ(written, sampletest::PythonBytes(std::string(sampletest::kPythonHelpers) +
                                             "out += bytes([3]) + struct.pack('<hh', 1, 1) + cstr('')"));
}

TEST(GasAdsAnalysisBackf, ReportRowsFollowTheOptionsAndTheProduct) {
  CStubSubset k618(conditionstest::K618Capabilities());
  CGasAdsAnalysisBackf backfill(&k618, nullptr);
  backfill.SetDefaults();
  {
    CReportPageData page{u"page"};
    backfill.AddReportSection(&page, nullptr, true);
    EXPECT_EQ(BackfillLabels(page), Texts({6712, 6713, 6714}));
  }
  // Row 6714 depends on this option alone; clearing it leaves the other two rows in place.
  backfill.m_terminationBackfill = 0;
  CReportPageData page{u"page"};
  backfill.AddReportSection(&page, nullptr, true);
  EXPECT_EQ(BackfillLabels(page), Texts({6712, 6713}));
}

}  // namespace
