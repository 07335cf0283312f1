/*
 * Implements the edit control: text entry, selection, clipboard, notifications and painting. The
 * text itself lives in the window, while EditData holds the selection, limit, modified flag and
 * scroll offset. Typing, pasting, cutting, deleting and ReplaceSel all end in EditInsert, which
 * applies the style rules and the limit, stores the text and then calls EditChanged to tell the
 * parent. Setting the whole text with WM_SETTEXT takes another path, which resets the selection
 * and the modified flag but raises the same notifications.
 */
#include "platform/win/controls/EditControl.h"

#include <algorithm>
#include <string>

#include "platform/text/Text.h"
#include "platform/win/Clipboard.h"
#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::PaintBackground;
using controls::S;
using controls::Shift;

namespace {

struct EditData : ControlData {
  // The fixed end of the selection. It may be greater than selEnd, so users of the range take the
  // smaller and larger of the two.
  int selStart = 0;
  // The moving end, where the caret is. Equal to selStart when nothing is selected.
  int selEnd = 0;
  int limit = edit::kDefaultLimit;
  // Set by every successful EditInsert, also one from the program, and cleared by WM_SETTEXT.
  bool modified = false;
  int scroll = 0;  // pixels of a single line's text scrolled out on the left
};

EditData* Ed(Hwnd h) { return S().Data<EditData>(h); }

std::u16string RawText(Hwnd h) { return S().GetWindowText(h); }

// Call this last, once text and selection are stored, because the parent's handlers may read them.
// EN_UPDATE comes before EN_CHANGE.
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
  // Read-only and digits-only bind the user alone; ReplaceSel passes false and gets past both, but
  // not past the case styles or the limit.
  if (byUser && (style & ES_READONLY)) return false;
  if (!(style & ES_MULTILINE)) {
    // A single line keeps what stands before the first break: "ab\r\ncd" becomes "ab".
    auto br = text.find_first_of(u"\r\n");
    if (br != std::u16string::npos) text.resize(br);
  }
  if (style & ES_UPPERCASE) text = platform::text::ToUpper(text);
  if (style & ES_LOWERCASE) text = platform::text::ToLower(text);
  if (byUser && (style & ES_NUMBER) &&
      std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u'0' || c > u'9'; }))
    return false;
  std::u16string cur = RawText(h);
  int a = std::clamp(std::min(d->selStart, d->selEnd), 0, static_cast<int>(cur.size()));
  int b = std::clamp(std::max(d->selStart, d->selEnd), 0, static_cast<int>(cur.size()));
  // The selected text is about to go, so its length counts as free. With limit 10, 9 units of text
  // and 3 selected, room is 4, and a paste of 6 keeps its first 4.
  const int room = d->limit - (static_cast<int>(cur.size()) - (b - a));
  if (static_cast<int>(text.size()) > room) {
    // EN_MAXTEXT goes out when a user's text is cut or when nothing fits at all; a program's text
    // that fits in part is shortened silently.
    if (room <= 0 || byUser) {
      S().NotifyParent(h, EN_MAXTEXT);
      if (room <= 0) return false;
    }
    text.resize(static_cast<std::size_t>(std::max(0, room)));
  }
  // Nothing to insert and nothing to remove: no notification and no modified flag.
  if (text.empty() && a == b) return false;
  cur.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), text);
  // Sent to the default procedure, since EditProc's own WM_SETTEXT would put the caret at 0, clear
  // modified and notify too early.
  S().DefWindowProc(Message{h, WM_SETTEXT, 0, reinterpret_cast<LParam>(&cur)});
  if (style & ES_PASSWORD) {
    // The working copies of a password are overwritten before they are let go.
    for (std::u16string* copy : {&cur, &text}) {
      // Volatile keeps the compiler from dropping writes to memory that is not read again.
      volatile char16_t* units = copy->data();
      for (std::size_t i = 0; i < copy->size(); ++i) units[i] = 0;
    }
  }
  // The caret goes behind the inserted text. Overwriting the units left the size of text
  // unchanged, so it still counts correctly here.
  d->selStart = d->selEnd = a + static_cast<int>(text.size());
  d->modified = true;
  EditChanged(h);
  return true;
}

