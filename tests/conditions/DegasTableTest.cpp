/*
 * Checks the table of degas steps: reading each stored version of table and entry, writing the
 * current form, the limit of five steps, editing, and the report. StoredTable builds a Python
 * script whose output is the framed table, which ReadFramed then loads. ReadEntry wraps a single
 * entry in a version 3 table, so that the entry versions can be tested apart from the table
 * versions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/parts/DegasTable.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/PythonFixture.h"

namespace {

using conditionstest::ReadFramed;
using conditionstest::WriteFramed;

// A table of the version with the given entries, each "(version, payload)" in Python.
std::string StoredTable(int version, const std::string& entries, int count = -1) {
  // The bytes are a version byte, a 16-bit count, then for each entry its own version byte and
  // payload. The '<' in the formats means little-endian without padding, so the doubles follow
  // each other directly. A version 2 table has one more word after the entries.
  return sampletest::PythonBytes("entries = " + entries + "\nout += bytes([" + std::to_string(version) +
                                 "]) + struct.pack('<H', " +
                                 (count < 0 ? std::string("len(entries)") : std::to_string(count)) +
                                 ")\nfor v, payload in entries:\n    out += bytes([v]) + payload\n" +
                                 (version == 2 ? "out += struct.pack('<H', 77)\n" : ""));
}

CDegasTableEntry ReadEntry(const std::string& entry) {
  CDegasTable table;
  EXPECT_TRUE(ReadFramed(table, StoredTable(3, "[" + entry + "]")));
  EXPECT_EQ(table.GetCount(), 1);
  // Falls back to a default entry when the read left none, so a failure shows up as failed
  // expectations and not as a null dereference.
  return table.GetEntry(0) ? *table.GetEntry(0) : CDegasTableEntry();
}

TEST(DegasTable, EntriesOfEveryVersion) {
  struct SCase {
    const char* entry;
    double soak, unitRate, degasRate, mantleRate, prepRate;
    uint16_t time;
  };
  // Each version stores one more rate from version 3 on, and a rate not stored follows the unit
  // rate, apart from the degas rate: version 2 stores 15 but expects 10. Soak temperatures are
  // brought into range, 500 to 450 and 10 to 20.
  const SCase cases[] = {
      {"(1, struct.pack('<HHH', 120, 10, 60))", 120, 10, 10, 10, 10, 60},
      {"(2, struct.pack('<dHH', 500.0, 15, 60))", 450, 15, 10, 15, 15, 60},
      {"(3, struct.pack('<dddH', 150.0, 15.0, 2.5, 45))", 150, 15, 2.5, 15, 15, 45},
      {"(4, struct.pack('<ddddH', 150.0, 15.0, 2.5, 7.5, 45))", 150, 15, 2.5, 7.5, 15, 45},
      {"(5, struct.pack('<dddddH', 10.0, 15.0, 2.5, 7.5, 3.5, 45))", 20, 15, 2.5, 7.5, 3.5, 45},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const CDegasTableEntry step = ReadEntry(c.entry);
    EXPECT_EQ(step.m_soakTemperature.GetValue(), c.soak);
    EXPECT_EQ(step.m_preparationUnitRate.GetValue(), c.unitRate);
    EXPECT_EQ(step.m_degasUnitRate.GetValue(), c.degasRate);
    EXPECT_EQ(step.m_mantleRate.GetValue(), c.mantleRate);
    EXPECT_EQ(step.m_preparationRate.GetValue(), c.prepRate);
    EXPECT_EQ(step.m_soakTime.GetValue(), c.time);
  }
}

TEST(DegasTable, StoredSizesAndTheCurrentFormByteExact) {
  CDegasTable empty;
  // Version byte and 16-bit count only.
  EXPECT_EQ(WriteFramed(empty).size(), 3u);
  CDegasTable back;
  ASSERT_TRUE(ReadFramed(back, WriteFramed(empty)));
  EXPECT_EQ(back.GetCount(), 0);

  const std::string five =
      StoredTable(3, "[(5, struct.pack('<dddddH', 30.0 + i, 10.0, 2.0, 3.0, 4.0, i)) for i in range(5)]");
  // An entry takes 1 + 5 * 8 + 2 = 43 bytes, so five take 215, and the 3 bytes of version and
  // count make 218.
  ASSERT_EQ(five.size(), 218u);
  CDegasTable table;
  ASSERT_TRUE(ReadFramed(table, five));
  EXPECT_EQ(table.GetCount(), 5);
  EXPECT_EQ(WriteFramed(table), five);
  // The table is full with five steps, so even a valid position is refused.
  EXPECT_FALSE(table.InsertEntry(CDegasTableEntry(), 0));

  CDegasTable v2;
  ASSERT_TRUE(ReadFramed(v2, StoredTable(2, "[(5, struct.pack('<dddddH', 30.0, 10.0, 2.0, 3.0, 4.0, 1))]")));
  EXPECT_EQ(v2.GetCount(), 1);
}

TEST(DegasTable, ASixthStepFailsTheRead) {
  const std::string six = StoredTable(3, "[(5, struct.pack('<dddddH', 30.0, 10.0, 2.0, 3.0, 4.0, 1))] * 6");
  CDegasTable table;
  EXPECT_FALSE(ReadFramed(table, six));
  // The read must fail without ever letting the count pass five.
  EXPECT_LE(table.GetCount(), 5);
}

TEST(DegasTable, EditsKeepAtMostFiveSteps) {
  CDegasTable table;
  table.SetDefaults();
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.GetEntry(0)->m_soakTemperature.GetValue(), 30.0);
  CDegasTableEntry hot;
  hot.m_soakTemperature = DSoakTemp(300);
  EXPECT_TRUE(table.InsertEntry(hot, 0));
  // With two steps in the table, position 3 lies beyond the end.
  EXPECT_FALSE(table.InsertEntry(hot, 3));
  EXPECT_EQ(table.GetEntry(1)->m_soakTemperature.GetValue(), 30.0);
  EXPECT_TRUE(table.RemoveEntry(0));
  // One step is left, at index 0, so index 1 can be neither removed nor fetched.
  EXPECT_FALSE(table.RemoveEntry(1));
  EXPECT_EQ(table.GetEntry(1), nullptr);
  CDegasTable copy(0);
  copy.CopyFrom(table);
  // The copy was made with kind 0, so the 3 shows that CopyFrom takes over the kind as well as the
  // steps.
  EXPECT_EQ(copy.GetKind(), 3);
  EXPECT_EQ(copy.GetCount(), 1);
}

TEST(DegasTable, ReportShowsTheRampRateOfTheKind) {
  struct SCase {
    int16_t kind;
    std::string rate;
  };
  CDegasTableEntry step;
  step.m_preparationUnitRate = DOXRampRate(15);
  step.m_degasUnitRate = DKTRampRate(2.5);
  // The kind picks which rate fills column 2: kind 0 shows the preparation unit rate of 15, kind 2
  // the degas unit rate of 2.5, and kind 7 leaves the cell empty.
  for (const SCase& c : {SCase{0, DOXRampRate(15).FormatValue().ToUtf8()},
                         SCase{2, DKTRampRate(2.5).FormatValue().ToUtf8()}, SCase{7, ""}}) {
    CDegasTable table(c.kind);
    table.InsertEntry(step, 0);
    CReportPageData page{u"page"};
    CReportDataItemBase* item = table.AddReportRows(&page, nullptr, CStr(u"Steps"));
    EXPECT_EQ(conditionstest::ReportCells(item, 0), (std::vector<std::string>{"1"}));
    EXPECT_EQ(conditionstest::ReportCells(item, 2), (std::vector<std::string>{c.rate})) << c.kind;
    EXPECT_EQ(conditionstest::ReportCells(item, 3), (std::vector<std::string>{step.m_soakTime.FormatValue().ToUtf8()}));
  }
}

}  // namespace
