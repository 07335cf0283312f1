/*
 * Edits a colour as three decimal texts and hands it to the graph windows through an installed
 * callback. The constructor splits the colour into m_parts, to which the edit fields are bound,
 * and ConfirmOk parses those texts back into m_color. InstallColorChooser has to run before the
 * graph windows can use the dialog.
 */
#include "app/frame/ColorChooserDlg.h"

#include <string_view>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/render/graphwin/RSGraphCurveDlg.h"
#include "ui/fields/EditField.h"

namespace win = platform::win;

namespace {

constexpr int kPartChars = 3;
constexpr int kMaxPart = 255;

}  // namespace

CColorChooserDlg::CColorChooserDlg(win::Hwnd owner, win::ColorRef color)
    : CHVFormDialog(owner, kTemplateId), m_color(color) {
  const int ids[3] = {kRedId, kGreenId, kBlueId};
  for (int i = 0; i < 3; ++i) {
    // Red is in the lowest byte, then green, then blue: 0xFF8000 gives the texts 0, 128 and 255.
    m_parts[i] = FormatStr(CStr(u"%1%"), static_cast<int>((color >> (8 * i)) & 0xFF));
    AddField(std::make_unique<CHVTextEditField>(ids[i], &m_parts[i], kPartChars));
  }
}

int CColorChooserDlg::ParsePart(const CStr& text) {
  std::u16string_view view(text.c_str());
  const size_t first = view.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return -1;
  const size_t last = view.find_last_not_of(u' ');
  view = view.substr(first, last - first + 1);
  // Three characters at most keep the value below 1000, so the sum cannot overflow. Leading zeros
  // pass: "007" is 7.
  if (view.empty() || view.size() > static_cast<size_t>(kPartChars)) return -1;
  int value = 0;
  for (char16_t c : view) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value <= kMaxPart ? value : -1;
}

bool CColorChooserDlg::ConfirmOk() {
  int values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    values[i] = ParsePart(m_parts[i]);
    if (values[i] < 0) {
      ShowMessageBox(FormatId(kTextBadPart, m_parts[i]), nullptr, kSeverityNormal);
      return false;
    }
  }
  // Assigned only after all three parts parsed, so a refused entry leaves the old colour intact.
  m_color = win::Rgb(values[0], values[1], values[2]);
  return true;
}

void InstallColorChooser() {
  CRSGraphCurveDlg::SetColorChooser([](win::Hwnd owner, win::ColorRef& color) {
    CColorChooserDlg dialog(owner, color);
    if (!dialog.RunModal()) return false;
    const bool changed = dialog.GetColor() != color;
    color = dialog.GetColor();
    // Confirming an unchanged colour answers false, just like cancelling.
    return changed;
  });
}
