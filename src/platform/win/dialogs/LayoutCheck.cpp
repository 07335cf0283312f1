/*
 * Finds controls and self-drawn texts that are cut off, overlap or stick out of their window, and
 * turns findings into readable lines. CheckLayout first has the window's own texts recorded and
 * checked, then CheckChildren walks down the visible children and does the same at each level.
 * Findings go into one vector passed down the recursion, so those on a control come before those
 * on its descendants. MeasureCaption gives room and need for a caption, while CheckDrawnTexts
 * works from recorded text calls instead of controls.
 */
#include "platform/win/dialogs/LayoutCheck.h"

#include <algorithm>
#include <memory>

#include "platform/text/Text.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/mdi/MdiClient.h"

namespace platform::win {

namespace {

// The room a button's face leaves its caption: the frame and focus rectangle of a push button, the box and
// gap of a check box or radio button, the indent of a group box's caption (as ButtonControl.cpp paints them).
constexpr int kPushMargin = 3;
constexpr int kCheckIndent = 13 + 4;
constexpr int kGroupIndent = 8 + 6;

bool IsGroupBox(WindowSystem& s, Hwnd h) {
  return s.GetClassName(h) == kButtonClass && (s.GetStyle(h) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The kind is a number in the low five bits, not a flag, so it is masked and compared; SS_LEFT is
// 0 and could not be tested as a bit.
bool IsTextStatic(std::uint32_t style) {
  const std::uint32_t kind = style & 0x1F;
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
}

// Falls back to the class name so that a finding on a control without text can still be
// recognised.
std::u16string CaptionOf(WindowSystem& s, Hwnd h) {
  std::u16string text = s.GetWindowText(h);
  return text.empty() ? s.GetClassName(h) : text;
}

bool Intersects(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Shared edges count as inside, so a control may fill its parent's client area exactly.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Declared ahead because CheckChildren calls it, while its body needs RecordDrawnTexts and
// CheckDrawnTexts, which come later.
void CheckOwnTexts(WindowSystem& s, Hwnd window, std::vector<LayoutFinding>& out);

// Hidden children are dropped at the start, and with them their whole subtree, since the recursion
// goes through the shown ones alone.
void CheckChildren(WindowSystem& s, Hwnd parent, std::vector<LayoutFinding>& out) {
  std::vector<Hwnd> shown;
  for (Hwnd c : s.Children(parent))
    if (s.GetStyle(c) & WS_VISIBLE) shown.push_back(c);
  const Rect client = s.GetClientRect(parent);
  const bool documents = s.GetClassName(parent) == kMdiClientClass;
  for (size_t i = 0; i < shown.size(); ++i) {
    const Hwnd c = shown[i];
    const Rect r = s.GetRectInParent(c);
    // The part common to all findings on this control; each finding below is a copy with its kind
    // and details filled in.
    LayoutFinding base;
    base.control = c;
    base.id = s.GetDlgCtrlID(c);
    base.text = CaptionOf(s, c);
    base.rect = r;
    CaptionFit fit;
    if (MeasureCaption(c, fit) && (fit.need.cx > fit.room.cx || fit.need.cy > fit.room.cy)) {
      LayoutFinding f = base;
      f.kind = LayoutFinding::Kind::TextCut;
      f.need = fit.need;
      out.push_back(f);
    }
    // The finding of the control against another window and its rectangle.
    auto against = [&](LayoutFinding::Kind kind, Hwnd other, const Rect& otherRect) {
      LayoutFinding f = base;
      f.kind = kind;
      f.otherId = s.GetDlgCtrlID(other);
      f.otherText = CaptionOf(s, other);
      f.otherRect = otherRect;
      out.push_back(f);
    };
    // An empty rectangle shows nothing and is not reported. Sticking out on one side is enough for
    // a finding.
    if (!r.IsEmpty() && !Inside(r, client)) against(LayoutFinding::Kind::Outside, parent, client);
    // A group box encloses the controls it names; any other pair must stand apart (but the document windows of
    // an MDI client, which overlap as the user arranges them).
    if (!IsGroupBox(s, c) && !documents) {
      // Starting at i + 1 reports a pair once, on the control that comes first in the child list.
      // A group box on either side exempts the pair.
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Rect orect = s.GetRectInParent(shown[j]);
        if (!IsGroupBox(s, shown[j]) && Intersects(r, orect)) against(LayoutFinding::Kind::Overlap, shown[j], orect);
      }
    }
    CheckOwnTexts(s, c, out);
    CheckChildren(s, c, out);
  }
}

std::string Quoted(const std::u16string& text) { return "\"" + text::Utf16ToUtf8(text) + "\""; }

std::string ItemName(bool drawn, int id, const std::u16string& text) {
  return (drawn ? "text " : "control ") + std::to_string(id) + " " + Quoted(text);
}

// Prints position and size, not the four edges: left 10, top 20, right 90, bottom 34 becomes
// "(10,20 80x14)".
std::string RectText(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height()) + ")";
}

}  // namespace

// Measures with the control's own font and picks the rule by window class. The fit is written just
// before a return of true; on false it keeps what the caller had in it, so the result must be
// tested first.
bool MeasureCaption(Hwnd h, CaptionFit& fit) {
  WindowSystem& s = System();
  const std::u16string cls = s.GetClassName(h);
  const std::uint32_t style = s.GetStyle(h);
  std::u16string text = s.GetWindowText(h);
  if (text.empty()) return false;
  const Rect c = s.GetClientRect(h);
  const FontHandle font = s.GetFont(h);
  const TextMetrics tm = GetFontMetricsModel().Metrics(*font);
  if (cls == kStaticClass) {
    if (!IsTextStatic(style)) return false;
    // The ampersand that marks a mnemonic is not drawn and must not add to the width; under
    // SS_NOPREFIX it is ordinary text and stays.
    if (!(style & SS_NOPREFIX)) text = StripFirstAmpersand(text);
    // Statics wrap at blanks: every line within the width, all lines within the height.
    int widest = 0;
    const std::vector<std::u16string> lines = WrapText(*font, text, c.Width(), DT_WORDBREAK);
    for (const std::u16string& line : lines) widest = std::max(widest, TextWidth(*font, line));
    fit.room = Size{c.Width(), c.Height()};
    // Three lines in a font 13 pixels high need 39; a client height of 30 would then be reported
    // as cut.
    fit.need = Size{widest, static_cast<int>(lines.size()) * tm.height};
    return true;
  }
  if (cls != kButtonClass || (style & (BS_ICON | BS_BITMAP))) return false;
  const unsigned kind = style & BS_TYPEMASK;
  if (kind == BS_OWNERDRAW) return false;
  text = StripFirstAmpersand(text);
  int indent = 2 * kPushMargin;
  if (kind == BS_GROUPBOX)
    indent = kGroupIndent;
  else if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON)
    indent = kCheckIndent;
  // Button captions are measured as a single line. With a client width of 50 the room is 44 for a
  // push button, 36 for a group box and 33 for the remaining kinds, which are treated like check
  // boxes.
  fit.room = Size{c.Width() - indent, c.Height()};
  fit.need = Size{TextWidth(*font, text), tm.height};
  return true;
}

// Goes through the recording in drawing order and compares each line with the lines before it, so
// an overlapping pair is reported once, on the later line.
std::vector<LayoutFinding> CheckDrawnTexts(Hwnd window, const std::vector<RecordingDeviceContext::Call>& drawing) {
  WindowSystem& s = System();
  std::vector<LayoutFinding> out;
  if (!s.IsWindow(window)) return out;
  const Rect client = s.GetClientRect(window);
  struct Item {
    LayoutFinding base;
    Rect box;  // where the line shows
  };
  std::vector<Item> items;
  int number = 0;
  for (const RecordingDeviceContext::Call& call : drawing) {
    if (call.op != RecordingDeviceContext::Op::Text) continue;
    // Counted before blank lines are skipped, so the number stays the line's position among all
    // text calls of the recording.
    ++number;
    // Empty text and text of blanks alone show nothing, so they can neither be cut nor overlap.
    if (call.text.find_first_not_of(u' ') == std::u16string::npos) continue;
    Item item;
    item.base.drawn = true;
    item.base.id = number;
    item.base.text = call.text;
    item.base.rect = call.bounds;
    item.box = call.rect;
    // An ellipsis ends the line at the rectangle's edge.
    if (call.format & DT_END_ELLIPSIS) {
      // Clips the width alone; the height is still checked. A line measured at 10..130 in bounds
      // 10..100 is taken as 10..100 and passes, unless it is too high.
      item.box.left = std::max(item.box.left, call.bounds.left);
      item.box.right = std::min(item.box.right, call.bounds.right);
    }
    if (!Inside(item.box, call.bounds)) {
      LayoutFinding f = item.base;
      f.kind = LayoutFinding::Kind::TextCut;
      // Taken from the unclipped extent, so a line with an ellipsis that is too high still reports
      // its full width here.
      f.need = Size{call.rect.Width(), call.rect.Height()};
      out.push_back(f);
    }
    auto against = [&](LayoutFinding::Kind kind, bool drawn, int id, const std::u16string& text, const Rect& r) {
      LayoutFinding f = item.base;
      f.kind = kind;
      f.otherDrawn = drawn;
      f.otherId = id;
      f.otherText = text;
      f.otherRect = r;
      out.push_back(f);
    };
    if (!Inside(item.box, client)) against(LayoutFinding::Kind::Outside, false, 0, CaptionOf(s, window), client);
    for (const Item& other : items)
      if (Intersects(item.box, other.box))
        against(LayoutFinding::Kind::Overlap, true, other.base.id, other.base.text, other.box);
    // Visible children are compared by their whole rectangle, and a group box gets no exemption
    // here, unlike between sibling controls.
    for (Hwnd c : s.Children(window)) {
      const Rect r = s.GetRectInParent(c);
      if ((s.GetStyle(c) & WS_VISIBLE) && Intersects(item.box, r))
        against(LayoutFinding::Kind::Overlap, false, s.GetDlgCtrlID(c), CaptionOf(s, c), r);
    }
    // Added after the comparisons, or the line would be found to overlap itself.
    items.push_back(item);
  }
  return out;
}

std::unique_ptr<RecordingDeviceContext> RecordDrawnTexts(Hwnd window) {
  WindowSystem& s = System();
  DrawnTexts* drawn = s.FindHandler<DrawnTexts>(window);
  if (!drawn) return nullptr;
  const std::unique_ptr<DeviceContext> screen = s.GetDC(window);
  // The recording must use the window's density, since text extents depend on it; 96 stands in
  // when there is no device context.
  auto dc = std::make_unique<RecordingDeviceContext>(screen ? screen->GetDpiY() : 96);
  // Selected before drawing, so that texts drawn without choosing another font are measured in the
  // window's own.
  dc->SelectFont(s.GetFont(window));
  drawn->DrawTexts(*dc);
  return dc;
}

namespace {

void CheckOwnTexts(WindowSystem&, Hwnd window, std::vector<LayoutFinding>& out) {
  // A null recording means the window does not draw texts through DrawnTexts, and nothing is
  // added.
  if (const std::unique_ptr<RecordingDeviceContext> dc = RecordDrawnTexts(window))
    for (LayoutFinding& f : CheckDrawnTexts(window, dc->Calls())) out.push_back(std::move(f));
}

}  // namespace

// An empty result means either that nothing was found or that the window does not exist; callers
// who care must test the handle themselves.
std::vector<LayoutFinding> CheckLayout(Hwnd window) {
  std::vector<LayoutFinding> out;
  if (!System().IsWindow(window)) return out;
  CheckOwnTexts(System(), window, out);
  CheckChildren(System(), window, out);
  return out;
}

// A cut caption reads, for example: main: control 5 "Name" (10,20 80x14) cuts its text, which
// needs 95x13. Which of the need and other fields are read depends on the kind, so a new kind
// needs its own case here.
std::string DescribeFinding(const std::string& window, const LayoutFinding& f) {
  std::string line = window + ": " + ItemName(f.drawn, f.id, f.text) + " " + RectText(f.rect);
  switch (f.kind) {
    case LayoutFinding::Kind::TextCut:
      line += " cuts its text, which needs " + std::to_string(f.need.cx) + "x" + std::to_string(f.need.cy);
      break;
    case LayoutFinding::Kind::Overlap:
      line += " overlaps " + ItemName(f.otherDrawn, f.otherId, f.otherText) + " " + RectText(f.otherRect);
      break;
    case LayoutFinding::Kind::Outside:
      line += " lies outside the client area " + RectText(f.otherRect) + " of " + Quoted(f.otherText);
      break;
  }
  return line;
}

}  // namespace platform::win
