/*
 * Keeps each list box's state in a ListData tied to its window and serves it from two sides.
 * ListProc turns clicks, keys, wheel turns and paint requests into changes or drawing, while the
 * listbox functions let program code read and change the same state without raising notifications.
 * User selections meet in ListUserSelect, which changes the state first and notifies the parent
 * last. Selection has two homes: the item flags in multiple and extended lists, and cur in single
 * ones, so code that asks what is selected must check the style first.
 */
#include "platform/win/controls/ListBoxControl.h"

#include <algorithm>
#include <utility>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/controls/ListItem.h"

namespace platform::win {

using controls::Ctrl;
using controls::FindIn;
using controls::FontHeight;
using controls::ListItem;
using controls::PaintBackground;
using controls::ParentOf;
using controls::S;
using controls::Shift;
using controls::SortedPosition;
using controls::X;
using controls::Y;

namespace {

// The height, extent, tab stops and check mode are settings that survive ResetContent; the items
// and positions do not.
struct ListData : ControlData {
  std::vector<ListItem> items;
  // Selected item of a single-selection list, -1 for none. Multi-selection lists use
  // ListItem::selected instead.
  int cur = -1;
  // The item the user last acted on. It starts at 0 even when the list is empty, so it must pass
  // Valid before it is used as an index.
  int caret = 0;
  // Fixed end of a Shift range in an extended list; plain and toggling selections move it, Shift
  // selections leave it.
  int anchor = 0;
  // Index of the item drawn in the first row. Hit testing, painting and GetItemRect all count rows
  // from it.
  int top = 0;
  // Row height in pixels; zero or less means the font's height.
  int itemHeight = 0;
  int extent = 0;
  std::vector<int> tabStops;
  bool checks = false;
};

ListData* Ld(Hwnd h) { return S().Data<ListData>(h); }
// True when selection lives in the item flags, so cur has no meaning for the list.
bool Multi(Hwnd h) { return (S().GetStyle(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
// Also false for null data, so a caller that passes this check may use d without a test of its
// own.
bool Valid(const ListData* d, int i) { return d && i >= 0 && i < static_cast<int>(d->items.size()); }

int ItemHeightOf(Hwnd h, const ListData* d) { return (d && d->itemHeight > 0) ? d->itemHeight : FontHeight(h); }

// Selection and double-click codes reach the parent only under LBS_NOTIFY. Check changes bypass
// this and are sent whatever the style.
void ListNotify(Hwnd h, int code) {
  if (S().GetStyle(h) & LBS_NOTIFY) S().NotifyParent(h, code);
}

// Any non-zero check state becomes 0 and 0 becomes 1, so a state such as 2 set through SetCheck is
// cleared by the first toggle.
void ListToggleCheck(Hwnd h, int i) {
  ListData* d = Ld(h);
  if (!Valid(d, i) || !d->checks) return;
  d->items[i].check = d->items[i].check ? 0 : 1;
  S().InvalidateRect(h, nullptr, false);
  S().NotifyParent(h, CLBN_CHKCHANGE);
}

// A user selection of an item (click or key) in the list's selection mode.
void ListUserSelect(Hwnd h, int i, bool toggle) {
  ListData* d = Ld(h);
  if (!Valid(d, i)) return;
  const std::uint32_t st = S().GetStyle(h);
  if (st & LBS_MULTIPLESEL) {
    // Each click or arrow key flips just the item it lands on; the others keep their state.
    d->items[i].selected = !d->items[i].selected;
  } else if (st & LBS_EXTENDEDSEL) {
    if (Shift()) {
      // The range replaces the old selection and the anchor stays, so the next Shift action pivots
      // on the same item. With anchor 2, Shift on 5 selects 2 to 5, and Shift on 1 after that
      // selects 1 to 2.
      for (auto& it : d->items) it.selected = false;
      for (int k = std::min(d->anchor, i); k <= std::max(d->anchor, i); ++k) d->items[k].selected = true;
    } else if (toggle) {
      d->items[i].selected = !d->items[i].selected;
      d->anchor = i;
    } else {
      for (auto& it : d->items) it.selected = false;
      d->items[i].selected = true;
      d->anchor = i;
    }
  } else {
    d->cur = i;
  }
  d->caret = i;
  S().InvalidateRect(h, nullptr, false);
  // Sent last, because the parent's handler may change the list or destroy it; d must not be used
  // after this.
  ListNotify(h, LBN_SELCHANGE);
}

// Gives the item under a mouse position, or -1 below the last item. With top 4 and rows of 16, y =
// 35 gives 4 + 2 = 6.
int ListHitTest(Hwnd h, LParam l) {
  ListData* d = Ld(h);
  if (!d) return -1;
  int i = d->top + Y(l) / std::max(1, ItemHeightOf(h, d));
  return Valid(d, i) ? i : -1;
}

// Draws rows from top downwards, either by sending the parent WM_DRAWITEM for each or with the
// default text look. The state comes in as parameters, with multi choosing whether the item flags
// or cur decide the highlight.
void PaintItems(Hwnd h, DeviceContext& dc, const std::vector<ListItem>& items, int top, int cur, bool multi,
                bool ownerDraw, unsigned ctlType, int itemHeight, int caret) {
  WindowSystem& s = S();
  Rect c = s.GetClientRect(h);
  const bool focused = s.GetFocus() == h;
  Hwnd parent = ParentOf(h);
  // An empty list has no row to draw, so the parent gets one call with item -1 and can still show
  // the focus in the first row's place.
  if (ownerDraw && items.empty() && focused && parent != kNoWindow) {
    DrawItemStruct di;
    di.ctlType = ctlType;
    di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(h));
    di.itemId = -1;
    di.itemAction = ODA_FOCUS;
    di.itemState = ODS_FOCUS;
    di.hwndItem = h;
    di.dc = &dc;
    di.rcItem = Rect{0, 0, c.right, itemHeight};
    s.SendMessage(parent, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
    return;
  }
  if (!ownerDraw) PaintBackground(h, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
  for (int i = top; i < static_cast<int>(items.size()); ++i) {
    Rect r{0, (i - top) * itemHeight, c.right, (i - top + 1) * itemHeight};
    // Stops at the first row that starts below the client area; a row cut off by the bottom edge
    // is still drawn.
    if (r.top >= c.bottom) break;
    const bool sel = multi ? items[i].selected : i == cur;
    if (ownerDraw && parent != kNoWindow) {
      DrawItemStruct di;
      di.ctlType = ctlType;
      di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(h));
      di.itemId = i;
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = (sel ? ODS_SELECTED : 0) | (focused && i == caret ? ODS_FOCUS : 0) |
                     (s.IsWindowEnabled(h) ? 0 : ODS_DISABLED);
      di.hwndItem = h;
      di.dc = &dc;
      di.rcItem = r;
      di.itemData = items[i].data;
      s.SendMessage(parent, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
      // The parent's handler may destroy the list, and items belongs to the window's data, so the
      // loop must not go on to read the next one.
      if (!s.IsWindow(h)) return;
    } else {
      if (sel) dc.FillSysColor(r, COLOR_HIGHLIGHT);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      dc.DrawText(items[i].text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
}

// Handlers that send messages out fetch d again afterwards, since the pointer taken on entry may
// no longer hold once other code has run.
LResult ListProc(WindowSystem& s, const Message& m) {
  ListData* d = Ld(m.hwnd);
  switch (m.msg) {
    case WM_LBUTTONDOWN: {
      s.SetFocus(m.hwnd);
      int i = ListHitTest(m.hwnd, m.lParam);
      if (i < 0) return 0;
      // The focus change above can run other code, so the data is looked up anew before use.
      if ((d = Ld(m.hwnd)) == nullptr) return 0;
      // A click in the check square moves the caret and toggles the check but leaves the selection
      // alone, so no LBN_SELCHANGE follows.
      if (d->checks && X(m.lParam) < ItemHeightOf(m.hwnd, d)) {
        d->caret = i;
        ListToggleCheck(m.hwnd, i);
        return 0;
      }
      ListUserSelect(m.hwnd, i, Ctrl());
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (ListHitTest(m.hwnd, m.lParam) >= 0) ListNotify(m.hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: {
      if (!d) return 0;
      int target = -1;
      // The parent is asked about the key first: -2 means it dealt with the key, 0 or more names
      // the item to select, and -1 leaves the key to the switch below.
      if (s.GetStyle(m.hwnd) & LBS_WANTKEYBOARDINPUT) {
        Hwnd parent = ParentOf(m.hwnd);
        LResult r = parent == kNoWindow
                        ? -1
                        : s.SendMessage(parent, WM_VKEYTOITEM,
                                        MakeWParam(static_cast<unsigned>(m.wParam), static_cast<unsigned>(d->caret)),
                                        ToLParam(m.hwnd));
        if (r == -2) return 0;
        if (r >= 0) target = static_cast<int>(r);
        if ((d = Ld(m.hwnd)) == nullptr) return 0;
      }
      const int n = static_cast<int>(d->items.size());
      if (n == 0) return 0;
      // Arrow keys start from the caret in multi-selection lists and from cur in single ones. With
      // nothing selected, from is -1 and both Up and Down land on item 0.
      const int from = Multi(m.hwnd) ? d->caret : (d->cur < 0 ? -1 : d->cur);
      if (target < 0) {
        switch (m.wParam) {
          case VK_UP: target = std::max(0, from - 1); break;
          case VK_DOWN: target = std::min(n - 1, from + 1); break;
          case VK_HOME: target = 0; break;
          case VK_END: target = n - 1; break;
          case VK_SPACE:
            if (d->checks) ListToggleCheck(m.hwnd, d->caret);
            return 0;
          default: return 0;
        }
      }
      // An index supplied by the parent may lie past the end and is then ignored. Toggle is false,
      // so in an extended list an arrow key replaces the selection even with Ctrl held.
      if (Valid(d, target)) ListUserSelect(m.hwnd, target, false);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Three items a notch, as far as the last item shows at the bottom.
      if (!d) return 0;
      // The high word is signed: positive when the wheel turns away from the user, which lowers
      // top.
      const int delta = static_cast<std::int16_t>(HiWord(m.wParam));
      const int rows = std::max(1, s.GetClientRect(m.hwnd).Height() / std::max(1, ItemHeightOf(m.hwnd, d)));
      // Highest allowed top. A height of 100 with rows of 16 shows 6 full rows, so 20 items give
      // 14; from top 13, one notch down asks for 16 and is held at 14.
      const int last = std::max(0, static_cast<int>(d->items.size()) - rows);
      const int top = std::clamp(d->top - delta * 3 / WHEEL_DELTA, 0, last);
      if (top != d->top) {
        d->top = top;
        s.InvalidateRect(m.hwnd, nullptr, true);
      }
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: {
      // BeginPaint and EndPaint run even without data, so that the paint request is always
      // answered.
      if (DeviceContext* dc = s.BeginPaint(m.hwnd); dc && d)
        PaintItems(m.hwnd, *dc, d->items, d->top, d->cur, Multi(m.hwnd),
                   (s.GetStyle(m.hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0, ODT_LISTBOX,
                   ItemHeightOf(m.hwnd, d), d->caret);
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

// The data type made here must be the one Ld asks for.
void RegisterListBoxClass(WindowSystem& s) { s.RegisterClass(kListBoxClass, ListProc, controls::MakeData<ListData>()); }

namespace listbox {
int AddString(Hwnd h, const std::u16string& text) {
  ListData* d = Ld(h);
  if (!d) return LB_ERR;
  // The sorted position is found by binary search, which needs the items to be in order already.
  // InsertString places text wherever it is told, so mixing the two in an LBS_SORT list can break
  // that order.
  int i = (S().GetStyle(h) & LBS_SORT) ? SortedPosition(d->items, text) : static_cast<int>(d->items.size());
  return InsertString(h, i, text);
}
int InsertString(Hwnd h, int index, const std::u16string& text) {
  ListData* d = Ld(h);
  if (!d) return LB_ERR;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, ListItem{text});
  // Keeps cur on the same item: with cur 2, an insert at 1 moves it to 3. An empty selection of -1
  // is below every index and stays.
  if (d->cur >= index) ++d->cur;
  S().InvalidateRect(h, nullptr, true);
  return index;
}
int DeleteString(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return LB_ERR;
  d->items.erase(d->items.begin() + index);
  // Deleting the selected item leaves no selection rather than choosing a neighbour; deleting an
  // earlier one shifts cur down with its item.
  if (d->cur == index)
    d->cur = -1;
  else if (d->cur > index)
    --d->cur;
  // Pulls the caret back to the new last item, or to 0 when the list becomes empty.
  d->caret = std::clamp(d->caret, 0, std::max(0, static_cast<int>(d->items.size()) - 1));
  S().InvalidateRect(h, nullptr, true);
  return static_cast<int>(d->items.size());
}
void ResetContent(Hwnd h) {
  if (ListData* d = Ld(h)) {
    d->items.clear();
    d->cur = -1;
    d->caret = d->top = d->anchor = 0;
    S().InvalidateRect(h, nullptr, true);
  }
}
int GetCount(Hwnd h) {
  ListData* d = Ld(h);
  return d ? static_cast<int>(d->items.size()) : LB_ERR;
}
std::u16string GetText(Hwnd h, int index) {
  ListData* d = Ld(h);
  return Valid(d, index) ? d->items[index].text : std::u16string();
}
int FindStringExact(Hwnd h, int startAfter, const std::u16string& text) {
  ListData* d = Ld(h);
  return d ? FindIn(d->items, startAfter, text, false) : LB_ERR;
}
int FindString(Hwnd h, int startAfter, const std::u16string& prefix) {
  ListData* d = Ld(h);
  return d ? FindIn(d->items, startAfter, prefix, true) : LB_ERR;
}
bool SetItemData(Hwnd h, int index, std::uintptr_t data) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return false;
  d->items[index].data = data;
  return true;
}
std::uintptr_t GetItemData(Hwnd h, int index) {
  ListData* d = Ld(h);
  // The failure value is LB_ERR as an unsigned number, so it cannot be told from an item that
  // stores that same value.
  return Valid(d, index) ? d->items[index].data : static_cast<std::uintptr_t>(LB_ERR);
}
int SetCurSel(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!d || Multi(h)) return LB_ERR;
  // Any invalid index clears the selection and answers LB_ERR, so a deliberate clear with -1
  // returns LB_ERR too. The caret stays where it was.
  if (!Valid(d, index)) {
    d->cur = -1;
    S().InvalidateRect(h, nullptr, false);
    return LB_ERR;
  }
  d->cur = d->caret = index;
  S().InvalidateRect(h, nullptr, false);
  return index;
}
int GetCurSel(Hwnd h) {
  ListData* d = Ld(h);
  if (!d) return LB_ERR;
  // A multi-selection list answers its caret item, and only while that item is selected; other
  // selected items are found through GetSelItems.
  return Multi(h) ? (Valid(d, d->caret) && d->items[d->caret].selected ? d->caret : LB_ERR) : d->cur;
}
bool SetSel(Hwnd h, int index, bool select) {
  ListData* d = Ld(h);
  if (!d || !Multi(h)) return false;
  if (index == -1) {
    for (auto& it : d->items) it.selected = select;
  } else if (Valid(d, index)) {
    d->items[index].selected = select;
  } else {
    return false;
  }
  S().InvalidateRect(h, nullptr, false);
  return true;
}
bool GetSel(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return false;
  return Multi(h) ? d->items[index].selected : d->cur == index;
}
int GetSelCount(Hwnd h) {
  ListData* d = Ld(h);
  if (!d || !Multi(h)) return LB_ERR;
  return static_cast<int>(
      std::count_if(d->items.begin(), d->items.end(), [](const ListItem& i) { return i.selected; }));
}
std::vector<int> GetSelItems(Hwnd h) {
  std::vector<int> out;
  ListData* d = Ld(h);
  if (!d) return out;
  // Asks GetSel for each item, so it works in every mode: a single-selection list gives at most
  // one index, in contrast to GetSelCount, which answers LB_ERR there.
  for (int i = 0; i < static_cast<int>(d->items.size()); ++i)
    if (GetSel(h, i)) out.push_back(i);
  return out;
}
void SetCaretIndex(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (Valid(d, index)) d->caret = index;
}
int GetCaretIndex(Hwnd h) {
  ListData* d = Ld(h);
  return d ? d->caret : 0;
}
void SetTopIndex(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (Valid(d, index)) d->top = index;
}
int GetTopIndex(Hwnd h) {
  ListData* d = Ld(h);
  return d ? d->top : 0;
}
void SetHorizontalExtent(Hwnd h, int extent) {
  if (ListData* d = Ld(h)) d->extent = std::max(0, extent);
}
int GetHorizontalExtent(Hwnd h) {
  ListData* d = Ld(h);
  return d ? d->extent : 0;
}
void SetItemHeight(Hwnd h, int height) {
  // Zero or a negative height brings back the font's height through ItemHeightOf.
  if (ListData* d = Ld(h)) d->itemHeight = height;
}
int GetItemHeight(Hwnd h) { return ItemHeightOf(h, Ld(h)); }
Rect GetItemRect(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return {};
  const int ih = ItemHeightOf(h, d);
  // Relative to the client area and not clipped to it: with top 3 and rows of 16, item 1 spans -32
  // to -16.
  return Rect{0, (index - d->top) * ih, S().GetClientRect(h).right, (index - d->top + 1) * ih};
}
void SetTabStops(Hwnd h, std::vector<int> dlus) {
  if (ListData* d = Ld(h)) d->tabStops = std::move(dlus);
}
void EnableChecks(Hwnd h, bool on) {
  if (ListData* d = Ld(h)) d->checks = on;
}
int GetCheck(Hwnd h, int index) {
  ListData* d = Ld(h);
  return Valid(d, index) ? d->items[index].check : 0;
}
void SetCheck(Hwnd h, int index, int state) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return;
  // Stores the state as given and raises no CLBN_CHKCHANGE, unlike a toggle by the user.
  d->items[index].check = state;
  S().InvalidateRect(h, nullptr, false);
}
}  // namespace listbox

}  // namespace platform::win
