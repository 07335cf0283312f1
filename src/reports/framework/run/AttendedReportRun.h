// Whether the report being run is shown to a user who may be asked a question: set for the run of a report
// that opens in a window. A run into a file or a printer, or a run outside any scope, is unattended.
#pragma once

class CAttendedReportRun {
 public:
  explicit CAttendedReportRun(bool attended) : m_previous(Flag()) { Flag() = attended; }
  ~CAttendedReportRun() { Flag() = m_previous; }
  CAttendedReportRun(const CAttendedReportRun&) = delete;
  CAttendedReportRun& operator=(const CAttendedReportRun&) = delete;

  static bool IsAttended() { return Flag(); }

 private:
  static bool& Flag() {
    static thread_local bool attended = false;
    return attended;
  }

  bool m_previous;
};
