/*
 * Shows the report kinds as buttons with consecutive ids, so a choice's index is its button id
 * minus kFirstButtonId. OnInitDialog labels the buttons in use and hides the rest, and OnChoice
 * turns a press back into a report-type id. The choices are held by reference, so the caller's
 * list must outlive the dialog.
 */
#include "reports/editors/notebook/ReportChoice.h"

#include <algorithm>

#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kLeftAlignedButton = 0x100;  // BS_LEFT

}  // namespace

CReportChoice::CReportChoice(const Choices& choices)
    : CHVFormDialog(win::System().GetMainWindow(), kTemplateId), m_choices(choices) {}

bool CReportChoice::OnInitDialog(const win::MessageCall& call) {
  win::WindowSystem& s = win::System();
  const win::Hwnd window = call.Window();
  s.SetWindowText(window, CStr::CStrFromId(kTitleId).c_str());
  const int shown = std::min<int>(kButtonCount, static_cast<int>(m_choices.size()));
  for (int i = 0; i < shown; ++i) {
    const int id = kFirstButtonId + i;
    AddField(std::make_unique<CHVButtonField>(id, this, &CReportChoice::OnChoice));
    if (const win::Hwnd item = s.GetDlgItem(window, id); item != win::kNoWindow) {
      s.SetWindowText(item, (CStr(u" ") + m_choices[static_cast<size_t>(i)].second).c_str());
      s.ModifyStyle(item, 0, kLeftAlignedButton);
    }
  }
  const bool answer = CHVFormDialog::OnInitDialog(call);
  // Buttons without a choice are hidden: with two choices, ids 102 to 105 disappear.
  for (int i = shown; i < kButtonCount; ++i)
    if (const win::Hwnd item = s.GetDlgItem(window, kFirstButtonId + i); item != win::kNoWindow)
      s.ShowWindow(item, win::SW_HIDE);
  return answer;
}

bool CReportChoice::OnChoice(zEvent* event) {
  // An id below 100 becomes a huge unsigned index, so the one range check below refuses ids on
  // either side.
  const auto index = static_cast<size_t>(event->id - kFirstButtonId);
  if (index >= m_choices.size()) return false;
  m_chosen = m_choices[index].first;
  OnOK();
  return true;
}
