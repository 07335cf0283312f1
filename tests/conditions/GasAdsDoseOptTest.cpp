/*
 * Checks a record of gas dosing options: its defaults, its stored bytes, its list of entries and
 * the report made from it. The expected bytes are packed by a Python script, so the C++ reader and
 * writer are compared with a layout that is spelled out apart from them. Entry builds the list
 * elements, whose dose type decides which value the texts show: the amount for type 0, the
 * alternate value for type 1. The report test attaches stub subsets, whose capabilities decide
 * what the report contains.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "foundation/text/Format.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/PythonFixture.h"

namespace {

using conditionstest::CStubSubset;
using conditionstest::ReadFramed;
using conditionstest::WriteFramed;

// Dosing options of the version with the entries (pressure, type, amount, alternate) given as Python.
std::string StoredDoseOpt(int version, int count, const std::string& entries, bool lowPressure = true) {
  // Version and count take 3 bytes, and each entry takes 27: its own version byte 2 and 26 bytes
  // of fields. The '<' packs without padding, where native alignment would insert bytes after the
  // H. The count is written as given and not taken from the list, so callers must keep the two in
  // step.
  std::string script = "out += bytes([" + std::to_string(version) + "]) + struct.pack('<H', " + std::to_string(count) +
                       ")\nfor p, t, a, alt in " + entries +
                       ":\n    out += bytes([2]) + struct.pack('<dHdd', p, t, a, alt)\n";
  // A flag word and three doubles, 26 bytes. A version 1 record ends before this block, so its
  // callers pass false.
  if (lowPressure) script += "out += struct.pack('<Hddd', 1, 0.5, 10.0, 90.0)\n";
  return sampletest::PythonBytes(script);
}

// The alternate value stays at its default of 10.0, which the report test relies on for its
// "10.00" cell.
std::unique_ptr<CGasAdsDoseOptEntry> Entry(double pressure, uint16_t type = 0, double amount = 1.0) {
  auto entry = std::make_unique<CGasAdsDoseOptEntry>();
  entry->SetPressure(pressure);
  entry->SetDoseType(type);
  entry->SetDoseAmount(amount);
  return entry;
}

TEST(GasAdsDoseOpt, DefaultsOfRecordAndEntry) {
  CGasAdsDoseOpt options;
  EXPECT_EQ(options.GetEntryCount(), 0);
  EXPECT_EQ(options.m_lowPressureFlag, 0);
  EXPECT_EQ(options.m_lowPressureAmount, 0.01);
  EXPECT_EQ(options.m_lowPressureUpper, 999.0);
  EXPECT_EQ(options.m_compactAmount2, 25.0);
  EXPECT_EQ(options.m_compactNumber, 5.0);
  CGasAdsDoseOptEntry entry;
  EXPECT_EQ(entry.GetPressure().GetValue(), 0.1);
  EXPECT_EQ(entry.GetDoseAmount().GetValue(), 1.0);
  EXPECT_EQ(entry.GetAlternateValue(), 10.0);
  EXPECT_EQ(entry.GetDoseType(), 0);
}

TEST(GasAdsDoseOpt, TwoEntriesAreWritten83BytesExactAndReadBack) {
  const std::string stored = StoredDoseOpt(2, 2, "[(0.1, 0, 2.5, 10.0), (0.3, 1, 1.0, 42.0)]");
  // 3 bytes of header, 2 * 27 for the entries and 26 for the low-pressure block. An empty string
  // from a script that did not run would stop the test here too.
  ASSERT_EQ(stored.size(), 83u);
  CGasAdsDoseOpt options;
  // Differs from the default 5.0, so that the copy below can tell a stored value from one that was
  // left out.
  options.m_compactNumber = 7.0;
  ASSERT_TRUE(ReadFramed(options, stored));
  ASSERT_EQ(options.GetEntryCount(), 2);
  EXPECT_EQ(options.GetEntry(0)->GetDoseAmount().GetValue(), 2.5);
  EXPECT_EQ(options.GetEntry(1)->GetAlternateValue(), 42.0);
  EXPECT_EQ(options.m_lowPressureFlag, 1);
  EXPECT_EQ(options.m_lowPressureUpper, 90.0);
  EXPECT_EQ(WriteFramed(options), stored);

  CGasAdsDoseOpt copy;
  ASSERT_TRUE(ReadFramed(copy, WriteFramed(options)));
  EXPECT_EQ(copy.m_compactNumber, 5.0);  // the compact values are not stored
}

TEST(GasAdsDoseOpt, VersionOneHasNoLowPressureFieldsAndElevenEntriesFail) {
  CGasAdsDoseOpt options;
  // Set beforehand so that the read has to restore the default; a reader that merely skipped the
  // absent fields would leave the 1.
  options.m_lowPressureFlag = 1;
  ASSERT_TRUE(ReadFramed(options, StoredDoseOpt(1, 1, "[(0.2, 0, 1.0, 10.0)]", false)));
  EXPECT_EQ(options.GetEntryCount(), 1);
  EXPECT_EQ(options.m_lowPressureFlag, 0);
  EXPECT_EQ(options.m_lowPressureAmount, 0.01);
  EXPECT_EQ(options.m_lowPressureLower, 0.0);
  EXPECT_EQ(options.m_lowPressureUpper, 999.0);

  const std::string eleven = StoredDoseOpt(2, 11, "[(0.1, 0, 1.0, 10.0)] * 11");
  // The record still holds the entry of the version 1 read, so the count of 0 shows that a refused
  // read leaves neither old nor partly read entries.
  EXPECT_FALSE(ReadFramed(options, eleven));
  EXPECT_EQ(options.GetEntryCount(), 0);
}

TEST(GasAdsDoseOpt, InsertRemoveAndTheAscendingRun) {
  struct SCase {
    std::vector<double> pressures;
    uint16_t ascending;
  };
  // The run is counted from the front and ends at the first fall: 0.1, 0.3, 0.2, 0.05 gives 2.
  // Equal neighbours continue it, so 0.2, 0.2, 0.1 gives 2 as well.
  const SCase cases[] = {{{}, 0}, {{0.5}, 1}, {{0.1, 0.2, 0.3}, 3}, {{0.1, 0.3, 0.2, 0.05}, 2}, {{0.2, 0.2, 0.1}, 2}};
  for (const SCase& c : cases) {
    CGasAdsDoseOpt options;
    for (double p : c.pressures) ASSERT_TRUE(options.InsertEntry(Entry(p), options.GetEntryCount()));
    EXPECT_EQ(options.CountAscendingEntries(), c.ascending) << c.pressures.size();
  }
  CGasAdsDoseOpt options;
  ASSERT_TRUE(options.InsertEntry(Entry(0.3), 0));
  ASSERT_TRUE(options.InsertEntry(Entry(0.1), 0));
  // A position equal to the count appends, but 3 with two entries would leave a gap and is
  // refused.
  EXPECT_FALSE(options.InsertEntry(Entry(0.1), 3));
  EXPECT_EQ(options.GetEntry(1)->GetPressure().GetValue(), 0.3);
  EXPECT_TRUE(options.RemoveEntry(0));
  // One entry is left, so index 1 is past the end: removal reports false and GetEntry gives null.
  EXPECT_FALSE(options.RemoveEntry(1));
  EXPECT_EQ(options.GetEntry(0)->GetPressure().GetValue(), 0.3);
  EXPECT_EQ(options.GetEntry(1), nullptr);
  while (options.GetEntryCount() < CGasAdsDoseOpt::kMaxEntries) options.InsertEntry(Entry(0.5), 0);
  // The list is full, so even a valid position is refused.
  EXPECT_FALSE(options.InsertEntry(Entry(0.5), 0));
}

TEST(GasAdsDoseOpt, EntryLinesInBothModes) {
  const auto amount = Entry(0.76);
  // True asks for absolute pressure: the relative 0.76 is shown as 760.0, a factor of 1000.
  EXPECT_EQ(amount->FormatEntryLine(true),
            DPressureAbs(760.0).FormatForField() + CStr(u" ") + amount->GetDoseAmount().FormatForField());
  EXPECT_EQ(amount->FormatEntryLine(false),
            DPressureRel(0.76).FormatForField() + CStr(u" ") + amount->GetDoseAmount().FormatForField());
  auto alternate = Entry(0.76, 1);
  alternate->SetAlternateValue(12.5);
  // A type 1 entry keeps the relative pressure in both modes, and tabs move its value past the
  // amount's place.
  const CStr expected = DPressureRel(0.76).FormatForField() + CStr(u"\t    \t 12.500");
  EXPECT_EQ(alternate->FormatEntryLine(true), expected);
  EXPECT_EQ(alternate->FormatEntryLine(false), expected);
}

TEST(GasAdsDoseOpt, ReportListsEntriesAndTheLowPressureOptionsWhereTheProductHasThem) {
  {
    // The options receive the stub's address, so it is declared first and destroyed after them.
    CStubSubset k618(conditionstest::K618Capabilities());
    CGasAdsDoseOpt options(&k618);
    options.InsertEntry(Entry(0.76, 0, 2.0), 0);
    options.InsertEntry(Entry(0.5, 1), 1);
    CReportPageData page{u"page"};
    auto* table = dynamic_cast<CReportTableData*>(options.AddReportItems(&page, nullptr, true));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumnCount(), 3u);
    EXPECT_EQ(conditionstest::ReportCells(table, 0),
              (std::vector<std::string>{DPressureRel(0.76).FormatValue().ToUtf8(),
                                        DPressureRel(0.5).FormatValue().ToUtf8()}));
    // Each entry fills one of the two value columns and puts a blank in the other, which keeps the
    // rows aligned.
    EXPECT_EQ(conditionstest::ReportCells(table, 1),
              (std::vector<std::string>{DDoseIncrement(2.0).FormatValue().ToUtf8(), " "}));
    EXPECT_EQ(conditionstest::ReportCells(table, 2), (std::vector<std::string>{" ", "10.00"}));

    CReportPageData absolutePage{u"page"};
    auto* absolute = dynamic_cast<CReportTableData*>(options.AddReportItems(&absolutePage, nullptr, true, true));
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(conditionstest::ReportCells(absolute, 0).front(), DPressureAbs(760.0).FormatValue().ToUtf8());
  }
  CStubSubset other({0x40A});
  CGasAdsDoseOpt options(&other);
  CReportPageData page{u"page"};
  auto* off = dynamic_cast<CReportTableData*>(options.AddReportItems(&page, nullptr, true));
  // Without entries the report has a single text row while the flag is 0, and four rows once it is
  // 1.
  EXPECT_EQ(conditionstest::ReportCells(off, 0), (std::vector<std::string>{CStr::CStrFromId(6661).ToUtf8()}));
  options.m_lowPressureFlag = 1;
  CReportPageData onPage{u"page"};
  auto* on = dynamic_cast<CReportTableData*>(options.AddReportItems(&onPage, nullptr, true));
  EXPECT_EQ(conditionstest::ReportCells(on, 0).size(), 4u);
}

}  // namespace
