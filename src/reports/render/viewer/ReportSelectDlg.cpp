/*
 * Fills a check list from the report options and writes each changed tick straight back to them.
 * The constructor adds the rows and keeps their names; once the fields are attached, the name with
 * the most characters decides how far the list and dialog grow and the buttons move. Each row
 * carries its option index as item value, which leads the tick handler back to the report type.
 */
#include "reports/render/viewer/ReportSelectDlg.h"

#include <algorithm>

#include "platform/win/WindowSystem.h"
#include "reports/render/viewer/ReportSelectOptions.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/lists/CheckListBoxField.h"

using namespace platform::win;

namespace {
constexpr int kNamePadding = 30;
}  // namespace

CReportSelectDlg::CReportSelectDlg(Hwnd parent, CReportSelectOptions& options)
    : CHVFormDialog(parent, kTemplateId), m_options(options) {
  m_list = static_cast<CHVCheckListBoxField*>(AddField(MakeCheckListBoxField(kListId)));
  m_list->CheckedEvents().Bind(this, kEventCheckChanged, &CReportSelectDlg::OnReportChecked);
  for (int32_t i = 0; i < m_options.GetReportCount(); ++i) {
    // Skipped types make row and option index differ: with option 1 off, row 1 carries value 2.
    if (!m_options.IsReportFeatureEnabled(i)) continue;
    const CStr name = m_options.GetReportName(i);
    m_list->AddItem(name, i, m_options.IsReportSelected(i));
    m_names.push_back(name);
  }
}

// Cancel moves c pixels further than OK. A growth of 20 gives c = 6 and shifts of 7 and 13; a
// growth of 5 gives 2 and 2.
std::pair<int, int> CReportSelectDlg::ButtonShifts(int growth) {
  const int c = growth < 6 ? 0 : (growth < 8 ? 2 : (growth < 10 ? 4 : 6));
  return {(growth - c) / 2, (growth + c) / 2};
}

bool CReportSelectDlg::AttachFields() {
  // The fitting measures and moves the real controls, so it follows the base call.
  const bool answer = CHVFormDialog::AttachFields();
  FitListToNames();
  return answer;
}

void CReportSelectDlg::FitListToNames() {
  WindowSystem& system = System();
  const Hwnd dialog = GetEditorWindow();
  const Hwnd list = system.GetDlgItem(dialog, kListId);
  if (dialog == kNoWindow || list == kNoWindow || m_names.empty()) return;
  const auto longest = std::max_element(m_names.begin(), m_names.end(),
                                        [](const CStr& a, const CStr& b) { return a.Text().size() < b.Text().size(); });
  std::unique_ptr<DeviceContext> dc = system.GetDC(dialog);
  if (!dc) return;
  const FontHandle old = dc->SelectFont(GetDialogFont());
  const int width = dc->GetTextExtent(longest->Text()).cx;
  dc->SelectFont(old);
  const Rect r = system.GetRectInParent(list);
  // Name width plus padding, less the list's width: a 200 pixel list and a 250 pixel name give 80.
  // Zero or less leaves the layout as it is.
  int growth = r.left + width - r.right + kNamePadding;
  if (growth <= 0) return;
  growth = std::min(growth, kMaxGrowth);
  system.MoveWindow(list, Rect{r.left, r.top, r.right + growth, r.bottom});
  const Rect outer = system.GetWindowRect(dialog);
  system.SetWindowPos(dialog, kNoWindow, 0, 0, outer.Width() + growth, outer.Height(),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!GetOkField() || !GetCancelField()) return;
  const auto [okShift, cancelShift] = ButtonShifts(growth);
  for (const auto& [button, shift] :
       {std::pair{GetOkField()->GetControl(), okShift}, std::pair{GetCancelField()->GetControl(), cancelShift}}) {
    Rect b = system.GetRectInParent(button);
    b.Offset(shift, 0);
    system.MoveWindow(button, b);
  }
}

bool CReportSelectDlg::OnReportChecked(zEvent* event) {
  const int item = event ? event->value : m_list->GetSelection();
  if (item < 0 || item >= m_list->GetItemCount()) return true;
  // The row number must not index the options, since hidden types have no row.
  const int32_t index = m_list->GetItemValue(item);
  if (index < 0 || index >= m_options.GetReportCount()) return true;
  const bool checked = m_list->IsChecked(item);
  if (checked == m_options.IsReportSelected(index)) return true;
  const uint16_t id = m_options.GetReportTypeId(index);
  if (checked)
    m_options.SelectReport(id);
  else
    m_options.DeselectReport(id);
  return true;
}
