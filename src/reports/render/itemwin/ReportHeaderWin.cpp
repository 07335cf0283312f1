/*
 * Turns the page header model into a stack of item windows and prints them as one header. Window
 * creation and change notices both lead to CreateChildWindows, which adds the windows still
 * missing; placing or fitting the header runs LayoutChildren, which writes rectangles into the
 * child items and then places their windows. On paper, Paginate has to come before DrawToDC,
 * because children such as tables and images draw from the page placements it leaves. Whether a
 * child is shown is asked from the model each time, so hidden children keep their windows.
 */
#include "reports/render/itemwin/ReportHeaderWin.h"

#include <algorithm>

#include "foundation/text/Format.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/itemwin/MakeItemWindow.h"
#include "reports/render/text/ReportHeaderData.h"

using namespace platform::win;

namespace {
constexpr uint32_t kNumberId = 10344;
constexpr uint32_t kNumberOfCountId = 2546;
constexpr size_t kNumberColumn = 2;
// The edges of the model are square.
constexpr int32_t kEdgeX = SM_CXEDGE;
constexpr int32_t kEdgeY = SM_CXEDGE;
// A header table that nobody filled: drawn and written as nothing rather than as an empty table.
bool IsBlankTable(const CReportDataItemBase& item) {
  const auto* table = dynamic_cast<const CReportTableData*>(&item);
  if (!table) return false;
  // A table without columns counts as blank too, since all_of answers true for an empty range.
  return std::all_of(table->GetColumns().begin(), table->GetColumns().end(),
                     [](const auto& column) { return column->GetData()->GetCount() == 0; });
}
}  // namespace

CReportHeaderData* CReportHeaderWin::Header() const { return dynamic_cast<CReportHeaderData*>(GetItem()); }

// Children are recognised by their address in the header model. There is no null test here, so a
// header must be attached.
bool CReportHeaderWin::IsShown(const CReportDataItemBase& child) const {
  CReportHeaderData* header = Header();
  if (&child == &header->GetTitleItem()) return header->IsTitleShown();
  if (&child == &header->GetLogo()) return header->IsLogoShown();
  if (&child == &header->GetLabelledLine()) return !header->GetLabelledLine().GetText().IsEmpty();
  return true;
}

// Can be called repeatedly, because items that already have a window are skipped. Before the
// header's own window exists there is no parent to ask for, so the call at the end of
// CreateItemWindow makes the children then.
void CReportHeaderWin::CreateChildWindows() {
  CReportHeaderData* header = Header();
  if (!header || !HasWindow()) return;
  const Hwnd parent = System().GetParent(GetHwnd());
  for (CReportDataItemBase* child : header->GetChildren()) {
    if (FindChildWindow(child)) continue;
    std::shared_ptr<CReportDataItemViewBase> window = MakeItemWindow(*child);
    if (!window) continue;
    // Set before creation, because a table window already consults this flag when change or size
    // notices reach it.
    window->SetPrintOnly(IsPrintOnly());
    // The children are siblings on the page, so that they share its coordinates and scrolling.
    window->CreateItemWindow(child, parent);
    window->SetScrollOffset(GetScrollX(), GetScrollY());
    m_children.push_back(window);
  }
}

CReportDataItemViewBase* CReportHeaderWin::FindChildWindow(const CReportDataItemBase* item) const {
  for (const auto& window : m_children)
    if (window->GetItem() == item) return window.get();
  return nullptr;
}

void CReportHeaderWin::OnDataChanged(int code) {
  DispatchChange(code);
  CreateChildWindows();
  InvalidateWindow();
}

void CReportHeaderWin::OnReportDefaultsChanged() {
  if (CReportHeaderData* header = Header()) header->ApplyStyle();
  OnDataChanged(kChangeContent);
}

bool CReportHeaderWin::CreateItemWindow(CReportDataItemBase* item, Hwnd parent) {
  if (auto* header = dynamic_cast<CReportHeaderData*>(item)) header->ApplyStyle();
  const bool created = CReportItemWindow::CreateItemWindow(item, parent);
  CreateChildWindows();
  return created;
}

// Stacks the shown children with a gap after each, the last included, between an edge above and
// one below: heights of 20 and 30 take 20 + 6 + 30 + 6 = 62 plus the two edges. Rectangles are set
// without a notice, so a layout does not start another round of change handling.
int32_t CReportHeaderWin::LayoutChildren() {
  CReportHeaderData* header = Header();
  if (!header) return 0;
  const SItemRect area = header->GetRect();
  int32_t y = area.top + kEdgeY;
  // In the header's order of children, so that the windows made later still take their places.
  for (CReportDataItemBase* child : header->GetChildren()) {
    CReportDataItemViewBase* window = FindChildWindow(child);
    if (!window) continue;
    if (!IsShown(*child)) {
      // A hidden child uses neither height nor gap, as y is left alone.
      child->SetRect(SItemRect{kOffPage, 0, 0, 0}, false);
      window->PlaceWindow();
      continue;
    }
    SItemRect r = child->GetRect();
    if (child == &header->GetLogo()) {
      const int32_t width = r.right - r.left;
      const int32_t height = r.bottom - r.top;
      // The logo keeps its size and is centred, an odd remainder going to the left: width 201 in
      // an area from 0 to 750 gives left 275 and right 476.
      r.left = area.left + (area.right - area.left - width + 1) / 2;
      r.right = r.left + width;
      r.top = y;
      r.bottom = y + height;
    } else {
      // Fitting can change the child's height, so the height is read again from the child and not
      // from r, which was copied earlier.
      window->FitHeightToContent();
      const int32_t height = child->GetRect().bottom - child->GetRect().top;
      r = SItemRect{area.left + kEdgeX, y, area.right - kEdgeX, y + height};
    }
    child->SetRect(r, false);
    window->PlaceWindow();
    y = r.bottom + kChildGap;
  }
  return y - area.top + kEdgeY;
}

