/*
 * Keeps a row of labelled tabs with at most one selected and draws them above a framed page.
 * Clicks and arrow keys go through TabUserSelect, which notifies the parent, while the tab
 * functions change TabData directly. GetItemRect is the one source of tab positions for both hit
 * testing and painting, so the two agree. AdjustRect places the page below the tabs from the same
 * item height.
 */
#include "platform/win/commoncontrols/TabControl.h"

#include <utility>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/dialogs/Dialog.h"

namespace platform::win {

using controls::FontHeight;
using controls::ParentOf;
using controls::S;
using controls::X;
using controls::Y;

namespace {

struct TabItem {
  std::u16string text;
  LParam data = 0;
};
struct TabData : ControlData {
  std::vector<TabItem> items;
  // Either -1 for no selection or an index into items; inserting and deleting tabs shift it to
  // stay on the same tab.
  int cur = -1;
  int focus = -1;
  Size itemSize;
};
TabData* Td(Hwnd h) { return S().Data<TabData>(h); }

int TabItemHeight(Hwnd h) {
  TabData* d = Td(h);
  // A height set by SetItemSize wins; otherwise a font 16 pixels high gives 16 + 7 = 23.
  return (d && d->itemSize.cy > 0) ? d->itemSize.cy : FontHeight(h) + kTabItemExtraHeight;
}

void TabUserSelect(Hwnd h, int i) {
  TabData* d = Td(h);
  // Picking the current tab raises no notification, and an arrow key past either end stops here as
  // an index out of range.
  if (!d || i < 0 || i >= static_cast<int>(d->items.size()) || i == d->cur) return;
  NmHdr hdr;
  hdr.code = TCN_SELCHANGING;
  // A nonzero answer to TCN_SELCHANGING keeps the old selection.
  if (S().SendNotify(h, hdr) != 0) return;
  // The parent may have destroyed the control while handling the notification, so the old pointer
  // can't be used.
  if ((d = Td(h)) == nullptr) return;
  // Set before TCN_SELCHANGE is sent, so a parent that calls GetCurSel in its handler gets the new
  // tab.
  d->cur = d->focus = i;
  S().InvalidateRect(h, nullptr, true);
  NmHdr done;
  done.code = TCN_SELCHANGE;
  S().SendNotify(h, done);
}

LResult TabProc(WindowSystem& s, const Message& m) {
  TabData* d = Td(m.hwnd);
  switch (m.msg) {
    case WM_LBUTTONDOWN: {
      if (!d) return 0;
      if (!(s.GetStyle(m.hwnd) & TCS_FOCUSNEVER)) s.SetFocus(m.hwnd);
      const Point p{X(m.lParam), Y(m.lParam)};
      for (int i = 0; i < tab::GetItemCount(m.hwnd); ++i)
        if (tab::GetItemRect(m.hwnd, i).Contains(p)) {
          TabUserSelect(m.hwnd, i);
          // Stops at the first hit, since the notifications may have changed the tabs the loop
          // walks over.
          break;
        }
      return 0;
    }
    case WM_KEYDOWN:
      if (!d) return 0;
      if (m.wParam == VK_RIGHT)
        TabUserSelect(m.hwnd, d->cur + 1);
      else if (m.wParam == VK_LEFT)
        TabUserSelect(m.hwnd, d->cur - 1);
      return 0;
    // Asks a dialog to pass the arrow keys on to WM_KEYDOWN instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc && d) {
        Hwnd parent = ParentOf(m.hwnd);
        const bool owner = (s.GetStyle(m.hwnd) & TCS_OWNERDRAWFIXED) != 0;
        // The page's frame under the tabs; the selected tab opens into it.
        Rect page = tab::AdjustRect(m.hwnd, false, s.GetClientRect(m.hwnd));
        // Grown by a pixel on each side so that the frame lies just outside the display area.
        page = Rect{page.left - 1, page.top - 1, page.right + 1, page.bottom + 1};
        dc->FrameRect(page, GetSysColor(COLOR_BTNSHADOW));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        for (int i = 0; i < static_cast<int>(d->items.size()); ++i) {
          Rect r = tab::GetItemRect(m.hwnd, i);
          if (owner && parent != kNoWindow) {
            DrawItemStruct di;
            di.ctlType = ODT_TAB;
            di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(m.hwnd));
            di.itemId = i;
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = i == d->cur ? ODS_SELECTED : 0;
            di.hwndItem = m.hwnd;
            di.dc = dc;
            di.rcItem = r;
            di.itemData = static_cast<std::uintptr_t>(d->items[i].data);
            // The parent draws into the same device context during this call; di lives on the
            // stack and must not be kept.
            s.SendMessage(parent, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
            // The handler may have destroyed the control, and both the loop condition and the next
            // tab read d.
            if ((d = Td(m.hwnd)) == nullptr) break;
          } else {
            const bool selected = i == d->cur;
            // The selected tab is two pixels taller at both ends. With a height of 23, tabs cover
            // y 2..25 and the page's frame starts at y 26; the selected face covers 0..27 and so
            // hides the frame line below it.
            const Rect face{r.left, r.top - (selected ? 2 : 0), r.right, r.bottom + (selected ? 2 : 0)};
            dc->FillSysColor(face, selected ? COLOR_WINDOW : COLOR_BTNFACE);
            const ColorRef edge = GetSysColor(COLOR_BTNSHADOW);
            dc->FillRect(Rect{face.left, face.top, face.right, face.top + 1}, edge);
            // The side edges stop at r.bottom, not at the taller face, so they don't run into the
            // page.
            dc->FillRect(Rect{face.left, face.top, face.left + 1, r.bottom}, edge);
            dc->FillRect(Rect{face.right - 1, face.top, face.right, r.bottom}, edge);
            Rect text = r;
            dc->DrawText(StripFirstAmpersand(d->items[i].text), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (selected && s.GetFocus() == m.hwnd)
              dc->DrawFocusRect(Rect{r.left + 3, r.top + 1, r.right - 3, r.bottom - 2});
          }
        }
      }
      // Called even when there was nothing to draw, to pair with BeginPaint.
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterTabClass(WindowSystem& s) { s.RegisterClass(kTabClass, TabProc, controls::MakeData<TabData>()); }

namespace tab {
int InsertItem(Hwnd h, int index, const std::u16string& text, LParam data) {
  TabData* d = Td(h);
  if (!d) return -1;
  const int n = static_cast<int>(d->items.size());
  // An index out of range appends; the index really used is the answer.
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, TabItem{text, data});
  // Without a selection the first tab becomes selected, whichever tab was inserted. Otherwise a
  // tab put at or before the selected one pushes it along: selection 1 becomes 2 after an insert
  // at 0.
  if (d->cur < 0)
    d->cur = d->focus = 0;
  else if (d->cur >= index && n > 0)
    ++d->cur;
  S().InvalidateRect(h, nullptr, true);
  return index;
}
bool DeleteItem(Hwnd h, int index) {
  TabData* d = Td(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items.erase(d->items.begin() + index);
  // Deleting the selected tab selects no neighbour; deleting an earlier one moves the index down,
  // so 2 becomes 1.
  if (d->cur == index)
    d->cur = -1;
  else if (d->cur > index)
    --d->cur;
  d->focus = d->cur;
  S().InvalidateRect(h, nullptr, true);
  return true;
}
bool DeleteAllItems(Hwnd h) {
  TabData* d = Td(h);
  if (!d) return false;
  d->items.clear();
  d->cur = d->focus = -1;
  return true;
}
int GetItemCount(Hwnd h) {
  TabData* d = Td(h);
  return d ? static_cast<int>(d->items.size()) : 0;
}
std::u16string GetItemText(Hwnd h, int index) {
  TabData* d = Td(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].text : std::u16string();
}
bool SetItemData(Hwnd h, int index, LParam data) {
  TabData* d = Td(h);
  if (!d || index < 0 || index >= GetItemCount(h)) return false;
  d->items[index].data = data;
  return true;
}
LParam GetItemData(Hwnd h, int index) {
  TabData* d = Td(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].data : 0;
}
int SetCurSel(Hwnd h, int index) {
  TabData* d = Td(h);
  // An index of -1 is accepted and clears the selection. The answer -1 can thus mean a refused
  // call or that nothing was selected before.
  if (!d || index < -1 || index >= GetItemCount(h)) return -1;
  int old = d->cur;
  d->cur = d->focus = index;
  S().InvalidateRect(h, nullptr, true);
  return old;
}
int GetCurSel(Hwnd h) {
  TabData* d = Td(h);
  return d ? d->cur : -1;
}
void SetCurFocus(Hwnd h, int index) {
  // Moves the focus index alone; the selection stays.
  if (TabData* d = Td(h); d && index >= 0 && index < GetItemCount(h)) d->focus = index;
}
int GetCurFocus(Hwnd h) {
  TabData* d = Td(h);
  return d ? d->focus : -1;
}
Size SetItemSize(Hwnd h, Size size) {
  TabData* d = Td(h);
  if (!d) return {};
  return std::exchange(d->itemSize, size);
}
Rect GetItemRect(Hwnd h, int index) {
  TabData* d = Td(h);
  if (!d || index < 0 || index >= GetItemCount(h)) return {};
  // The set width counts only with TCS_FIXEDWIDTH, while the set height applies in any style.
  const bool fixed = (S().GetStyle(h) & TCS_FIXEDWIDTH) && d->itemSize.cx > 0;
  int x = 2;
  for (int i = 0; i <= index; ++i) {
    // Tab positions are the sum of the widths before them: texts of 30 and 40 pixels give 2..44
    // and 44..96. The text is measured without its ampersand, as it is painted.
    int w = fixed ? d->itemSize.cx : S().TextWidthIn(h, StripFirstAmpersand(d->items[i].text)) + kTabTextPadding;
    if (i == index) return Rect{x, 2, x + w, 2 + TabItemHeight(h)};
    x += w;
  }
  return {};
}
Rect AdjustRect(Hwnd h, bool larger, Rect r) {
  // With a height of 23 this is 27, so a client area 0,0,200,100 becomes the page 4,27,196,96, and
  // larger turns it back.
  const int top = 2 + TabItemHeight(h) + 2;
  if (larger) return Rect{r.left - 4, r.top - top, r.right + 4, r.bottom + 4};
  return Rect{r.left + 4, r.top + top, r.right - 4, r.bottom - 4};
}
}  // namespace tab

}  // namespace platform::win
