/*
 * Edits up to three axes on a copy of their settings. The constructor copies each painter's axis
 * record into the values, Load shows them, ApplyRules enables, hides and titles the controls, and
 * on OK Save reads the controls back before Store writes the records. Store runs only after Save
 * has accepted the numbers, so a cancelled or refused dialog leaves the records as they were.
 * Control ids run in parallel: axis k uses the base id plus k, or plus 2k for its pair of scale
 * buttons.
 */
#include "reports/render/graphwin/RSGraphAxisDlg.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace platform::win;

namespace {

// Gives up to ten significant digits whatever the locale: 0.1 becomes "0.1" and 1234567890123
// becomes "1.23456789e+12", well within the buffer.
std::u16string FormatNumber(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
  return {buffer, result.ptr};
}

// Spaces are dropped even inside the number, so "1 000" reads as 1000. The rest must be consumed
// whole: "1,5", "12a" and a leading plus sign fail. On failure v may already hold the part that
// was read.
bool ParseNumber(const std::u16string& text, double& v) {
  std::string narrow;
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    if (c != u' ') narrow += static_cast<char>(c);
  }
  if (narrow.empty()) return false;
  const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
  // from_chars also accepts "inf" and "nan", which cannot serve as limits, hence the test for a
  // finite value.
  return result.ec == std::errc() && result.ptr == narrow.data() + narrow.size() && std::isfinite(v);
}

}  // namespace

CRSGraphAxisDlg::CRSGraphAxisDlg(Hwnd parent, CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2)
    : CTemplateDialog(parent, kTemplateId), m_axes{x, y, y2} {
  for (int k = 0; k < kAxes; ++k) {
    const CGraphAxisPainter* painter = m_axes[static_cast<size_t>(k)];
    SValues& v = m_values[static_cast<size_t>(k)];
    if (!painter) {
      v = SValues{};
      v.minimum = v.maximum = 0.0;
      continue;
    }
    const SReportGraphAxis& axis = painter->GetAxis();
    v.autoMaximum = axis.autoMaximum ? 1 : 0;
    v.autoMinimum = axis.autoMinimum ? 1 : 0;
    // An automatic limit shows what the painter currently uses, a fixed one what the record holds.
    v.maximum = axis.autoMaximum ? painter->GetMaximum() : axis.GetDisplayMaximum();
    v.minimum = axis.autoMinimum ? painter->GetMinimum() : axis.GetDisplayMinimum();
    v.reversed = axis.reversed ? 1 : 0;
    v.gridLines = axis.gridWanted ? 1 : 0;
    v.scale = axis.logPermitted && !axis.linear ? 1 : 0;
  }
}

void CRSGraphAxisDlg::Load() {
  for (int k = 0; k < kAxes; ++k) {
    const SValues& v = m_values[static_cast<size_t>(k)];
    CheckDlgButton(Window(), kAutoMaximum + k, v.autoMaximum);
    CheckDlgButton(Window(), kAutoMinimum + k, v.autoMinimum);
    CheckDlgButton(Window(), kReversed + k, v.reversed);
    CheckDlgButton(Window(), kGridLines + k, v.gridLines);
    SetDlgItemText(Window(), kMaximum + k, FormatNumber(v.maximum));
    SetDlgItemText(Window(), kMinimum + k, FormatNumber(v.minimum));
    // For k = 1 the pair is 1602 and 1603, and scale 1 checks 1603.
    CheckRadioButton(Window(), kScaleLinear + 2 * k, kScaleLinear + 2 * k + 1, kScaleLinear + 2 * k + v.scale);
  }
}

