/*
 * Checks the table of equilibration intervals and pressure limits: its stored versions, the
 * pressures proposed for new entries, the order the pressures must keep, and its report. Stored
 * turns a Python script into framed bytes for ReadFramed, while WithPressures fills a record
 * through its editing calls. The table has between one and ten entries, and several tests work at
 * those two ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/PythonFixture.h"

namespace {

using conditionstest::CStubSubset;
using conditionstest::ReadFramed;
using conditionstest::WriteFramed;
using NGasAdsAnalysisEquil::SEquil;

// The script appends its bytes to out.
std::string Stored(const std::string& script) { return sampletest::PythonBytes(script); }

std::vector<double> Pressures(const CGasAdsAnalysisEquil& record) {
  std::vector<double> values;
  for (uint16_t i = 0; i < record.GetEntryCount(); ++i) values.push_back(record.GetPressureLimit(i));
  return values;
}

CGasAdsAnalysisEquil WithPressures(const std::vector<double>& pressures) {
  CGasAdsAnalysisEquil record;
  // A new record already has one entry, so the first pressure replaces it and only the others are
  // appended. The list must therefore not be empty, and beyond ten values AppendEntry would
  // refuse. Intervals count up from 5, so each entry can be told apart.
  record.SetEntry(0, SEquil{5, pressures.front()});
  for (size_t i = 1; i < pressures.size(); ++i) {
    record.AppendEntry();
    record.SetEntry(static_cast<uint16_t>(i), SEquil{static_cast<uint16_t>(5 + i), pressures[i]});
  }
  return record;
}

TEST(GasAdsAnalysisEquil, ReadsEveryVersionAndWritesTheCurrentOneByteExact) {
  CGasAdsAnalysisEquil v1;
  ASSERT_TRUE(ReadFramed(v1, Stored("out += bytes([1]) + struct.pack('<HH', 12, 300)")));
  EXPECT_EQ(v1.GetEntryCount(), 1);
  EXPECT_EQ(v1.GetInterval(0), 12);
  // Version 1 stores just the interval and the delay; the pressure limit, method and method value
  // are filled in with 1.0, 0 and 10.
  EXPECT_EQ(v1.GetPressureLimit(0), 1.0);
  EXPECT_EQ(v1.GetHighPressureDelay(), 300);
  EXPECT_EQ(v1.GetMethod(), 0);
  EXPECT_EQ(v1.GetMethodValue(), 10);

  CGasAdsAnalysisEquil v2;
  ASSERT_TRUE(ReadFramed(v2, Stored("out += bytes([2]) + struct.pack('<HHHH', 20, 400, 3, 7)")));
  EXPECT_EQ(v2.GetInterval(0), 20);
  EXPECT_EQ(v2.GetMethod(), 3);
  EXPECT_EQ(v2.GetMethodValue(), 7);

  // Version 3 stores the count and then always ten slots, used or not. Its length is a 2-byte
  // count, 10 * 10 bytes of slots and three words, 108 in all, after the version byte.
  const std::string v3 = Stored(R"(
table = [(10, 0.1), (20, 0.5), (30, 0.2)] + [(0, 0.0)] * 7
out += bytes([3]) + struct.pack('<H', 3)
for interval, p in table:
    out += struct.pack('<Hd', interval, p)
out += struct.pack('<HHH', 500, 1, 8))");
  ASSERT_EQ(v3.size(), 1u + 108u);
  CGasAdsAnalysisEquil record;
  ASSERT_TRUE(ReadFramed(record, v3));
  EXPECT_EQ(Pressures(record), (std::vector<double>{0.1, 0.5, 0.2}));
  EXPECT_EQ(record.GetInterval(2), 30);
  // The seven unused slots are zeros in the input and must be written as zeros again.
  EXPECT_EQ(WriteFramed(record), v3);
}

TEST(GasAdsAnalysisEquil, ACountAboveTenFailsTheRead) {
  // Only the count is wrong: the ten slots and the three closing words are complete, so the
  // failure cannot come from a short input.
  const std::string eleven = Stored(R"(
out += bytes([3]) + struct.pack('<H', 11) + struct.pack('<Hd', 5, 1.0) * 10 + struct.pack('<HHH', 600, 0, 10))");
  CGasAdsAnalysisEquil record;
  EXPECT_FALSE(ReadFramed(record, eleven));
  EXPECT_EQ(record.GetEntryCount(), 1);
  EXPECT_EQ(record.GetInterval(10), 5);  // beyond the table: the default entry
}

TEST(GasAdsAnalysisEquil, GridProposalsAndTheirLimits) {
  struct SAppend {
    std::vector<double> table;
    double proposed;
  };
  // A rising table is continued halfway towards 1, so after 0.5 comes (0.5 + 1) / 2 = 0.75. A
  // falling one is continued with half its last pressure, 0.5 to 0.25, and a single 1.0 also gives
  // 0.5.
  for (const SAppend& c : {SAppend{{1.0}, 0.5}, SAppend{{0.2, 0.5}, 0.75}, SAppend{{1.0, 0.5}, 0.25}}) {
    CGasAdsAnalysisEquil record = WithPressures(c.table);
    ASSERT_TRUE(record.AppendEntry());
    EXPECT_EQ(record.GetPressureLimit(record.GetEntryCount() - 1), c.proposed);
    EXPECT_EQ(record.GetInterval(record.GetEntryCount() - 1), 5);
  }
  CGasAdsAnalysisEquil first = WithPressures({0.4, 1.0});
  ASSERT_TRUE(first.InsertEntry(0));
  // Before the first entry, half its pressure is proposed: 0.4 / 2 = 0.2.
  EXPECT_EQ(Pressures(first), (std::vector<double>{0.2, 0.4, 1.0}));
  CGasAdsAnalysisEquil middle = WithPressures({0.4, 1.0});
  ASSERT_TRUE(middle.InsertEntry(1));
  // Between two entries it is their midpoint, (0.4 + 1.0) / 2 = 0.7, compared with a tolerance for
  // rounding.
  EXPECT_DOUBLE_EQ(middle.GetPressureLimit(1), 0.7);

  CGasAdsAnalysisEquil full;
  while (full.GetEntryCount() < 10) ASSERT_TRUE(full.AppendEntry());
  EXPECT_FALSE(full.AppendEntry());
  EXPECT_FALSE(full.InsertEntry(0));
  full.ClearEntries();
  // Clearing leaves one default entry, and that last one cannot be deleted either.
  EXPECT_EQ(full.GetEntryCount(), 1);
  EXPECT_EQ(full.GetInterval(0), 5);
  EXPECT_EQ(full.GetPressureLimit(0), 1.0);
  EXPECT_FALSE(full.DeleteEntry(0));
}

TEST(GasAdsAnalysisEquil, PressuresRiseStrictlyThenFallStrictly) {
  EXPECT_TRUE(CGasAdsAnalysisEquil::IsValidPressureSequence({0.1, 0.5, 1.0, 0.5, 0.2}));
  EXPECT_FALSE(CGasAdsAnalysisEquil::IsValidPressureSequence({0.1, 0.5, 0.5}));
  // Once the pressures have started to fall, they may not rise again.
  EXPECT_FALSE(CGasAdsAnalysisEquil::IsValidPressureSequence({0.5, 0.2, 0.4}));
  CGasAdsAnalysisEquil record = WithPressures({0.1, 0.5, 0.2});
  // Equal to its neighbour 0.5, so refused; 0.3 continues the fall and is accepted.
  EXPECT_FALSE(record.AcceptsPressure(2, 0.5));
  EXPECT_TRUE(record.AcceptsPressure(2, 0.3));
  // 0.1 would continue the fall, but the table has three entries and index 3 is past them.
  EXPECT_FALSE(record.AcceptsPressure(3, 0.1));
}

TEST(GasAdsAnalysisEquil, ReportTableInBothModesAndTheMethodTableOfOtherProducts) {
  CStubSubset k618(conditionstest::K618Capabilities());
  CGasAdsAnalysisEquil record(&k618);
  record.SetEntry(0, SEquil{5, 0.76});
  CReportPageData page{u"page"};
  // AddReportItems returns the last item it added, and this is the one whose cells are read. With
  // false as the third argument that is a table holding the delay, here the default 600.
  CReportDataItemBase* last = record.AddReportItems(&page, nullptr, false, true);
  EXPECT_EQ(conditionstest::ReportCells(last, 1),
            (std::vector<std::string>{DHighPressureEquilDelay(600).FormatWithUnit().ToUtf8()}));
  CReportPageData absolutePage{u"page"};
  last = record.AddReportItems(&absolutePage, nullptr, true, true);
  EXPECT_EQ(conditionstest::ReportCells(last, 0), (std::vector<std::string>{"1"}));
  // The limit of 0.76 is shown as 760, a factor of 1000, when the third argument is true.
  EXPECT_EQ(conditionstest::ReportCells(last, 1),
            (std::vector<std::string>{DPressureAbs(760.0).FormatValue().ToUtf8()}));

  // The stub's constructor clears the registered capabilities before it registers its own, so the
  // checks that need the K618 set have to come before this line.
  CStubSubset other({0x405});
  CGasAdsAnalysisEquil method(&other);
  method.SetMethod(1);
  CReportPageData methodPage{u"page"};
  EXPECT_EQ(conditionstest::ReportCells(method.AddReportItems(&methodPage, nullptr, false, true), 0),
            (std::vector<std::string>{CStr::CStrFromId(6924).ToUtf8(), CStr::CStrFromId(6911).ToUtf8()}));
}

}  // namespace
