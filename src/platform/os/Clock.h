// Time at the platform boundary: the 32-bit millisecond tick count and the wall clock behind one
// injectable clock, local-time conversion, and date and time texts in the system default locale.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform::clock {

// The source of the tick count and of the wall-clock time.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds of a monotonic clock, truncated to 32 bits (wraps after about 49.7 days).
  virtual uint32_t TickCount() = 0;
  // Seconds since 1 January 1970 UTC.
  virtual int64_t WallTime() = 0;
};

// The clock in use: the installed one, or the system clock (CLOCK_MONOTONIC and the real time).
Clock& CurrentClock();
// Installs a clock (nullptr restores the system clock); answers the previous installed one.
Clock* InstallClock(Clock* clock);

inline uint32_t TickCount() { return CurrentClock().TickCount(); }
inline int64_t WallTime() { return CurrentClock().WallTime(); }

// A clock that moves only when told; installs itself for its lifetime.
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t tick = 0, int64_t wallTime = 0);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  uint32_t TickCount() override { return tick_; }
  int64_t WallTime() override { return wallTime_; }
  void SetTick(uint32_t tick) { tick_ = tick; }
  void Advance(uint32_t ms) { tick_ += ms; }
  void SetWallTime(int64_t seconds) { wallTime_ = seconds; }

 private:
  uint32_t tick_;
  int64_t wallTime_;
  Clock* previous_;
};

// Local time of a time (localtime); false when it cannot be converted.
bool LocalTime(int64_t time, std::tm& out);
// Time of local fields (mktime, which normalises out-of-range fields); -1 when they cannot be converted.
int64_t MakeLocalTime(const std::tm& fields);

// The fields formatted with strftime (at most 127 characters); empty when the result does not fit.
std::u16string FormatFields(const std::tm& fields, const char* format);

// The short date (with the full year) and the time with seconds of local fields, in the system default
// locale (from LC_ALL, LC_TIME or LANG). False when the locale is unknown or formatting fails.
bool FormatLocaleDate(const std::tm& fields, std::u16string& out);
bool FormatLocaleTime(const std::tm& fields, std::u16string& out);

// Replaces the system default locale for the formats above ("de_DE", "en_US"; empty restores it).
void SetFormatLocale(const std::string& name);

}  // namespace platform::clock