void CRSGraphAxisDlg::ApplyRules() {
  WindowSystem& system = System();
  const auto item = [&](int id) { return system.GetDlgItem(Window(), id); };
  for (int k = 0; k < kAxes; ++k) {
    SValues& v = m_values[static_cast<size_t>(k)];
    // The two automatic flags are taken from the check boxes at once because they decide whether
    // the edits are enabled; the other controls wait for Save.
    v.autoMaximum = IsDlgButtonChecked(Window(), kAutoMaximum + k);
    v.autoMinimum = IsDlgButtonChecked(Window(), kAutoMinimum + k);
    system.EnableWindow(item(kMaximum + k), v.autoMaximum == 0);
    system.EnableWindow(item(kMinimum + k), v.autoMinimum == 0);
    const CGraphAxisPainter* painter = m_axes[static_cast<size_t>(k)];
    if (painter) {
      SetDlgItemText(Window(), kTitle + k, painter->GetAxis().GetTitleText(true).Text());
      const int show = painter->GetAxis().logPermitted ? SW_SHOW : SW_HIDE;
      system.ShowWindow(item(kScaleLinear + 2 * k), show);
      system.ShowWindow(item(kScaleLinear + 2 * k + 1), show);
      continue;
    }
    for (int id : {kTitle + k, kScaleLinear + 2 * k, kScaleLinear + 2 * k + 1, kReversed + k, kAutoMinimum + k,
                   kMinimum + k, kAutoMaximum + k, kMaximum + k, kGridLines + k})
      system.ShowWindow(item(id), SW_HIDE);
  }
}

bool CRSGraphAxisDlg::Save() {
  for (int k = 0; k < kAxes; ++k) {
    if (!m_axes[static_cast<size_t>(k)]) continue;
    SValues& v = m_values[static_cast<size_t>(k)];
    v.autoMaximum = IsDlgButtonChecked(Window(), kAutoMaximum + k);
    v.autoMinimum = IsDlgButtonChecked(Window(), kAutoMinimum + k);
    v.reversed = IsDlgButtonChecked(Window(), kReversed + k);
    v.gridLines = IsDlgButtonChecked(Window(), kGridLines + k);
    v.scale = IsDlgButtonChecked(Window(), kScaleLinear + 2 * k + 1) ? 1 : 0;
    for (const auto& [id, value] : {std::pair{kMaximum + k, &v.maximum}, std::pair{kMinimum + k, &v.minimum}}) {
      // The edit of an automatic limit is parsed too, although it is disabled. A failure may leave
      // the values partly updated, but the dialog stays open and the next OK reads them all again.
      if (ParseNumber(GetDlgItemText(Window(), id), *value)) continue;
      System().SetFocus(System().GetDlgItem(Window(), id));
      return false;
    }
  }
  return true;
}

void CRSGraphAxisDlg::Store() {
  for (int k = 0; k < kAxes; ++k) {
    CGraphAxisPainter* painter = m_axes[static_cast<size_t>(k)];
    if (!painter) continue;
    const SValues& v = m_values[static_cast<size_t>(k)];
    SReportGraphAxis& axis = painter->GetAxis();
    axis.SetAutoRange(v.autoMinimum != 0, v.autoMaximum != 0);
    axis.SetRangeFromDisplay(v.minimum, v.maximum);
    axis.reversed = v.reversed ? 1 : 0;
    // An axis that does not allow a logarithmic scale stays linear.
    axis.linear = v.scale == 0 || !axis.logPermitted ? 1 : 0;
    axis.gridWanted = v.gridLines ? 1 : 0;
  }
}

void CRSGraphAxisDlg::OnInit() {
  // Load has to come first: ApplyRules reads the automatic flags back from the check boxes and
  // would otherwise overwrite them with the boxes' initial state.
  Load();
  ApplyRules();
}

bool CRSGraphAxisDlg::OnControl(int id, unsigned) {
  const bool autoCheck =
      (id >= kAutoMaximum && id < kAutoMaximum + kAxes) || (id >= kAutoMinimum && id < kAutoMinimum + kAxes);
  if (autoCheck) ApplyRules();
  return autoCheck;
}

bool CRSGraphAxisDlg::OnOk() {
  if (!Save()) return false;
  Store();
  return true;
}

bool RunAxisDialog(CModalDlgManager& owner, CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2) {
  CRSGraphAxisDlg dialog(System().GetMainWindow(), x, y, y2);
  dialog.SetManager(&owner);
  return dialog.RunModal() == IDOK;
}
