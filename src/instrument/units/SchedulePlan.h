// Planning of a unit's diagnostic schedule: which entry is due now and, when none is, after how long to
// look again. Entry 0 runs monthly on one day, entry 1 weekly on one weekday, entries 2 and 3 daily; each
// has a time window (times of day in seconds since midnight, crossing midnight when the end is before the
// start).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

struct SScheduleEntry {
  bool hasTests = false;
  bool doneToday = false;
  int32_t start = 0;
  int32_t end = 0;
};

struct SSchedule {
  static constexpr int kEntries = 4;
  std::array<SScheduleEntry, kEntries> entries{};
  int32_t dayOfMonth = 0;  // zero-based, for entry 0
  int32_t weekday = 0;     // 0 Sunday, for entry 1
};

struct SSchedulePlan {
  int dueEntry = -1;    // the entry to offer now, or -1
  int32_t timerMs = 0;  // the re-check timer when none is due; 0: no entry pending
};

bool IsScheduleEntryDue(const SSchedule& schedule, int entry, const std::tm& now);
// Seconds until the entry is looked at again (for an entry that is not due).
int32_t ScheduleRecheckDelay(const SSchedule& schedule, int entry, const std::tm& now);
// The first due entry of those with tests and not done today; else the smallest re-check delay, 7,200 s
// and more cut to one hour; one hour when every entry with tests is done; no timer without tests.
SSchedulePlan PlanSchedule(const SSchedule& schedule, const std::tm& now);
