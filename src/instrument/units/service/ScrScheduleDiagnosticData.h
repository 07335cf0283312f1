// CScrScheduleDiagnosticData: a unit's diagnostic schedule: four entries (0 monthly on one day, 1 weekly on
// one weekday, 2 daily, 3 once), each with its test files, a done mark for the day it was offered and a time
// window. No layout of its file is known here: the schedule keeps what it is given (its defaults: no tests),
// and reading or writing its file changes nothing.
#pragma once

#include <array>
#include <ctime>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "instrument/units/SchedulePlan.h"

class CScrScheduleDiagnosticData {
 public:
  CScrScheduleDiagnosticData(const CFileSpec& file, const CStr& name) : m_file(file), m_name(name) {}

  const CFileSpec& GetFile() const { return m_file; }
  const CStr& GetName() const { return m_name; }
  // False: the file is not read (its defaults stay).
  bool Read() { return false; }
  bool Write() const { return false; }
  void Initialise() {}

  void SetTests(int entry, std::vector<CFileSpec> tests);
  const std::vector<CFileSpec>& GetTests(int entry) const { return m_tests[Index(entry)]; }
  void SetWindow(int entry, int32_t start, int32_t end);
  void SetDayOfMonth(int32_t day) { m_plan.dayOfMonth = day; }
  void SetWeekday(int32_t day) { m_plan.weekday = day; }
  // The entry was offered on that day.
  void MarkDone(int entry, const std::tm& day);
  bool IsDone(int entry) const { return m_plan.entries[Index(entry)].doneToday; }
  // Done marks of another day than today go.
  void ClearExpiredDoneMarks(const std::tm& today);
  // Its tests removed, its times reset and its done mark cleared.
  void ClearEntry(int entry);
  bool AnyEntryHasTests() const;
  const SSchedule& GetPlan() const { return m_plan; }

 private:
  static size_t Index(int entry) { return static_cast<size_t>(entry < 0 || entry > 3 ? 0 : entry); }

  CFileSpec m_file;
  CStr m_name;
  SSchedule m_plan;
  std::array<std::vector<CFileSpec>, SSchedule::kEntries> m_tests;
  std::array<int, SSchedule::kEntries> m_doneDay{};
};
