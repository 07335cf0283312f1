/*
 * Drives CInstLogFile against a real file in a temporary folder and a fake clock: reading older
 * record versions, filtering, the daily rewrite that drops old records, appending, and copying
 * entries to the application log. Tests that need history put it there with WriteRecords or a
 * script, act through Store(), and then read back with ReadAll or compare raw bytes. A successful
 * rewrite leaves its date in the unit's LogFileUpdate setting, so tests look at that setting as
 * well as at the file. The last test covers only the registry of event descriptions.
 */
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/settings/OptionKeyNotify.h"
#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "security/instlog/InstLogTestSupport.h"

namespace {

using NInstLog::SInstLogEntry;
using NInstLog::SInstLogFilter;

// Records of versions 0, 1 and 2 as struct.pack lays them out, and the version-2 file they rewrite to.
const char kRecordsScript[] = R"(
import struct, sys, time
def tm(t):
    g = time.gmtime(t)
    return struct.pack('<9h', g.tm_sec, g.tm_min, g.tm_hour, g.tm_mday, g.tm_mon - 1, g.tm_year - 1900,
                       (g.tm_wday + 1) % 7, g.tm_yday - 1, 0)
def wide(s):
    b = s.encode('utf-16-le')
    return struct.pack('<BHI', 0xE0, 1, len(b) + 2) + b + b'\0\0'
now = int(sys.argv[3])
recs = [(0, 'Zero \u00fc', now - 3 * 86400), (1, 'abcde', now - 2 * 86400), (9, 'Nine', now - 86400)]
old = struct.pack('<H', 0) + wide(recs[0][1]) + struct.pack('<H', 0) + tm(recs[0][2])
old += struct.pack('<HH', 1, 5) + b'abcde' + struct.pack('<H', 1) + tm(recs[1][2])
old += struct.pack('<H', 2) + wide(recs[2][1]) + struct.pack('<H', 9) + tm(recs[2][2])
new = b''.join(struct.pack('<H', 2) + wide(s) + struct.pack('<H', c) + tm(t) for c, s, t in recs)
open(sys.argv[1], 'wb').write(old)
open(sys.argv[2], 'wb').write(new)
)";

std::string ReadLogBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tells whether a path still leads to the same file: appending keeps the inode, while putting a
// new file in its place changes it. A missing file gives 0.
ino_t Inode(const std::filesystem::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Installs itself as the program's option flags for as long as it lives and uninstalls itself at
// the end. It can't be copied, since the destruction of a copy would uninstall the original.
class CFlags : public COptionKeyNotify {
 public:
  CFlags() { Install(this); }
  ~CFlags() override { Install(nullptr); }
  CFlags(const CFlags&) = delete;
  CFlags& operator=(const CFlags&) = delete;
  uint16_t GetFlag(int flag) const override { return flag >= 0 && flag < kFlagCount ? m_flags[flag] : 0; }
  void SetFlag(int flag, uint16_t value) override {
    if (flag >= 0 && flag < kFlagCount) m_flags[flag] = value;
  }

 private:
  std::array<uint16_t, kFlagCount> m_flags{};
};

class InstLogFileTest : public CInstLogFixture {};

TEST_F(InstLogFileTest, ReadsRecordsOfVersionsZeroToTwoAndRewritesThemAsVersionTwoKeepingTheirCodes) {
  const auto expected = m_folder.Path() / "expected.bin";
  // Python builds both files, so the expected bytes don't depend on the C++ writer under test. The
  // three input records differ in version: 0 has a wide text, 1 a counted byte text, and 2 a wide
  // text again. The time is nine 16-bit fields in the conventions of struct tm, with months from 0
  // and years from 1900.
  auto run = testsupport::RunProgram(
      {testsupport::kSystemPython, "-c", kRecordsScript, LogPath().string(), expected.string(), std::to_string(kNow)});
  ASSERT_EQ(run.exitCode, 0);

  auto entries = ReadAll();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, CStr(u"Zero \u00fc"));
  EXPECT_EQ(entries[1].text, CStr(u"abcde"));
  EXPECT_EQ(entries[1].GetCategory(), 1);
  EXPECT_EQ(entries[2].text, CStr(u"Nine"));
  EXPECT_EQ(entries[2].GetCategory(), 0);  // no description of its own: listed as 0
  // The stored code has to survive although the entry is listed under 0; otherwise the rewrite
  // below would turn the 9 into a 0 for good.
  EXPECT_EQ(entries[2].storedCode, 9);
  EXPECT_EQ(entries[2].time.ToTime64(), kNow - kDay);

  EXPECT_TRUE(Store().Maintain());
  EXPECT_EQ(Bytes(), ReadLogBytes(expected));
  EXPECT_FALSE(unit->settings["LogFileUpdate"].empty());
}

