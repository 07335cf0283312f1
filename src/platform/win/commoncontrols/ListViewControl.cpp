/*
 * Keeps rows of texts, caller data and state bits, paints them below a header child and turns
 * mouse and keyboard input into selection changes and notifications. Columns live in the header,
 * which WM_CREATE makes; row texts run parallel to it, so InsertColumn and DeleteColumn must
 * change both together. User picks go through LvUserSelect to LvChangeState, where every state
 * change is stored, repainted and announced. Since the parent's handlers may alter the list or
 * destroy the window, the control data is looked up again after a notification before further use.
 */
#include "platform/win/commoncontrols/ListViewControl.h"

#include <algorithm>
#include <utility>

#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::Ctrl;
using controls::FontHeight;
using controls::S;
using controls::X;
using controls::Y;

namespace {

struct LvItem {
  // Index 0 is the item's own text, the rest its sub-items. The vector may be shorter than the
  // column count; the missing cells are drawn without text.
  std::vector<std::u16string> texts;
  LParam data = 0;
  unsigned state = 0;
};
struct ListViewData : ControlData {
  Hwnd header = kNoWindow;
  std::vector<LvItem> items;
  int selectedColumn = -1;
  std::uint32_t exStyle = 0;
  int top = 0;
};
ListViewData* Lv(Hwnd h) { return S().Data<ListViewData>(h); }
bool LvValid(const ListViewData* d, int i) { return d && i >= 0 && i < static_cast<int>(d->items.size()); }

// Only the bits in mask change: with old state 2, state 1 and mask 1 give 3, while mask 3 gives 1.
// An index out of range is ignored.
void LvChangeState(Hwnd h, int i, unsigned state, unsigned mask) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, i)) return;
  const unsigned old = d->items[i].state;
  const unsigned now = (old & ~mask) | (state & mask);
  // Nothing is announced without a real change, so a handler that sets the same state again does
  // not start an endless round.
  if (now == old) return;
  d->items[i].state = now;
  S().InvalidateRect(h, nullptr, false);
  listview::NmListView nm;
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = i;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = listview::LVIF_STATE;
  nm.lParam = d->items[i].data;
  S().SendNotify(h, nm.hdr);
}

// A user pick of a row: in a single-selection list the others are deselected first.
void LvUserSelect(Hwnd h, int i) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, i)) return;
  const bool single = (S().GetStyle(h) & LVS_SINGLESEL) || !Ctrl();
  if (single) {
    // Each LvChangeState may run a parent handler, so the data and row count are fetched anew on
    // every pass.
    for (int k = 0; k < static_cast<int>(Lv(h) ? Lv(h)->items.size() : 0); ++k)
      if (k != i) LvChangeState(h, k, 0, listview::LVIS_SELECTED | listview::LVIS_FOCUSED);
    LvChangeState(h, i, listview::LVIS_SELECTED | listview::LVIS_FOCUSED,
                  listview::LVIS_SELECTED | listview::LVIS_FOCUSED);
  } else {
    unsigned st = Lv(h)->items[i].state;
    // The exclusive or toggles the selection while the focus bit is always set: state 3 becomes 1,
    // state 0 becomes 3.
    LvChangeState(h, i, (st ^ listview::LVIS_SELECTED) | listview::LVIS_FOCUSED,
                  listview::LVIS_SELECTED | listview::LVIS_FOCUSED);
  }
}

int LvColumnAt(Hwnd h, int x) {
  ListViewData* d = Lv(h);
  if (!d) return -1;
  int left = 0;
  for (int c = 0; c < header::GetItemCount(d->header); ++c) {
    left += header::GetItemWidth(d->header, c);
    if (x < left) return c;
  }
  return -1;
}

void LvColumnClick(Hwnd h, int col) {
  if (col < 0 || (S().GetStyle(h) & LVS_NOSORTHEADER)) return;
  listview::NmListView nm;
  nm.hdr.code = LVN_COLUMNCLICK;
  nm.iSubItem = col;
  S().SendNotify(h, nm.hdr);
}

void LvClickNotify(Hwnd h, int code, int item, LParam l) {
  listview::NmListView nm;
  nm.hdr.code = code;
  nm.iItem = item;
  // A click right of the last column counts as column 0, while item is -1 for a click on no row.
  nm.iSubItem = std::max(0, LvColumnAt(h, X(l)));
  nm.ptAction = Point{X(l), Y(l)};
  S().SendNotify(h, nm.hdr);
}

