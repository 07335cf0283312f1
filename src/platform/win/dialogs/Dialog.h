// Dialogs of the window layer: templates in dialog units, modeless and modal creation, and the
// dialog manager (Tab order by z-order, Enter/Esc, Alt+mnemonics, radio groups).
#pragma once

#include <string>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kDialogClass = u"#32770";

// A rectangle in dialog units: origin and size.
struct DluRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct DialogItemTemplate {
  int id = 0;
  std::u16string className;          // "Button", "Edit", "Static", "ListBox", "ComboBox", "SysListView32", ...
  std::uint32_t style = WS_VISIBLE;  // WS_CHILD is added
  std::uint32_t exStyle = 0;
  DluRect rect;
  std::u16string caption;
};

// Controls are listed in tab order (which becomes their z-order).
struct DialogTemplate {
  std::u16string caption;
  std::uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  std::uint32_t exStyle = 0;
  DluRect
      rect;  // position relative to the owner's window (the parent's client area for WS_CHILD); size of the client area
  FontDesc font;
  std::vector<DialogItemTemplate> items;
};

// Dialog messages.
enum : unsigned { DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1 };
inline constexpr int DC_HASDEFID = 0x534B;

// Creates a dialog (modeless): the window, its controls with the template's font, then WM_INITDIALOG
// (wParam = the first tab stop; when it answers non-zero that control takes the focus once the dialog
// is shown). Shown when the template has WS_VISIBLE. Answers kNoWindow when a control cannot be made.
Hwnd CreateDialogIndirect(const DialogTemplate& t, Hwnd owner, WindowHandler* handler, LParam initParam = 0);

// Runs a dialog modally: the owner is disabled, the dialog shown, the loop runs until EndDialog; then
// the owner is enabled and the dialog destroyed. Answers the EndDialog result, -1 when the dialog could
// not be created or the loop ran out of input.
int DialogBoxIndirect(const DialogTemplate& t, Hwnd owner, WindowHandler* handler, LParam initParam = 0);

// Ends a modal dialog after the current handler (a modeless one is left to its owner to destroy).
bool EndDialog(Hwnd dialog, int result);

bool IsDialogWindow(Hwnd h);

// The dialog manager on one queued message; true when it used it.
bool IsDialogMessage(Hwnd dialog, const Message& m);

// The next (or previous) visible, enabled WS_TABSTOP control after (or before) a control, in z-order,
// wrapping; with no control the first (or last). Zero-size tab stops count. kNoWindow when none.
Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous);

// The next (or previous) visible, enabled control of the control's group (from the nearest WS_GROUP
// sibling at or before it to the next one), wrapping within the group; the control itself when alone.
Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd control, bool previous);

// The dialog-unit conversion of a dialog (from its font: x by average width / 4, y by height / 8); every
// edge is rounded on its own.
Rect DialogUnitsToPixels(const DluRect& r, Size base);
Rect MapDialogRect(Hwnd dialog, const DluRect& r);
Size DialogBaseUnits(const FontDesc& font);

bool CheckRadioButton(Hwnd dialog, int firstId, int lastId, int checkId);
bool CheckDlgButton(Hwnd dialog, int id, int state);
int IsDlgButtonChecked(Hwnd dialog, int id);
bool SetDlgItemText(Hwnd dialog, int id, const std::u16string& text);
std::u16string GetDlgItemText(Hwnd dialog, int id);

// The mnemonic of a caption: the upper-cased character after the first single '&' (0 when none).
char16_t MnemonicOf(std::u16string_view text);
// The caption with its first '&' removed ("&&" stays one '&').
std::u16string StripFirstAmpersand(std::u16string_view text);

// The control of a dialog whose caption carries the mnemonic, searched in z-order after the focus;
// statics, buttons and group boxes only (edit and list texts are data). kNoWindow when none.
Hwnd FindMnemonicControl(Hwnd dialog, char16_t c);

}  // namespace platform::win
