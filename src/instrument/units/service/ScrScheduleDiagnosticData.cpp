/*
 * Keeps the tests, time window and done mark of each schedule entry in parallel arrays, which
 * share one index. That index maps a number outside 0 to 3 to entry 0.
 */
#include "instrument/units/service/ScrScheduleDiagnosticData.h"

#include <algorithm>

namespace {
// Year and day of year in one number: 2 January 2024 gives 2024001. The day stays below 1000, so
// two dates never share a key.
int DayKey(const std::tm& day) { return (day.tm_year + 1900) * 1000 + day.tm_yday; }
}  // namespace

void CScrScheduleDiagnosticData::SetTests(int entry, std::vector<CFileSpec> tests) {
  // Taken before the move below, which leaves the argument's contents unspecified.
  m_plan.entries[Index(entry)].hasTests = !tests.empty();
  m_tests[Index(entry)] = std::move(tests);
}

void CScrScheduleDiagnosticData::SetWindow(int entry, int32_t start, int32_t end) {
  m_plan.entries[Index(entry)].start = start;
  m_plan.entries[Index(entry)].end = end;
}

void CScrScheduleDiagnosticData::MarkDone(int entry, const std::tm& day) {
  m_plan.entries[Index(entry)].doneToday = true;
  m_doneDay[Index(entry)] = DayKey(day);
}

void CScrScheduleDiagnosticData::ClearExpiredDoneMarks(const std::tm& today) {
  for (size_t i = 0; i < m_doneDay.size(); ++i)
    if (m_plan.entries[i].doneToday && m_doneDay[i] != DayKey(today)) m_plan.entries[i].doneToday = false;
}

void CScrScheduleDiagnosticData::ClearEntry(int entry) {
  m_tests[Index(entry)].clear();
  m_plan.entries[Index(entry)] = SScheduleEntry{};
  m_doneDay[Index(entry)] = 0;
}

bool CScrScheduleDiagnosticData::AnyEntryHasTests() const {
  return std::any_of(m_plan.entries.begin(), m_plan.entries.end(), [](const SScheduleEntry& e) { return e.hasTests; });
}
