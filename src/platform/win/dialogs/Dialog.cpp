/*
 * Creates dialogs from templates, runs them modally and turns keyboard messages into dialog
 * navigation. CreateDialogIndirect builds the hidden window and its controls, sends WM_INITDIALOG
 * and only then shows it; DialogBoxIndirect wraps this with disabling the owner, the modal loop
 * and the clean-up. IsDialogMessage is to be offered a queued message before normal dispatch and
 * asks the receiving control through WM_GETDLGCODE which keys it wants. The Tab and mnemonic
 * searches share one flattened control list. DialogData keeps the default button, the base units
 * and a pending first focus for each dialog.
 */
#include "platform/win/dialogs/Dialog.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"

namespace platform::win {

namespace {

struct DialogData : ControlData {
  int defId = IDOK;
  // Stand until CreateDialogIndirect stores the units measured from the template's font.
  Size baseUnits{6, 13};
  Hwnd initialFocus = kNoWindow;  // given the focus when the dialog is first activated
};

DialogData* DlgData(Hwnd h) { return System().Data<DialogData>(h); }

// Rounds to nearest for non-negative values: 7 * 6 / 4 is (42 + 2) / 4 = 11. The product is taken
// in 64 bits so that it cannot overflow, and a zero divisor gives 0.
int MulDiv(int a, int b, int c) { return c == 0 ? 0 : static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

// Controls in dialog order: children in z-order, descending into control parents.
void CollectControls(WindowSystem& s, Hwnd parent, std::vector<Hwnd>& out) {
  // A container is listed just before its own controls, so Tab passes through its contents before
  // reaching the container's next sibling.
  for (Hwnd c : s.Children(parent)) {
    out.push_back(c);
    if ((s.GetExStyle(c) & WS_EX_CONTROLPARENT) || (s.GetClassName(c) == kDialogClass && (s.GetStyle(c) & DS_CONTROL)))
      CollectControls(s, c, out);
  }
}

bool IsTabStop(WindowSystem& s, Hwnd dialog, Hwnd c) {
  if (!(s.GetStyle(c) & WS_TABSTOP)) return false;
  // A hidden or disabled container rules out the controls inside it. The walk stops short of the
  // dialog itself, so tab stops can be found while the dialog is still hidden, as
  // CreateDialogIndirect needs.
  for (Hwnd x = c; x != dialog && x != kNoWindow; x = s.GetParent(x)) {
    if (!(s.GetStyle(x) & WS_VISIBLE) || !s.IsWindowEnabled(x)) return false;
  }
  return true;
}

void FocusControl(WindowSystem& s, Hwnd c) {
  s.SetFocus(c);
  // The range 0 to -1 selects the whole text, so typing replaces it.
  if (s.GetClassName(c) == kEditClass) edit::SetSel(c, 0, -1);
}

Hwnd FirstTabStop(WindowSystem&, Hwnd dialog) { return GetNextDlgTabItem(dialog, kNoWindow, false); }

LResult DialogProc(WindowSystem& s, const Message& m) {
  DialogData* d = DlgData(m.hwnd);
  switch (m.msg) {
    case WM_CLOSE: {
      Hwnd cancel = s.GetDlgItem(m.hwnd, IDCANCEL);
      // Closing is only a request: the dialog's handler gets the same command as for Esc and
      // decides whether to end the dialog. The command is sent even when there is no cancel
      // button.
      s.SendMessage(m.hwnd, WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), ToLParam(cancel));
      return 0;
    }
    case WM_ACTIVATE:
      // Activation restores the focus to the control that had it (or the first tab stop), unless the
      // activation comes from a focus change in progress.
      if (LoWord(m.wParam) == WA_ACTIVE) {
        Hwnd f = s.GetFocus();
        if (f != m.hwnd && !s.IsChild(m.hwnd, f)) {
          // The order is the pending first focus, the control that last had it, the first tab
          // stop, and finally the dialog itself. The pending one is cleared below so that later
          // activations restore the last focus instead.
          Hwnd target = d && s.IsWindow(d->initialFocus) ? d->initialFocus : s.LastFocusOf(m.hwnd);
          if (target == kNoWindow) target = FirstTabStop(s, m.hwnd);
          if (d) d->initialFocus = kNoWindow;
          s.SetFocus(target != kNoWindow ? target : m.hwnd);
        }
      }
      return 0;
    case WM_SETFOCUS: {
      Hwnd target = s.LastFocusOf(m.hwnd);
      // The dialog must not choose itself here, or it would keep handing the focus to itself.
      // Without a tab stop it simply keeps the focus.
      if (target == kNoWindow || target == m.hwnd) target = FirstTabStop(s, m.hwnd);
      if (target != kNoWindow) s.SetFocus(target);
      return 0;
    }
    // The id travels in the low word and DC_HASDEFID in the high word, which lets IsDialogMessage
    // tell a real answer from 0 and fall back to IDOK.
    case DM_GETDEFID: return d ? static_cast<LResult>(MakeWParam(static_cast<unsigned>(d->defId), DC_HASDEFID)) : 0;
    case DM_SETDEFID:
      if (d) d->defId = static_cast<int>(m.wParam);
      return 1;
    case WM_INITDIALOG: return 1;
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterDialogClass(WindowSystem& s) {
  s.RegisterClass(kDialogClass, DialogProc, [] { return std::make_unique<DialogData>(); });
}

bool IsDialogWindow(Hwnd h) { return System().GetClassName(h) == kDialogClass; }

Size DialogBaseUnits(const FontDesc& font) {
  FontHandle f = CreateFont(font);
  TextMetrics tm = GetFontMetricsModel().Metrics(*f);
  return Size{tm.aveCharWidth, tm.height};
}

// With a base width of 6, x 1 and cx 1 give the edges 2 and 3, and a neighbour at x 2 also starts
// at 3. Scaling the width by itself would give 2 and put the right edge at 4, over that neighbour.
Rect DialogUnitsToPixels(const DluRect& r, Size base) {
  // Each edge is converted on its own, so that controls that abut in dialog units abut in pixels.
  return Rect{MulDiv(r.x, base.cx, 4), MulDiv(r.y, base.cy, 8), MulDiv(r.x + r.cx, base.cx, 4),
              MulDiv(r.y + r.cy, base.cy, 8)};
}

Rect MapDialogRect(Hwnd dialog, const DluRect& r) {
  Size base{6, 13};
  if (DialogData* d = DlgData(dialog)) base = d->baseUnits;
  return DialogUnitsToPixels(r, base);
}

Hwnd CreateDialogIndirect(const DialogTemplate& t, Hwnd owner, WindowHandler* handler, LParam initParam) {
  WindowSystem& s = System();
  const Size base = DialogBaseUnits(t.font);
  auto px = [&](const DluRect& r) { return DialogUnitsToPixels(r, base); };
  // The dialog's size does not depend on where it stands.
  const Rect client = px(DluRect{0, 0, t.rect.cx, t.rect.cy});
  // The frame is grown around a client area at 0,0, so its own corner can be negative; the offset
  // below subtracts that corner to bring the frame's top left to the origin.
  Rect frame = WindowSystem::AdjustWindowRectEx(client, t.style, t.exStyle);
  Point origin{MulDiv(t.rect.x, base.cx, 4), MulDiv(t.rect.y, base.cy, 8)};
  // A child dialog keeps its position relative to its parent; any other is shifted by the corner
  // of its owner's window, if it has one.
  if (!(t.style & WS_CHILD) && s.IsWindow(owner)) {
    Rect o = s.GetWindowRect(owner);
    origin.x += o.left;
    origin.y += o.top;
  }
  frame.Offset(origin.x - frame.left, origin.y - frame.top);

  CreateParams p;
  p.className = kDialogClass;
  p.text = t.caption;
  // Visibility is held back until the controls exist and WM_INITDIALOG has been handled, so no
  // half-built dialog appears.
  p.style = t.style & ~WS_VISIBLE;
  p.exStyle = t.exStyle;
  p.rect = frame;
  p.parent = owner;
  p.handler = handler;
  // The base units must be known while the dialog's own handlers run.
  const Hwnd dlg = s.CreateWindowEx(p);
  if (dlg == kNoWindow) return kNoWindow;
  if (DialogData* d = DlgData(dlg)) d->baseUnits = base;
  FontHandle font = CreateFont(t.font);
  s.SetFont(dlg, font, false);
  for (const DialogItemTemplate& item : t.items) {
    CreateParams c;
    c.className = item.className;
    c.text = item.caption;
    c.style = item.style | WS_CHILD;
    c.exStyle = item.exStyle;
    c.rect = px(item.rect);
    c.parent = dlg;
    c.id = item.id;
    Hwnd ctl = s.CreateWindowEx(c);
    // One failed control undoes the whole dialog, so a caller never gets a partial one.
    if (ctl == kNoWindow) {
      s.DestroyWindow(dlg);
      return kNoWindow;
    }
    s.SetFont(ctl, font, false);
  }
  // Found before WM_INITDIALOG because the message carries it in wParam; a handler that sets the
  // focus itself answers zero to keep its choice.
  const Hwnd first = FirstTabStop(s, dlg);
  const LResult setFocus = s.SendMessage(dlg, WM_INITDIALOG, ToWParam(first), initParam);
  // The handler may have destroyed the dialog, so the handle is checked before further use, and
  // again after showing.
  if (!s.IsWindow(dlg)) return kNoWindow;
  if (setFocus && first != kNoWindow) {
    // An active dialog can take the focus at once; otherwise the control is remembered for the
    // next WM_ACTIVATE.
    if (s.GetActiveWindow() == dlg)
      FocusControl(s, first);
    else if (DialogData* d = DlgData(dlg))
      d->initialFocus = first;
  }
  if (t.style & WS_VISIBLE) s.ShowWindow(dlg, SW_SHOWNORMAL);
  return s.IsWindow(dlg) ? dlg : kNoWindow;
}

int DialogBoxIndirect(const DialogTemplate& t, Hwnd owner, WindowHandler* handler, LParam initParam) {
  WindowSystem& s = System();
  DialogTemplate hidden = t;
  // Creating the dialog hidden lets the owner be disabled before the dialog shows.
  hidden.style &= ~WS_VISIBLE;
  const Hwnd dlg = CreateDialogIndirect(hidden, owner, handler, initParam);
  if (dlg == kNoWindow) return -1;
  // Remembered so that the code after the loop enables only an owner that this call disabled.
  const bool ownerWasEnabled = s.IsWindow(owner) && s.IsWindowEnabled(owner);
  if (ownerWasEnabled) s.EnableWindow(owner, false);
  // EndDialog from WM_INITDIALOG ends the dialog before it shows.
  s.ShowWindow(dlg, SW_SHOWNORMAL);
  const int result = s.RunModalLoop(dlg);
  // Handlers run inside the loop may have destroyed either window, so both are checked again.
  // Enabling here also covers a loop that ended without EndDialog.
  if (ownerWasEnabled && s.IsWindow(owner)) s.EnableWindow(owner, true);
  if (s.IsWindow(dlg)) s.DestroyWindow(dlg);
  return result;
}

bool EndDialog(Hwnd dialog, int result) {
  WindowSystem& s = System();
  if (!s.IsWindow(dialog)) return false;
  s.EndModal(dialog, result);
  // The owner is enabled before the dialog hides, so that it is already able to take the
  // activation. The window is not destroyed here, since its handler may still be running;
  // DialogBoxIndirect does that after the loop.
  if (s.IsInModalLoop(dialog)) {
    Hwnd owner = s.GetOwner(dialog);
    if (s.IsWindow(owner)) s.EnableWindow(owner, true);
    s.ShowWindow(dialog, SW_HIDE);
  }
  return true;
}

Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous) {
  WindowSystem& s = System();
  std::vector<Hwnd> all;
  CollectControls(s, dialog, all);
  if (all.empty()) return kNoWindow;
  const int n = static_cast<int>(all.size());
  int start;
  // An unknown control starts the search just outside the list: with four controls, forward starts
  // at 3 and first tries 0, backward starts at 0 and first tries 3.
  auto it = std::find(all.begin(), all.end(), control);
  if (control == kNoWindow || it == all.end())
    start = previous ? 0 : n - 1;
  else
    start = static_cast<int>(it - all.begin());
  // Running to n tries the starting control last, so a lone tab stop is its own successor. Adding
  // n * 2 keeps the backward index from going negative.
  for (int step = 1; step <= n; ++step) {
    int i = previous ? (start - step + n * 2) % n : (start + step) % n;
    if (IsTabStop(s, dialog, all[i])) return all[i];
  }
  return kNoWindow;
}

Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd control, bool previous) {
  WindowSystem& s = System();
  const Hwnd parent = s.GetParent(control);
  if (!s.IsWindow(control) || (parent != dialog && !s.IsChild(dialog, parent))) return kNoWindow;
  const std::vector<Hwnd> sibs = s.Children(parent);
  auto it = std::find(sibs.begin(), sibs.end(), control);
  // Without a WS_GROUP sibling before the control, the group begins at the first sibling. For A,
  // B, C, D with WS_GROUP on A and D, starting at C gives the group A, B, C, and the next after C
  // is A.
  auto first = it;
  while (first != sibs.begin() && !(s.GetStyle(*first) & WS_GROUP)) --first;
  std::vector<Hwnd> group;
  for (auto x = first; x != sibs.end(); ++x) {
    if (x != first && (s.GetStyle(*x) & WS_GROUP)) break;
    group.push_back(*x);
  }
  const int n = static_cast<int>(group.size());
  const int at = static_cast<int>(std::find(group.begin(), group.end(), control) - group.begin());
  // The control itself is left out of the steps and returned only when no other member is usable.
  for (int step = 1; step < n; ++step) {
    const Hwnd h = group[static_cast<std::size_t>(previous ? (at - step + n) % n : (at + step) % n)];
    if (s.IsWindowVisible(h) && s.IsWindowEnabled(h)) return h;
  }
  return control;
}

char16_t MnemonicOf(std::u16string_view text) {
  // In "Save && E&xit" the doubled '&' is skipped as a pair and the result is 'X'. The bound
  // ignores a lone '&' at the very end, which has no character after it.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    std::u16string up = platform::text::ToUpper(text.substr(i + 1, 1));
    return up.empty() ? 0 : up[0];
  }
  return 0;
}

std::u16string StripFirstAmpersand(std::u16string_view text) {
  std::u16string out(text);
  auto pos = out.find(u'&');
  if (pos != std::u16string::npos) out.erase(pos, 1);
  return out;
}

Hwnd FindMnemonicControl(Hwnd dialog, char16_t c) {
  WindowSystem& s = System();
  std::u16string up = platform::text::ToUpper(std::u16string(1, c));
  const char16_t key = up.empty() ? c : up[0];
  std::vector<Hwnd> all;
  CollectControls(s, dialog, all);
  const int n = static_cast<int>(all.size());
  if (n == 0) return kNoWindow;
  // Starting after the focus lets repeated presses move among focusable controls that share a
  // mnemonic, the focused one being tried last. With the focus elsewhere the search begins at the
  // first control.
  auto it = std::find(all.begin(), all.end(), s.GetFocus());
  const int start = it == all.end() ? n - 1 : static_cast<int>(it - all.begin());
  for (int step = 1; step <= n; ++step) {
    Hwnd h = all[(start + step) % n];
    if (!s.IsWindowVisible(h) || !s.IsWindowEnabled(h)) continue;
    const LResult code = s.SendMessage(h, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_HASSETSEL | DLGC_WANTCHARS)) continue;
    // With SS_NOPREFIX an '&' is ordinary text, so it must not be read as a mnemonic.
    if ((code & DLGC_STATIC) && s.GetClassName(h) == kStaticClass && (s.GetStyle(h) & SS_NOPREFIX)) continue;
    if (MnemonicOf(s.GetWindowText(h)) == key) return h;
  }
  return kNoWindow;
}