void CReportHeaderWin::PlaceWindow() {
  CReportItemWindow::PlaceWindow();
  LayoutChildren();
}

void CReportHeaderWin::MoveWindowToRect() {
  CReportItemWindow::MoveWindowToRect();
  LayoutChildren();
}

void CReportHeaderWin::FitWindowToRect() {
  CReportItemWindow::FitWindowToRect();
  LayoutChildren();
}

void CReportHeaderWin::FitHeightToContent() {
  CReportHeaderData* header = Header();
  if (!header) return;
  const int32_t height = LayoutChildren();
  SItemRect r = header->GetRect();
  r.bottom = r.top + height;
  header->CReportDataItemBase::SetRect(r, false);
}

void CReportHeaderWin::SetScrollOffset(int32_t x, int32_t y) {
  CReportItemWindow::SetScrollOffset(x, y);
  for (const auto& window : m_children) window->SetScrollOffset(x, y);
}

int32_t CReportHeaderWin::Paginate(DeviceContext& dc, const Rect& page, const Rect& body) {
  int32_t last = CReportItemWindow::Paginate(dc, page, body);
  // The header reaches as far as its furthest shown child; hidden ones must not add pages.
  for (const auto& window : m_children)
    if (IsShown(*window->GetItem())) last = std::max(last, window->Paginate(dc, page, body));
  return last;
}

Rect CReportHeaderWin::DrawToDC(DeviceContext& dc, int32_t pageIndex) {
  Rect drawn;
  bool any = false;
  for (const auto& window : m_children) {
    if (!IsShown(*window->GetItem()) || IsBlankTable(*window->GetItem())) continue;
    const Rect r = window->DrawToDC(dc, pageIndex);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    // The first non-empty part seeds the union, so the default rectangle does not count as drawn.
    // Parts (10,20,110,50) and (40,60,90,80) give (10,20,110,80).
    if (!any) {
      drawn = r;
      any = true;
      continue;
    }
    drawn.left = std::min(drawn.left, r.left);
    drawn.top = std::min(drawn.top, r.top);
    drawn.right = std::max(drawn.right, r.right);
    drawn.bottom = std::max(drawn.bottom, r.bottom);
  }
  return drawn;
}

void CReportHeaderWin::WriteText(std::u16string& out) {
  for (const auto& window : m_children)
    if (IsShown(*window->GetItem()) && !IsBlankTable(*window->GetItem())) window->WriteText(out);
}

CStr CReportHeaderWin::GetNumberText() const {
  CReportHeaderData* header = Header();
  if (!header) return {};
  auto column = header->GetIdentityTable().GetColumn(kNumberColumn);
  if (!column || column->GetData()->GetTexts().empty()) return {};
  return column->GetData()->GetTexts()[0].templateText;
}

void CReportHeaderWin::SetNumberText(const CStr& text) {
  CReportHeaderData* header = Header();
  if (!header) return;
  auto column = header->GetIdentityTable().GetColumn(kNumberColumn);
  if (!column) return;
  auto& texts = column->GetData()->GetTexts();
  if (texts.empty()) column->GetData()->AppendText(CStr());
  texts[0] = SUnitAwareText(text);
  // Invalidate does more than repaint: a print-only CReportTableWin keeps copies of its cell texts
  // and would go on printing the former number without it.
  if (CReportDataItemViewBase* window = FindChildWindow(&header->GetIdentityTable())) window->Invalidate();
}

void CReportHeaderWin::SetNumberPair(int32_t number, int32_t count) {
  SetNumberText(count != 0 ? FormatId(kNumberOfCountId, number, count) : FormatId(kNumberId, number));
}

LResult CReportHeaderWin::OnItemMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    // Answering 1 tells Windows that the background is done; WM_PAINT fills it instead. The
    // children paint themselves as separate windows.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      if (DeviceContext* dc = system.BeginPaint(GetHwnd())) {
        dc->FillRect(system.GetClientRect(GetHwnd()), GetSysColor(COLOR_WINDOW));
        system.EndPaint(GetHwnd());
      }
      return 0;
    default: return call.Default();
  }
}
