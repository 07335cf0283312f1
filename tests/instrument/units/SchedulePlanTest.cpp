// Planning of the diagnostic schedule on fixed times, the expected answers computed by python's datetime.
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "instrument/units/SchedulePlan.h"

namespace scheduleplan_test {

struct SCase {
  const char* now;  // "YYYY-MM-DD HH:MM"
  int entry;
  const char* start;
  const char* end;
  int day;  // day of month (zero-based) or weekday, for entries 0 and 1
};

std::tm Parse(const std::string& text) {
  std::tm t{};
  std::istringstream(text) >> std::get_time(&t, "%Y-%m-%d %H:%M");
  t.tm_isdst = -1;
  std::mktime(&t);  // fills the weekday
  return t;
}

int32_t Seconds(const std::string& hhmm) {
  return std::stoi(hhmm.substr(0, 2)) * 3600 + std::stoi(hhmm.substr(3)) * 60;
}

// "due delay" of each case by datetime: the window holds the time (crossing midnight when it ends before
// it starts) on the entry's day; else the seconds until it opens today, or an hour.
std::vector<std::pair<bool, int>> PythonAnswers(const std::vector<SCase>& cases) {
  std::string script =
      "import datetime as d,sys\n"
      "for line in sys.argv[1:]:\n"
      " now,entry,s,e,day=line.split('|'); now=d.datetime.strptime(now,'%Y-%m-%d %H:%M'); entry=int(entry); "
      "day=int(day)\n"
      " s=d.datetime.strptime(s,'%H:%M').time(); e=d.datetime.strptime(e,'%H:%M').time(); t=now.time()\n"
      " today = (entry==0 and now.day==day+1) or (entry==1 and (now.isoweekday()%7)==day) or entry>1\n"
      " inside = (s<=t or t<=e) if e<s else (s<=t<=e)\n"
      " due = today and inside\n"
      " wait = 3600 if not today or t>=s else int((d.datetime.combine(now.date(),s)-now).total_seconds())\n"
      " print(int(due), wait)\n";
  std::vector<std::string> argv = {testsupport::kSystemPython, "-c", script};
  for (const SCase& c : cases)
    argv.push_back(std::string(c.now) + "|" + std::to_string(c.entry) + "|" + c.start + "|" + c.end + "|" +
                   std::to_string(c.day));
  const auto result = testsupport::RunProgram(argv);
  std::vector<std::pair<bool, int>> out;
  std::istringstream in(result.output);
  for (int due = 0, wait = 0; in >> due >> wait;) out.emplace_back(due != 0, wait);
  return out;
}

TEST(SchedulePlan, DueWindowsAndRecheckDelays) {
  const std::vector<SCase> cases = {
      {"2024-01-31 23:30", 2, "22:00", "02:00", 0},  {"2024-01-31 01:00", 2, "22:00", "02:00", 0},
      {"2024-01-31 12:00", 2, "22:00", "02:00", 0},  {"2024-01-31 07:00", 2, "08:00", "09:00", 0},
      {"2024-01-31 07:50", 2, "08:00", "09:00", 0},  {"2024-01-31 09:30", 2, "08:00", "09:00", 0},
      {"2024-01-31 08:30", 0, "08:00", "09:00", 30}, {"2024-01-31 08:30", 0, "08:00", "09:00", 4},
      {"2024-01-31 08:30", 1, "08:00", "09:00", 3},  {"2024-01-31 08:30", 1, "08:00", "09:00", 2},
      {"2024-01-31 08:00", 3, "08:00", "08:00", 0},  {"2024-01-31 00:00", 2, "23:00", "00:00", 0},
  };
  const auto expected = PythonAnswers(cases);
  ASSERT_EQ(cases.size(), expected.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    SCOPED_TRACE(std::string(c.now) + " entry " + std::to_string(c.entry) + " " + c.start + "-" + c.end);
    SSchedule schedule;
    schedule.entries[static_cast<size_t>(c.entry)] = {true, false, Seconds(c.start), Seconds(c.end)};
    schedule.dayOfMonth = schedule.weekday = c.day;
    const std::tm now = Parse(c.now);
    EXPECT_EQ(expected[i].first, IsScheduleEntryDue(schedule, c.entry, now));
    if (!expected[i].first) {
      EXPECT_EQ(expected[i].second, ScheduleRecheckDelay(schedule, c.entry, now));
    }
  }
}

TEST(SchedulePlan, TheSmallestDelayAndAnHourAtMost) {
  const std::tm at7 = Parse("2024-01-31 07:00");
  const struct {
    std::vector<const char*> starts;
    int32_t timerMs;
  } cases[] = {
      {{"07:10", "08:00"}, 600000},  // the smaller of 600 s and 3600 s
      {{"08:30"}, 5400000},          // 5400 s stays
      {{"09:00"}, 3600000},          // 7200 s becomes an hour
      {{"10:00"}, 3600000},          // three hours away: an hour
      {{}, 0},                       // nothing pending: no timer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timerMs);
    SSchedule schedule;
    for (size_t i = 0; i < c.starts.size(); ++i)
      schedule.entries[2 + i] = {true, false, Seconds(c.starts[i]), Seconds(c.starts[i]) + 1800};
    const SSchedulePlan plan = PlanSchedule(schedule, at7);
    EXPECT_EQ(-1, plan.dueEntry);
    EXPECT_EQ(c.timerMs, plan.timerMs);
  }
  // The first due entry is offered; one done today or without tests is passed over.
  SSchedule schedule;
  schedule.entries[1] = {true, false, 0, 86399};
  schedule.weekday = at7.tm_wday;
  schedule.entries[2] = {true, true, 0, 86399};
  schedule.entries[3] = {true, false, 0, 86399};
  EXPECT_EQ(1, PlanSchedule(schedule, at7).dueEntry);
  schedule.entries[1].hasTests = false;
  EXPECT_EQ(3, PlanSchedule(schedule, at7).dueEntry);
  // Every entry with tests done today: looked at again in an hour.
  schedule.entries[3].doneToday = true;
  EXPECT_EQ(-1, PlanSchedule(schedule, at7).dueEntry);
  EXPECT_EQ(3600000, PlanSchedule(schedule, at7).timerMs);
}

}  // namespace scheduleplan_test
