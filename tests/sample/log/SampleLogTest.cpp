/*
 * Tests the sample log in three areas: its stored record in several versions, the notices it gives
 * when entries are added, and the rows and title of its report. Record tests compare with named
 * fixture records, so that reading and writing are each held against fixed bytes and not just
 * against each other. The other tests build their entries in memory.
 */
#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "sample/log/SampleLog.h"
#include "sample/RecordFixtures.h"

namespace {

using sampletest::ReadRecord;
using sampletest::Record;
using sampletest::WriteRecord;

// The values count as in the C struct tm: months from 0, years from 1900, weekdays from Sunday as
// 0, days of the year from 0. Fields(5, 4, 3, 2, 0, 126, 5, 1) is thus Friday, 2 January 2026,
// 03:04:05.
CDateTime Fields(int sec, int min, int hour, int mday, int mon, int year, int wday, int yday) {
  CDateTime t;
  t.Clear();
  t.seconds = static_cast<int16_t>(sec);
  t.minutes = static_cast<int16_t>(min);
  t.hours = static_cast<int16_t>(hour);
  t.dayOfMonth = static_cast<int16_t>(mday);
  t.month = static_cast<int16_t>(mon);
  t.year = static_cast<int16_t>(year);
  t.dayOfWeek = static_cast<int16_t>(wday);
  t.dayOfYear = static_cast<int16_t>(yday);
  return t;
}

class SampleLogTest : public ::testing::Test {
 protected:
  void SetUp() override { sampletest::PinTimeZone(); }
  CSampleLog log{nullptr};
};

TEST_F(SampleLogTest, CurrentRecordEqualsTheLayout) {
  log.AddEntry(Fields(5, 4, 3, 2, 0, 126, 5, 1), u"Analysis started");
  log.AddEntry(Fields(59, 59, 23, 31, 11, 99, 5, 364), u"Zwölf");
  EXPECT_EQ(WriteRecord(log), Record("log_v3"));

  CSampleLog copy(nullptr);
  ASSERT_TRUE(ReadRecord(copy, Record("log_v3")));
  ASSERT_EQ(copy.GetEntries().size(), 2u);
  EXPECT_TRUE(copy.GetEntries()[1].GetTime().IsEqual(log.GetEntries()[1].GetTime()));
  EXPECT_EQ(copy.GetEntries()[1].GetText(), CStr(u"Zwölf"));
}

TEST_F(SampleLogTest, VersionOneReadsNarrowAndWideTexts) {
  ASSERT_TRUE(ReadRecord(log, Record("log_v1")));
  ASSERT_EQ(log.GetEntries().size(), 2u);
  EXPECT_EQ(log.GetEntries()[0].GetText(), CStr(u"Old"));
  EXPECT_EQ(log.GetEntries()[0].GetTime().year, 126);
  EXPECT_EQ(log.GetEntries()[1].GetText(), CStr(u"Wide"));
}

TEST_F(SampleLogTest, RefusesCountsBeyondTheDataAndNewerVersions) {
  // This entry must be gone after the failed read below: Read drops the old entries even when it
  // refuses the record.
  log.AddEntry(CDateTime(int64_t{1000}), u"kept?");
  EXPECT_FALSE(ReadRecord(log, Record("log_v3_short")));
  EXPECT_TRUE(log.GetEntries().empty());
  EXPECT_FALSE(ReadRecord(log, Record("log_v4")));
}

TEST_F(SampleLogTest, EntriesListenersAndTitle) {
  struct CCounter : CSampleLogNotify {
    int told = 0;
    void OnLogEntryAdded() override { ++told; }
  } counter;
  log.AddListener(&counter);
  // Registering twice must not double the notices. The count of 1 below also shows that the entry
  // with empty text was not added and told nobody.
  log.AddListener(&counter);
  log.AddEntry(CDateTime(), CStr());
  log.AddEntry(CDateTime(), u"one");
  EXPECT_EQ(counter.told, 1);
  // One removal is enough despite the two registrations.
  log.RemoveListener(&counter);
  log.AddEntry(CDateTime(), u"two");
  EXPECT_EQ(counter.told, 1);
  EXPECT_EQ(log.GetEntries().size(), 2u);

  COptionKeyTable table;
  // The title id depends on the secured-mode option: 3313 without it, 3724 once it is set.
  EXPECT_EQ(CSampleLog::GetLogReportTitleId(), 3313u);
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode);
  EXPECT_EQ(CSampleLog::GetLogReportTitleId(), 3724u);
}

TEST_F(SampleLogTest, ReportRowsKeepTheLatest2000) {
  // An empty log still gives one row of three empty cells, not an empty table.
  EXPECT_EQ(log.MakeReportRows(), (std::vector<std::vector<CStr>>{{CStr(), CStr(), CStr()}}));
  for (int i = 1; i <= 2500; ++i) log.AddEntry(CDateTime(int64_t{86400} * 365 * 30), CStr::FromUtf8(std::to_string(i)));
  const auto rows = log.MakeReportRows();
  ASSERT_EQ(rows.size(), 2000u);
  // Of 2500 entries the oldest 500 are left out, so the rows run from 501 to 2500 in the order of
  // adding.
  EXPECT_EQ(rows.front()[2], CStr(u"501"));
  EXPECT_EQ(rows.back()[2], CStr(u"2500"));
  EXPECT_FALSE(rows.front()[0].IsEmpty());
}

}  // namespace
