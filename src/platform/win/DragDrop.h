// Dropped files, as the shell's drag-and-drop functions give them: a window that accepts files
// (WS_EX_ACCEPTFILES, set by DragAcceptFiles) gets WM_DROPFILES with the drop record (WindowSystem.h) in
// wParam; the handler reads the paths in drop order and the point, then finishes the drop. The backend
// turns a desktop drop of file addresses on a surface into that message for the window under the point
// that accepts files, or the nearest ancestor that does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::win {

void DragAcceptFiles(Hwnd h, bool accept);
// The number of paths of the drop (index 0xFFFFFFFF in Win32's call).
std::size_t DragQueryFileCount(WParam drop);
// The path at index (UTF-16, full path); empty past the end.
std::u16string DragQueryFile(WParam drop, std::size_t index);
// The drop point in the client coordinates of the window that got it; answers whether it fell in the
// client area.
bool DragQueryPoint(WParam drop, Point* point);
void DragFinish(WParam drop);

// The window that takes files dropped at a screen point: the window there when it accepts files, else its
// nearest ancestor that does; none when no window there takes them (or one in the way is disabled).
Hwnd DropTargetAt(Point screen);
// Drops the paths at a screen point: WM_DROPFILES to the drop target with the point in its client
// coordinates. Answers whether a window took the drop.
bool DropFilesAt(Point screen, std::vector<std::u16string> paths);

}  // namespace platform::win
