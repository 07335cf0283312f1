/*
 * Draws the page tabs by hand above a row of real button windows and turns clicks on either into
 * calls on the viewer. PaintTabStrip is the source of the tab geometry: it records a rectangle for
 * each arrow, close box and tab it draws, and OnTabStripClick looks a click up in that list, so a
 * click is judged by the last painting. Switching, scrolling, closing and reopening therefore ask
 * for a repaint. Closed tabs go on a stack with their index, from which the reopen button restores
 * them. The strip holds plain page pointers and deletes none of them.
 */
#include "reports/render/viewer/ReportModelViewToolBar.h"

#include <algorithm>

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/itemwin/ReportWindowClass.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/viewer/BitmapButtonCustom.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportStyleDialogRunner.h"

using namespace platform::win;

namespace {
constexpr const char16_t* kToolBarClass = u"CReportModelViewToolBar";
constexpr ColorRef kHoverColor = 0xFBF1E5;  // RGB(229, 241, 251)
constexpr ColorRef kGrey = 0x808080;
constexpr ColorRef kBlue = 0xFF0000;        // RGB(0, 0, 255)
constexpr unsigned kMouseLeave = 0x02A3;    // WM_MOUSELEAVE
constexpr WParam kLeftButtonOnly = 0x0001;  // MK_LBUTTON
// This table and the three below it are read with one index, so a new button needs an entry at the
// same place in each.
constexpr int32_t kButtonOrder[] = {CReportModelViewToolBar::kReopen,      CReportModelViewToolBar::kExportPdf,
                                    CReportModelViewToolBar::kExportExcel, CReportModelViewToolBar::kExportText,
                                    CReportModelViewToolBar::kPrint,       CReportModelViewToolBar::kStyle};
constexpr const char16_t* kButtonTexts[] = {u"Reopen", u"PDF", u"Excel", u"Text", u"Print", u"Style"};
// The normal picture of each button (the hover picture is the next id) and its width/height ratio.
constexpr uint32_t kButtonPictures[] = {400, 402, 404, 406, 408, 410};
constexpr double kButtonRatios[] = {1.0, 0.769, 0.769, 0.769, 0.769, 1.0};

// The current tab gets the heavier weight, which changes the text width, so PaintTabStrip measures
// each name in the font it draws with.
FontHandle TabFont(bool semibold) {
  FontDesc desc;
  desc.face = u"MS Shell Dlg 2";
  desc.pointSize = 8;
  desc.weight = semibold ? 600 : 400;
  return CreateFont(desc);
}
}  // namespace

CReportModelViewToolBar::CReportModelViewToolBar(CReportModelView& viewer) : m_viewer(viewer) {}

// This body runs before the members go, so the buttons vanish with their parent while the pictures
// attached to them still exist. After WM_NCDESTROY m_hwnd is empty and nothing is destroyed twice.
CReportModelViewToolBar::~CReportModelViewToolBar() {
  if (m_hwnd != kNoWindow && System().IsWindow(m_hwnd)) System().DestroyWindow(m_hwnd);
}

bool CReportModelViewToolBar::Create(Hwnd parent) {
  CreateParams params;
  params.style = WS_CHILD | WS_VISIBLE;
  params.rect = {0, 0, 400, kHeight};
  params.parent = parent;
  params.handler = this;
  m_hwnd = CreateReportWindow(kToolBarClass, params);
  if (m_hwnd == kNoWindow) return false;
  int32_t x = 8;
  for (size_t i = 0; i < std::size(kButtonOrder); ++i) {
    CreateParams button;
    button.className = kButtonClass;
    button.text = kButtonTexts[i];
    // Reopen starts hidden, as no tab is closed yet, and takes no place in the row: PDF also
    // starts at x 8, then Excel at 52 and Text at 96. LayoutButtons sets the final places of Print
    // and Style.
    button.style = WS_CHILD | WS_TABSTOP | (kButtonOrder[i] == kReopen ? 0U : WS_VISIBLE);
    button.rect = {x, kButtonTop, x + kButtonWidth, kButtonTop + 30};
    button.parent = m_hwnd;
    button.id = kButtonOrder[i];
    const Hwnd created = System().CreateWindowEx(button);
    auto picture = std::make_unique<CBitmapButtonCustom>(kButtonPictures[i], kButtonPictures[i] + 1, kButtonRatios[i]);
    if (picture->Attach(created)) m_pictures.emplace_back(kButtonOrder[i], std::move(picture));
    if (kButtonOrder[i] != kReopen) x += kButtonWidth + 4;
  }
  LayoutButtons();
  return true;
}

