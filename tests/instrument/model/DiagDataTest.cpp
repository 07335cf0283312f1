// The diagnostics data of an analyzer unit: its four items, their stored form in "<serial>.sst" against a
// reader and writer of the layout in python, and the numbers against independent computations.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "persistence/files/FileManager.h"
#include "platform/os/Clock.h"

namespace fs = std::filesystem;

namespace {

// Returns the script's output as text, since some commands print decimal numbers and "make" prints
// hex.
std::string DiagPython(const std::vector<std::string>& args) {
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/diag_file.py"};
  command.insert(command.end(), args.begin(), args.end());
  const auto result = testsupport::RunProgram(command);
  EXPECT_EQ(result.exitCode, 0);
  return result.output;
}

// Reads numbers separated by white space and stops at the first word that is not one, so callers
// check the count.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// Counts the notices, so a test can tell one combined notice from several.
struct SObserver : CDiagData::CObserver {
  void OnDiagChanged() override { ++calls; }
  int calls = 0;
};

constexpr int64_t kDiagNow = 1780000000;

// Runs the diagnostics on a fake clock, so that timers fire when a test says so. The clock is
// declared first and therefore outlives the unit and the other members.
class DiagDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateFileManager(u"Aldrane K618");
    fs::create_directories(m_folder.Path() / "Hardware");
    Settings("");
  }
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  // Overwrites the whole ini and builds a new unit, so keys stored by an earlier unit are gone. A
  // CDiagDataK618 keeps the unit it was given and has to be built after this call to see the new
  // keys.
  void Settings(const std::string& unitKeys) {
    std::ofstream(m_folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=K9\n" << unitKeys;
    m_unit = std::make_shared<CInstConfigK614>(1);
  }
  fs::path Sst() const { return m_folder.Path() / "Hardware" / "K9.sst"; }
  // The clock must move before the timers are run, or none would be due.
  void Tick(uint32_t ms) {
    m_clock.Advance(ms);
    TickTimerService();
  }

  platform::clock::FakeClock m_clock{1000, kDiagNow};
  testsupport::TempFolder m_folder{"diagdata"};
  testsupport::CTestDefaults m_defaults{m_folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigK614> m_unit;
};

// Each threshold is tested just below and at its value: 0.3, 0.6, 0.9 and 1.1 times the limit. At
// 1.1 the lights change from 0x0F to 0x17, so bit 0x08 goes out as bit 0x10 comes on.
TEST_F(DiagDataTest, TheOutgasLimitAndItsLeds) {
  const float limit = CManifoldOutgasRateDiag::GetLimit();
  EXPECT_EQ(static_cast<double>(limit), Numbers(DiagPython({"limit"}))[0]);
  const struct {
    float times;
    unsigned leds;
  } cases[] = {{0.0f, 0},     {0.29f, 0},   {0.3f, 0x01},  {0.594f, 0x01}, {0.6f, 0x03},
               {0.89f, 0x03}, {0.9f, 0x0F}, {1.09f, 0x0F}, {1.1f, 0x17},   {5.0f, 0x17}};
  for (const auto& c : cases) EXPECT_EQ(CManifoldOutgasRateDiag::LedStates(c.times * limit, limit), c.leds) << c.times;
  EXPECT_EQ(CManifoldOutgasRateDiag::LedStates(4.0e-6f, limit), 0x01u);  // 0.594 of the limit
}

TEST_F(DiagDataTest, CountsAndTheChangeTimer) {
  CDiagDataK618 data(m_unit, nullptr);
  auto& counts = static_cast<CAnalysisCountDiag&>(data.GetItem(CDiagDataK618::kCounts));
  SObserver observer;
  data.AddObserver(&observer);
  // Adding an observer already calls it once, so the counts below start from 1.
  EXPECT_EQ(observer.calls, 1);
  // The text is completed/started, so two starts and one completion read 1/2.
  EXPECT_EQ(counts.GetValueText(), CStr(u"0/0"));
  data.OnAnalysisStarted();
  data.OnAnalysisStarted();
  EXPECT_EQ(counts.GetValueText(), CStr(u"0/2"));
  data.OnAnalysisCompleted();
  EXPECT_EQ(counts.GetValueText(), CStr(u"1/2"));
  Tick(100);
  EXPECT_EQ(observer.calls, 2);  // three feeds within 100 ms: one notice
  // No feed came in between, so the timer does not fire a second time.
  Tick(100);
  EXPECT_EQ(observer.calls, 2);
  data.FeedFlags(9, {1, 1});  // no such item: the timer and the save only
  Tick(100);
  EXPECT_EQ(observer.calls, 3);
  data.RemoveObserver(&observer);
}

TEST_F(DiagDataTest, ServiceCycleAndDaysRemaining) {
  // Of these texts, 30 alone is taken as it stands; 500, zero, a negative number and a text that
  // is no number all give 365.
  const std::pair<const char*, int> cycles[] = {{"500", 365}, {"0", 365}, {"30", 30}, {"-3", 365}, {"x", 365}};
  for (const auto& [text, cycle] : cycles) {
    Settings(std::string("RoughingPumpServiceCycle=") + text + "\n");
    CDiagDataK618 data(m_unit, nullptr);
    EXPECT_EQ(static_cast<CServiceDueDiag&>(data.GetItem(1)).GetCycle(), cycle) << text;
  }
  // Reset times a whole number of days before a fixed now, as python's datetime counts them.
  const std::string program =
      "import datetime\nnow=datetime.datetime.fromtimestamp(" + std::to_string(kDiagNow) +
      ", datetime.timezone.utc)\n"
      "print(*[int((now-datetime.timedelta(days=d)).timestamp()) for d in (30, 366, 367, 400)])";
  // The reset times come from python, so the day count is checked against a separate calculation.
  const auto times = Numbers(testsupport::RunProgram({testsupport::kSystemPython, "-c", program}).output);
  ASSERT_EQ(times.size(), 4u);
  // The days left plus a half, truncated towards zero: a day past the cycle is not yet overdue.
  const struct {
    double reset;
    int remaining;
    const char16_t* title;
  } cases[] = {{times[0], 335, u"Days until pump service"},
               {times[1], 0, u"Days until pump service"},
               {times[2], -1, u"Pump service overdue by 1 days"},
               {times[3], -34, u"Pump service overdue by 34 days"}};
  // The cycle is 365 here. A reset 366 days ago leaves -1 + 0.5 = -0.5, which truncates to 0; 367
  // days give -1.5 and so -1, and 400 days give -34.5 and so -34.
  for (const auto& c : cases) {
    // The cast keeps std::to_string from writing decimals into the setting.
    Settings("PumpServiceResetTime=" + std::to_string(static_cast<int64_t>(c.reset)) + "\n");
    CDiagDataK618 data(m_unit, nullptr);
    auto& due = static_cast<CServiceDueDiag&>(data.GetItem(1));
    EXPECT_EQ(due.GetRemainingDays(), c.remaining);
    EXPECT_EQ(due.GetTitle(), CStr(c.title));
  }
  // A missing reset time is created with now; an hour later the days are recomputed.
  Settings("");
  CDiagDataK618 data(m_unit, nullptr);
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"PumpServiceResetTime"), CStr()), CStr::FromUtf8(std::to_string(kDiagNow)));
  auto& due = static_cast<CServiceDueDiag&>(data.GetItem(1));
  EXPECT_EQ(due.GetRemainingDays(), 365);
  // Moving the wall time alone does not run the hourly timer, so the tick that follows is what
  // brings the new count.
  m_clock.SetWallTime(kDiagNow + 2 * 86400);
  Tick(CServiceDueDiag::kHourMs);
  EXPECT_EQ(due.GetRemainingDays(), 363);
}

