// The layout check of a window: every caption inside its control (measured with the font the control is
// drawn with), no two visible sibling controls on top of each other unless one encloses the other as a frame
// (a group box), and every visible child, a hosted page included, inside its parent's client area. The texts a
// view draws itself are held to the same rules from a recording of its drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

struct LayoutFinding {
  enum class Kind { TextCut, Overlap, Outside };
  Kind kind = Kind::TextCut;
  Hwnd control = kNoWindow;
  // A text the window drew itself has its number in the drawing (from 1) as id, a control its control id.
  bool drawn = false;
  int id = 0;
  std::u16string text;  // the control's caption (its class name when it has none)
  Rect rect;            // the control in its parent's client coordinates
  Size need;            // TextCut: the extent the caption needs
  // Overlap: the other control; Outside: the parent, whose client area is otherRect.
  bool otherDrawn = false;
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

// A window that lays out its own texts: the layout check has it draw onto a recording context and holds what it
// drew to the rules of CheckDrawnTexts.
class DrawnTexts {
 public:
  virtual ~DrawnTexts() = default;
  virtual void DrawTexts(DeviceContext& dc) = 0;
};

// What a DrawnTexts window draws, recorded at the density of its own device context with its font; null for
// another window.
std::unique_ptr<RecordingDeviceContext> RecordDrawnTexts(Hwnd window);

// The findings of a window's visible descendants (the window itself is not measured against its parent), and of
// the texts the window and its descendants draw themselves (DrawnTexts).
std::vector<LayoutFinding> CheckLayout(Hwnd window);

// The findings of the texts a window drew itself, as a recording of its drawing holds them (one call a line): each
// line inside the rectangle it was drawn in (where it ends in an ellipsis, but for its width), inside the window's
// client area, apart from the other texts and from the window's visible child controls.
std::vector<LayoutFinding> CheckDrawnTexts(Hwnd window, const std::vector<RecordingDeviceContext::Call>& drawing);

// One line naming the finding: kind, control id and caption, sizes; prefixed by the window's name.
std::string DescribeFinding(const std::string& window, const LayoutFinding& f);

}  // namespace platform::win