const CBitmapButtonCustom* CReportModelViewToolBar::GetPictureButton(int32_t id) const {
  for (const auto& [buttonId, picture] : m_pictures)
    if (buttonId == id && picture->HasPicture()) return picture.get();
  return nullptr;
}

Hwnd CReportModelViewToolBar::GetButton(int32_t id) const { return System().GetDlgItem(m_hwnd, id); }

void CReportModelViewToolBar::Repaint() {
  if (m_hwnd != kNoWindow) System().InvalidateRect(m_hwnd, nullptr, true);
}

// The button is placed only when shown, so LayoutButtons calls this again after a resize to keep
// it near the right edge: a strip 400 wide puts it at 348 to 388.
void CReportModelViewToolBar::ShowReopenButton(bool show) {
  const Hwnd button = GetButton(kReopen);
  if (button == kNoWindow) return;
  System().ShowWindow(button, show ? SW_SHOW : SW_HIDE);
  if (show) {
    const Rect client = System().GetClientRect(m_hwnd);
    System().MoveWindow(button, {client.right - 52, 1, client.right - 52 + kButtonWidth, 1 + 22});
  }
}

void CReportModelViewToolBar::LayoutButtons() {
  WindowSystem& system = System();
  for (const int32_t id : kButtonOrder)
    if (GetButton(id) == kNoWindow) return Repaint();
  const Rect client = system.GetClientRect(m_hwnd);
  const int32_t cx = client.Width();
  const Rect pdf = system.GetRectInParent(GetButton(kExportPdf));
  const Rect text = system.GetRectInParent(GetButton(kExportText));
  const int32_t w = kButtonWidth;
  const int32_t left = pdf.left;
  // Print is centred unless Text is in the way, and Style sits at the right unless Print is. With
  // PDF at 8 and Text ending at 136, a width of 400 gives Print 180 and Style 352; a width of 200
  // gives 144 and 192, keeping the gaps rather than the edge.
  const int32_t printLeft = std::max(cx / 2 - w / 2, left + text.right);
  system.MoveWindow(GetButton(kPrint), {printLeft, kButtonTop, printLeft + w, kButtonTop + 30});
  int32_t styleLeft = cx - w - left;
  if (styleLeft < printLeft + w + left) styleLeft = printLeft + w + left;
  system.MoveWindow(GetButton(kStyle), {styleLeft, kButtonTop, styleLeft + w, kButtonTop + 30});
  if (system.IsWindowVisible(GetButton(kReopen))) ShowReopenButton(true);
}