namespace {

// A mnemonic's action: a label moves the focus on to the next tab stop; a push button is pressed;
// a check box or radio button takes the focus and is clicked; anything else takes the focus.
void ActOnMnemonic(WindowSystem& s, Hwnd dialog, Hwnd h) {
  const LResult code = s.SendMessage(h, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_STATIC) {
    // The search starts from the label's own place in the list, so a label has to come directly
    // before the control it names.
    Hwnd next = GetNextDlgTabItem(dialog, h, false);
    if (next != kNoWindow) FocusControl(s, next);
    return;
  }
  // Tested before the general button case, because push buttons are pressed without this function
  // moving the focus to them.
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    button::Click(h);
    return;
  }
  if (code & DLGC_BUTTON) {
    s.SetFocus(h);
    button::Click(h);
    return;
  }
  FocusControl(s, h);
}

}  // namespace

bool IsDialogMessage(Hwnd dialog, const Message& m) {
  WindowSystem& s = System();
  if (!s.IsWindow(dialog) || (m.hwnd != dialog && !s.IsChild(dialog, m.hwnd))) return false;
  // The control receives a pointer to the message, so it is given a copy and the caller's const
  // message stays as it was.
  Message copy = m;
  switch (m.msg) {
    case WM_KEYDOWN: {
      const unsigned vk = static_cast<unsigned>(m.wParam);
      const LResult code = s.SendMessage(m.hwnd, WM_GETDLGCODE, m.wParam, reinterpret_cast<LParam>(&copy));
      if (code & DLGC_WANTALLKEYS) return false;
      if (vk == VK_TAB) {
        if ((code & DLGC_WANTTAB) || s.IsKeyDown(VK_CONTROL)) return false;
        Hwnd from = s.GetFocus();
        // A focus outside the dialog counts as no control, so Tab goes to the first tab stop and
        // Shift+Tab to the last.
        if (from != dialog && !s.IsChild(dialog, from)) from = kNoWindow;
        Hwnd next = GetNextDlgTabItem(dialog, from, s.IsKeyDown(VK_SHIFT));
        if (next != kNoWindow) FocusControl(s, next);
        return true;
      }
      if (vk == VK_RETURN) {
        Hwnd target = kNoWindow;
        int id;
        // Enter on a push button presses that button; from other controls it presses the dialog's
        // default one.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
          target = m.hwnd;
          id = s.GetDlgCtrlID(m.hwnd);
        } else {
          LResult def = s.SendMessage(dialog, DM_GETDEFID, 0, 0);
          id = HiWord(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
                   ? static_cast<int>(LoWord(static_cast<std::uintptr_t>(def)))
                   : IDOK;
          target = s.GetDlgItem(dialog, id);
        }
        // A disabled or hidden button swallows Enter. When no control has the id, the command is
        // still sent, with no window in lParam.
        if (target != kNoWindow && (!s.IsWindowEnabled(target) || !s.IsWindowVisible(target))) return true;
        s.SendMessage(dialog, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED), ToLParam(target));
        return true;
      }
      if ((vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN) && !(code & DLGC_WANTARROWS) &&
          m.hwnd != dialog) {
        // Arrows walk the group; a radio button reached is checked.
        const Hwnd next = GetNextDlgGroupItem(dialog, m.hwnd, vk == VK_LEFT || vk == VK_UP);
        if (next == kNoWindow || next == m.hwnd) return true;
        FocusControl(s, next);
        const LResult nextCode = s.SendMessage(next, WM_GETDLGCODE, 0, 0);
        // The code is asked of the control reached, not of the one left; radio buttons of other
        // types get the focus but no click.
        if ((nextCode & DLGC_RADIOBUTTON) && (s.GetStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
          button::Click(next);
        return true;
      }
      if (vk == VK_ESCAPE) {
        Hwnd cancel = s.GetDlgItem(dialog, IDCANCEL);
        s.SendMessage(dialog, WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), ToLParam(cancel));
        return true;
      }
      return false;
    }
    case WM_CHAR: {
      const LResult code = s.SendMessage(m.hwnd, WM_GETDLGCODE, m.wParam, reinterpret_cast<LParam>(&copy));
      if (code & DLGC_WANTALLKEYS) return false;
      const char16_t c = static_cast<char16_t>(m.wParam);
      // These characters follow key presses handled under WM_KEYDOWN, so they are consumed here to
      // keep them from reaching the control as input.
      if (c == u'\t' && !(code & DLGC_WANTTAB)) return true;
      if (c == u'\r' || c == 0x1B) return true;
      // When the control takes no typed characters, a plain letter works as a mnemonic without
      // Alt; in an edit it stays text.
      if (!(code & DLGC_WANTCHARS)) {
        Hwnd h = FindMnemonicControl(dialog, c);
        if (h != kNoWindow) {
          ActOnMnemonic(s, dialog, h);
          return true;
        }
      }
      return false;
    }
    case WM_SYSCHAR: {
      // With Alt held the control's wishes are not asked, so mnemonics also work while the focus
      // is in an edit.
      Hwnd h = FindMnemonicControl(dialog, static_cast<char16_t>(m.wParam));
      if (h == kNoWindow) return false;
      ActOnMnemonic(s, dialog, h);
      return true;
    }
    default: return false;
  }
}