TEST_F(DiagDataTest, TheN2PoStatisticOverTheLast100Values) {
  CDiagDataK618 data(m_unit, nullptr);
  auto& stat = static_cast<CNitrogenP0Diag&>(data.GetItem(CDiagDataK618::kNitrogenP0));
  data.AddNitrogenP0(750.0f);
  data.AddNitrogenP0(750.0f);  // the same value again counts once
  data.AddNitrogenP0(0.0f);    // 0 is never counted
  EXPECT_EQ(stat.GetStoredCount(), 1);
  std::vector<std::string> args{"stats"};
  for (int i = 0; i < 101; ++i) {
    // 37 leaves 8 when divided by 29, so neighbouring values differ by several units and none is
    // dropped as a repeat: i = 0 gives 740.00 and i = 1 gives 744.01.
    const float v = 740.0f + static_cast<float>((i * 37) % 29) * 0.5f + static_cast<float>(i) * 0.01f;
    data.AddNitrogenP0(v);
    // The 750 from above and these 101 values make 102, so the ring has lost the 750 and the value
    // of i = 0.
    if (i >= 1) args.push_back(std::to_string(static_cast<double>(v)));
  }
  EXPECT_EQ(stat.GetStoredCount(), 100);
  // The values as stored (single precision), the last 100 of 102 counted.
  const auto expected = Numbers(DiagPython(args));
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_NEAR(stat.GetMean(), expected[0], 1e-4);
  EXPECT_NEAR(stat.GetMinimum(), expected[1], 1e-4);
  EXPECT_NEAR(stat.GetMaximum(), expected[2], 1e-4);
  EXPECT_NEAR(stat.GetTwoSigma(), expected[3], 1e-3);
}

