/*
 * Stateless lookups that the presenter uses to turn Qt input into the window layer's codes, and
 * the layer's cursor ids into Qt shapes. A key without a match gives 0 and an unmatched cursor
 * gives the arrow, so callers need no error path.
 */
#include "platform/desktop/KeyMap.h"

#include <Qt>

#include "platform/win/WindowSystem.h"

namespace platform::desktop {

namespace win = platform::win;

// On 0, the presenter's SurfaceKey sends a typed character through CharInput instead, so
// punctuation still arrives as text.
unsigned VirtualKeyOf(int qtKey) {
  // Letters and digits share their codes.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<unsigned>(qtKey);
  // Both ranges run consecutively, so the offset carries over: F5 is VK_F1 + 4. F13 and above fall
  // through to 0.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return win::VK_F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return win::VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the shift itself reaches the layer through ModifiersOf.
    case Qt::Key_Backtab: return win::VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return win::VK_RETURN;
    case Qt::Key_Shift: return win::VK_SHIFT;
    case Qt::Key_Control: return win::VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return win::VK_MENU;
    case Qt::Key_Escape: return win::VK_ESCAPE;
    case Qt::Key_Space: return win::VK_SPACE;
    case Qt::Key_PageUp: return win::VK_PRIOR;
    case Qt::Key_PageDown: return win::VK_NEXT;
    case Qt::Key_End: return win::VK_END;
    case Qt::Key_Home: return win::VK_HOME;
    case Qt::Key_Left: return win::VK_LEFT;
    case Qt::Key_Up: return win::VK_UP;
    case Qt::Key_Right: return win::VK_RIGHT;
    case Qt::Key_Down: return win::VK_DOWN;
    case Qt::Key_Insert: return win::VK_INSERT;
    case Qt::Key_Delete: return win::VK_DELETE;
    case Qt::Key_Menu: return win::VK_APPS;
    default: return 0;
  }
}

// SurfaceKey leaves these keys out of its count of key presses. Some of them, such as Meta and the
// locks, have no virtual key above.
bool IsModifierKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
  }
}

// The bits combine, so Ctrl+Shift gives kShift | kCtrl; other Qt modifiers, such as Meta or the
// keypad flag, are dropped.
unsigned ModifiersOf(int qtModifiers) {
  unsigned mods = win::kNoMods;
  if (qtModifiers & Qt::ShiftModifier) mods |= win::kShift;
  if (qtModifiers & Qt::ControlModifier) mods |= win::kCtrl;
  if (qtModifiers & Qt::AltModifier) mods |= win::kAlt;
  return mods;
}

int CursorShapeOf(int cursorId) {
  switch (cursorId) {
    case win::kIBeamCursor: return Qt::IBeamCursor;
    case win::kWaitCursor: return Qt::WaitCursor;
    case win::kCrossCursor: return Qt::CrossCursor;
    // Qt names the diagonals by the slash they resemble: FDiag is the top-left to bottom-right
    // one, BDiag the other.
    case win::kSizeNwseCursor: return Qt::SizeFDiagCursor;
    case win::kSizeNeswCursor: return Qt::SizeBDiagCursor;
    case win::kSizeWeCursor: return Qt::SizeHorCursor;
    case win::kSizeNsCursor: return Qt::SizeVerCursor;
    case win::kSizeAllCursor: return Qt::SizeAllCursor;
    case win::kHandCursor: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace platform::desktop
