/*
 * Asks for the first day a log report covers and, in audit mode, for the log file to read. Opening
 * the dialog swaps a placeholder for a date picker and proposes the stored start; confirming
 * parses the picker's text, stores the new start and publishes the results. The start is kept with
 * the unit when there is one, and in the settings file in audit mode. The caller's destination is
 * written only as the last step of a successful confirmation.
 */
#include "security/log/ReportLogDlg.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "platform/os/Clock.h"
#include "platform/win/commoncontrols/DateTimeControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTextBadDate = 3367;
constexpr char16_t kUnitStartKey[] = u"LogStartDate";
constexpr char16_t kAuditStartKey[] = u"AuditTrailLogStartDate";
constexpr char16_t kPrivateSection[] = u"private";
constexpr int kAuditStartSize = 512;

CFileSpec SettingsFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

CStr DecimalText(int64_t value) { return CStr::FromUtf8(std::to_string(value)); }

}  // namespace

// The destination is kept both as a reference and as a copy, so the caller's object must outlive
// the dialog.
CReportLogDlg::CReportLogDlg(win::Hwnd parent, uint32_t templateId, CReportDest& destination,
                             std::shared_ptr<NInstLog::CUnitConfig> unit, bool auditMode, std::vector<CFileSpec> files,
                             uint32_t titleId)
    : CMessageFormDlg(parent, templateId),
      m_callerDestination(destination),
      m_destination(destination),
      m_unit(std::move(unit)),
      m_auditMode(auditMode),
      m_files(std::move(files)) {
  if (titleId != 0) SetTitle(CStr::CStrFromId(titleId));
  if (m_auditMode) m_fileList = Add(MakeUniqueListBoxField(kFileListId));
}

// The outputs stay untouched when a slash is missing, but are overwritten when a number is out of
// range. Text after the year's digits is ignored because atoi stops there.
bool CReportLogDlg::ParseDateText(const CStr& text, int& month, int& day, int& year) {
  const std::string narrow = text.ToUtf8();
  const size_t first = narrow.find('/');
  const size_t second = first == std::string::npos ? std::string::npos : narrow.find('/', first + 1);
  if (second == std::string::npos) return false;
  month = std::atoi(narrow.substr(0, first).c_str());
  day = std::atoi(narrow.substr(first + 1, second - first - 1).c_str());
  year = std::atoi(narrow.substr(second + 1).c_str());
  return year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int64_t CReportLogDlg::ReadStoredStart() const {
  const int64_t now = platform::clock::WallTime();
  if (m_unit) {
    // The default travels as decimal text, so it and a stored value take the same conversion: at
    // 1700000000 it is "1697321600".
    const CStr text = m_unit->GetUnitSetting(kUnitStartKey, DecimalText(now - kDefaultLookBack));
    return std::strtoll(text.ToUtf8().c_str(), nullptr, 10);
  }
  if (m_auditMode) {
    CStr text;
    SettingsFile().GetProfileString(kPrivateSection, kAuditStartKey, text, kAuditStartSize, CStr());
    const int64_t value = std::strtoll(text.ToUtf8().c_str(), nullptr, 10);
    // Empty or non-numeric text converts to 0, which therefore means that no start is stored.
    return value == 0 ? now : value;
  }
  return 0;
}

bool CReportLogDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  win::WindowSystem& s = win::System();
  const win::Hwnd dialog = GetEditorWindow();
  // The rectangle must be read before the placeholder is destroyed; the picker then takes over its
  // place and id. Without a placeholder there is no picker, and ConfirmOk refuses.
  if (const win::Hwnd placeholder = s.GetDlgItem(dialog, kDateControlId); placeholder != win::kNoWindow) {
    const win::Rect rect = s.GetRectInParent(placeholder);
    s.DestroyWindow(placeholder);
    m_datePicker = win::datetime::Create(dialog, rect, kDateControlId, win::WS_VISIBLE | win::WS_TABSTOP);
  }
  if (m_auditMode && m_fileList) {
    // ConfirmOk uses the selected row as an index into m_files, so rows must keep that order.
    for (const CFileSpec& file : m_files) m_fileList->AddItemText(file.GetFileName());
    if (!m_files.empty()) m_fileList->SetSelection(0, true);
  } else {
    for (int id : {kFileLabelId, kFileListId})
      if (const win::Hwnd h = s.GetDlgItem(dialog, id); h != win::kNoWindow) s.ShowWindow(h, win::SW_HIDE);
  }
  if (const int64_t start = ReadStoredStart(); start > 0 && m_datePicker != win::kNoWindow)
    win::datetime::SetTime(m_datePicker, start);
  return answer;
}

bool CReportLogDlg::ConfirmOk() {
  if (m_datePicker == win::kNoWindow) return false;
  // Set before the text is read, since ParseDateText needs month, day and year in this order with
  // slashes.
  win::datetime::SetFormat(m_datePicker, u"MM/dd/yyyy");
  int month = 0, day = 0, year = 0;
  if (!ParseDateText(CStr(win::System().GetWindowText(m_datePicker)), month, day, year)) {
    ShowMessageBoxId(kTextBadDate, nullptr, kSeverityNormal);
    return false;
  }
  // For 03/05/2024 the fields are year 124, month 2, day 5; the zeroed clock fields give midnight,
  // and -1 lets the zone decide on daylight saving.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_isdst = -1;
  const int64_t start = platform::clock::MakeLocalTime(fields);
  if (start == -1) {
    ShowMessageBoxId(kTextBadDate, nullptr, kSeverityNormal);
    return false;
  }
  m_startTime = start;
  if (m_unit && start >= 0) m_unit->SetUnitSetting(kUnitStartKey, DecimalText(start));
  if (m_auditMode) {
    SettingsFile().WriteProfileString(kPrivateSection, kAuditStartKey, DecimalText(start));
    const int selection =
        m_fileList && m_fileList->HasWindow() ? win::listbox::GetCurSel(m_fileList->GetSafeHwnd()) : -1;
    // Without a list window or a selection the index is -1, and m_chosenFile keeps its value.
    if (selection >= 0 && static_cast<size_t>(selection) < m_files.size())
      m_chosenFile = m_files[static_cast<size_t>(selection)];
  }
  m_callerDestination = m_destination;
  return true;
}