TEST_F(DiagDataTest, Subset1616RoundTripsAndARingOfAnotherSizeIsRefused) {
  {
    // The data object is gone before the script reads the file, so the numbers below are what was
    // stored.
    CDiagDataK618 data(m_unit, nullptr);
    data.OnAnalysisStarted();
    data.FeedValues(CDiagDataK618::kOutgasRate, {3.5e-6f});
    data.AddNitrogenP0(761.5f);
  }
  auto read = Numbers(DiagPython({"read", Sst().string()}));
  // Six leading numbers and the 100 places of the ring, the first of which is read[6].
  ASSERT_EQ(read.size(), 106u);
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[1], 0);
  EXPECT_EQ(read[2], static_cast<double>(3.5e-6f));
  EXPECT_EQ(read[3], 0);  // not full
  EXPECT_EQ(read[4], 1);  // position
  EXPECT_EQ(read[5], 761.5);
  EXPECT_EQ(read[6], 761.5);

  // 99 and 101 miss the expected ring size by one on either side. The whole stored set is then
  // refused: the counts stay at 0/0 too, although they come before the ring.
  for (int ring : {100, 99, 101}) {
    const std::string hex = DiagPython({"make", "7", "5", "2e-06", std::to_string(ring)});
    {
      // The inner block closes the stream, so the file is complete when the data object reads it.
      std::ofstream out(Sst(), std::ios::binary);
      for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
        out.put(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    CDiagDataK618 data(m_unit, nullptr);
    auto& counts = static_cast<CAnalysisCountDiag&>(data.GetItem(CDiagDataK618::kCounts));
    auto& stat = static_cast<CNitrogenP0Diag&>(data.GetItem(CDiagDataK618::kNitrogenP0));
    if (ring == 100) {
      // The script was given 7 started and 5 completed, and the text shows the completed ones
      // first.
      EXPECT_EQ(counts.GetValueText(), CStr(u"5/7"));
      EXPECT_EQ(static_cast<CManifoldOutgasRateDiag&>(data.GetItem(2)).GetRate(), 2e-6f);
      EXPECT_EQ(stat.GetStoredCount(), 100);
      EXPECT_NEAR(stat.GetMean(), 749.5, 1e-9);
    } else {
      EXPECT_EQ(counts.GetValueText(), CStr(u"0/0")) << ring;
      EXPECT_EQ(stat.GetStoredCount(), 0) << ring;
    }
  }
}

}  // namespace
