/*
 * Edits the drawing attributes of one curve on a copy taken by the constructor. OnInit sets the
 * enabled states and fills the lists, OnControl follows the user's changes, and OnOk reads the
 * lists a last time. The curve itself changes only in WriteBack, which RunCurveDialog calls after
 * OK. List entries come from consecutive string resources, so the index of an entry is also the
 * value stored for it.
 */
#include "reports/render/graphwin/RSGraphCurveDlg.h"

#include "foundation/text/Str.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "reports/render/style/ReportStyle.h"

using namespace platform::win;

namespace {

constexpr uint32_t kDrawStyleStrings = 2860;
constexpr uint32_t kLineOptionStrings = 2864;
constexpr uint32_t kPenStyleStrings = 2876;
constexpr uint32_t kMarkerStrings = 3770;
constexpr int kDrawStyles = 4;
constexpr int kLineOptions = 2;
constexpr int kPenStyles = 5;
constexpr int kMarkerShapes = 12;

// The one chooser shared by all the dialogs is created on first use, so it can be installed even
// during static initialisation.
CRSGraphCurveDlg::TColorChooser& Chooser() {
  static CRSGraphCurveDlg::TColorChooser chooser;
  return chooser;
}

}  // namespace

void CRSGraphCurveDlg::SetColorChooser(TColorChooser chooser) { Chooser() = std::move(chooser); }

CRSGraphCurveDlg::CRSGraphCurveDlg(Hwnd parent, const SReportCurve& curve) : CTemplateDialog(parent, kTemplateId) {
  m_values.drawStyle = curve.drawStyle;
  m_values.markerShape = curve.markerShape;
  m_values.lineOption = curve.smoothed;
  // Only 1 to 4 are taken over; any other pen style becomes 0, the first entry of the list.
  m_values.penStyle = curve.penStyle >= 1 && curve.penStyle <= 4 ? curve.penStyle : 0;
  m_values.lineColor = curve.lineColor;
  m_values.fillColor = curve.fillColor;
}

void CRSGraphCurveDlg::WriteBack(SReportCurve& curve) const {
  curve.SetDrawStyle(m_values.drawStyle);
  curve.SetMarkerShape(m_values.markerShape, 0);
  curve.SetLineOption(m_values.lineOption);
  curve.SetLineColor(m_values.lineColor);
  curve.SetPenStyle(m_values.penStyle >= 1 && m_values.penStyle <= 4 ? m_values.penStyle : 0);
  curve.SetMarkerColor(m_values.fillColor);
}

void CRSGraphCurveDlg::Fill(int id, uint32_t firstString, int count, int current) {
  const Hwnd combo = System().GetDlgItem(Window(), id);
  combobox::ResetContent(combo);
  for (int i = 0; i < count; ++i) {
    CStr text;
    text.LoadString(firstString + static_cast<uint32_t>(i));
    combobox::AddString(combo, text.Text());
  }
  // A value outside the list selects nothing; ReadSelections then keeps it, so it survives OK
  // unless the user picks an entry.
  if (current >= 0 && current < count) combobox::SetCurSel(combo, current);
}

void CRSGraphCurveDlg::ReadSelections() {
  const auto read = [&](int id, int& value) {
    const int selected = combobox::GetCurSel(System().GetDlgItem(Window(), id));
    if (selected >= 0) value = selected;
  };
  read(kDrawStyle, m_values.drawStyle);
  read(kMarkerShape, m_values.markerShape);
  read(kLineOption, m_values.lineOption);
  read(kPenStyle, m_values.penStyle);
}

// Works from the values, not the controls, so ReadSelections must run first after a change in a
// list.
void CRSGraphCurveDlg::ApplyRules() {
  WindowSystem& system = System();
  const int s = m_values.drawStyle;
  const bool line = s == SReportCurve::kLine || s == SReportCurve::kLineAndMarkers;
  const bool markers = s == SReportCurve::kMarkers || s == SReportCurve::kLineAndMarkers;
  // Windows draws the dashed and dotted styles of a simple pen only at width 1, so a wider default
  // line disables the choice.
  const bool pen = line && GetReportStyle().defaultLineWidth == 1;
  const auto enable = [&](int id, bool on) { system.EnableWindow(system.GetDlgItem(Window(), id), on); };
  enable(kLineLabel, line);
  enable(kLineOption, line);
  enable(kMarkerLabel, markers);
  enable(kMarkerShape, markers);
  enable(kLineColor, line || markers);
  enable(kPenLabel, pen);
  enable(kPenStyle, pen);
  enable(kFillColor, s == SReportCurve::kBars);
}

void CRSGraphCurveDlg::OnInit() {
  ApplyRules();
  Fill(kDrawStyle, kDrawStyleStrings, kDrawStyles, m_values.drawStyle);
  Fill(kMarkerShape, kMarkerStrings, kMarkerShapes, m_values.markerShape);
  Fill(kLineOption, kLineOptionStrings, kLineOptions, m_values.lineOption);
  Fill(kPenStyle, kPenStyleStrings, kPenStyles, m_values.penStyle);
}

bool CRSGraphCurveDlg::OnControl(int id, unsigned code) {
  // Choices in the marker and pen lists are not handled here; the next ReadSelections picks them
  // up, at the latest on OK.
  if ((id == kDrawStyle || id == kLineOption) && code == CBN_SELCHANGE) {
    ReadSelections();
    ApplyRules();
    return true;
  }
  if (id != kLineColor && id != kFillColor) return false;
  ColorRef& color = id == kLineColor ? m_values.lineColor : m_values.fillColor;
  // The chooser works on a copy, so whatever it writes before answering false is dropped.
  ColorRef chosen = color;
  if (Chooser() && Chooser()(Window(), chosen)) color = chosen;
  return true;
}

bool CRSGraphCurveDlg::OnOk() {
  ReadSelections();
  return true;
}

bool RunCurveDialog(CModalDlgManager& owner, SReportCurve& curve) {
  CRSGraphCurveDlg dialog(System().GetMainWindow(), curve);
  dialog.SetManager(&owner);
  if (dialog.RunModal() != IDOK) return false;
  dialog.WriteBack(curve);
  return true;
}
