/*
 * Keeps one window's clip apart from the clip of the target it shares with other windows. clip_
 * holds what the window's painting asked for, in its own coordinates, and ApplyClip gives the
 * target the overlap with the visible part; whatever changes clip_ must call it. Drawing only
 * shifts coordinates by the origin.
 */
#include "platform/desktop/WindowDeviceContext.h"

#include <algorithm>
#include <vector>

namespace platform::desktop {

using win::Point;
using win::Rect;

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would come out inverted: 0..10 and 20..30 give left 20, right 10.
  // They become an empty rectangle at a's corner.
  if (r.IsEmpty()) r = Rect{a.left, a.top, a.left, a.top};
  return r;
}

}  // namespace

WindowDeviceContext::WindowDeviceContext(win::DeviceContext& target, Point origin, Rect visible)
    : target_(target), origin_(origin), visible_(visible) {
  // Each window starts from a device context's defaults, whatever the one painted before left.
  target_.SetTextColor(0);
  target_.SetBkColor(0xFFFFFF);
  target_.SetBkMode(win::OPAQUE);
  target_.SelectPen(win::Pen{});
  target_.SelectBrush(win::Brush{});
  target_.SetTextAlign(win::TA_LEFT | win::TA_TOP);
  ApplyClip();
}

WindowDeviceContext::~WindowDeviceContext() = default;

void WindowDeviceContext::ApplyClip() {
  const Rect inside = clip_ ? Intersect(*clip_, visible_) : visible_;
  target_.SelectClipRect(Out(inside));
}

int WindowDeviceContext::SaveDC() {
  savedClips_.push_back(clip_);
  target_.SaveDC();
  return static_cast<int>(savedClips_.size());
}

bool WindowDeviceContext::RestoreDC(int saved) {
  const int depth = static_cast<int>(savedClips_.size());
  // Negative values count back from the newest state: at depth 3, -1 means level 3 and -3 level 1.
  const int to = saved < 0 ? depth + saved + 1 : saved;
  if (to < 1 || to > depth) return false;
  // The target may hold states saved before this context, so its levels are popped relatively, one
  // for each level dropped here.
  for (int i = depth; i >= to; --i) target_.RestoreDC(-1);
  clip_ = savedClips_[static_cast<std::size_t>(to - 1)];
  savedClips_.resize(static_cast<std::size_t>(to - 1));
  ApplyClip();
  return true;
}

int WindowDeviceContext::DrawText(std::u16string_view text, Rect& r, unsigned format) {
  Rect out = Out(r);
  const int h = target_.DrawText(text, out, format);
  // The target may change the rectangle, as when text is only measured, so the result is moved
  // back to window coordinates.
  out.Offset(-origin_.x, -origin_.y);
  r = out;
  return h;
}

void WindowDeviceContext::Polyline(std::span<const Point> points) {
  std::vector<Point> out(points.begin(), points.end());
  for (Point& p : out) p = Out(p);
  target_.Polyline(out);
}

void WindowDeviceContext::Polygon(std::span<const Point> points) {
  std::vector<Point> out(points.begin(), points.end());
  for (Point& p : out) p = Out(p);
  target_.Polygon(out);
}

void WindowDeviceContext::PolygonCopies(std::span<const Point> points, std::span<const Point> offsets) {
  std::vector<Point> out(points.begin(), points.end());
  for (Point& p : out) p = Out(p);
  target_.PolygonCopies(out, offsets);
}

void WindowDeviceContext::IntersectClipRect(const Rect& r) {
  clip_ = clip_ ? Intersect(*clip_, r) : r;
  ApplyClip();
}

void WindowDeviceContext::SelectClipRect(const std::optional<Rect>& r) {
  clip_ = r;
  ApplyClip();
}

std::optional<Rect> WindowDeviceContext::GetClipRect() const { return clip_; }

}  // namespace platform::desktop
