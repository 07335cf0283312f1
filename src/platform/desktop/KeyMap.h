// What the desktop's keys, modifiers and cursors are in the window layer's terms.
#pragma once

namespace platform::desktop {

// The virtual key of a Qt key code (Qt::Key); 0 for a key the layer has no code for.
unsigned VirtualKeyOf(int qtKey);
// Whether a Qt key code is a modifier's own key (Shift, Ctrl, Alt, AltGr, Meta, Super, the locks).
bool IsModifierKey(int qtKey);
// The layer's modifier bits (kShift, kCtrl, kAlt) of Qt keyboard modifiers.
unsigned ModifiersOf(int qtModifiers);
// The Qt cursor shape (Qt::CursorShape) of a layer cursor id (SetCursor).
int CursorShapeOf(int cursorId);

}  // namespace platform::desktop