// The rows below the header: each item's texts in its columns, selected rows highlighted (greyed while
// another window has the focus, hidden then unless LVS_SHOWSELALWAYS), the focused row framed.
void PaintListView(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  ListViewData* d = Lv(h);
  const Rect c = s.GetClientRect(h);
  controls::PaintBackground(h, dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
  if (!d) return;
  const int rowHeight = std::max(1, listview::GetRowHeight(h));
  const bool focused = s.GetFocus() == h;
  const bool showSel = focused || (s.GetStyle(h) & LVS_SHOWSELALWAYS);
  // With no columns the list still draws one, as wide as the client area, showing each item's
  // first text.
  const int columns = std::max(1, header::GetItemCount(d->header));
  dc.SetBkMode(TRANSPARENT);
  int y = listview::GetHeaderHeight(h);
  for (int i = std::max(0, d->top); i < static_cast<int>(d->items.size()) && y < c.bottom; ++i, y += rowHeight) {
    const LvItem& item = d->items[static_cast<std::size_t>(i)];
    const bool selected = showSel && (item.state & listview::LVIS_SELECTED);
    int left = 0;
    for (int col = 0; col < columns; ++col) {
      const int width = header::GetItemCount(d->header) > 0 ? header::GetItemWidth(d->header, col) : c.Width();
      const Rect cell{left, y, left + width, y + rowHeight};
      // Without LVS_EX_FULLROWSELECT only the first column is highlighted. The text colour below
      // repeats this test, so that highlight text never lands on a plain cell.
      if (selected && (col == 0 || (d->exStyle & LVS_EX_FULLROWSELECT)))
        dc.FillSysColor(cell, focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
      dc.SetTextColor(GetSysColor(selected && focused && (col == 0 || (d->exStyle & LVS_EX_FULLROWSELECT))
                                      ? COLOR_HIGHLIGHTTEXT
                                      : COLOR_WINDOWTEXT));
      Rect text{cell.left + 6, cell.top, cell.right - 6, cell.bottom};
      if (static_cast<std::size_t>(col) < item.texts.size())
        dc.DrawText(item.texts[static_cast<std::size_t>(col)], text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      left = cell.right;
    }
    if (focused && (item.state & listview::LVIS_FOCUSED))
      dc.DrawFocusRect(Rect{0, y, std::max(left, 1), y + rowHeight});
  }
}

LResult ListViewProc(WindowSystem& s, const Message& m) {
  ListViewData* d = Lv(m.hwnd);
  switch (m.msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return controls::PaintWith(m.hwnd, [&](DeviceContext& dc) { PaintListView(s, m.hwnd, dc); });
    case WM_SETFOCUS:
    // The selection colours and the focus frame depend on the focus, so gaining and losing it both
    // need a repaint.
    case WM_KILLFOCUS: s.InvalidateRect(m.hwnd, nullptr, false); return s.DefWindowProc(m);
    case WM_CREATE: {
      CreateParams p;
      p.className = kHeaderClass;
      // Outside report view the header is created hidden: it still stores the columns, and
      // GetHeaderHeight then gives 0, so the rows start at the top.
      p.style = WS_CHILD | (((s.GetStyle(m.hwnd) & 0x3) == LVS_REPORT) ? static_cast<std::uint32_t>(WS_VISIBLE) : 0u);
      Rect c = s.GetClientRect(m.hwnd);
      p.rect = Rect{0, 0, c.Width(), FontHeight(m.hwnd) + kHeaderExtra};
      p.parent = m.hwnd;
      if (d) d->header = s.CreateWindowEx(p);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      s.SetFocus(m.hwnd);
      // Setting the focus can run other handlers, so the data fetched at the start may be stale.
      if ((d = Lv(m.hwnd)) == nullptr) return 0;
      const int y = Y(m.lParam);
      const int hh = listview::GetHeaderHeight(m.hwnd);
      if (y < hh) {
        if (m.msg == WM_LBUTTONDOWN) LvColumnClick(m.hwnd, LvColumnAt(m.hwnd, X(m.lParam)));
        return 0;
      }
      // With a header of 24, rows of 20 and top 0, y 70 gives 46 / 20, which is row 2. The lower
      // bound of 1 rules out a division by zero.
      int row = d->top + (y - hh) / std::max(1, listview::GetRowHeight(m.hwnd));
      if (!LvValid(d, row)) row = -1;
      if (m.msg == WM_LBUTTONDBLCLK) {
        LvClickNotify(m.hwnd, NM_DBLCLK, row, m.lParam);
        return 0;
      }
      // The selection changes before the notification, so an NM_CLICK handler already reads the
      // new one.
      if (row >= 0) LvUserSelect(m.hwnd, row);
      LvClickNotify(m.hwnd, m.msg == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK, row, m.lParam);
      return 0;
    }
    case WM_NOTIFY: {
      // A click on the header child's heading is the list view's column click.
      const auto* hdr = reinterpret_cast<const NmHdr*>(m.lParam);
      // Sender and code are checked before the cast, since other notifications carry other
      // records. hdr is the first member of NmHeader, so both pointers share one address.
      if (hdr && d && hdr->hwndFrom == d->header && hdr->code == HDN_ITEMCLICK)
        LvColumnClick(m.hwnd, reinterpret_cast<const NmHeader*>(m.lParam)->iItem);
      return 0;
    }
    case WM_KEYDOWN: {
      listview::NmLvKeyDown nm;
      nm.hdr.code = LVN_KEYDOWN;
      nm.wVKey = static_cast<unsigned>(m.wParam);
      s.SendNotify(m.hwnd, nm.hdr);
      // The parent hears of the key first and may have emptied the list or closed the window.
      if ((d = Lv(m.hwnd)) == nullptr || d->items.empty()) return 0;
      // Without a focused row this is -1, so Down and Up both pick row 0; at either end the clamps
      // below keep the row in range.
      int focus = listview::GetNextItem(m.hwnd, -1, listview::LVNI_FOCUSED);
      const int n = static_cast<int>(d->items.size());
      if (m.wParam == VK_DOWN)
        LvUserSelect(m.hwnd, std::min(n - 1, focus + 1));
      else if (m.wParam == VK_UP)
        LvUserSelect(m.hwnd, std::max(0, focus - 1));
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterListViewClass(WindowSystem& s) {
  s.RegisterClass(kListViewClass, ListViewProc, controls::MakeData<ListViewData>());
}

namespace listview {
Hwnd GetHeader(Hwnd h) {
  ListViewData* d = Lv(h);
  return d ? d->header : kNoWindow;
}
int GetRowHeight(Hwnd h) { return FontHeight(h) + kListViewRowExtra; }
int GetHeaderHeight(Hwnd h) {
  Hwnd hd = GetHeader(h);
  return (hd != kNoWindow && (S().GetStyle(hd) & WS_VISIBLE)) ? S().GetRectInParent(hd).Height() : 0;
}
// fmt is handed to the header unchanged, which works because the LVCFMT and HDF alignment values
// are equal.
int InsertColumn(Hwnd h, int index, const std::u16string& text, int width, unsigned fmt) {
  index = header::InsertItem(GetHeader(h), index, text, width, fmt);
  if (index < 0) return -1;
  // Rows with a text at the index get an empty one there, so that later texts stay under their
  // headings; shorter rows need no change.
  for (auto& it : Lv(h)->items)
    if (static_cast<int>(it.texts.size()) > index) it.texts.insert(it.texts.begin() + index, std::u16string());
  return index;
}
bool DeleteColumn(Hwnd h, int index) {
  if (!header::DeleteItem(GetHeader(h), index)) return false;
  for (auto& it : Lv(h)->items)
    if (static_cast<int>(it.texts.size()) > index) it.texts.erase(it.texts.begin() + index);
  return true;
}
int GetColumnCount(Hwnd h) { return header::GetItemCount(GetHeader(h)); }
int GetColumnWidth(Hwnd h, int index) { return header::GetItemWidth(GetHeader(h), index); }
bool SetColumnWidth(Hwnd h, int index, int width) { return header::SetItemWidth(GetHeader(h), index, width); }
// The new item starts with one text and no state bits. Items after it move up one index, so data
// is the steadier way to identify a row.
int InsertItem(Hwnd h, int index, const std::u16string& text, LParam data) {
  ListViewData* d = Lv(h);
  if (!d) return -1;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  LvItem item;
  item.texts.push_back(text);
  item.data = data;
  d->items.insert(d->items.begin() + index, std::move(item));
  S().InvalidateRect(h, nullptr, true);
  return index;
}
bool DeleteItem(Hwnd h, int index) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, index)) return false;
  d->items.erase(d->items.begin() + index);
  S().InvalidateRect(h, nullptr, true);
  return true;
}
bool DeleteAllItems(Hwnd h) {
  ListViewData* d = Lv(h);
  if (!d) return false;
  d->items.clear();
  S().InvalidateRect(h, nullptr, true);
  return true;
}
int GetItemCount(Hwnd h) {
  ListViewData* d = Lv(h);
  return d ? static_cast<int>(d->items.size()) : 0;
}
bool SetItemText(Hwnd h, int item, int subItem, const std::u16string& text) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, item) || subItem < 0) return false;
  auto& texts = d->items[item].texts;
  // Writing sub-item 3 of a row with one text grows it to four, leaving 1 and 2 empty.
  if (static_cast<int>(texts.size()) <= subItem) texts.resize(static_cast<std::size_t>(subItem) + 1);
  texts[subItem] = text;
  S().InvalidateRect(h, nullptr, false);
  return true;
}
std::u16string GetItemText(Hwnd h, int item, int subItem) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, item) || subItem < 0 || subItem >= static_cast<int>(d->items[item].texts.size())) return {};
  return d->items[item].texts[subItem];
}
bool SetItemData(Hwnd h, int item, LParam data) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, item)) return false;
  d->items[item].data = data;
  return true;
}
LParam GetItemData(Hwnd h, int item) {
  ListViewData* d = Lv(h);
  return LvValid(d, item) ? d->items[item].data : 0;
}
bool SetItemState(Hwnd h, int item, unsigned state, unsigned mask) {
  ListViewData* d = Lv(h);
  if (!d) return false;
  if (item == -1) {
    // The count is read on each pass because a notification handler may remove items.
    for (int i = 0; i < GetItemCount(h); ++i) LvChangeState(h, i, state, mask);
    return true;
  }
  if (!LvValid(d, item)) return false;
  LvChangeState(h, item, state, mask);
  return true;
}
unsigned GetItemState(Hwnd h, int item, unsigned mask) {
  ListViewData* d = Lv(h);
  return LvValid(d, item) ? d->items[item].state & mask : 0;
}
// The search starts after start, so -1 begins at the first row and passing back the last answer
// continues it. Flags combine: 3 finds a row that is both selected and focused.
int GetNextItem(Hwnd h, int start, unsigned flags) {
  ListViewData* d = Lv(h);
  if (!d) return -1;
  for (int i = start + 1; i < static_cast<int>(d->items.size()); ++i) {
    if (flags == LVNI_ALL) return i;
    if ((flags & LVNI_SELECTED) && !(d->items[i].state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(d->items[i].state & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}
int GetSelectedCount(Hwnd h) {
  ListViewData* d = Lv(h);
  if (!d) return 0;
  return static_cast<int>(
      std::count_if(d->items.begin(), d->items.end(), [](const LvItem& i) { return i.state & LVIS_SELECTED; }));
}
bool SortItems(Hwnd h, const std::function<int(LParam, LParam, LParam)>& compare, LParam param) {
  ListViewData* d = Lv(h);
  if (!d) return false;
  // Whole items move, so texts and selection follow their data, while indices change without a
  // notification. compare must be a consistent ordering and must not change the list.
  std::stable_sort(d->items.begin(), d->items.end(),
                   [&](const LvItem& a, const LvItem& b) { return compare(a.data, b.data, param) < 0; });
  S().InvalidateRect(h, nullptr, true);
  return true;
}
void SetSelectedColumn(Hwnd h, int column) {
  if (ListViewData* d = Lv(h)) d->selectedColumn = column;
}
int GetSelectedColumn(Hwnd h) {
  ListViewData* d = Lv(h);
  return d ? d->selectedColumn : -1;
}
void SetExtendedStyle(Hwnd h, std::uint32_t exStyle) {
  // Replaces all bits; to add one, combine it with GetExtendedStyle first.
  if (ListViewData* d = Lv(h)) d->exStyle = exStyle;
}
std::uint32_t GetExtendedStyle(Hwnd h) {
  ListViewData* d = Lv(h);
  return d ? d->exStyle : 0;
}
}  // namespace listview

}  // namespace platform::win