void CReportModelViewToolBar::PaintTabStrip(DeviceContext& dc) {
  WindowSystem& system = System();
  const Rect client = system.GetClientRect(m_hwnd);
  const int32_t width = client.Width();
  const Hwnd pdf = GetButton(kExportPdf);
  const int32_t h = (pdf != kNoWindow ? system.GetRectInParent(pdf).top : kButtonTop) - 2;
  const int32_t m = h / 2;
  m_hitAreas.clear();
  dc.FillRect(client, GetSysColor(COLOR_MENU));
  // The point 0,0 stands for no cursor; WM_MOUSELEAVE resets m_cursor to it.
  auto hovered = [&](const Rect& r) { return !(m_cursor == Point{}) && r.Contains(m_cursor); };
  auto area = [&](const Rect& r) { dc.FillRect(r, hovered(r) ? kHoverColor : GetSysColor(COLOR_MENU)); };
  auto line = [&](Point a, Point b, ColorRef c, int widthPx) {
    dc.SelectPen(Pen{PS_SOLID, widthPx, c});
    dc.MoveTo(a);
    dc.LineTo(b);
  };

  const Rect left{0, 0, kArrowWidth, h};
  area(left);
  line({14, m - 5}, {4, m}, 0, 1);
  line({4, m}, {14, m + 5}, 0, 1);
  m_hitAreas.push_back({0, STabHitArea::kLeftArrow, left});
  const Rect right{width - kArrowWidth, 0, width, h};
  area(right);
  line({width - 14, m - 5}, {width - 4, m}, 0, 1);
  line({width - 4, m}, {width - 14, m + 5}, 0, 1);
  m_hitAreas.push_back({0, STabHitArea::kRightArrow, right});
  line({kArrowWidth, 4}, {kArrowWidth, h - 4}, kGrey, 1);

  // The 63 pixels kept free at the right leave room for the right arrow and for the reopen button,
  // which starts 52 from the edge.
  const int32_t limit = width - kRightReserve;
  int32_t x = kArrowWidth;
  int32_t currentLeft = -1;
  int32_t currentRight = -1;
  m_allVisible = false;
  for (auto i = static_cast<int32_t>(m_firstVisible); i < static_cast<int32_t>(m_tabs.size()) && x < limit; ++i) {
    const FontHandle previous = dc.SelectFont(TabFont(i == m_current));
    const std::u16string name = m_tabs[i]->GetName().Text();
    // The 26 extra pixels hold the margins and the close box. A name 60 wide at x 18 gives r 104:
    // the text runs from 22 to 82, the box from 90 to 100.
    int32_t r = x + dc.GetTextExtent(name).cx + 26;
    // The flag means that the last tab was drawn uncut, whatever is scrolled off at the left; the
    // right arrow stops on it.
    if (i + 1 == static_cast<int32_t>(m_tabs.size())) m_allVisible = true;
    if (r > limit) {
      r = limit;
      m_allVisible = false;
    }
    Rect textRect{x + 4, m - 7, r - 10, h - 6};
    if (textRect.right > textRect.left) {
      dc.SetTextColor(0);
      dc.DrawText(name, textRect, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    }
    dc.SelectFont(previous);
    line({r, 4}, {r, h - 4}, kGrey, 1);
    // A tab cut at the limit gets no close box, and neither does a lone tab, so a click cannot
    // close the last one.
    if (r < limit && m_tabs.size() > 1) {
      const Rect box{r - 14, 0, r - 4, h};
      area(box);
      const int32_t c = (h + 2) / 2;
      const bool current = i == m_current;
      line({r - 14, c - 6}, {r - 4, c + 3}, current ? 0 : kGrey, current ? 2 : 1);
      line({r - 4, c - 6}, {r - 14, c + 3}, current ? 0 : kGrey, current ? 2 : 1);
      // The box is recorded ahead of its tab, whose rectangle covers it, because the click lookup
      // takes the first match.
      m_hitAreas.push_back({i, STabHitArea::kCloseBox, box});
    }
    m_hitAreas.push_back({i, STabHitArea::kTab, {x, 0, r, h}});
    if (i == m_current) {
      currentLeft = x;
      currentRight = r;
    }
    x = r;
  }
  // Drawn after the loop, since filling a close box would paint over the bar.
  if (currentLeft >= 0) line({currentLeft + 1, 0}, {currentRight - 2, 0}, kBlue, 4);
}

void CReportModelViewToolBar::OnTabStripClick(int32_t x, int32_t y) {
  const Point p{x, y};
  const auto hit =
      std::find_if(m_hitAreas.begin(), m_hitAreas.end(), [&](const auto& a) { return a.rect.Contains(p); });
  if (hit == m_hitAreas.end()) return;
  // The areas date from the last painting, so their index may no longer fit m_tabs.
  const bool valid = hit->tab >= 0 && hit->tab < static_cast<int32_t>(m_tabs.size());
  switch (hit->kind) {
    case STabHitArea::kLeftArrow:
      if (m_firstVisible > 0) --m_firstVisible;
      Repaint();
      break;
    case STabHitArea::kRightArrow:
      if (!m_allVisible && m_firstVisible + 1 < static_cast<int32_t>(m_tabs.size())) {
        ++m_firstVisible;
        Repaint();
      }
      break;
    case STabHitArea::kCloseBox:
      if (valid) CloseTab(m_tabs[hit->tab]);
      break;
    case STabHitArea::kTab:
      if (valid && hit->tab != m_current) {
        m_current = hit->tab;
        m_viewer.ShowPage(m_tabs[m_current]);
        Repaint();
      }
      break;
    default: break;
  }
}

void CReportModelViewToolBar::CloseTab(CReportPageData* page) {
  const auto found = std::find(m_tabs.begin(), m_tabs.end(), page);
  if (found != m_tabs.end()) {
    const auto p = static_cast<int32_t>(found - m_tabs.begin());
    m_closed.emplace_back(p, page);
    m_tabs.erase(found);
    // Keeps m_current on the same page when an earlier tab goes: closing 0 while 2 is current
    // gives 1. Closing the current tab selects the one that moves into its place, or the new last
    // one; closing the only tab leaves -1.
    if (p < m_current) --m_current;
    if (m_current > static_cast<int32_t>(m_tabs.size()) - 1) --m_current;
  }
  if (m_firstVisible > static_cast<int32_t>(m_tabs.size()) - 1 && m_firstVisible > 0) --m_firstVisible;
  if (m_current >= 0) m_viewer.ShowPage(m_tabs[m_current]);
  ShowReopenButton(true);
  Repaint();
}

// The last tab closed comes back first, at the index it had, and becomes current. With A, B, C,
// closing B and then A stores 1 and 0; reopening puts A at 0 and then B at 1.
void CReportModelViewToolBar::ReopenClosedTab() {
  if (m_closed.empty()) return;
  auto [p, page] = m_closed.back();
  m_closed.pop_back();
  p = std::min(p, static_cast<int32_t>(m_tabs.size()));
  m_tabs.insert(m_tabs.begin() + p, page);
  m_current = p;
  m_viewer.ShowPage(page);
  ShowReopenButton(!m_closed.empty());
  Repaint();
}

void CReportModelViewToolBar::OnCommand(int32_t id) {
  switch (id) {
    case kExportPdf: m_viewer.ExportWithFileDialog(CReportModelView::kKindPdf); break;
    case kExportExcel: m_viewer.ExportWithFileDialog(CReportModelView::kKindExcel); break;
    case kExportText: m_viewer.ExportWithFileDialog(CReportModelView::kKindText); break;
    case kPrint: m_viewer.Print(); break;
    case kStyle: RunReportStyleDialog(m_viewer.GetHwnd()); break;
    case kReopen: ReopenClosedTab(); break;
    default: break;
  }
}

LResult CReportModelViewToolBar::OnMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    case WM_NCDESTROY: m_hwnd = kNoWindow; return call.Default();
    case WM_SIZE: {
      const LResult result = call.Default();
      LayoutButtons();
      return result;
    }
    case WM_PAINT:
      if (DeviceContext* dc = system.BeginPaint(call.Window())) {
        PaintTabStrip(*dc);
        system.EndPaint(call.Window());
      }
      return 0;
    // PaintTabStrip fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
      m_cursor = {static_cast<int16_t>(call.msg.lParam & 0xFFFF),
                  static_cast<int16_t>((call.msg.lParam >> 16) & 0xFFFF)};
      return call.Default();
    case kMouseLeave: m_cursor = {}; return call.Default();
    case WM_LBUTTONDOWN:
      // The match is exact: a press with Shift, Ctrl or another mouse button held does nothing on
      // the strip.
      if (call.msg.wParam == kLeftButtonOnly)
        OnTabStripClick(static_cast<int16_t>(call.msg.lParam & 0xFFFF),
                        static_cast<int16_t>((call.msg.lParam >> 16) & 0xFFFF));
      return call.Default();
    case WM_COMMAND:
      // A button click has 0 in the high word; other notifications of the buttons are dropped.
      if (((call.msg.wParam >> 16) & 0xFFFF) == 0) OnCommand(static_cast<int32_t>(call.msg.wParam & 0xFFFF));
      return 0;
    default: return call.Default();
  }
}
