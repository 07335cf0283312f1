/*
 * Holds the drawing state in one struct, so that saving copies it onto a stack and restoring
 * copies it back. Setters answer the previous value, which lets a caller put it back. The clip
 * changes also call ClipChanged, where a derived context can follow.
 */
#include "platform/win/paint/BasicDeviceContext.h"

#include <algorithm>
#include <utility>

namespace platform::win {

int BasicDeviceContext::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool BasicDeviceContext::RestoreDC(int saved) {
  if (saved_.empty()) return false;
  // Saved numbers start at 1, and any negative number means the newest. Zero wraps to a huge index
  // and fails below.
  const std::size_t index = saved < 0 ? saved_.size() - 1 : static_cast<std::size_t>(saved - 1);
  if (index >= saved_.size()) return false;
  state_ = saved_[index];
  // Drops the restored state and all later ones: after three saves, RestoreDC(2) leaves one.
  saved_.resize(index);
  ClipChanged();
  return true;
}

FontHandle BasicDeviceContext::SelectFont(FontHandle font) {
  FontHandle old = state_.font;
  if (font) state_.font = std::move(font);
  return old;
}

ColorRef BasicDeviceContext::SetTextColor(ColorRef c) { return std::exchange(state_.textColor, c); }
ColorRef BasicDeviceContext::SetBkColor(ColorRef c) { return std::exchange(state_.bkColor, c); }
int BasicDeviceContext::SetBkMode(int mode) { return std::exchange(state_.bkMode, mode); }
Pen BasicDeviceContext::SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
Brush BasicDeviceContext::SelectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }
unsigned BasicDeviceContext::SetTextAlign(unsigned align) { return std::exchange(state_.align, align); }

void BasicDeviceContext::IntersectClipRect(const Rect& r) {
  if (!state_.clip) {
    state_.clip = r;
  } else {
    Rect& c = *state_.clip;
    c.left = std::max(c.left, r.left);
    c.top = std::max(c.top, r.top);
    // Keeps the rectangle from inverting: clip 0..10 with 20..30 becomes 20..20, which is empty,
    // not unclipped.
    c.right = std::max(c.left, std::min(c.right, r.right));
    c.bottom = std::max(c.top, std::min(c.bottom, r.bottom));
  }
  ClipChanged();
}

void BasicDeviceContext::SelectClipRect(const std::optional<Rect>& r) {
  state_.clip = r;
  ClipChanged();
}

}  // namespace platform::win
