#include "platform/win/controls/Controls.h"

#include <algorithm>
#include <string>

#include "platform/win/Clipboard.h"
#include "platform/win/controls/GridCtrl.h"
#include "platform/text/Text.h"
#include "platform/win/Dialog.h"

namespace platform::win {

namespace {

WindowSystem& S() { return System(); }
Hwnd ParentOf(Hwnd h) { return (S().GetStyle(h) & WS_CHILD) ? S().GetParent(h) : kNoWindow; }
int FontHeight(Hwnd h) { return GetFontMetricsModel().Metrics(*S().GetFont(h)).height; }
int X(LParam l) { return static_cast<short>(LoWord(static_cast<std::uintptr_t>(l))); }
int Y(LParam l) { return static_cast<short>(HiWord(static_cast<std::uintptr_t>(l))); }
bool Ctrl() { return S().IsKeyDown(VK_CONTROL); }
bool Shift() { return S().IsKeyDown(VK_SHIFT); }

// Background of a control from its parent's colour answer (reflected to the control first).
void PaintBackground(Hwnd h, DeviceContext& dc, unsigned ctlColorMsg, int defaultColor) {
  LResult brush = 0;
  if (Hwnd p = ParentOf(h); p != kNoWindow)
    brush = S().SendMessage(p, ctlColorMsg, reinterpret_cast<WParam>(&dc), ToLParam(h));
  std::optional<ColorRef> c = BrushColor(brush);
  dc.FillRect(S().GetClientRect(h), c ? *c : GetSysColor(defaultColor));
}

// ---- shared item list ----

struct Item {
  std::u16string text;
  std::uintptr_t data = 0;
  bool selected = false;
  int check = 0;
};

int SortedPosition(const std::vector<Item>& items, const std::u16string& text) {
  auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::u16string& t, const Item& i) {
    return platform::text::Collate(t, i.text, true) < 0;
  });
  return static_cast<int>(it - items.begin());
}

bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) { return platform::text::Collate(a, b, true) == 0; }

int FindIn(const std::vector<Item>& items, int startAfter, const std::u16string& text, bool prefix) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return LB_ERR;
  int start = (startAfter < 0 || startAfter >= n) ? -1 : startAfter;
  for (int step = 1; step <= n; ++step) {
    int i = (start + step) % n;
    const std::u16string& t = items[i].text;
    if (prefix ? (t.size() >= text.size() && SameIgnoringCase(t.substr(0, text.size()), text)) : SameIgnoringCase(t, text))
      return i;
  }
  return LB_ERR;
}

// ---- edit ----

struct EditData : ControlData {
  int selStart = 0;
  int selEnd = 0;
  int limit = edit::kDefaultLimit;
  bool modified = false;
};

EditData* Ed(Hwnd h) { return S().Data<EditData>(h); }

std::u16string RawText(Hwnd h) { return S().GetWindowText(h); }

void EditChanged(Hwnd h) {
  S().InvalidateRect(h, nullptr, true);
  S().NotifyParent(h, EN_UPDATE);
  S().NotifyParent(h, EN_CHANGE);
}

// Replaces the selection as the user does: case and digit styles, the limit, the single line.
bool EditInsert(Hwnd h, std::u16string text, bool byUser) {
  EditData* d = Ed(h);
  if (!d) return false;
  const std::uint32_t style = S().GetStyle(h);
  if (byUser && (style & ES_READONLY)) return false;
  if (!(style & ES_MULTILINE)) {
    auto br = text.find_first_of(u"\r\n");
    if (br != std::u16string::npos) text.resize(br);
  }
  if (style & ES_UPPERCASE) text = platform::text::ToUpper(text);
  if (style & ES_LOWERCASE) text = platform::text::ToLower(text);
  if (byUser && (style & ES_NUMBER) && std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u'0' || c > u'9'; }))
    return false;
  std::u16string cur = RawText(h);
  int a = std::clamp(std::min(d->selStart, d->selEnd), 0, static_cast<int>(cur.size()));
  int b = std::clamp(std::max(d->selStart, d->selEnd), 0, static_cast<int>(cur.size()));
  const int room = d->limit - (static_cast<int>(cur.size()) - (b - a));
  if (static_cast<int>(text.size()) > room) {
    if (room <= 0 || byUser) {
      S().NotifyParent(h, EN_MAXTEXT);
      if (room <= 0) return false;
    }
    text.resize(static_cast<std::size_t>(std::max(0, room)));
  }
  if (text.empty() && a == b) return false;
  cur.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), text);
  S().DefWindowProc(Message{h, WM_SETTEXT, 0, reinterpret_cast<LParam>(&cur)});
  d->selStart = d->selEnd = a + static_cast<int>(text.size());
  d->modified = true;
  EditChanged(h);
  return true;
}

void EditDelete(Hwnd h, bool backward) {
  EditData* d = Ed(h);
  if (!d || (S().GetStyle(h) & ES_READONLY)) return;
  if (d->selStart == d->selEnd) {
    const int len = static_cast<int>(RawText(h).size());
    if (backward) {
      if (d->selStart == 0) return;
      d->selStart -= 1;
    } else {
      if (d->selEnd >= len) return;
      d->selEnd += 1;
    }
  }
  EditInsert(h, u"", true);
}

