/*
 * Records drawing calls as a list instead of putting pixels anywhere. Each entry copies the
 * drawing state in force at that moment, so later changes do not alter it. Text is measured with
 * the installed metrics model, and the recorded rectangles follow it. The current font is never
 * null, which the measuring functions rely on: the constructor sets one and SelectFont ignores
 * null.
 */
#include "platform/win/RecordingDeviceContext.h"

#include <algorithm>
#include <utility>

namespace platform::win {

RecordingDeviceContext::RecordingDeviceContext(int dpi) : dpi_(dpi) { state_.font = DefaultGuiFont(); }

int RecordingDeviceContext::SaveDC() {
  saved_.push_back(state_);
  // The answer is the new depth, which serves as a 1-based level for RestoreDC.
  return static_cast<int>(saved_.size());
}

bool RecordingDeviceContext::RestoreDC(int saved) {
  if (saved_.empty()) return false;
  // Level 2 is index 1, and a negative value picks the newest state. Level 0 wraps to a huge
  // index, which the next check refuses.
  std::size_t index = saved < 0 ? saved_.size() - 1 : static_cast<std::size_t>(saved - 1);
  if (index >= saved_.size()) return false;
  state_ = saved_[index];
  // Drops the restored level and those saved after it: with three saved, RestoreDC(2) leaves one.
  saved_.resize(index);
  return true;
}

FontHandle RecordingDeviceContext::SelectFont(FontHandle font) {
  FontHandle old = state_.font;
  if (font) state_.font = std::move(font);
  return old;
}

ColorRef RecordingDeviceContext::SetTextColor(ColorRef c) { return std::exchange(state_.textColor, c); }
ColorRef RecordingDeviceContext::SetBkColor(ColorRef c) { return std::exchange(state_.bkColor, c); }
int RecordingDeviceContext::SetBkMode(int mode) { return std::exchange(state_.bkMode, mode); }

RecordingDeviceContext::Call RecordingDeviceContext::Make(Op op, const Rect& r) const {
  Call c;
  c.op = op;
  c.rect = r;
  c.color = state_.textColor;
  c.bkColor = state_.bkColor;
  c.bkMode = state_.bkMode;
  c.font = state_.font;
  return c;
}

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

void RecordingDeviceContext::MoveTo(Point p) { state_.pen = p; }

void RecordingDeviceContext::LineTo(Point p) {
  // The corners are stored as start and end, not sorted, so a line drawn leftwards or upwards has
  // right < left or bottom < top.
  calls_.push_back(Make(Op::Line, Rect{state_.pen.x, state_.pen.y, p.x, p.y}));
  state_.pen = p;
}

void RecordingDeviceContext::TextOut(Point p, std::u16string_view text) {
  Size s = GetTextExtent(text);
  Call c = Make(Op::Text, Rect{p.x, p.y, p.x + s.cx, p.y + s.cy});
  c.text = std::u16string(text);
  calls_.push_back(std::move(c));
}

int RecordingDeviceContext::DrawText(std::u16string_view text, Rect& r, unsigned format) {
  const Font& font = *state_.font;
  const int lineHeight = GetTextMetrics().height;
  // The rectangle's width is the wrapping width here, also for DT_CALCRECT, which overwrites it
  // only afterwards.
  std::vector<std::u16string> lines = WrapText(font, text, r.Width(), format);
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, TextWidth(font, l));
  const int total = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    r.right = r.left + widest;
    r.bottom = r.top + total;
    return total;
  }
  // Vertical alignment needs DT_SINGLELINE; without it the text starts at the top. In a height of
  // 23, a 13-pixel line is centred 5 pixels down.
  int y = r.top;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y = r.top + (r.Height() - lineHeight) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = r.bottom - lineHeight;
  for (const auto& l : lines) {
    const int w = TextWidth(font, l);
    int x = r.left;
    // DT_CENTER wins when both flags are set. A line wider than the rectangle then starts left of
    // it.
    if (format & DT_CENTER)
      x = r.left + (r.Width() - w) / 2;
    else if (format & DT_RIGHT)
      x = r.right - w;
    Call c = Make(Op::Text, Rect{x, y, x + w, y + lineHeight});
    c.text = l;
    c.format = format;
    calls_.push_back(std::move(c));
    y += lineHeight;
  }
  return total;
}

void RecordingDeviceContext::BitBlt(const Rect& dest, DeviceContext&, Point srcOrigin) {
  Call c = Make(Op::BitBlt, dest);
  c.text.clear();
  // Packs the source origin into the format field: (3, 2) becomes 0x00020003.
  c.format = static_cast<unsigned>(srcOrigin.x) ^ (static_cast<unsigned>(srcOrigin.y) << 16);
  calls_.push_back(std::move(c));
}

Size RecordingDeviceContext::GetTextExtent(std::u16string_view text) const {
  return {TextWidth(*state_.font, text), GetTextMetrics().height};
}

TextMetrics RecordingDeviceContext::GetTextMetrics() const { return GetFontMetricsModel().Metrics(*state_.font); }

}  // namespace platform::win