TEST_F(InstLogFileTest, TheFilterAdmitsByTimeCategoryAndNumberPattern) {
  const CDateTime t(kNow);
  // Time bounds are inclusive. An empty category list admits nothing, with one exception in the
  // table: a number pattern decides alone, so "(^1$)" still admits 1. In the case "0 and other", 7
  // stands for the other events, which take in 2, 5, 6 and 9 but not 1, 3 or 4.
  struct SCase {
    const char* name;
    int64_t start, end;  // 0: open
    std::vector<int32_t> categories;
    const char* pattern;  // null: no number filter
    std::vector<int32_t> admitted, refused;
  } cases[] = {
      {"start and end equal to the time", kNow, kNow, {0}, nullptr, {0}, {1}},
      {"start after the time", kNow + 1, 0, {0}, nullptr, {}, {0}},
      {"end before the time", 0, kNow - 1, {0}, nullptr, {}, {0}},
      {"empty list", kNow - 10, kNow + 10, {}, nullptr, {}, {0, 1, 2, 5, 7}},
      {"0 and other", 0, 0, {0, 7}, nullptr, {0, 2, 5, 6, 9}, {1, 3, 4}},
      {"number pattern", 0, 0, {0}, "(^1$)|(^5.*$)", {1, 5, 50, 59}, {0, 15, 2}},
      {"pattern with an empty list", 0, 0, {}, "(^1$)", {}, {1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SInstLogFilter f;
    if (c.start) f.start = CDateTime(c.start);
    if (c.end) f.end = CDateTime(c.end);
    f.categories = c.categories;
    if (c.pattern) {
      f.numberFilterOn = true;
      // The pattern is matched against the category written as a decimal number, so "^5.*$" takes
      // 5, 50 and 59 but not 15.
      f.numberPattern = std::regex(c.pattern, std::regex::ECMAScript);
    }
    for (int32_t category : c.admitted) EXPECT_TRUE(f.Admits(category, t)) << category;
    for (int32_t category : c.refused) EXPECT_FALSE(f.Admits(category, t)) << category;
  }
}

TEST_F(InstLogFileTest, AnIteratorKeepsTheNewestOfItsMaximumInTheAskedOrder) {
  std::vector<SRec> records;
  // The times run from kNow - 5000 to kNow - 1, so the newest 1000 start at kNow - 1000. Both
  // orders must pick that same set; the order decides only which end comes first.
  for (int i = 0; i < 5000; ++i) records.push_back({static_cast<uint16_t>(i % 2), u"e", kNow - 5000 + i});
  WriteRecords(records);

  auto newest = ReadAll(true, 1000);
  ASSERT_EQ(newest.size(), 1000u);
  EXPECT_EQ(newest.front().time.ToTime64(), kNow - 1);
  EXPECT_EQ(newest.back().time.ToTime64(), kNow - 1000);

  auto oldestFirst = ReadAll(false, 1000);
  ASSERT_EQ(oldestFirst.size(), 1000u);
  EXPECT_EQ(oldestFirst.front().time.ToTime64(), kNow - 1000);
  EXPECT_EQ(oldestFirst.back().time.ToTime64(), kNow - 1);

  // The default maximum of 0 sets no limit.
  EXPECT_EQ(ReadAll(true).size(), 5000u);
}

TEST_F(InstLogFileTest, TheDailyRewriteKeepsTheNewestTenThousandAndWhatIsWithinItsRetention) {
  struct SCase {
    const char* analysisDays;
    size_t kept;
  } cases[] = {{nullptr, 10000}, {"200", 12000}, {"99", 10000}, {"101", 12000}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.analysisDays ? c.analysisDays : "default");
    std::vector<SRec> records;
    // The old records are 100 days old less up to 1999 seconds, which puts them between the cases
    // of 99 and 101 days. They are kept only beyond the 10000 newest, so the result is either
    // 10000 or 12000.
    for (int i = 0; i < 2000; ++i) records.push_back({0, u"old", kNow - 100 * kDay + i});
    for (int i = 0; i < 10000; ++i) records.push_back({static_cast<uint16_t>(i % 6), u"new", kNow - 1000 + i});
    WriteRecords(records);
    // This drops the previous case's Analysis value and also the LogFileUpdate date its rewrite
    // left behind.
    unit->settings.clear();
    if (c.analysisDays) unit->settings["Analysis"] = c.analysisDays;

    EXPECT_TRUE(Store().Maintain());
    auto entries = ReadAll();
    EXPECT_EQ(entries.size(), c.kept);
  }
}

TEST_F(InstLogFileTest, OlderRecordsPastTheirRetentionOrOfOtherCategoriesAreDropped) {
  std::vector<SRec> records{
      {1, u"calibration 80 days", kNow - 80 * kDay},  // within 90
      {3, u"service 70 days", kNow - 70 * kDay},      // past 60
      {5, u"other", kNow - kDay},                     // category 5: only among the newest
      {9, u"no description", kNow - kDay},
  };
  // These fill the quota of the newest 10000, so the four records above have to qualify by
  // category and age. Only the calibration record does, which gives 10001.
  for (int i = 0; i < 10000; ++i) records.push_back({2, u"new", kNow - 1000 + i});
  WriteRecords(records);
  EXPECT_TRUE(Store().Maintain());
  auto entries = ReadAll();
  ASSERT_EQ(entries.size(), 10001u);
  EXPECT_EQ(entries[0].text, CStr(u"calibration 80 days"));
  EXPECT_EQ(entries[1].text, CStr(u"new"));
}

TEST_F(InstLogFileTest, ARecordThatEndsTheReadingLeavesTheFileByteIdentical) {
  // The tails differ in what comes after them. The version 3 tail is complete in every other
  // respect, with an empty text, a code and 18 bytes of time, so only its version number can stop
  // the reading.
  struct SCase {
    const char* name;
    std::string tail;
    bool recordAfter;
  } cases[] = {
      {"cut record", std::string("\x02\x00\xE0\x01\x00\x10\x00\x00\x00ab", 11), false},
      {"version 3", std::string("\x03\x00\xE0\x01\x00\x00\x00\x00\x00\x02\x00", 11) + std::string(18, '\0'), true},
      {"text in no binary form", std::string("\x02\x00\x41\x42", 4) + std::string(20, '\0'), true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecords({{0, u"before", kNow - 200 * kDay}, {1, u"also before", kNow - kDay}});
    std::ofstream(LogPath(), std::ios::binary | std::ios::app) << c.tail;
    // A good record after the bad one shows that reading doesn't skip ahead: "after" must not be
    // among the entries found below.
    if (c.recordAfter) WriteRecords({{2, u"after", kNow}}, std::ios::app);
    const std::string bytes = Bytes();
    unit->settings.clear();

    EXPECT_FALSE(Store().Maintain());
    // A rewrite from a partial reading would lose everything behind the bad record, so the file
    // has to stay as it is.
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(unit->settings.count("LogFileUpdate"), 0u);  // tried again with the next write
    auto entries = ReadAll();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].text, CStr(u"also before"));
  }
}

