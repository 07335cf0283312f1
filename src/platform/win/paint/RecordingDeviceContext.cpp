/*
 * Turns drawing calls into Call records appended to calls_, stamped by Make with the drawing state
 * of that moment, so that a reader can check what was drawn and with which font, colours and clip.
 * The drawing methods add what is special to their operation, and the order of the list is the
 * order of drawing. Text is measured through the font metrics model, which gives TextOut and
 * DrawText their boxes. BitBltRop also goes on to combine pixels after recording.
 */
#include "platform/win/paint/RecordingDeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/picture/Image.h"

namespace platform::win {

// One dpi serves both axes; the colour count is not among the braces and so keeps its default of
// -1.
RecordingDeviceContext::RecordingDeviceContext(int dpi) : RecordingDeviceContext(DeviceCaps{dpi, dpi, false, {}}) {}

RecordingDeviceContext::RecordingDeviceContext(const DeviceCaps& caps) : caps_(caps) {}

// Copies the state into the record, so later changes of the state leave earlier records as they
// were. The text colour is only the starting colour: FillRect and FrameRect overwrite it with
// their own.
RecordingDeviceContext::Call RecordingDeviceContext::Make(Op op, const Rect& r) const {
  Call c;
  c.op = op;
  c.rect = r;
  c.color = state_.textColor;
  c.bkColor = state_.bkColor;
  c.bkMode = state_.bkMode;
  c.font = state_.font;
  c.pen = state_.pen;
  c.brush = state_.brush;
  c.align = state_.align;
  c.clip = state_.clip;
  return c;
}

void RecordingDeviceContext::Record(Op op) { calls_.push_back(Make(op, Rect{})); }

void RecordingDeviceContext::FillRect(const Rect& r, ColorRef color) {
  Call c = Make(Op::FillRect, r);
  c.color = color;
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::FrameRect(const Rect& r, ColorRef color) {
  Call c = Make(Op::FrameRect, r);
  c.color = color;
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::DrawFocusRect(const Rect& r) { calls_.push_back(Make(Op::FocusRect, r)); }

void RecordingDeviceContext::LineTo(Point p) {
  // Recorded before the position moves, since the record needs the old one: from (10, 10), a line
  // to (50, 10) stores 10, 10, 50, 10 and the next line starts at (50, 10).
  calls_.push_back(Make(Op::Line, Rect{state_.position.x, state_.position.y, p.x, p.y}));
  state_.position = p;
}

void RecordingDeviceContext::TextOut(Point p, std::u16string_view text) {
  const Size s = GetTextExtent(text);
  // The alignment shifts the box, while origin keeps the point as given. With an offset of (-20,
  // 0) and a text of 40 by 12, the point (100, 50) gives the box 80, 50, 120, 62.
  const Point offset = TextBoxOffset(state_.align, s, GetTextMetrics().ascent);
  const int x = p.x + offset.x, y = p.y + offset.y;
  Call c = Make(Op::Text, Rect{x, y, x + s.cx, y + s.cy});
  c.text = std::u16string(text);
  c.origin = p;
  calls_.push_back(std::move(c));
}

int RecordingDeviceContext::DrawText(std::u16string_view text, Rect& r, unsigned format) {
  const Font& font = *state_.font;
  // Copied before the layout runs, so bounds holds the caller's rectangle whatever becomes of r.
  const Rect bounds = r;
  int total = 0;
  // Adds one record for each laid-out line, all with the same bounds and format; a layout without
  // lines records nothing.
  for (auto& line : LayoutText(
           text, r, format, GetTextMetrics().height, [&font](std::u16string_view t) { return TextWidth(font, t); },
           total)) {
    Call c = Make(Op::Text, line.box);
    c.text = std::move(line.text);
    c.bounds = bounds;
    c.format = format;
    c.origin = Point{line.box.left, line.box.top};
    calls_.push_back(std::move(c));
  }
  return total;
}

void RecordingDeviceContext::BitBlt(const Rect& dest, DeviceContext&, Point srcOrigin) {
  Call c = Make(Op::BitBlt, dest);
  c.text.clear();
  // Packs the source point into format: (3, 2) gives 3 ^ (2 << 16) = 131075.
  c.format = static_cast<unsigned>(srcOrigin.x) ^ (static_cast<unsigned>(srcOrigin.y) << 16);
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::BitBltRop(const Rect& dest, DeviceContext& src, Point srcOrigin, unsigned rop) {
  Call c = Make(Op::BitBlt, dest);
  c.format = static_cast<unsigned>(srcOrigin.x) ^ (static_cast<unsigned>(srcOrigin.y) << 16);
  c.rop = rop;
  c.origin = srcOrigin;
  calls_.push_back(std::move(c));
  // These operations and monochrome sources are combined by the base class; other cases copy the
  // source pixels, and where ReadPixels fails only the record remains.
  if (rop == SRCINVERT || rop == SRCERASE || src.IsMonochrome()) {
    DeviceContext::BitBltRop(dest, src, srcOrigin, rop);
    return;
  }
  picture::Image from;
  if (src.ReadPixels(Rect{srcOrigin.x, srcOrigin.y, srcOrigin.x + dest.Width(), srcOrigin.y + dest.Height()}, from))
    WritePixels(Point{dest.left, dest.top}, from);
}

void RecordingDeviceContext::RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
  Call c = Make(Op::RoundRect, r);
  c.ellipse = Size{ellipseWidth, ellipseHeight};
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::Polyline(std::span<const Point> points) {
  Call c = Make(Op::Polyline, Rect{});
  c.points.assign(points.begin(), points.end());
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::Polygon(std::span<const Point> points) {
  Call c = Make(Op::Polygon, Rect{});
  c.points.assign(points.begin(), points.end());
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::Ellipse(const Rect& r) { calls_.push_back(Make(Op::Ellipse, r)); }
void RecordingDeviceContext::Rectangle(const Rect& r) { calls_.push_back(Make(Op::Rectangle, r)); }

void RecordingDeviceContext::StretchPicture(const Rect& dest, const picture::Image& image) {
  Call c = Make(Op::Picture, dest);
  c.imageSize = Size{image.Width(), image.Height()};
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::AlphaBlendPicture(const Rect& dest, const picture::Image& image, int constantAlpha) {
  StretchPicture(dest, image);
  // StretchPicture has just pushed its record, so back() is this picture's. An alpha of 300 is
  // stored as 255, and -5 as 0.
  calls_.back().alpha = std::clamp(constantAlpha, 0, 255);
}

bool RecordingDeviceContext::StartDoc(std::u16string_view docName) {
  // A requested failure returns before anything is recorded, so calls_ then shows no StartDoc; a
  // success clears the error left by an earlier failure.
  if (!failStartDoc_.empty()) {
    error_ = failStartDoc_;
    return false;
  }
  error_.clear();
  Call c = Make(Op::StartDoc, Rect{});
  c.text = std::u16string(docName);
  calls_.push_back(std::move(c));
  return true;
}

bool RecordingDeviceContext::StartPage() {
  Record(Op::StartPage);
  return true;
}

bool RecordingDeviceContext::EndPage() {
  Record(Op::EndPage);
  return true;
}

bool RecordingDeviceContext::EndDoc() {
  Record(Op::EndDoc);
  return true;
}

Size RecordingDeviceContext::GetTextExtent(std::u16string_view text) const {
  // The height is the font's, whatever the text; a font must be selected, as the handle is
  // dereferenced unchecked.
  return {TextWidth(*state_.font, text), GetTextMetrics().height};
}

TextMetrics RecordingDeviceContext::GetTextMetrics() const { return GetFontMetricsModel().Metrics(*state_.font); }

}  // namespace platform::win