LResult EditProc(WindowSystem& s, const Message& m) {
  EditData* d = Ed(m.hwnd);
  switch (m.msg) {
    case WM_SETTEXT: {
      s.DefWindowProc(m);
      if (d) {
        d->selStart = d->selEnd = 0;
        d->modified = false;
      }
      EditChanged(m.hwnd);
      return 1;
    }
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(m.wParam);
      if (c == 0x08) EditDelete(m.hwnd, true);
      else if (c == 0x01) edit::SetSel(m.hwnd, 0, -1);  // Ctrl+A
      else if (c == 0x03) s.SendMessage(m.hwnd, WM_COPY);
      else if (c == 0x16) s.SendMessage(m.hwnd, WM_PASTE);
      else if (c == 0x18) s.SendMessage(m.hwnd, WM_CUT);
      else if (c == u'\r') {
        if ((s.GetStyle(m.hwnd) & ES_MULTILINE)) EditInsert(m.hwnd, u"\r\n", true);
      } else if (c >= 0x20 || c == u'\t') {
        if (c != u'\t' || (s.GetStyle(m.hwnd) & ES_MULTILINE)) EditInsert(m.hwnd, std::u16string(1, c), true);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (!d) return 0;
      const int len = static_cast<int>(RawText(m.hwnd).size());
      int caret = d->selEnd;
      switch (m.wParam) {
        case VK_DELETE: EditDelete(m.hwnd, false); return 0;
        case VK_LEFT: caret = std::max(0, caret - 1); break;
        case VK_RIGHT: caret = std::min(len, caret + 1); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = len; break;
        default: return 0;
      }
      d->selEnd = caret;
      if (!Shift()) d->selStart = caret;
      return 0;
    }
    case WM_PASTE:
      if (auto t = clipboard::GetText()) EditInsert(m.hwnd, *t, true);
      return 0;
    case WM_COPY:
    case WM_CUT: {
      if (!d || d->selStart == d->selEnd) return 0;
      std::u16string cur = RawText(m.hwnd);
      int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
      clipboard::SetText(cur.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
      if (m.msg == WM_CUT) EditInsert(m.hwnd, u"", true);
      return 0;
    }
    case WM_CLEAR: EditInsert(m.hwnd, u"", true); return 0;
    case WM_ERASEBKGND: return 1;  // the background is painted with the colour answer in WM_PAINT
    case WM_SETFOCUS: s.NotifyParent(m.hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: s.NotifyParent(m.hwnd, EN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: s.SetFocus(m.hwnd); return 0;
    case WM_GETDLGCODE: {
      LResult code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const std::uint32_t st = s.GetStyle(m.hwnd);
      if ((st & ES_MULTILINE) && (st & ES_WANTRETURN) && m.wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc) {
        const std::uint32_t st = s.GetStyle(m.hwnd);
        const bool grey = (st & ES_READONLY) || !s.IsWindowEnabled(m.hwnd);
        PaintBackground(m.hwnd, *dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        std::u16string text = RawText(m.hwnd);
        if (st & ES_PASSWORD) text.assign(text.size(), u'*');
        Rect r = s.GetClientRect(m.hwnd);
        r.left += 1;
        r.right -= 1;
        unsigned fmt = (st & ES_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
        if (st & ES_RIGHT) fmt |= DT_RIGHT;
        else if (st & ES_CENTER) fmt |= DT_CENTER;
        dc->DrawText(text, r, fmt | DT_NOPREFIX);
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

// ---- button ----

struct ButtonData : ControlData {
  int check = BST_UNCHECKED;
  int image = 0;
  bool pushed = false;
};

ButtonData* Bd(Hwnd h) { return S().Data<ButtonData>(h); }
unsigned Kind(Hwnd h) { return S().GetStyle(h) & BS_TYPEMASK; }

// The auto radio buttons of a group: from the nearest WS_GROUP sibling at or before, to the next.
std::vector<Hwnd> RadioGroup(Hwnd h) {
  std::vector<Hwnd> sibs = S().Children(S().GetParent(h));
  auto it = std::find(sibs.begin(), sibs.end(), h);
  if (it == sibs.end()) return {h};
  auto first = it;
  while (first != sibs.begin() && !(S().GetStyle(*first) & WS_GROUP)) --first;
  std::vector<Hwnd> out;
  for (auto x = first; x != sibs.end(); ++x) {
    if (x != first && (S().GetStyle(*x) & WS_GROUP)) break;
    if (S().GetClassName(*x) == kButtonClass && (Kind(*x) == BS_AUTORADIOBUTTON)) out.push_back(*x);
  }
  return out;
}

void ButtonClicked(Hwnd h) {
  ButtonData* d = Bd(h);
  if (!d) return;
  switch (Kind(h)) {
    case BS_AUTOCHECKBOX: S().SendMessage(h, BM_SETCHECK, d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: S().SendMessage(h, BM_SETCHECK, static_cast<WParam>((d->check + 1) % 3)); break;
    case BS_AUTORADIOBUTTON:
      for (Hwnd o : RadioGroup(h))
        if (o != h) S().SendMessage(o, BM_SETCHECK, BST_UNCHECKED);
      S().SendMessage(h, BM_SETCHECK, BST_CHECKED);
      break;
    default: break;
  }
  S().NotifyParent(h, BN_CLICKED);
}

LResult ButtonProc(WindowSystem& s, const Message& m) {
  ButtonData* d = Bd(m.hwnd);
  switch (m.msg) {
    case BM_GETCHECK: return d ? d->check : 0;
    case BM_SETCHECK:
      if (d && d->check != static_cast<int>(m.wParam)) {
        d->check = static_cast<int>(m.wParam);
        s.InvalidateRect(m.hwnd, nullptr, true);
      }
      return 0;
    case BM_GETSTATE: return d ? (d->check | (d->pushed ? 4 : 0)) : 0;
    case BM_SETSTATE:
      if (d) d->pushed = m.wParam != 0;
      return 0;
    case BM_SETSTYLE:
      s.SetStyle(m.hwnd, (s.GetStyle(m.hwnd) & ~0xFFFFu) | (static_cast<std::uint32_t>(m.wParam) & 0xFFFF));
      if (m.lParam) s.InvalidateRect(m.hwnd, nullptr, true);
      return 0;
    case BM_CLICK: ButtonClicked(m.hwnd); return 0;
    case BM_SETIMAGE: {
      int old = d ? d->image : 0;
      if (d) d->image = static_cast<int>(m.lParam);
      s.InvalidateRect(m.hwnd, nullptr, true);
      return old;
    }
    case BM_GETIMAGE: return d ? d->image : 0;
    case WM_LBUTTONDOWN:
      if (Kind(m.hwnd) != BS_GROUPBOX) {
        s.SetFocus(m.hwnd);
        if (d) d->pushed = true;
      }
      return 0;
    case WM_LBUTTONUP:
      if (d && d->pushed) {
        d->pushed = false;
        ButtonClicked(m.hwnd);
      }
      return 0;
    case WM_KEYUP:
      if (m.wParam == VK_SPACE) ButtonClicked(m.hwnd);
      return 0;
    case WM_GETDLGCODE:
      switch (Kind(m.hwnd)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc) {
        if (Kind(m.hwnd) == BS_OWNERDRAW) {
          DrawItemStruct di;
          di.ctlType = ODT_BUTTON;
          di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(m.hwnd));
          di.itemAction = ODA_DRAWENTIRE;
          di.itemState = (s.GetFocus() == m.hwnd ? ODS_FOCUS : 0) | (s.IsWindowEnabled(m.hwnd) ? 0 : ODS_DISABLED);
          di.hwndItem = m.hwnd;
          di.dc = dc;
          di.rcItem = s.GetClientRect(m.hwnd);
          if (Hwnd p = ParentOf(m.hwnd); p != kNoWindow) s.SendMessage(p, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
        } else {
          PaintBackground(m.hwnd, *dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
          Rect r = s.GetClientRect(m.hwnd);
          dc->DrawText(StripFirstAmpersand(s.GetWindowText(m.hwnd)), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

// ---- static ----

LResult StaticProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONUP:
      if (s.GetStyle(m.hwnd) & SS_NOTIFY) s.NotifyParent(m.hwnd, STN_CLICKED);
      return 0;
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc) {
        const std::uint32_t st = s.GetStyle(m.hwnd);
        if ((st & 0x1F) == SS_OWNERDRAW) {
          DrawItemStruct di;
          di.ctlType = ODT_STATIC;
          di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(m.hwnd));
          di.itemAction = ODA_DRAWENTIRE;
          di.hwndItem = m.hwnd;
          di.dc = dc;
          di.rcItem = s.GetClientRect(m.hwnd);
          if (Hwnd p = ParentOf(m.hwnd); p != kNoWindow) s.SendMessage(p, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
        } else {
          PaintBackground(m.hwnd, *dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
          Rect r = s.GetClientRect(m.hwnd);
          unsigned fmt = DT_WORDBREAK;
          if ((st & 0x1F) == SS_CENTER) fmt |= DT_CENTER;
          else if ((st & 0x1F) == SS_RIGHT) fmt |= DT_RIGHT;
          std::u16string text = s.GetWindowText(m.hwnd);
          dc->DrawText((st & SS_NOPREFIX) ? text : StripFirstAmpersand(text), r, fmt);
        }
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

// ---- spin ----

struct SpinData : ControlData {
  Hwnd buddy = kNoWindow;
  int lower = 0;
  int upper = 100;
  int pos = 0;
};

SpinData* Sd(Hwnd h) { return S().Data<SpinData>(h); }

void WriteBuddy(Hwnd h) {
  SpinData* d = Sd(h);
  if (d && (S().GetStyle(h) & UDS_SETBUDDYINT) && S().IsWindow(d->buddy)) {
    std::string n = std::to_string(d->pos);
    S().SetWindowText(d->buddy, std::u16string(n.begin(), n.end()));
  }
}

void SpinStep(Hwnd h, int delta) {
  SpinData* d = Sd(h);
  if (!d) return;
  if (d->lower > d->upper) delta = -delta;
  spin::NmUpDown nm;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = spin::GetPos(h);
  nm.iDelta = delta;
  if (S().SendNotify(h, nm.hdr) != 0) return;
  if ((d = Sd(h)) == nullptr) return;
  const int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
  int p = nm.iPos + nm.iDelta;
  if (p > hi) p = (S().GetStyle(h) & UDS_WRAP) ? lo : hi;
  if (p < lo) p = (S().GetStyle(h) & UDS_WRAP) ? hi : lo;
  if (p == d->pos && p == nm.iPos) return;
  d->pos = p;
  WriteBuddy(h);
  if (Hwnd parent = ParentOf(h); parent != kNoWindow)
    S().SendMessage(parent, (S().GetStyle(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                    MakeWParam(spin::SB_THUMBPOSITION, static_cast<unsigned>(p)), ToLParam(h));
}

LResult SpinProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_CREATE:
      if (s.GetStyle(m.hwnd) & UDS_AUTOBUDDY) spin::SetBuddy(m.hwnd, s.GetWindow(m.hwnd, GW_HWNDPREV));
      return 0;
    case WM_LBUTTONDOWN: {
      Rect c = s.GetClientRect(m.hwnd);
      const bool horz = (s.GetStyle(m.hwnd) & UDS_HORZ) != 0;
      const bool up = horz ? X(m.lParam) >= c.Width() / 2 : Y(m.lParam) < c.Height() / 2;
      SpinStep(m.hwnd, up ? 1 : -1);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

// ---- list box ----

struct ListData : ControlData {
  std::vector<Item> items;
  int cur = -1;
  int caret = 0;
  int anchor = 0;
  int top = 0;
  int itemHeight = 0;
  int extent = 0;
  std::vector<int> tabStops;
  bool checks = false;
};

ListData* Ld(Hwnd h) { return S().Data<ListData>(h); }
bool Multi(Hwnd h) { return (S().GetStyle(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Valid(const ListData* d, int i) { return d && i >= 0 && i < static_cast<int>(d->items.size()); }

int ItemHeightOf(Hwnd h, const ListData* d) { return (d && d->itemHeight > 0) ? d->itemHeight : FontHeight(h); }

void ListNotify(Hwnd h, int code) {
  if (S().GetStyle(h) & LBS_NOTIFY) S().NotifyParent(h, code);
}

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
    d->items[i].selected = !d->items[i].selected;
  } else if (st & LBS_EXTENDEDSEL) {
    if (Shift()) {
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
  ListNotify(h, LBN_SELCHANGE);
}

int ListHitTest(Hwnd h, LParam l) {
  ListData* d = Ld(h);
  if (!d) return -1;
  int i = d->top + Y(l) / std::max(1, ItemHeightOf(h, d));
  return Valid(d, i) ? i : -1;
}

void PaintItems(Hwnd h, DeviceContext& dc, const std::vector<Item>& items, int top, int cur, bool multi, bool ownerDraw,
                unsigned ctlType, int itemHeight, int caret) {
  WindowSystem& s = S();
  Rect c = s.GetClientRect(h);
  const bool focused = s.GetFocus() == h;
  Hwnd parent = ParentOf(h);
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
      if (!s.IsWindow(h)) return;
    } else {
      if (sel) dc.FillSysColor(r, COLOR_HIGHLIGHT);
      dc.SetTextColor(GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      dc.DrawText(items[i].text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
}

LResult ListProc(WindowSystem& s, const Message& m) {
  ListData* d = Ld(m.hwnd);
  switch (m.msg) {
    case WM_LBUTTONDOWN: {
      s.SetFocus(m.hwnd);
      int i = ListHitTest(m.hwnd, m.lParam);
      if (i < 0) return 0;
      if ((d = Ld(m.hwnd)) == nullptr) return 0;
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
      if (s.GetStyle(m.hwnd) & LBS_WANTKEYBOARDINPUT) {
        Hwnd parent = ParentOf(m.hwnd);
        LResult r = parent == kNoWindow ? -1
                                       : s.SendMessage(parent, WM_VKEYTOITEM,
                                                       MakeWParam(static_cast<unsigned>(m.wParam), static_cast<unsigned>(d->caret)),
                                                       ToLParam(m.hwnd));
        if (r == -2) return 0;
        if (r >= 0) target = static_cast<int>(r);
        if ((d = Ld(m.hwnd)) == nullptr) return 0;
      }
      const int n = static_cast<int>(d->items.size());
      if (n == 0) return 0;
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
      if (Valid(d, target)) ListUserSelect(m.hwnd, target, false);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: {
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

// ---- combo box ----

struct ComboData : ControlData {
  std::vector<Item> items;
  int cur = -1;
  bool dropped = false;
  int droppedHeight = 0;
  int limit = edit::kDefaultLimit;
};

ComboData* Cd(Hwnd h) { return S().Data<ComboData>(h); }
bool EditPart(Hwnd h) { return (S().GetStyle(h) & 0x3) != CBS_DROPDOWNLIST; }

void SetComboText(Hwnd h, const std::u16string& text) {
  S().DefWindowProc(Message{h, WM_SETTEXT, 0, reinterpret_cast<LParam>(&text)});
}

void ComboUserSelect(Hwnd h, int i) {
  ComboData* d = Cd(h);
  if (!d || i < 0 || i >= static_cast<int>(d->items.size())) return;
  d->cur = i;
  SetComboText(h, d->items[i].text);
  S().NotifyParent(h, CBN_SELCHANGE);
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
        if (d->droppedHeight == 0) d->droppedHeight = rc.Height();
        if (rc.Height() != h) s.SetWindowPos(m.hwnd, kNoWindow, 0, 0, rc.Width(), h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return r;
    }
    case WM_SETTEXT: {
      if (!d) return 0;
      const std::u16string& t = *reinterpret_cast<const std::u16string*>(m.lParam);
      if (!EditPart(m.hwnd)) {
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
          int i = FindIn(d->items, d->cur, std::u16string(1, c), true);
          if (i >= 0) ComboUserSelect(m.hwnd, i);
        }
        return 0;
      }
      std::u16string t = s.GetWindowText(m.hwnd);
      if (c == 0x08) {
        if (t.empty()) return 0;
        t.pop_back();
      } else if (c >= 0x20) {
        if (static_cast<int>(t.size()) >= d->limit) return 0;
        t += c;
      } else {
        return 0;
      }
      SetComboText(m.hwnd, t);
      d->cur = -1;
      s.NotifyParent(m.hwnd, CBN_EDITUPDATE);
      s.NotifyParent(m.hwnd, CBN_EDITCHANGE);
      return 0;
    }
    case WM_KEYDOWN: {
      if (!d || d->items.empty()) return 0;
      const int n = static_cast<int>(d->items.size());
      if (m.wParam == VK_DOWN) ComboUserSelect(m.hwnd, std::min(n - 1, d->cur + 1));
      else if (m.wParam == VK_UP) ComboUserSelect(m.hwnd, std::max(0, d->cur - 1));
      else if (m.wParam == VK_F4) combobox::ShowDropDown(m.hwnd, !d->dropped);
      return 0;
    }
    case WM_LBUTTONDOWN:
      s.SetFocus(m.hwnd);
      if ((d = Cd(m.hwnd)) != nullptr) combobox::ShowDropDown(m.hwnd, !d->dropped);
      return 0;
    case WM_KILLFOCUS:
      if (d && d->dropped) combobox::ShowDropDown(m.hwnd, false);
      s.NotifyParent(m.hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_SETFOCUS: s.NotifyParent(m.hwnd, CBN_SETFOCUS); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (EditPart(m.hwnd) ? static_cast<int>(DLGC_HASSETSEL) : 0);
    case WM_PAINT: {
      if (DeviceContext* dc = s.BeginPaint(m.hwnd)) {
        PaintBackground(m.hwnd, *dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
        Rect r = s.GetClientRect(m.hwnd);
        dc->DrawText(s.GetWindowText(m.hwnd), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

// ---- header and list view ----

struct HeaderItem {
  std::u16string text;
  int width = 0;
  unsigned fmt = 0;
};
struct HeaderData : ControlData {
  std::vector<HeaderItem> items;
};
HeaderData* Hd(Hwnd h) { return S().Data<HeaderData>(h); }

struct LvItem {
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

void LvChangeState(Hwnd h, int i, unsigned state, unsigned mask) {
  ListViewData* d = Lv(h);
  if (!LvValid(d, i)) return;
  const unsigned old = d->items[i].state;
  const unsigned now = (old & ~mask) | (state & mask);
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
    for (int k = 0; k < static_cast<int>(Lv(h) ? Lv(h)->items.size() : 0); ++k)
      if (k != i) LvChangeState(h, k, 0, listview::LVIS_SELECTED | listview::LVIS_FOCUSED);
    LvChangeState(h, i, listview::LVIS_SELECTED | listview::LVIS_FOCUSED, listview::LVIS_SELECTED | listview::LVIS_FOCUSED);
  } else {
    unsigned st = Lv(h)->items[i].state;
    LvChangeState(h, i, (st ^ listview::LVIS_SELECTED) | listview::LVIS_FOCUSED, listview::LVIS_SELECTED | listview::LVIS_FOCUSED);
  }
}

int LvColumnAt(Hwnd h, int x) {
  ListViewData* d = Lv(h);
  HeaderData* hd = d ? Hd(d->header) : nullptr;
  if (!hd) return -1;
  int left = 0;
  for (int c = 0; c < static_cast<int>(hd->items.size()); ++c) {
    left += hd->items[c].width;
    if (x < left) return c;
  }
  return -1;
}

void LvClickNotify(Hwnd h, int code, int item, LParam l) {
  listview::NmListView nm;
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = std::max(0, LvColumnAt(h, X(l)));
  nm.ptAction = Point{X(l), Y(l)};
  S().SendNotify(h, nm.hdr);
}

LResult ListViewProc(WindowSystem& s, const Message& m) {
  ListViewData* d = Lv(m.hwnd);
  switch (m.msg) {
    case WM_CREATE: {
      CreateParams p;
      p.className = kHeaderClass;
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
      if ((d = Lv(m.hwnd)) == nullptr) return 0;
      const int y = Y(m.lParam);
      const int hh = listview::GetHeaderHeight(m.hwnd);
      if (y < hh) {
        if (m.msg == WM_LBUTTONDOWN) {
          int col = LvColumnAt(m.hwnd, X(m.lParam));
          if (col >= 0 && !(s.GetStyle(m.hwnd) & LVS_NOSORTHEADER)) {
            listview::NmListView nm;
            nm.hdr.code = LVN_COLUMNCLICK;
            nm.iSubItem = col;
            s.SendNotify(m.hwnd, nm.hdr);
          }
        }
        return 0;
      }
      int row = d->top + (y - hh) / std::max(1, listview::GetRowHeight(m.hwnd));
      if (!LvValid(d, row)) row = -1;
      if (m.msg == WM_LBUTTONDBLCLK) {
        LvClickNotify(m.hwnd, NM_DBLCLK, row, m.lParam);
        return 0;
      }
      if (row >= 0) LvUserSelect(m.hwnd, row);
      LvClickNotify(m.hwnd, m.msg == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK, row, m.lParam);
      return 0;
    }
    case WM_KEYDOWN: {
      listview::NmLvKeyDown nm;
      nm.hdr.code = LVN_KEYDOWN;
      nm.wVKey = static_cast<unsigned>(m.wParam);
      s.SendNotify(m.hwnd, nm.hdr);
      if ((d = Lv(m.hwnd)) == nullptr || d->items.empty()) return 0;
      int focus = listview::GetNextItem(m.hwnd, -1, listview::LVNI_FOCUSED);
      const int n = static_cast<int>(d->items.size());
      if (m.wParam == VK_DOWN) LvUserSelect(m.hwnd, std::min(n - 1, focus + 1));
      else if (m.wParam == VK_UP) LvUserSelect(m.hwnd, std::max(0, focus - 1));
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return s.DefWindowProc(m);
  }
}

LResult HeaderProc(WindowSystem& s, const Message& m) { return s.DefWindowProc(m); }

// ---- tab ----

struct TabItem {
  std::u16string text;
  LParam data = 0;
};
struct TabData : ControlData {
  std::vector<TabItem> items;
  int cur = -1;
  int focus = -1;
  Size itemSize;
};
TabData* Td(Hwnd h) { return S().Data<TabData>(h); }

int TabItemHeight(Hwnd h) {
  TabData* d = Td(h);
  return (d && d->itemSize.cy > 0) ? d->itemSize.cy : FontHeight(h) + kTabItemExtraHeight;
}

void TabUserSelect(Hwnd h, int i) {
  TabData* d = Td(h);
  if (!d || i < 0 || i >= static_cast<int>(d->items.size()) || i == d->cur) return;
  NmHdr hdr;
  hdr.code = TCN_SELCHANGING;
  if (S().SendNotify(h, hdr) != 0) return;
  if ((d = Td(h)) == nullptr) return;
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
          break;
        }
      return 0;
    }
    case WM_KEYDOWN:
      if (!d) return 0;
      if (m.wParam == VK_RIGHT) TabUserSelect(m.hwnd, d->cur + 1);
      else if (m.wParam == VK_LEFT) TabUserSelect(m.hwnd, d->cur - 1);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc && d) {
        Hwnd parent = ParentOf(m.hwnd);
        const bool owner = (s.GetStyle(m.hwnd) & TCS_OWNERDRAWFIXED) != 0;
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
            s.SendMessage(parent, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
            if ((d = Td(m.hwnd)) == nullptr) break;
          } else {
            dc->DrawText(StripFirstAmpersand(d->items[i].text), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
          }
        }
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

// ---- status bar ----

struct StatusData : ControlData {
  bool simple = false;
  std::u16string simpleText;
  std::vector<int> parts{-1};
  std::vector<std::u16string> texts{std::u16string()};
};
StatusData* Sb(Hwnd h) { return S().Data<StatusData>(h); }

LResult StatusProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_CREATE:
      if (!(s.GetStyle(m.hwnd) & CCS_NORESIZE)) {
        Rect pc = s.GetClientRect(s.GetParent(m.hwnd));
        s.SetWindowPos(m.hwnd, kNoWindow, 0, pc.bottom - kStatusBarHeight, pc.Width(), kStatusBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    default: return s.DefWindowProc(m);
  }
}

// ---- tooltip ----

struct TooltipData : ControlData {
  std::vector<tooltip::ToolInfo> tools;
};
TooltipData* Tt(Hwnd h) { return S().Data<TooltipData>(h); }

template <class T>
ControlDataFactory Make() {
  return [] { return std::make_unique<T>(); };
}

}  // namespace

void RegisterStandardClasses(WindowSystem& s) {
  s.RegisterClass(kEditClass, EditProc, Make<EditData>());
  s.RegisterClass(kButtonClass, ButtonProc, Make<ButtonData>());
  s.RegisterClass(kStaticClass, StaticProc);
  s.RegisterClass(kListBoxClass, ListProc, Make<ListData>());
  s.RegisterClass(kComboBoxClass, ComboProc, Make<ComboData>());
  s.RegisterClass(kUpDownClass, SpinProc, Make<SpinData>());
  s.RegisterClass(kListViewClass, ListViewProc, Make<ListViewData>());
  s.RegisterClass(kHeaderClass, HeaderProc, Make<HeaderData>());
  s.RegisterClass(kTabClass, TabProc, Make<TabData>());
  s.RegisterClass(kStatusBarClass, StatusProc, Make<StatusData>());
  RegisterGridClass(s);
  s.RegisterClass(kTooltipClass, [](WindowSystem& ws, const Message& m) { return ws.DefWindowProc(m); }, Make<TooltipData>());
}

// ---- edit operations ----

namespace edit {
void SetSel(Hwnd h, int start, int end) {
  EditData* d = Ed(h);
  if (!d) return;
  const int len = static_cast<int>(RawText(h).size());
  if (start < 0) {
    d->selStart = d->selEnd;
    return;
  }
  d->selStart = std::min(start, len);
  d->selEnd = end < 0 ? len : std::min(end, len);
}
std::pair<int, int> GetSel(Hwnd h) {
  EditData* d = Ed(h);
  return d ? std::pair{std::min(d->selStart, d->selEnd), std::max(d->selStart, d->selEnd)} : std::pair{0, 0};
}
void ReplaceSel(Hwnd h, const std::u16string& text) { EditInsert(h, text, false); }
void LimitText(Hwnd h, int maxChars) {
  if (EditData* d = Ed(h)) d->limit = maxChars <= 0 ? kDefaultLimit : maxChars;
}
int GetLimitText(Hwnd h) {
  EditData* d = Ed(h);
  return d ? d->limit : 0;
}
bool GetModify(Hwnd h) {
  EditData* d = Ed(h);
  return d && d->modified;
}
void SetModify(Hwnd h, bool modified) {
  if (EditData* d = Ed(h)) d->modified = modified;
}
void SetReadOnly(Hwnd h, bool readOnly) {
  const std::uint32_t ro = ES_READONLY;
  S().ModifyStyle(h, readOnly ? 0u : ro, readOnly ? ro : 0u);
  S().InvalidateRect(h, nullptr, true);
}
}  // namespace edit

namespace button {
int GetCheck(Hwnd h) { return static_cast<int>(S().SendMessage(h, BM_GETCHECK)); }
void SetCheck(Hwnd h, int state) { S().SendMessage(h, BM_SETCHECK, static_cast<WParam>(state)); }
void Click(Hwnd h) { S().SendMessage(h, BM_CLICK); }
int GetImage(Hwnd h) { return static_cast<int>(S().SendMessage(h, BM_GETIMAGE, IMAGE_ICON)); }
void SetImage(Hwnd h, int iconId) { S().SendMessage(h, BM_SETIMAGE, IMAGE_ICON, iconId); }
}  // namespace button

namespace spin {
void SetBuddy(Hwnd h, Hwnd buddy) {
  if (SpinData* d = Sd(h)) d->buddy = buddy;
}
Hwnd GetBuddy(Hwnd h) {
  SpinData* d = Sd(h);
  return d && S().IsWindow(d->buddy) ? d->buddy : kNoWindow;
}
void SetRange(Hwnd h, int lower, int upper) {
  if (SpinData* d = Sd(h)) {
    d->lower = static_cast<short>(lower);
    d->upper = static_cast<short>(upper);
  }
}
std::pair<int, int> GetRange(Hwnd h) {
  SpinData* d = Sd(h);
  return d ? std::pair{d->lower, d->upper} : std::pair{0, 0};
}
void SetPos(Hwnd h, int pos) {
  SpinData* d = Sd(h);
  if (!d) return;
  d->pos = std::clamp(pos, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
  WriteBuddy(h);
}
int GetPos(Hwnd h) {
  SpinData* d = Sd(h);
  if (!d) return 0;
  if ((S().GetStyle(h) & UDS_SETBUDDYINT) && S().IsWindow(d->buddy)) {
    std::string digits = platform::text::Utf16ToUtf8(S().GetWindowText(d->buddy));
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    try {
      std::size_t used = 0;
      int v = std::stoi(digits, &used);
      if (used == digits.size()) d->pos = std::clamp(v, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
    } catch (...) {
    }
  }
  return d->pos;
}
}  // namespace spin

namespace listbox {
int AddString(Hwnd h, const std::u16string& text) {
  ListData* d = Ld(h);
  if (!d) return LB_ERR;
  int i = (S().GetStyle(h) & LBS_SORT) ? SortedPosition(d->items, text) : static_cast<int>(d->items.size());
  return InsertString(h, i, text);
}
int InsertString(Hwnd h, int index, const std::u16string& text) {
  ListData* d = Ld(h);
  if (!d) return LB_ERR;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, Item{text});
  if (d->cur >= index) ++d->cur;
  S().InvalidateRect(h, nullptr, true);
  return index;
}
int DeleteString(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return LB_ERR;
  d->items.erase(d->items.begin() + index);
  if (d->cur == index) d->cur = -1;
  else if (d->cur > index) --d->cur;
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
  return Valid(d, index) ? d->items[index].data : static_cast<std::uintptr_t>(LB_ERR);
}
int SetCurSel(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!d || Multi(h)) return LB_ERR;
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
  return static_cast<int>(std::count_if(d->items.begin(), d->items.end(), [](const Item& i) { return i.selected; }));
}
std::vector<int> GetSelItems(Hwnd h) {
  std::vector<int> out;
  ListData* d = Ld(h);
  if (!d) return out;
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
  if (ListData* d = Ld(h)) d->itemHeight = height;
}
int GetItemHeight(Hwnd h) { return ItemHeightOf(h, Ld(h)); }
Rect GetItemRect(Hwnd h, int index) {
  ListData* d = Ld(h);
  if (!Valid(d, index)) return {};
  const int ih = ItemHeightOf(h, d);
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
  d->items[index].check = state;
  S().InvalidateRect(h, nullptr, false);
}
}  // namespace listbox

namespace combobox {
int AddString(Hwnd h, const std::u16string& text) {
  ComboData* d = Cd(h);
  if (!d) return CB_ERR;
  int i = (S().GetStyle(h) & CBS_SORT) ? SortedPosition(d->items, text) : static_cast<int>(d->items.size());
  return InsertString(h, i, text);
}
int InsertString(Hwnd h, int index, const std::u16string& text) {
  ComboData* d = Cd(h);
  if (!d) return CB_ERR;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, Item{text});
  if (d->cur >= index) ++d->cur;
  return index;
}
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
  return (d && index >= 0 && index < static_cast<int>(d->items.size())) ? d->items[index].data
                                                                        : static_cast<std::uintptr_t>(CB_ERR);
}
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
  if (!d || d->dropped == show) return;
  if (show) {
    S().NotifyParent(h, CBN_DROPDOWN);
    if ((d = Cd(h)) != nullptr) d->dropped = true;
  } else {
    d->dropped = false;
    S().NotifyParent(h, CBN_CLOSEUP);
  }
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
  if (!Cd(h)) return;
  S().SetFocus(h);
  ShowDropDown(h, true);
  ComboUserSelect(h, index);
  S().NotifyParent(h, CBN_SELENDOK);
  ShowDropDown(h, false);
}
}  // namespace combobox

namespace header {
int GetItemCount(Hwnd h) {
  HeaderData* d = Hd(h);
  return d ? static_cast<int>(d->items.size()) : 0;
}
std::u16string GetItemText(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].text : std::u16string();
}
int GetItemWidth(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].width : 0;
}
unsigned GetItemFormat(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].fmt : 0;
}
void SetItemFormat(Hwnd h, int index, unsigned fmt) {
  HeaderData* d = Hd(h);
  if (d && index >= 0 && index < GetItemCount(h)) d->items[index].fmt = fmt;
}
}  // namespace header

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
int InsertColumn(Hwnd h, int index, const std::u16string& text, int width, unsigned fmt) {
  HeaderData* hd = Hd(GetHeader(h));
  if (!hd) return -1;
  const int n = static_cast<int>(hd->items.size());
  if (index < 0 || index > n) index = n;
  hd->items.insert(hd->items.begin() + index, HeaderItem{text, width, fmt});
  for (auto& it : Lv(h)->items)
    if (static_cast<int>(it.texts.size()) > index) it.texts.insert(it.texts.begin() + index, std::u16string());
  return index;
}
bool DeleteColumn(Hwnd h, int index) {
  HeaderData* hd = Hd(GetHeader(h));
  if (!hd || index < 0 || index >= static_cast<int>(hd->items.size())) return false;
  hd->items.erase(hd->items.begin() + index);
  for (auto& it : Lv(h)->items)
    if (static_cast<int>(it.texts.size()) > index) it.texts.erase(it.texts.begin() + index);
  return true;
}
int GetColumnCount(Hwnd h) { return header::GetItemCount(GetHeader(h)); }
int GetColumnWidth(Hwnd h, int index) { return header::GetItemWidth(GetHeader(h), index); }
bool SetColumnWidth(Hwnd h, int index, int width) {
  HeaderData* hd = Hd(GetHeader(h));
  if (!hd || index < 0 || index >= static_cast<int>(hd->items.size())) return false;
  hd->items[index].width = width;
  return true;
}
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
  return static_cast<int>(std::count_if(d->items.begin(), d->items.end(), [](const LvItem& i) { return i.state & LVIS_SELECTED; }));
}
bool SortItems(Hwnd h, const std::function<int(LParam, LParam, LParam)>& compare, LParam param) {
  ListViewData* d = Lv(h);
  if (!d) return false;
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
  if (ListViewData* d = Lv(h)) d->exStyle = exStyle;
}
std::uint32_t GetExtendedStyle(Hwnd h) {
  ListViewData* d = Lv(h);
  return d ? d->exStyle : 0;
}
}  // namespace listview

namespace tab {
int InsertItem(Hwnd h, int index, const std::u16string& text, LParam data) {
  TabData* d = Td(h);
  if (!d) return -1;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, TabItem{text, data});
  if (d->cur < 0) d->cur = d->focus = 0;
  else if (d->cur >= index && n > 0) ++d->cur;
  S().InvalidateRect(h, nullptr, true);
  return index;
}
bool DeleteItem(Hwnd h, int index) {
  TabData* d = Td(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items.erase(d->items.begin() + index);
  if (d->cur == index) d->cur = -1;
  else if (d->cur > index) --d->cur;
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
  const bool fixed = (S().GetStyle(h) & TCS_FIXEDWIDTH) && d->itemSize.cx > 0;
  int x = 2;
  for (int i = 0; i <= index; ++i) {
    int w = fixed ? d->itemSize.cx : S().TextWidthIn(h, StripFirstAmpersand(d->items[i].text)) + kTabTextPadding;
    if (i == index) return Rect{x, 2, x + w, 2 + TabItemHeight(h)};
    x += w;
  }
  return {};
}
Rect AdjustRect(Hwnd h, bool larger, Rect r) {
  const int top = 2 + TabItemHeight(h) + 2;
  if (larger) return Rect{r.left - 4, r.top - top, r.right + 4, r.bottom + 4};
  return Rect{r.left + 4, r.top + top, r.right - 4, r.bottom - 4};
}
}  // namespace tab

namespace statusbar {
void SetSimple(Hwnd h, bool simple) {
  if (StatusData* d = Sb(h)) d->simple = simple;
  S().InvalidateRect(h, nullptr, true);
}
bool IsSimple(Hwnd h) {
  StatusData* d = Sb(h);
  return d && d->simple;
}
bool SetText(Hwnd h, int part, const std::u16string& text) {
  StatusData* d = Sb(h);
  if (!d) return false;
  if (part == SB_SIMPLEID) d->simpleText = text;
  else if (part >= 0 && part < static_cast<int>(d->texts.size())) d->texts[part] = text;
  else return false;
  S().InvalidateRect(h, nullptr, true);
  return true;
}
std::u16string GetText(Hwnd h, int part) {
  StatusData* d = Sb(h);
  if (!d) return {};
  if (part == SB_SIMPLEID) return d->simpleText;
  return (part >= 0 && part < static_cast<int>(d->texts.size())) ? d->texts[part] : std::u16string();
}
bool SetParts(Hwnd h, std::vector<int> rightEdges) {
  StatusData* d = Sb(h);
  if (!d || rightEdges.empty() || rightEdges.size() > 256) return false;
  d->texts.resize(rightEdges.size());
  d->parts = std::move(rightEdges);
  return true;
}
std::vector<int> GetParts(Hwnd h) {
  StatusData* d = Sb(h);
  return d ? d->parts : std::vector<int>{};
}
}  // namespace statusbar

namespace tooltip {
namespace {
tooltip::ToolInfo* FindTool(Hwnd h, Hwnd owner, std::uintptr_t id) {
  TooltipData* d = Tt(h);
  if (!d) return nullptr;
  for (auto& t : d->tools)
    if (t.hwnd == owner && t.id == id) return &t;
  return nullptr;
}
}  // namespace
bool AddTool(Hwnd h, const ToolInfo& info) {
  TooltipData* d = Tt(h);
  if (!d || FindTool(h, info.hwnd, info.id)) return false;
  d->tools.push_back(info);
  return true;
}
bool DelTool(Hwnd h, Hwnd owner, std::uintptr_t id) {
  TooltipData* d = Tt(h);
  if (!d) return false;
  auto it = std::find_if(d->tools.begin(), d->tools.end(), [&](const ToolInfo& t) { return t.hwnd == owner && t.id == id; });
  if (it == d->tools.end()) return false;
  d->tools.erase(it);
  return true;
}
int GetToolCount(Hwnd h) {
  TooltipData* d = Tt(h);
  return d ? static_cast<int>(d->tools.size()) : 0;
}
std::u16string GetToolText(Hwnd h, Hwnd owner, std::uintptr_t id) {
  ToolInfo* t = FindTool(h, owner, id);
  return t ? t->text : std::u16string();
}
bool UpdateTipText(Hwnd h, Hwnd owner, std::uintptr_t id, const std::u16string& text) {
  ToolInfo* t = FindTool(h, owner, id);
  if (!t) return false;
  t->text = text;
  return true;
}
}  // namespace tooltip

}  // namespace platform::win
