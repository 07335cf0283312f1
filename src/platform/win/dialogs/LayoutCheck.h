// The layout check of a window: every caption inside its control (measured with the font the control is
// drawn with), no two visible sibling controls on top of each other unless one encloses the other as a frame
// (a group box), and every visible child, a hosted page included, inside its parent's client area.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win {

struct LayoutFinding {
  enum class Kind { TextCut, Overlap, Outside };
  Kind kind = Kind::TextCut;
  Hwnd control = kNoWindow;
  int id = 0;
  std::u16string text;  // the control's caption (its class name when it has none)
  Rect rect;            // the control in its parent's client coordinates
  Size need;            // TextCut: the extent the caption needs
  // Overlap: the other control; Outside: the parent, whose client area is otherRect.
  int otherId = 0;
  std::u16string otherText;
  Rect otherRect;
};

// The room a control's caption has and the extent it needs as the control draws it; false for a control
// whose caption is not drawn as text (edits, lists, icons, owner-drawn controls) or that has none.
struct CaptionFit {
  Size room;
  Size need;
};
bool MeasureCaption(Hwnd control, CaptionFit& fit);

// The findings of a window's visible descendants (the window itself is not measured against its parent).
std::vector<LayoutFinding> CheckLayout(Hwnd window);

// One line naming the finding: kind, control id and caption, sizes; prefixed by the window's name.
std::string DescribeFinding(const std::string& window, const LayoutFinding& f);

}  // namespace platform::win
