/*
 * Keeps the items, the selection and the shown text of a combo box and runs its drop-down list as
 * a second window. ComboProc serves the combo's keys, focus and painting, ListProc the list's
 * mouse and painting, and both work on the ComboData found through the combo's handle. A user's
 * pick goes through ComboUserSelect, which tells the parent; SetCurSel changes the same state
 * silently. ShowDropDown opens and closes the list and fixes the order of those steps.
 * Notifications can run parent code that destroys the combo, so a data pointer held across one
 * must be fetched again.
 */
#include "platform/win/controls/ComboBoxControl.h"

#include <algorithm>
#include <utility>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/ListItem.h"

namespace platform::win {

using controls::FindIn;
using controls::FontHeight;
using controls::ListItem;
using controls::PaintBackground;
using controls::S;
using controls::SortedPosition;

namespace {

struct ComboData : ControlData {
  std::vector<ListItem> items;
  // Index into items, or -1 for no selection. Inserting and deleting shift it so that it stays on
  // the same item.
  int cur = -1;
  // Turns true before the list window exists and false before it is destroyed, so it can differ
  // from list for a moment.
  bool dropped = false;
  // Height of the combo and its open list together, taken from the window's first height; 0 until
  // then.
  int droppedHeight = 0;
  // Counted in UTF-16 units and applied to typed characters.
  int limit = edit::kDefaultLimit;
  Hwnd list = kNoWindow;  // the drop-down list window while dropped
};

// The drop-down list window: a pop-up under (or over) the combo showing its items, with the mouse capture.
struct DropListData : ControlData {
  // Filled in by OpenList just after creation; until then ListProc leaves messages to the default
  // procedure.
  Hwnd combo = kNoWindow;
  int top = 0;  // the first item shown
  // The highlighted item. It follows the mouse without touching the combo's selection, which
  // changes on release.
  int hot = -1;
};

// Null when the window has no such data, for example after it was destroyed; callers test for
// that.
ComboData* Cd(Hwnd h) { return S().Data<ComboData>(h); }
DropListData* Ld(Hwnd h) { return S().Data<DropListData>(h); }
int ItemHeight(Hwnd combo) { return FontHeight(combo) + 2; }
// The low two style bits hold the combo's kind as a number, not as separate flags, hence the mask
// and comparison.
bool EditPart(Hwnd h) { return (S().GetStyle(h) & 0x3) != CBS_DROPDOWNLIST; }

// Goes straight to the default procedure, because a sent WM_SETTEXT would come back to ComboProc
// and be treated as a request to select an item.
void SetComboText(Hwnd h, const std::u16string& text) {
  S().DefWindowProc(Message{h, WM_SETTEXT, 0, reinterpret_cast<LParam>(&text)});
}

// Keeps the list's highlight on the selection and the selection in view.
void SyncList(Hwnd h) {
  ComboData* d = Cd(h);
  DropListData* l = d ? Ld(d->list) : nullptr;
  if (!l) return;
  // At least one row, so a very low list still gets a valid top.
  const int rows = std::max(1, S().GetClientRect(d->list).Height() / ItemHeight(h));
  l->hot = d->cur;
  if (d->cur >= 0 && d->cur < l->top) l->top = d->cur;
  // With 5 rows, top 0 and cur 7, top becomes 3 and rows 3 to 7 show. A cur of -1 fails both tests
  // and leaves top alone.
  if (d->cur >= l->top + rows) l->top = d->cur - rows + 1;
  S().InvalidateRect(d->list, nullptr, true);
}

// An index out of range changes and reports nothing. The parent is told last, when selection, text
// and list already agree, and d is not used after that.
void ComboUserSelect(Hwnd h, int i) {
  ComboData* d = Cd(h);
  if (!d || i < 0 || i >= static_cast<int>(d->items.size())) return;
  d->cur = i;
  SetComboText(h, d->items[i].text);
  SyncList(h);
  S().NotifyParent(h, CBN_SELCHANGE);
}

// Ends a drop-down from the list or the keyboard: CBN_SELENDOK or CBN_SELENDCANCEL, then close-up.
void EndDropDown(Hwnd h, bool ok) {
  // The outcome is reported before the close-up, so the parent hears CBN_SELENDOK or
  // CBN_SELENDCANCEL first and CBN_CLOSEUP second.
  S().NotifyParent(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  combobox::ShowDropDown(h, false);
}

Hwnd OpenList(Hwnd h) {
  WindowSystem& s = S();
  ComboData* d = Cd(h);
  const Rect combo = s.GetWindowRect(h);
  const int itemH = ItemHeight(h);
  const int n = std::max(1, static_cast<int>(d->items.size()));
  // The dropped height includes the combo itself, so that is taken off, but one row is always
  // left.
  const int room = std::max(itemH, d->droppedHeight - combo.Height() - 2);
  // Only whole rows count. With rows of 18, a dropped height of 120 and a combo of 24, room is 94,
  // which gives 5 rows or 90: ten items make a list 92 high, three items one of 56.
  const int height = std::min(n * itemH, room / itemH * itemH) + 2;
  const Rect screen = s.GetScreenRect();
  int top = combo.bottom;
  // The list goes above the combo only if it fits there in full; otherwise it stays below, even
  // when it runs off the screen.
  if (top + height > screen.bottom && combo.top - height >= screen.top) top = combo.top - height;
  CreateParams p;
  p.className = kComboListClass;
  p.style = WS_POPUP | WS_BORDER;
  p.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  p.rect = Rect{combo.left, top, combo.right, top + height};
  p.parent = h;
  const Hwnd list = s.CreateWindowEx(p);
  if (DropListData* l = Ld(list)) l->combo = h;
  return list;
}

int ListItemAt(Hwnd list, Point p) {
  DropListData* l = Ld(list);
  ComboData* d = l ? Cd(l->combo) : nullptr;
  // The bounds test must come before the division: a y of -5 divided by the row height rounds to 0
  // and would hit the top row.
  if (!d || !S().GetClientRect(list).Contains(p)) return -1;
  // With top 3 and rows of 18, a y of 40 is row 2 and so item 5. Blank space below the last item
  // gives -1.
  const int i = l->top + p.y / ItemHeight(l->combo);
  return i < static_cast<int>(d->items.size()) ? i : -1;
}

LResult ListProc(WindowSystem& s, const Message& m) {
  DropListData* l = Ld(m.hwnd);
  if (!l || !s.IsWindow(l->combo)) return s.DefWindowProc(m);
  const Hwnd combo = l->combo;
  const Point p{controls::X(m.lParam), controls::Y(m.lParam)};
  switch (m.msg) {
    case WM_MOUSEMOVE:
      // Leaving the items keeps the last highlight, and moving within one row does not repaint.
      if (const int i = ListItemAt(m.hwnd, p); i >= 0 && i != l->hot) {
        l->hot = i;
        s.InvalidateRect(m.hwnd, nullptr, true);
      }
      return 0;
    case WM_LBUTTONDOWN:
      // A press outside the list closes it; the press goes no further.
      if (!s.GetClientRect(m.hwnd).Contains(p)) EndDropDown(combo, false);
      return 0;
    case WM_LBUTTONUP:
      // The release of the click that opened the list arrives here too, because the list has the
      // capture. It lies outside the items and so does nothing.
      if (const int i = ListItemAt(m.hwnd, p); i >= 0) {
        ComboUserSelect(combo, i);
        // The CBN_SELCHANGE handler may have destroyed the combo.
        if (s.IsWindow(combo)) EndDropDown(combo, true);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the list is cancelled. When ShowDropDown itself
      // releases the capture it has already cleared list, the comparison fails and the close does
      // not run twice.
      if (Cd(combo) && Cd(combo)->list == m.hwnd) EndDropDown(combo, false);
      return 0;
    case WM_PAINT: {
      if (DeviceContext* dc = s.BeginPaint(m.hwnd)) {
        const ComboData* d = Cd(combo);
        const Rect c = s.GetClientRect(m.hwnd);
        dc->FillSysColor(c, COLOR_WINDOW);
        dc->SelectFont(s.GetFont(combo));
        dc->SetBkMode(TRANSPARENT);
        const int itemH = ItemHeight(combo);
        for (int i = l->top; d && i < static_cast<int>(d->items.size()); ++i) {
          Rect r{0, (i - l->top) * itemH, c.right, (i - l->top + 1) * itemH};
          if (r.top >= c.bottom) break;
          const bool hot = i == l->hot;
          if (hot) dc->FillSysColor(r, COLOR_HIGHLIGHT);
          dc->SetTextColor(GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
          r.left += 2;
          dc->DrawText(d->items[i].text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return s.DefWindowProc(m);
  }
}

LResult ComboProc(WindowSystem& s, const Message& m) {
  ComboData* d = Cd(m.hwnd);
  switch (m.msg) {
    case WM_CREATE:
    case WM_SETFONT: {
      LResult r = s.DefWindowProc(m);
      if (d && (s.GetStyle(m.hwnd) & 0x3) != CBS_SIMPLE) {
        Rect rc = s.GetRectInParent(m.hwnd);
        const int h = FontHeight(m.hwnd) + kComboEditExtra;
        // Remembered once, before the window is shrunk to its one-line height. A later font change
        // finds the shrunken height and must not store it.
        if (d->droppedHeight == 0) d->droppedHeight = rc.Height();
        if (rc.Height() != h)
          s.SetWindowPos(m.hwnd, kNoWindow, 0, 0, rc.Width(), h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return r;
    }
    case WM_SETTEXT: {
      if (!d) return 0;
      const std::u16string& t = *reinterpret_cast<const std::u16string*>(m.lParam);
      if (!EditPart(m.hwnd)) {
        // Without an edit part the text has to be that of an item. It then becomes the selection
        // without a notification; otherwise nothing changes and CB_ERR is returned.
        int i = FindIn(d->items, -1, t, false);
        if (i < 0) return CB_ERR;
        d->cur = i;
        SetComboText(m.hwnd, d->items[i].text);
        return 1;
      }
      SetComboText(m.hwnd, t);
      return 1;
    }
    case WM_CHAR: {
      if (!d) return 0;
      const char16_t c = static_cast<char16_t>(m.wParam);
      if (!EditPart(m.hwnd)) {
        if (c >= 0x20) {
          // The search starts from the current item, so typing the same letter again can move on
          // to another match.
          int i = FindIn(d->items, d->cur, std::u16string(1, c), true);
          if (i >= 0) ComboUserSelect(m.hwnd, i);
        }
        return 0;
      }
      std::u16string t = s.GetWindowText(m.hwnd);
      if (c == 0x08) {
        if (t.empty()) return 0;
        // Typing works at the end of the text: backspace takes the last unit and other characters
        // are appended.
        t.pop_back();
      } else if (c >= 0x20) {
        if (static_cast<int>(t.size()) >= d->limit) return 0;
        t += c;
      } else {
        return 0;
      }
      SetComboText(m.hwnd, t);
      // Typed text is no longer a picked item. This is cleared before the notifications so that a
      // handler asking for the selection gets -1.
      d->cur = -1;
      s.NotifyParent(m.hwnd, CBN_EDITUPDATE);
      s.NotifyParent(m.hwnd, CBN_EDITCHANGE);
      return 0;
    }
    case WM_KEYDOWN: {
      if (d && d->dropped && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
        EndDropDown(m.hwnd, m.wParam == VK_RETURN);
        return 0;
      }
      if (!d || d->items.empty()) return 0;
      const int n = static_cast<int>(d->items.size());
      // At the end of the list an arrow selects nothing new and tells nothing.
      const int next = m.wParam == VK_DOWN ? std::min(n - 1, d->cur + 1) : std::max(0, d->cur - 1);
      if (m.wParam == VK_DOWN || m.wParam == VK_UP) {
        if (next != d->cur) ComboUserSelect(m.hwnd, next);
      } else if (m.wParam == VK_F4) {
        combobox::ShowDropDown(m.hwnd, !d->dropped);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      s.SetFocus(m.hwnd);
      // Taking the focus can run handlers, so the data is looked up again before use.
      if ((d = Cd(m.hwnd)) != nullptr) combobox::ShowDropDown(m.hwnd, !d->dropped);
      return 0;
    case WM_KILLFOCUS:
      if (d && d->dropped) combobox::ShowDropDown(m.hwnd, false);
      s.NotifyParent(m.hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_SETFOCUS: s.NotifyParent(m.hwnd, CBN_SETFOCUS); return 0;
    // Asking for all keys while dropped is what brings Enter and Escape here instead of to the
    // dialog.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (EditPart(m.hwnd) ? static_cast<int>(DLGC_HASSETSEL) : 0) |
             (d && d->dropped ? static_cast<int>(DLGC_WANTALLKEYS) : 0);
    case WM_DESTROY:
      // The handle is cleared before the list is destroyed, so a WM_CAPTURECHANGED on the way does
      // not match and cannot start another close.
      if (d && s.IsWindow(d->list)) s.DestroyWindow(std::exchange(d->list, kNoWindow));
      return s.DefWindowProc(m);
    case WM_PAINT: {
      if (DeviceContext* dc = s.BeginPaint(m.hwnd)) {
        PaintBackground(m.hwnd, *dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
        Rect r = s.GetClientRect(m.hwnd);
        if ((s.GetStyle(m.hwnd) & 0x3) != CBS_SIMPLE) {
          // The drop-down button at the right end.
          const Rect button{std::max(0, r.right - SM_CXVSCROLL), r.top, r.right, r.bottom};
          dc->FillRect(button, Rgb(225, 225, 225));
          dc->FrameRect(r, Rgb(122, 122, 122));
          dc->SetBkMode(TRANSPARENT);
          Rect arrow = button;
          dc->DrawText(u"\u25BE", arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
          // The text is kept out of the button's area.
          r.right = button.left;
        }
        r.left += 3;
        dc->SetTextColor(GetSysColor(s.IsWindowEnabled(m.hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        dc->DrawText(s.GetWindowText(m.hwnd), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

// The list needs a class of its own, since OpenList creates it by name. The factories supply the
// data that Cd and Ld look up.
void RegisterComboBoxClass(WindowSystem& s) {
  s.RegisterClass(kComboBoxClass, ComboProc, controls::MakeData<ComboData>());
  s.RegisterClass(kComboListClass, ListProc, controls::MakeData<DropListData>());
}

namespace combobox {
int AddString(Hwnd h, const std::u16string& text) {
  ComboData* d = Cd(h);
  if (!d) return CB_ERR;
  int i = (S().GetStyle(h) & CBS_SORT) ? SortedPosition(d->items, text) : static_cast<int>(d->items.size());
  return InsertString(h, i, text);
}
// An index out of range, such as -1, appends. The given place is used even under CBS_SORT; only
// AddString looks for the sorted one.
int InsertString(Hwnd h, int index, const std::u16string& text) {
  ComboData* d = Cd(h);
  if (!d) return CB_ERR;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, ListItem{text});
  // With cur 2, an insert at 1 moves it to 3, still the same item.
  if (d->cur >= index) ++d->cur;
  return index;
}
// Returns how many items are left. Deleting the selected item clears the shown text only without
// an edit part; otherwise the text stays as the user's own.
int DeleteString(Hwnd h, int index) {
  ComboData* d = Cd(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return CB_ERR;
  d->items.erase(d->items.begin() + index);
  if (d->cur == index) {
    d->cur = -1;
    if (!EditPart(h)) SetComboText(h, u"");
  } else if (d->cur > index) {
    --d->cur;
  }
  return static_cast<int>(d->items.size());
}
void ResetContent(Hwnd h) {
  if (ComboData* d = Cd(h)) {
    d->items.clear();
    d->cur = -1;
    SetComboText(h, u"");
  }
}
int GetCount(Hwnd h) {
  ComboData* d = Cd(h);
  return d ? static_cast<int>(d->items.size()) : CB_ERR;
}
std::u16string GetLBText(Hwnd h, int index) {
  ComboData* d = Cd(h);
  return (d && index >= 0 && index < static_cast<int>(d->items.size())) ? d->items[index].text : std::u16string();
}
int FindStringExact(Hwnd h, int startAfter, const std::u16string& text) {
  ComboData* d = Cd(h);
  return d ? FindIn(d->items, startAfter, text, false) : CB_ERR;
}
bool SetItemData(Hwnd h, int index, std::uintptr_t data) {
  ComboData* d = Cd(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items[index].data = data;
  return true;
}
std::uintptr_t GetItemData(Hwnd h, int index) {
  ComboData* d = Cd(h);
  // Failure is CB_ERR cast to the data type, so an item storing that very value looks the same as
  // a bad index.
  return (d && index >= 0 && index < static_cast<int>(d->items.size())) ? d->items[index].data
                                                                        : static_cast<std::uintptr_t>(CB_ERR);
}
// Any index out of range, -1 included, clears the selection and text and returns CB_ERR, so that
// result is also normal when clearing on purpose.
int SetCurSel(Hwnd h, int index) {
  ComboData* d = Cd(h);
  if (!d) return CB_ERR;
  if (index < 0 || index >= static_cast<int>(d->items.size())) {
    d->cur = -1;
    SetComboText(h, u"");
    return CB_ERR;
  }
  d->cur = index;
  SetComboText(h, d->items[index].text);
  return index;
}
int GetCurSel(Hwnd h) {
  ComboData* d = Cd(h);
  return d ? d->cur : CB_ERR;
}
void ShowDropDown(Hwnd h, bool show) {
  ComboData* d = Cd(h);
  // Asking for the state it already has does nothing, which also stops nested calls from handlers.
  if (!d || d->dropped == show) return;
  WindowSystem& s = S();
  if (show) {
    s.NotifyParent(h, CBN_DROPDOWN);
    // The CBN_DROPDOWN handler may fill the items, destroy the combo or open the list itself, so
    // everything is checked again. The list is sized only after this.
    if ((d = Cd(h)) == nullptr || d->dropped) return;
    d->dropped = true;
    const Hwnd list = OpenList(h);
    if ((d = Cd(h)) == nullptr) return;
    // SyncList finds the list through this field, so it must be set first.
    d->list = list;
    SyncList(h);
    s.ShowWindow(list, SW_SHOWNA);
    s.SetCapture(list);
  } else {
    d->dropped = false;
    // State is cleared before the capture is released and the window destroyed, as both can send
    // messages back to ListProc. CBN_CLOSEUP comes last, when the combo already reads as closed.
    const Hwnd list = std::exchange(d->list, kNoWindow);
    if (s.GetCapture() == list) s.ReleaseCapture();
    s.DestroyWindow(list);
    s.NotifyParent(h, CBN_CLOSEUP);
  }
}
Hwnd GetDroppedList(Hwnd h) {
  ComboData* d = Cd(h);
  return d && S().IsWindow(d->list) ? d->list : kNoWindow;
}
bool GetDroppedState(Hwnd h) {
  ComboData* d = Cd(h);
  return d && d->dropped;
}
int GetDroppedHeight(Hwnd h) {
  ComboData* d = Cd(h);
  return d ? d->droppedHeight : 0;
}
void LimitText(Hwnd h, int maxChars) {
  if (ComboData* d = Cd(h)) d->limit = maxChars <= 0 ? edit::kDefaultLimit : maxChars;
}
bool HasEditPart(Hwnd h) { return Cd(h) && EditPart(h); }
void ChooseItem(Hwnd h, int index) {
  // ShowDropDown and ComboUserSelect look up the data themselves, so no pointer is held here
  // across their notifications.
  if (!Cd(h)) return;
  S().SetFocus(h);
  ShowDropDown(h, true);
  ComboUserSelect(h, index);
  S().NotifyParent(h, CBN_SELENDOK);
  ShowDropDown(h, false);
}
}  // namespace combobox

}  // namespace platform::win
