/*
 * Decides, for a schedule and a given time, which diagnostic entry is due or how long to wait
 * before looking again. PlanSchedule walks the entries in order and stops at the first due one,
 * collecting the re-check delays of the others. Nothing is changed here: the caller supplies the
 * time and keeps the timer and the done marks.
 */
#include "instrument/units/SchedulePlan.h"

#include <algorithm>

namespace {

constexpr int32_t kHourS = 3600;
constexpr int32_t kLastSecond = 86399;
constexpr int32_t kLongestWaitMs = 7200000;

int32_t TimeOfDay(const std::tm& t) { return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec; }

bool IsEntryDay(const SSchedule& schedule, int entry, const std::tm& now) {
  if (entry == 0) return now.tm_mday == schedule.dayOfMonth + 1;
  if (entry == 1) return now.tm_wday == schedule.weekday;
  return true;
}

}  // namespace

bool IsScheduleEntryDue(const SSchedule& schedule, int entry, const std::tm& now) {
  if (entry < 0 || entry >= SSchedule::kEntries || !IsEntryDay(schedule, entry, now)) return false;
  const SScheduleEntry& e = schedule.entries[static_cast<size_t>(entry)];
  const int32_t t = TimeOfDay(now);
  // A window from 79200 to 7200 (22:00 to 02:00) holds both 82800 (23:00) and 3600 (01:00).
  if (e.end < e.start) return (e.start <= t && t <= kLastSecond) || (0 <= t && t <= e.end);
  return e.start <= t && t <= e.end;
}

int32_t ScheduleRecheckDelay(const SSchedule& schedule, int entry, const std::tm& now) {
  if (!IsEntryDay(schedule, entry, now)) return kHourS;
  const SScheduleEntry& e = schedule.entries[static_cast<size_t>(entry)];
  const int32_t t = TimeOfDay(now);
  // After the start the window of today is no longer ahead, so the entry is looked at hourly.
  return t < e.start ? e.start - t : kHourS;
}

SSchedulePlan PlanSchedule(const SSchedule& schedule, const std::tm& now) {
  SSchedulePlan plan;
  int32_t smallest = -1;
  for (int entry = 0; entry < SSchedule::kEntries; ++entry) {
    const SScheduleEntry& e = schedule.entries[static_cast<size_t>(entry)];
    if (!e.hasTests || e.doneToday) continue;
    if (IsScheduleEntryDue(schedule, entry, now)) {
      plan.dueEntry = entry;
      return plan;
    }
    const int32_t delay = ScheduleRecheckDelay(schedule, entry, now);
    smallest = smallest < 0 ? delay : std::min(smallest, delay);
  }
  if (smallest >= 0) {
    // A delay of 7199 s is waited in full (7,199,000 ms), while 7200 s becomes 3,600,000 ms.
    plan.timerMs = smallest * 1000 >= kLongestWaitMs ? kHourS * 1000 : smallest * 1000;
  } else {
    // Every entry with tests is done for today: look again in an hour.
    for (const SScheduleEntry& e : schedule.entries)
      if (e.hasTests && e.doneToday) plan.timerMs = kHourS * 1000;
  }
  return plan;
}
