// The panels of the diagnostic items as the diagnostics view draws them, and their menus.
#include <string>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/text/Format.h"
#include "instrument/manual/MCCtrlLED.h"
#include "instrument/model/DiagData.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using win::Rect;

namespace {

constexpr win::ColorRef kBlack = 0x000000;
// A Windows colour value holds blue in its high byte and red in its low one (0x00BBGGRR), so
// 0xB30000 is blue 179.
constexpr win::ColorRef kValueBlue = 0xB30000;   // RGB(0, 0, 179)
constexpr win::ColorRef kOverdueRed = 0x0000B3;  // RGB(179, 0, 0)
constexpr uint32_t kItemMenu = 3567;
constexpr unsigned kResetCommand = 3568;

// The dialog font's face at a pixel height.
win::FontHandle PanelFont(int height, int weight = 400) {
  // Works on a copy of the description, so the shared dialog font keeps its own size and weight.
  win::FontDesc desc = GetDialogFont()->desc;
  desc.pixelHeight = height;
  desc.weight = weight;
  return win::CreateFont(desc);
}

// Draws text in the rectangle with the font and colour; answers the drawn height.
int Text(win::DeviceContext& dc, const CStr& text, Rect r, unsigned format, int height, win::ColorRef color,
         int weight = 400) {
  // Saving and restoring the context keeps font, colour and background mode from leaking into the
  // next drawing step.
  const int saved = dc.SaveDC();
  dc.SelectFont(PanelFont(height, weight));
  dc.SetTextColor(color);
  dc.SetBkMode(win::TRANSPARENT);
  const int drawn = dc.DrawText(text.Text(), r, format);
  dc.RestoreDC(saved);
  return drawn;
}

// The title and value areas of the count and service-due panels, by the room the title needs.
void TitleAndValueAreas(win::DeviceContext& dc, const CStr& title, const Rect& p, Rect& titleArea, Rect& valueArea) {
  Rect measured{p.left + 5, p.top + 60, p.right - 5, p.top + 90};
  const int saved = dc.SaveDC();
  dc.SelectFont(PanelFont(12));
  // With DT_CALCRECT nothing is drawn; the call just fits the rectangle to the wrapped text.
  dc.DrawText(title.Text(), measured, win::DT_WORDBREAK | win::DT_CALCRECT);
  dc.RestoreDC(saved);
  // A title of up to 30 pixels fits the normal band from 60 to 90, below a value area from 15 to
  // 60. A taller one gets 45 pixels, from 50 to 95, and the value moves up to 5 to 50.
  if (measured.Height() < 31) {
    titleArea = Rect{p.left + 5, p.top + 60, p.right - 5, p.top + 90};
    valueArea = Rect{p.left + 5, p.top + 15, p.right - 3, p.top + 60};
  } else {
    titleArea = Rect{p.left + 5, p.top + 50, p.right - 5, p.top + 95};
    valueArea = Rect{p.left + 5, p.top + 5, p.right - 3, p.top + 50};
  }
}

// A word-wrapped title, centred vertically in its area.
void Title(win::DeviceContext& dc, const CStr& title, const Rect& area) {
  Rect measured = area;
  const int saved = dc.SaveDC();
  // The measuring font must be the one Text uses below, or the centring would be off.
  dc.SelectFont(PanelFont(12));
  dc.DrawText(title.Text(), measured, win::DT_WORDBREAK | win::DT_CALCRECT);
  dc.RestoreDC(saved);
  Rect r = area;
  // DT_VCENTER works for single lines only, so the offset is worked out here: a 14-pixel title in
  // a 30-pixel area starts 8 pixels down. The lower bound of 0 keeps a title that is too tall
  // starting at the top of its area.
  r.top = area.top + std::max(0, (area.Height() - measured.Height()) / 2);
  Text(dc, title, r, win::DT_WORDBREAK | win::DT_CENTER, 12, kBlack);
}

CStr Decimal(long long v) { return CStr::FromUtf8(std::to_string(v)); }

}  // namespace

// Paints a gray rounded rectangle 2 pixels larger on each side and a white one over it, which
// leaves the gray as a border. It covers the whole panel, so the items call it before drawing
// their own content.
void CDiagData::CDiag::Draw(const Rect& panel, win::DeviceContext& dc) {
  const int saved = dc.SaveDC();
  dc.SelectPen(win::MakePen(win::PS_SOLID, 3, win::Rgb(180, 180, 180)));
  dc.SelectBrush(win::SolidBrush(win::Rgb(180, 180, 180)));
  dc.RoundRect(Rect{panel.left - 2, panel.top - 2, panel.right + 2, panel.bottom + 2}, 17, 17);
  dc.SelectPen(win::MakePen(win::PS_SOLID, 3, 0xFFFFFF));
  dc.SelectBrush(win::SolidBrush(0xFFFFFF));
  dc.RoundRect(panel, 17, 17);
  dc.RestoreDC(saved);
}

void CDiagData::CDiag::ShowMenu(int x, int y, win::Hwnd window) {
  const win::Hmenu menu = win::LoadMenu(kItemMenu);
  if (menu == win::Hmenu{}) return;
  // A popup is tracked, not the loaded menu itself, so the first submenu is taken. The item
  // adjusts it before it appears, and destroying the loaded menu afterwards frees the submenu as
  // well.
  if (const win::Hmenu popup = win::GetSubMenu(menu, 0); popup != win::Hmenu{}) {
    UpdateMenu(popup);
    win::TrackPopupMenu(popup, win::TPM_RIGHTBUTTON, x, y, window);
  }
  win::DestroyMenu(menu);
}

