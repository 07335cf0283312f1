/*
 * Shows a text item word-wrapped in its own font and alignment, on screen and on printed pages.
 * Measuring and drawing share one set of format flags, so the height set by measuring follows the
 * same wrapping as the drawing. The item is looked up on each use; if it is missing or of another
 * type, nothing is drawn or measured.
 */
#include "reports/render/itemwin/ReportTextWin.h"

#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/text/ReportTextData.h"

using namespace platform::win;

namespace {
// Wraps as an edit control does; the layer's text layout needs no flag for it.
constexpr unsigned kTextFormat = DT_WORDBREAK | DT_NOPREFIX;
}  // namespace

const CReportTextData* CReportTextWin::TextItem() const { return dynamic_cast<const CReportTextData*>(GetItem()); }

unsigned CReportTextWin::TextFormat() const {
  const CReportTextData* item = TextItem();
  unsigned format = kTextFormat;
  if (item && item->GetAlignment() == 1) format |= DT_CENTER;
  if (item && item->GetAlignment() == 2) format |= DT_RIGHT;
  return format;
}

void CReportTextWin::OnDataChanged(int code) {
  DispatchChange(code);
  InvalidateWindow();
}

void CReportTextWin::FitHeightToContent() {
  if (!TextItem() || !HasWindow()) return;
  if (std::unique_ptr<DeviceContext> dc = System().GetDC(GetHwnd())) FitHeightOn(*dc);
}

void CReportTextWin::FitHeightOn(DeviceContext& dc) {
  const CReportTextData* item = TextItem();
  if (!item) return;
  const SItemRect r = GetRect();
  // Item edges are inclusive hundredths of an inch, hence the + 1: edges 0 and 499 at 96 dpi give
  // 96 * 500 / 100 = 480 pixels.
  const auto width = static_cast<int32_t>(static_cast<float>(dc.GetDpiX() * (r.right - r.left + 1)) / 100.0F);
  CReportFontScope font(item->GetFontId(), dc);
  dc.SetBkMode(TRANSPARENT);
  Rect measured{0, 0, width, 0};
  // DT_CALCRECT draws nothing; it extends the bottom of the rectangle to fit the wrapped text
  // within the given width.
  dc.DrawText(item->GetText().View(), measured, TextFormat() | DT_CALCRECT);
  SetPixelHeight(measured.Height() + 2 * kFrameHeight + 4, false);
}

void CReportTextWin::DrawText(DeviceContext& dc, Rect area) const {
  const CReportTextData* item = TextItem();
  if (!item) return;
  CReportFontScope font(item->GetFontId(), dc);
  const int mode = dc.SetBkMode(TRANSPARENT);
  dc.DrawText(item->GetText().View(), area, TextFormat());
  dc.SetBkMode(mode);
}

Rect CReportTextWin::DrawToDC(DeviceContext& dc, int32_t pageIndex) {
  // A page on which the item has no placement is left untouched.
  if (const SPagePlacement* part = FindPlacement(pageIndex)) DrawText(dc, part->area);
  return {};
}

void CReportTextWin::WriteText(std::u16string& out) {
  out += u"\r\n";
  if (const CReportTextData* item = TextItem()) out += item->GetText().Text();
  out += u"\r\n";
}

LResult CReportTextWin::OnItemMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    case WM_ERASEBKGND:
      if (auto dc = system.GetDC(GetHwnd())) dc->FillRect(system.GetClientRect(GetHwnd()), GetSysColor(COLOR_WINDOW));
      return call.Default();
    case WM_PAINT:
      // BeginPaint also validates the update region; without it Windows would keep sending
      // WM_PAINT.
      if (DeviceContext* dc = system.BeginPaint(GetHwnd())) {
        DrawText(*dc, system.GetClientRect(GetHwnd()));
        system.EndPaint(GetHwnd());
      }
      return 0;
    default: return call.Default();
  }
}