// Without a selection, one unit beside the caret is selected first and then replaced by nothing.
// Backspace at caret 3 selects 2 to 3 and leaves the caret at 2; at either end of the text there
// is nothing to take.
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

// A single left-aligned line: scrolled so that the caret shows, the selection highlighted while the edit
// has the focus (or ES_NOHIDESEL), and the caret as a bar at the selection's end.
void PaintSingleLine(Hwnd h, DeviceContext& dc, EditData& d, const std::u16string& text, Rect r) {
  const int len = static_cast<int>(text.size());
  const int a = std::clamp(std::min(d.selStart, d.selEnd), 0, len);
  const int b = std::clamp(std::max(d.selStart, d.selEnd), 0, len);
  const int caret = std::clamp(d.selEnd, 0, len);
  // Width in pixels of the first chars units, which turns text positions into x offsets.
  auto x = [&](int chars) { return dc.GetTextExtent(std::u16string_view(text).substr(0, chars)).cx; };
  // One pixel is held back so that the caret bar still fits behind the last character.
  const int width = std::max(1, r.Width() - 1);
  const int caretX = x(caret);
  // With a width of 99 and the caret at 150, scroll becomes 51.
  if (caretX - d.scroll > width) d.scroll = caretX - width;
  if (caretX < d.scroll) d.scroll = caretX;
  // Pulls the text back when it has become shorter: at 80 pixels of text the scroll of 51 returns
  // to 0, so no start is hidden while there is free space.
  d.scroll = std::max(0, std::min(d.scroll, std::max(0, x(len) - width)));
  Rect line = r;
  line.left -= d.scroll;
  dc.DrawText(text, line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  const bool focused = S().GetFocus() == h;
  const int height = dc.GetTextMetrics().height;
  const int top = r.top + (r.Height() - height) / 2;
  if (a < b && (focused || (S().GetStyle(h) & ES_NOHIDESEL))) {
    Rect sel{r.left - d.scroll + x(a), top, r.left - d.scroll + x(b), top + height};
    // The selected part is drawn a second time over the highlight, at the same offset as the full
    // line, and the colour and mode are then put back.
    dc.FillSysColor(sel, COLOR_HIGHLIGHT);
    const ColorRef old = dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    const int mode = dc.SetBkMode(TRANSPARENT);
    Rect selText{sel.left, r.top, sel.right, r.bottom};
    dc.DrawText(std::u16string_view(text).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)), selText,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SetBkMode(mode);
    dc.SetTextColor(old);
  }
  if (focused && S().IsWindowEnabled(h) && !(S().GetStyle(h) & ES_READONLY)) {
    const int cx = r.left - d.scroll + caretX;
    dc.FillRect(Rect{cx, top, cx + 1, top + height}, GetSysColor(COLOR_WINDOWTEXT));
  }
}