void CDiagData::ShowItemMenu(int index, int x, int y, win::Hwnd window) {
  if (index < 0 || index >= GetItemCount()) return;
  // Set before the menu opens, because a reset chosen from it reaches the item through
  // ResetSelected, which knows just the selected index.
  m_selected = index;
  GetItem(index).ShowMenu(x, y, window);
}

void CAnalysisCountDiag::Draw(const Rect& panel, win::DeviceContext& dc) {
  CDiag::Draw(panel, dc);
  const CStr title = GetTitle();
  Rect titleArea, valueArea;
  TitleAndValueAreas(dc, title, panel, titleArea, valueArea);
  Title(dc, title, titleArea);
  Text(dc, Decimal(m_completed) + CStr(u"/") + Decimal(m_started), valueArea,
       win::DT_SINGLELINE | win::DT_CENTER | win::DT_VCENTER, 32, kValueBlue);
}

// Runs each time the menu is about to open, so a change of service mode shows at the next opening.
void CServiceDueDiag::UpdateMenu(win::Hmenu menu) {
  const bool service = COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode) != 0;
  win::EnableMenuItem(menu, kResetCommand, service ? win::MF_ENABLED : win::MF_GRAYED);
}

void CServiceDueDiag::Draw(const Rect& panel, win::DeviceContext& dc) {
  CDiag::Draw(panel, dc);
  // Before the first computation the remaining days are a meaningless 0, so just the frame is
  // drawn.
  if (!m_computed) return;
  const CStr title = GetTitle();
  Rect titleArea, valueArea;
  TitleAndValueAreas(dc, title, panel, titleArea, valueArea);
  Title(dc, title, titleArea);
  // Days left appear as a large blue number; when overdue, a text in smaller bold red replaces it,
  // and the title tells the days.
  if (m_remaining >= 0)
    Text(dc, Decimal(m_remaining), valueArea, win::DT_WORDBREAK | win::DT_CENTER, 32, kValueBlue);
  else
    Text(dc, GetValueText(), valueArea, win::DT_WORDBREAK | win::DT_CENTER, 20, kOverdueRed, 700);
}

CManifoldOutgasRateDiag::CManifoldOutgasRateDiag(CDiagData& owner, float limit) : CDiag(owner), m_limit(limit) {}
// Defined here and not in the header, which only declares CMCCtrlLED; destroying the lamps needs
// the complete type.
CManifoldOutgasRateDiag::~CManifoldOutgasRateDiag() = default;

void CManifoldOutgasRateDiag::Draw(const Rect& panel, win::DeviceContext& dc) {
  CDiag::Draw(panel, dc);
  const win::Point at{panel.left + 10, panel.top + 7};
  // The lamps are kept between drawings and rebuilt only when the panel has moved. They stand 24
  // pixels apart: a panel with its left edge at 100 has them at 110, 134, 158, 182 and 206.
  if (m_lamps.empty() || at != m_lampsAt) {
    m_lamps.clear();
    for (int k = 0; k < kLedCount; ++k) m_lamps.push_back(CMCCtrlLED(k + 1, false).CopyAt({at.x + 24 * k, at.y}));
    m_lampsAt = at;
  }
  const unsigned lit = GetLeds();
  for (int k = 0; k < kLedCount; ++k) {
    CMCCtrlLED& lamp = *m_lamps[static_cast<size_t>(k)];
    // Bit k belongs to lamp k + 1, the numbering LedStates uses. Each lamp is set on every
    // drawing, so one lit earlier goes dark when the rate falls.
    lamp.SetLit((lit & (1u << k)) != 0);
    lamp.Draw(dc);
  }
  Title(dc, GetTitle(), Rect{panel.left + 5, panel.top + 60, panel.right - 5, panel.top + 90});
}

void CStatisticDiag::Draw(const Rect& panel, win::DeviceContext& dc) {
  CDiag::Draw(panel, dc);
  Title(dc, GetTitle(), Rect{panel.left + 5, panel.top + 60, panel.right - 5, panel.top + 90});
  const CStr mean = m_mean.FormatValue();
  Rect meanArea{panel.left + 5, panel.top + 7, panel.left + 95, panel.top + 37};
  Text(dc, mean, meanArea, win::DT_SINGLELINE, 32, kValueBlue);
  // The mean is measured in the font it was drawn with, so that the deviation can follow directly
  // after it whatever its length.
  Rect measured = meanArea;
  {
    const int saved = dc.SaveDC();
    dc.SelectFont(PanelFont(32));
    dc.DrawText(mean.Text(), measured, win::DT_SINGLELINE | win::DT_CALCRECT);
    dc.RestoreDC(saved);
  }
  // Starts 3 pixels after the mean: in a panel at 0, a mean 60 pixels wide puts it at 5 + 60 + 3 =
  // 68.
  Rect sigma{meanArea.left + measured.Width() + 3, panel.top + 10, panel.right - 3, panel.top + 40};
  Text(dc, CStr(u" \u00B1 ") + m_twoSigma.FormatValue(), sigma, win::DT_SINGLELINE, 24, kValueBlue);
  // Minimum and maximum share one line between the mean and the title.
  Text(dc, m_minimum.FormatValue() + CStr(u"/") + m_maximum.FormatValue(),
       Rect{panel.left + 5, panel.top + 33, panel.right - 3, panel.top + 63}, win::DT_SINGLELINE, 24, kValueBlue);
}
