/*
 * Writes a log file with real records, collects the entries from a start time on and builds the
 * four-column report from them. The unit class stands between the two: it tells the store which
 * folder and serial number to use and passes the iteration on to it. The second case skips the
 * file and gives the report bare entries, to check how the category column changes when numbers
 * are shown.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logreports/InstLogReport.h"
#include "common/TempFolder.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "security/instlog/InstLogFile.h"
#include "security/instlog/InstLogRecord.h"

namespace {

const CReportTableData* FindInstLogTable(const CReportPageData& page) {
  for (const auto& item : page) {
    const auto* table = dynamic_cast<const CReportTableData*>(item.get());
    if (table && table->GetColumnCount() == 4) return table;
  }
  return nullptr;
}

// The smallest unit that the log store can work with: it is its own configuration, answers
// settings with the given default and ignores writes and observers.
class CUnit : public NInstLog::CInstLogBase, public NInstLog::CUnitConfig {
 public:
  explicit CUnit(std::string folder) : m_folder(std::move(folder)) {}
  CUnitConfig& GetUnitConfig() override { return *this; }
  void WriteEntry(const NInstLog::SInstLogEntry&, bool) override {}
  // Set after construction, because the store needs the shared pointer to this unit. It must be
  // set before Iterate is called, which uses it unchecked.
  std::unique_ptr<NInstLog::CIteratorImpl> Iterate(int32_t maxCount, const NInstLog::SInstLogFilter& f) override {
    return store->Iterate(maxCount, f);
  }
  void AddObserver(NInstLog::CObserver*) override {}
  void RemoveObserver(NInstLog::CObserver*) override {}
  int32_t GetUnitNumber() const override { return 2; }
  CStr GetSerialNumber() const override { return CStr(u"77"); }
  // The folder ends in a slash so that a file name can be added directly. With serial number 77
  // the log is the 77.log that the test writes.
  CStr GetDataFolder() const override { return CStr::FromUtf8(m_folder + "/"); }
  CStr GetUnitSetting(const CStr&, const CStr& defaultValue) const override { return defaultValue; }
  void SetUnitSetting(const CStr&, const CStr&) override {}
  std::unique_ptr<CInstLogFile> store;

 private:
  std::string m_folder;
};

TEST(InstLogReportTest, TheNewestTenThousandFromTheStartDateFillFourColumns) {
  NInstLog::RegisterCategoryDescs();
  testsupport::TempFolder folder("instlogreport");
  auto unit = std::make_shared<CUnit>(folder.Path().string());
  unit->store = std::make_unique<CInstLogFile>(unit);
  constexpr int64_t kStart = 1700000000;
  {
    // The inner block closes the stream, so all records are on disk before they are collected.
    std::ofstream out(folder.Path() / "77.log", std::ios::binary);
    NInstLog::WriteInstLogRecord(out, 0, CStr(u"before the start"), CDateTime(kStart - 10));
    for (int i = 0; i < 10500; ++i)
      NInstLog::WriteInstLogRecord(out, static_cast<uint16_t>(i % 2), CStr(u"e"), CDateTime(kStart + i));
  }
  NInstLog::SInstLogFilter filter;
  filter.categories = {0, 1};
  auto entries = NInstLogReport::CollectEntries(*unit, filter, kStart, 0);
  // 10501 records are written and the one before the start is left out. Of the other 10500 the
  // newest 10000 are kept, so the oldest 500 drop out.
  ASSERT_EQ(entries.size(), 10000u);
  // Entries come newest first: the last record written has i = 10499.
  EXPECT_EQ(entries.front().time.ToTime64(), kStart + 10499);
  // With 2 as the last argument the same file gives 8000 entries in place of 10000.
  EXPECT_EQ(NInstLogReport::CollectEntries(*unit, filter, kStart, 2).size(), 8000u);

  auto model = NInstLogReport::BuildReport(entries, CStr(u"77"), 2, false);
  ASSERT_EQ(model->GetPageCount(), 1u);
  const CReportTableData* table = FindInstLogTable(**model->begin());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetColumn(3)->GetData()->GetCount(), 10000u);
  EXPECT_EQ(table->GetColumn(2)->width, 100);
  EXPECT_EQ(table->GetColumn(3)->width, 400);
  // The first row is the record with i = 10499, which is odd, so it belongs to category 1.
  EXPECT_EQ(table->GetColumn(2)->GetCellText(0), CStr::CStrFromId(2240));
  EXPECT_EQ(table->GetColumn(1)->GetHeadingText(false), CStr::CStrFromId(2262));
}

TEST(InstLogReportTest, TheNumberColumnWidensTheCategoryAndNamesNumbersFromEightUp) {
  std::vector<NInstLog::SInstLogEntry> entries(2);
  entries[0].desc = std::make_shared<NInstLog::SEventDesc>(12, 12, 0, 0, nullptr, 0);
  entries[1].desc = std::make_shared<NInstLog::SEventDesc>(1, 1, 0, 0, nullptr, 0);
  auto model = NInstLogReport::BuildReport(entries, CStr(u"77"), 2, true);
  const CReportTableData* table = FindInstLogTable(**model->begin());
  ASSERT_NE(table, nullptr);
  // The category column takes 30 units from the text column: 100 and 400 become 130 and 370, and
  // the sum stays 500.
  EXPECT_EQ(table->GetColumn(2)->width, 130);
  EXPECT_EQ(table->GetColumn(3)->width, 370);
  // Number 12 is written after its category name, while number 1 leaves blanks in that place.
  EXPECT_EQ(table->GetColumn(2)->GetCellText(0), CStr::CStrFromId(2241) + CStr(u" 12      "));
  EXPECT_EQ(table->GetColumn(2)->GetCellText(1), CStr::CStrFromId(2240) + CStr(u"         "));
}

}  // namespace
