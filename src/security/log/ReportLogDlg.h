// CReportLogDlg: the start date of a log report, with the report destination and, in audit mode, the
// application log database or archive to report. The start proposed comes from the unit's "LogStartDate"
// (31 days back by default) or, in audit mode, from "AuditTrailLogStartDate" (today by default); the date
// chosen is stored there on OK as the local midnight of that day.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/subsets/ReportDest.h"
#include "security/instlog/InstLogBase.h"
#include "ui/dialogs/MessageFormDlg.h"

class CHVListBoxField;

class CReportLogDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1267;
  static constexpr int kDateControlId = 1000;
  static constexpr int kFileLabelId = 1002;
  static constexpr int kFileListId = 1003;
  static constexpr int64_t kDefaultLookBack = 2678400;  // 31 days

  CReportLogDlg(platform::win::Hwnd parent, uint32_t templateId, CReportDest& destination,
                std::shared_ptr<NInstLog::CUnitConfig> unit, bool auditMode, std::vector<CFileSpec> files,
                uint32_t titleId = 0);

  int64_t GetStartTime() const { return m_startTime; }
  CFileSpec GetReportFileSpec() const { return m_chosenFile; }
  const CReportDest& GetDestination() const { return m_destination; }
  platform::win::Hwnd GetDatePicker() const { return m_datePicker; }

  // Month, day and year of a "MM/dd/yyyy" text; false outside year 1900 on, month 1 to 12, day 1 to 31.
  static bool ParseDateText(const CStr& text, int& month, int& day, int& year);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  bool ConfirmOk() override;

 private:
  // The proposed start: 0 keeps the picker's own date.
  int64_t ReadStoredStart() const;

  CReportDest& m_callerDestination;
  CReportDest m_destination;
  std::shared_ptr<NInstLog::CUnitConfig> m_unit;
  bool m_auditMode;
  std::vector<CFileSpec> m_files;
  CFileSpec m_chosenFile;
  int64_t m_startTime = 0;
  platform::win::Hwnd m_datePicker = platform::win::kNoWindow;
  CHVListBoxField* m_fileList = nullptr;
};