LResult EditProc(WindowSystem& s, const Message& m) {
  EditData* d = Ed(m.hwnd);
  switch (m.msg) {
    case WM_SETTEXT: {
      s.DefWindowProc(m);
      // Positions in the old text mean nothing in the new one, and text set by the program does
      // not count as modified. Both are settled before EditChanged tells the parent.
      if (d) {
        d->selStart = d->selEnd = 0;
        d->modified = false;
      }
      EditChanged(m.hwnd);
      return 1;
    }
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(m.wParam);
      if (c == 0x08)
        EditDelete(m.hwnd, true);
      else if (c == 0x01)
        edit::SetSel(m.hwnd, 0, -1);  // Ctrl+A
      else if (c == 0x03)
        s.SendMessage(m.hwnd, WM_COPY);
      else if (c == 0x16)
        s.SendMessage(m.hwnd, WM_PASTE);
      else if (c == 0x18)
        s.SendMessage(m.hwnd, WM_CUT);
      else if (c == u'\r') {
        // A line break is stored as two units, and both count against the limit.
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
      // Shift leaves the fixed end in place. From 2 to 5, Left with Shift gives 2 to 4; without
      // it, both ends move to 4.
      if (!Shift()) d->selStart = caret;
      return 0;
    }
    case WM_PASTE:
      if (auto t = clipboard::GetText()) EditInsert(m.hwnd, *t, true);
      return 0;
    case WM_COPY:
    case WM_CUT: {
      // With no selection the clipboard keeps what it had.
      if (!d || d->selStart == d->selEnd) return 0;
      std::u16string cur = RawText(m.hwnd);
      int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
      clipboard::SetText(cur.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
      // EditInsert refuses a user's change to a read-only edit, so a cut there only copies.
      if (m.msg == WM_CUT) EditInsert(m.hwnd, u"", true);
      return 0;
    }
    case WM_CLEAR: EditInsert(m.hwnd, u"", true); return 0;
    case WM_ERASEBKGND: return 1;  // the background is painted with the colour answer in WM_PAINT
    case WM_SETFOCUS:
      s.InvalidateRect(m.hwnd, nullptr, false);
      s.NotifyParent(m.hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.InvalidateRect(m.hwnd, nullptr, false);
      s.NotifyParent(m.hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: s.SetFocus(m.hwnd); return 0;
    case WM_GETDLGCODE: {
      LResult code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const std::uint32_t st = s.GetStyle(m.hwnd);
      // Enter is claimed only by a multi-line edit with ES_WANTRETURN; otherwise it is left to the
      // dialog.
      if ((st & ES_MULTILINE) && (st & ES_WANTRETURN) && m.wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc) {
        const std::uint32_t st = s.GetStyle(m.hwnd);
        // Read-only and disabled edits ask the parent for the static colour, as Win32 edits do.
        const bool grey = (st & ES_READONLY) || !s.IsWindowEnabled(m.hwnd);
        PaintBackground(m.hwnd, *dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        std::u16string text = RawText(m.hwnd);
        // One star for each unit, so the selection and caret positions still fit the masked text.
        if (st & ES_PASSWORD) text.assign(text.size(), u'*');
        Rect r = s.GetClientRect(m.hwnd);
        r.left += 1;
        r.right -= 1;
        if (!(st & (ES_MULTILINE | ES_RIGHT | ES_CENTER)) && d) {
          PaintSingleLine(m.hwnd, *dc, *d, text, r);
        } else {
          unsigned fmt = (st & ES_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
          if (st & ES_RIGHT)
            fmt |= DT_RIGHT;
          else if (st & ES_CENTER)
            fmt |= DT_CENTER;
          dc->DrawText(text, r, fmt | DT_NOPREFIX);
        }
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterEditClass(WindowSystem& s) { s.RegisterClass(kEditClass, EditProc, controls::MakeData<EditData>()); }

namespace edit {
// A negative start drops the selection at the caret, and a negative end means the end of the text,
// so 0 and -1 select everything. A start beyond the end is kept: 5 and 2 put the caret at 2, while
// GetSel reports 2 and 5.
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
// Acts as the program, not the user, yet still sets modified and raises the change notifications.
void ReplaceSel(Hwnd h, const std::u16string& text) { EditInsert(h, text, false); }
void LimitText(Hwnd h, int maxChars) {
  // Zero or less brings back the default. Text already longer than the new limit is not shortened.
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
  // The first mask is removed and the second added, so exactly one of them holds the flag. The
  // repaint is needed because the background and caret depend on it.
  S().ModifyStyle(h, readOnly ? 0u : ro, readOnly ? ro : 0u);
  S().InvalidateRect(h, nullptr, true);
}
}  // namespace edit

}  // namespace platform::win