bool CheckRadioButton(Hwnd dialog, int firstId, int lastId, int checkId) {
  WindowSystem& s = System();
  bool any = false;
  for (Hwnd c : s.Children(dialog)) {
    int id = s.GetDlgCtrlID(c);
    // Both ends of the range count, and only direct children are visited. With 10 to 12 and
    // checkId 11, 10 and 12 are cleared; a checkId outside the range clears them all.
    if (id < firstId || id > lastId) continue;
    button::SetCheck(c, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    any = true;
  }
  return any;
}

bool CheckDlgButton(Hwnd dialog, int id, int state) {
  Hwnd c = System().GetDlgItem(dialog, id);
  if (c == kNoWindow) return false;
  button::SetCheck(c, state);
  return true;
}

int IsDlgButtonChecked(Hwnd dialog, int id) {
  Hwnd c = System().GetDlgItem(dialog, id);
  // A missing control answers the same as an unchecked one.
  return c == kNoWindow ? 0 : button::GetCheck(c);
}

bool SetDlgItemText(Hwnd dialog, int id, const std::u16string& text) {
  Hwnd c = System().GetDlgItem(dialog, id);
  return c != kNoWindow && System().SetWindowText(c, text);
}

std::u16string GetDlgItemText(Hwnd dialog, int id) {
  Hwnd c = System().GetDlgItem(dialog, id);
  // A missing control cannot be told from one whose text is empty.
  return c == kNoWindow ? std::u16string() : System().GetWindowText(c);
}

}  // namespace platform::win
