// The times of the degas steps as the unit gets them: every two-decimal time to the nearest millisecond, and
// the minutes of a wait no longer than the unit's 32-bit millisecond count holds.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "degas/link/ScrScriptKTR.h"
#include "degas/steps/KTRScriptSteps.h"
#include "platform/resources/Resources.h"
#include "scripts/library/ScrDataList.h"

namespace win = platform::win;

namespace {

// The millisecond word of the step's first record (its payload's first word).
uint32_t FirstWord(CScrAnlStep& step) {
  CScrScriptKTR buffer(256);
  CScrDataList data;
  if (!step.Emit(buffer, 0, data) || buffer.GetSize() < 12) return 0;
  uint32_t word = 0;
  std::memcpy(&word, buffer.GetData() + 8, 4);
  return word;
}

uint32_t ServoLimit(CScrKTRSetServo& servo) {
  CScrScriptKTR buffer(256);
  CScrDataList data;
  if (!servo.Emit(buffer, 0, data) || buffer.GetSize() < 20) return 0;
  uint32_t word = 0;
  std::memcpy(&word, buffer.GetData() + 16, 4);
  return word;
}

TEST(KTRStepTimes, EveryTwoDecimalTimeToTheNearestMillisecond) {
  CScrKTRWait minutes, seconds;
  minutes.m_type = 0;
  seconds.m_type = 1;
  CScrKTRSetServo servo;
  servo.m_controlled = 1;
  int wrong = 0;
  for (uint32_t k = 1; k <= 9999 && wrong < 5; ++k) {
    const double value = k / 100.0;
    minutes.m_minutes.SetValue(value);
    seconds.m_seconds.SetValue(value);
    servo.m_timeLimit.SetValue(value);
    const uint32_t got[3] = {FirstWord(minutes), FirstWord(seconds), ServoLimit(servo)};
    const uint32_t want[3] = {k * 600, k * 10, k * 600};
    for (int i = 0; i < 3; ++i)
      if (got[i] != want[i]) {
        ++wrong;
        ADD_FAILURE() << (i == 1 ? " seconds " : " minutes ") << value << ": " << got[i] << " ms, not " << want[i];
      }
  }
  // The longest wait of the editor fills the count; a longer one from a stored script stops at its end.
  minutes.m_minutes.SetValue(71582.78);
  EXPECT_EQ(4294966800u, FirstWord(minutes));
  minutes.m_minutes.SetValue(99999.99);
  EXPECT_EQ(0xFFFFFFFFu, FirstWord(minutes));
}

// Counts of a stored script beyond their range (a damaged or foreign file) compile to the ends of their words.
TEST(KTRStepTimes, StoredCountsOutOfRangeStopAtTheirWordsEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    uint16_t count;
    uint32_t interval;
  } cases[] = {{3.9, 3, 3}, {-5, 0, 0}, {nan, 0, 0}, {1e300, 0xFFFF, 0xFFFFFFFF}, {70000, 0xFFFF, 70000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CScrKTRRepeatStart repeat;
    repeat.m_count.SetValue(c.value);
    CScrScriptKTR fixed(64);
    CScrDataList data;
    ASSERT_TRUE(repeat.Emit(fixed, 0, data));
    uint16_t count = 0;
    std::memcpy(&count, fixed.GetData() + 8, 2);
    EXPECT_EQ(c.count, count);
    repeat.m_mode = 1;
    repeat.m_interval.SetValue(c.value);
    repeat.m_maximum.SetValue(c.value);
    CScrScriptKTR until(64);
    ASSERT_TRUE(repeat.Emit(until, 0, data));
    uint32_t interval = 0;
    std::memcpy(&count, until.GetData() + 8, 2);
    std::memcpy(&interval, until.GetData() + 8 + 12, 4);
    EXPECT_EQ(c.count, count);
    EXPECT_EQ(c.interval, interval);
  }
}

class KTRStepTimesEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
};

TEST_F(KTRStepTimesEditorTest, TheWaitEditorTakesNoMoreMinutesThanTheUnitCounts) {
  CScrKTRWait wait;
  CScrDataList data;
  const auto type = [this](win::Hwnd dialog, const char16_t* text) {
    const win::Hwnd field = s.GetDlgItem(dialog, 247);
    s.SetFocus(field);
    s.SetWindowText(field, u"");
    s.TypeText(text);
    s.PressKey(win::VK_RETURN);
  };
  win::Hwnd first = win::kNoWindow, second = win::kNoWindow;
  testsupport::InputScript script;
  script.Then([&](win::Hwnd d) {
    first = d;
    type(d, u"71582.79");
  });
  script.Then([&](win::Hwnd d) {
    second = d;
    type(d, u"71582.78");
  });
  script.Install();
  EXPECT_TRUE(wait.Edit(main, true, data, false));
  EXPECT_EQ(first, second) << "the longer time is refused: the editor stays";
  EXPECT_DOUBLE_EQ(71582.78, wait.m_minutes.GetValue());
}

}  // namespace
