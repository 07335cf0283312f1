/*
 * Checks the reading of the old text log and its one-time conversion into the database. Parse
 * takes raw UTF-16 little-endian bytes and yields entries of time and text: a line with a date
 * starts an entry, and undated lines join the one before. The fixture tests go through OpenLog,
 * where a box asks about the conversion and the reply decides whether the old file is imported and
 * deleted or left alone.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "security/log/LogTestSupport.h"
#include "security/log/OldTextLog.h"
#include "security/log/Utf16Bytes.h"

namespace {

namespace sfs = std::filesystem;

// Local times are read in a zone with daylight-saving time (UTC-5, UTC-4 in summer).
class CPinnedZone {
 public:
  // m_had keeps an unset TZ apart from an empty one, so the destructor can put back exactly what
  // was there. tzset makes the C library read the changed variable.
  CPinnedZone() {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (old) m_old = old;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  ~CPinnedZone() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  CPinnedZone(const CPinnedZone&) = delete;
  CPinnedZone& operator=(const CPinnedZone&) = delete;

 private:
  bool m_had = false;
  std::string m_old;
};

constexpr int64_t kJan5At1504 = 1231185845;  // 2009-01-05 15:04:05 EST

TEST(OldTextLog, EntriesOfTheOldFormat) {
  CPinnedZone zone;
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::pair<int64_t, std::u16string>> entries;
  } cases[] = {
      {"afternoon marker and an undated line",
       u"1/5/09 3:04:05 PM first\nsecond undated\n",
       {{kJan5At1504, u"first\r\nsecond undated\n"}}},
      {"summer time is the zone's", u"07/01/2009 12:00:00 summer", {{1246464000, u"summer\r\n"}}},
      {"no marker keeps 23", u"12/30/2010 23:00:00 late", {{1293768000, u"late\r\n"}}},
      {"morning marker keeps 9", u"1/5/2009 9:00:00 AM morning", {{1231164000, u"morning\r\n"}}},
      {"lines before the first date have time 0",
       u"intro\nmore\n1/5/09 3:04:05 PM x\n",
       {{0, u"intro\nmore\n"}, {kJan5At1504, u"x\r\n"}}},
      {"empty file", u"", {}},
      {"unreadable date is dropped",
       u"1/5/09 3:04:05 PM a\n13/1/09 1:00:00 bad\nfollow\n",
       {{kJan5At1504, u"a\r\n"}, {kJan5At1504, u"follow\n"}}},
      {"byte-order mark before a date", u"\uFEFF1/5/09 3:04:05 PM x", {{kJan5At1504, u"x\r\n"}}},
      {"byte-order mark in an undated line", u"\uFEFFundated\n", {{0, u"\uFEFFundated\n"}}},
      {"text in front of the date is lost", u"Note: 1/5/09 3:04:05 PM msg", {{kJan5At1504, u"msg\r\n"}}},
      {"CR LF line ends", u"1/5/09 3:04:05 PM a\r\nundated\r\n", {{kJan5At1504, u"a\r\nundated\r\n"}}},
      {"a marker needs the blank after it", u"1/5/09 3:04:05 PMx", {{kJan5At1504 - 12 * 3600, u"PMx\r\n"}}},
      {"a year of four digits at most", u"1/5/20090 3:04:05 x", {}},
      {"digits before the date run into it", u"v21/5/09 3:04:05 x", {}},
  };
  // Noon on 1 July is 16:00 UTC in this zone, hence 1246464000. A dated line gets CR LF whatever
  // its own end was, while undated lines keep theirs. The line with the impossible month 13 is
  // lost, and the undated line after it becomes an entry of its own with the last valid time.
  for (const auto& c : cases) {
    std::vector<SOldLogEntry> entries = NOldTextLog::Parse(Utf16LeBytes(c.text));
    ASSERT_EQ(entries.size(), c.entries.size()) << c.what;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].time, c.entries[i].first) << c.what;
      EXPECT_EQ(entries[i].text, CStr(c.entries[i].second)) << c.what;
    }
  }
}

TEST(OldTextLog, MegabyteLinesConvert) {
  CPinnedZone zone;
  std::u16string big(1 << 20, u'x');
  std::string bytes = Utf16LeBytes(u"1/5/09 3:04:05 PM " + big + u"\n" + big + u"\n");
  bytes += '\x41';  // an odd last byte
  std::vector<SOldLogEntry> entries = NOldTextLog::Parse(bytes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].time, kJan5At1504);
  // Each run of x has 2^20 characters; the dated line gains CR LF and the undated one keeps its
  // LF, which makes the 3. The odd last byte is half a UTF-16 unit and adds nothing.
  EXPECT_EQ(entries[0].text.GetLength(), 2 * (1 << 20) + 3);
}

using COldLogConversion = CLogFixture;

TEST_F(COldLogConversion, ConvertedWhenTheTableIsMadeAndThenDeleted) {
  CPinnedZone zone;
  const sfs::path oldLog = Folder() / "Aldrane.LOG";
  std::ofstream(oldLog, std::ios::binary) << Utf16LeBytes(u"intro\n1/5/09 3:04:05 PM first\r\nnext\r\n");
  auto log = OpenLog();
  // The reply is still the fixture's 0, which lets the conversion go ahead.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, kMessageOkCancel);
  EXPECT_TRUE(boxes[0].exclamation);
  EXPECT_FALSE(sfs::exists(oldLog));
  EXPECT_EQ(log->GetRowCount(), 2);
  // The text before the first date has time 0, so the range must start at 0 to include it.
  std::vector<SMessageItem> rows = log->Query(CStr::FromUtf8(Database().string()), 0, kJan5At1504, {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].time, kJan5At1504);
  EXPECT_EQ(rows[0].text, CStr(u"first\r\nnext\r\n"));
  EXPECT_EQ(rows[0].severity, kSeverityInfo);
  EXPECT_EQ(rows[1].text, CStr(u"intro\n"));
  EXPECT_TRUE(rows[1].userName.IsEmpty());

  // Once the table is there the old log is not looked at again.
  std::ofstream(oldLog, std::ios::binary) << Utf16LeBytes(u"1/5/09 3:04:05 PM again");
  log = OpenLog();
  EXPECT_TRUE(sfs::exists(oldLog));
  EXPECT_EQ(log->GetRowCount(), 2);
}

TEST_F(COldLogConversion, DeclinedConversionKeepsTheOldLog) {
  const sfs::path oldLog = Folder() / "Aldrane.LOG";
  std::ofstream(oldLog, std::ios::binary) << Utf16LeBytes(u"1/5/09 3:04:05 PM first");
  // Has to be set before OpenLog, because the box comes up while the log is being opened.
  boxReply = SMessageReply::kCancel;
  auto log = OpenLog();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(sfs::exists(oldLog));
  EXPECT_EQ(log->GetRowCount(), 0);
}

}  // namespace