TEST_F(InstLogFileTest, WritesRewriteOnceADayUnderTheSerialNumbersName) {
  EXPECT_EQ(Store().GetFile().GetFullPath(), CStr::FromUtf8(LogPath().string()));
  SInstLogEntry entry;
  entry.desc = NInstLog::FindEventDesc(2, -1);
  entry.text = CStr(u"comment");
  entry.time = CDateTime(kNow);

  Store().Write(entry, false);
  ASSERT_TRUE(std::filesystem::exists(LogPath()));
  const std::string firstDay = unit->settings["LogFileUpdate"];
  EXPECT_EQ(firstDay, CDateTime(kNow).GetDateText().ToUtf8());
  const ino_t first = Inode(LogPath());

  Store().Write(entry, false);  // same day: appended, not rewritten
  // The same inode shows that the entry was appended to the existing file.
  EXPECT_EQ(Inode(LogPath()), first);

  clock.SetWallTime(kNow + kDay);
  Store().Write(entry, false);
  // The first write of the next day replaces the file and moves the date on; the count of three
  // below shows that no entry was lost.
  EXPECT_NE(Inode(LogPath()), first);
  EXPECT_NE(unit->settings["LogFileUpdate"], firstDay);
  auto entries = ReadAll();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].GetCategory(), 2);
}

