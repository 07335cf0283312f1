/*
 * Marks windows as accepting files, finds the window that takes a drop and sends it the drop
 * record. The WParam is the address of a local variable in DropFilesAt, so a handler must copy
 * what it wants to keep before that function returns.
 */
#include "platform/win/DragDrop.h"

#include "platform/win/WindowSystem.h"

namespace platform::win {

namespace {
DropFiles* Record(WParam drop) { return reinterpret_cast<DropFiles*>(drop); }
}  // namespace

void DragAcceptFiles(Hwnd h, bool accept) {
  const std::uint32_t bit = WS_EX_ACCEPTFILES;
  System().ModifyStyleEx(h, accept ? 0u : bit, accept ? bit : 0u);
}

std::size_t DragQueryFileCount(WParam drop) { return drop != 0 ? Record(drop)->paths.size() : 0; }

std::u16string DragQueryFile(WParam drop, std::size_t index) {
  if (drop == 0 || index >= Record(drop)->paths.size()) return {};
  return Record(drop)->paths[index];
}

bool DragQueryPoint(WParam drop, Point* point) {
  if (drop == 0) return false;
  if (point != nullptr) *point = Record(drop)->point;
  return true;
}

void DragFinish(WParam drop) {
  // Only sets a flag; the record still belongs to DropFilesAt.
  if (drop != 0) Record(drop)->finished = true;
}

Hwnd DropTargetAt(Point screen) {
  WindowSystem& s = System();
  Hwnd target = kNoWindow;
  // The walk goes on after a target is found, because a disabled ancestor still refuses the drop.
  // It ends at the first window without WS_CHILD.
  for (Hwnd h = s.WindowFromPoint(screen); h != kNoWindow;
       h = (s.GetStyle(h) & WS_CHILD) ? s.GetParent(h) : kNoWindow) {
    if (!s.IsWindowEnabled(h)) return kNoWindow;
    if (target == kNoWindow && (s.GetExStyle(h) & WS_EX_ACCEPTFILES)) target = h;
  }
  return target;
}

bool DropFilesAt(Point screen, std::vector<std::u16string> paths) {
  WindowSystem& s = System();
  const Hwnd target = DropTargetAt(screen);
  if (target == kNoWindow || paths.empty()) return false;
  DropFiles drop;
  drop.paths = std::move(paths);
  drop.point = s.ScreenToClient(target, screen);
  s.SendMessage(target, WM_DROPFILES, reinterpret_cast<WParam>(&drop), 0);
  return true;
}

}  // namespace platform::win