TEST_F(InstLogFileTest, InTheSecuredModeAnEntryAskedForIsCopiedToTheApplicationLog) {
  // The fake log is handed over to the message system, so its calls are collected in a shared
  // record that the test can still read.
  auto record = std::make_shared<SFakeLogRecord>();
  InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
  CFlags flags;
  SInstLogEntry entry;
  entry.desc = NInstLog::FindEventDesc(2, -1);
  entry.text = CStr(u"valve 4 stuck");
  entry.time = CDateTime(kNow);

  Store().Write(entry, true);  // secured mode off
  flags.SetFlag(COptionKeyNotify::kSecuredMode, 1);
  Store().Write(entry, false);  // not asked
  Store().Write(entry, true);
  // Of the three writes only the last has both the secured mode on and a copy asked for. All three
  // still reach the instrument log, as the count further down shows.
  ASSERT_EQ(record->added.size(), 1u);
  EXPECT_EQ(record->added[0].kind, kMessageLogOnly);
  EXPECT_EQ(record->added[0].severity, kSeverityNormal);
  EXPECT_NE(record->added[0].text.FindText(CStr(u"1234")), -1);
  EXPECT_NE(record->added[0].text.FindText(CStr(u"valve 4 stuck")), -1);
  EXPECT_EQ(ReadAll().size(), 3u);
  // The fake log is program-wide and would otherwise stay installed for the tests that follow.
  ResetUserMessagesForTest();
}

TEST_F(InstLogFileTest, AStoreWhoseLogIsGoneIsEmptyAndWritesNothing) {
  WriteRecords({{0, u"x", kNow}});
  // The weak pointer is empty from the start, which is the state a store is in once its log has
  // been destroyed. Iterate must still return an iterator, one that is already at its end.
  CInstLogFile orphan{std::weak_ptr<NInstLog::CInstLogBase>()};
  SInstLogFilter f;
  f.AdmitAllCategories();
  EXPECT_TRUE(orphan.Iterate(0, f)->AtEnd());
  EXPECT_FALSE(orphan.Maintain());
}

TEST(EventDescTest, LookupByExactVariantOrTheHighestOfTheCode) {
  NInstLog::RegisterEventDesc(std::make_shared<NInstLog::SEventDesc>(3, 40, 1, 7001, nullptr, 0));
  NInstLog::RegisterEventDesc(
      std::make_shared<NInstLog::SEventDesc>(3, 40, 4, 7004, nullptr, 2, std::initializer_list<CStr>{u"a", u"", u"b"}));
  NInstLog::RegisterEventDesc(std::make_shared<NInstLog::SEventDesc>(3, 41, 0, 7100, nullptr, 0));
  // Variant -1 asks for the highest registered one, 4 out of 1 and 4. An exact variant that isn't
  // there gives the shared empty description and not a neighbour.
  EXPECT_EQ(NInstLog::FindEventDesc(40, -1)->nameId, 7004);
  EXPECT_EQ(NInstLog::FindEventDesc(40, 1)->nameId, 7001);
  EXPECT_EQ(NInstLog::FindEventDesc(40, 2), NInstLog::EmptyEventDesc());
  EXPECT_EQ(NInstLog::FindEventDesc(39, -1), NInstLog::EmptyEventDesc());
  // Empty texts are dropped on construction, so the list of three keeps two.
  EXPECT_EQ(NInstLog::FindEventDesc(40, -1)->texts, (std::vector<CStr>{u"a", u"b"}));
}

}  // namespace
