// A device context for one layer window painted onto its top-level window's surface: coordinates are the
// window's client coordinates, moved to the surface by an origin and clipped to the part of the window
// that shows (its client area within its ancestors'). Everything else goes to the surface's context.
#pragma once

#include <optional>
#include <vector>

#include "platform/win/paint/DeviceContext.h"

namespace platform::desktop {

// Holds no drawing state but the clip: font, pen, brush, colours and current point live in the
// target, and the setters return what the target returns. The constructor resets the target's
// attributes and clip, so two of these contexts on one target cannot be used in turns; finish with
// one window before making the context of the next.
class WindowDeviceContext : public win::DeviceContext {
 public:
  // target outlives this context; origin: where the window's client (0, 0) lies on the target; visible:
  // the part of the window that may be drawn, in its client coordinates.
  WindowDeviceContext(win::DeviceContext& target, win::Point origin, win::Rect visible);
  // Puts nothing back: the target keeps the last attributes and clip set through this context.
  ~WindowDeviceContext() override;
  WindowDeviceContext(const WindowDeviceContext&) = delete;
  WindowDeviceContext& operator=(const WindowDeviceContext&) = delete;

  // The level returned counts the saves made on this context, not those of the target; RestoreDC
  // expects this number or a negative one.
  int SaveDC() override;
  bool RestoreDC(int saved) override;
  win::FontHandle SelectFont(win::FontHandle font) override { return target_.SelectFont(std::move(font)); }
  win::FontHandle CurrentFont() const override { return target_.CurrentFont(); }
  win::ColorRef SetTextColor(win::ColorRef c) override { return target_.SetTextColor(c); }
  win::ColorRef SetBkColor(win::ColorRef c) override { return target_.SetBkColor(c); }
  int SetBkMode(int mode) override { return target_.SetBkMode(mode); }

  void FillRect(const win::Rect& r, win::ColorRef c) override { target_.FillRect(Out(r), c); }
  void FrameRect(const win::Rect& r, win::ColorRef c) override { target_.FrameRect(Out(r), c); }
  void DrawFocusRect(const win::Rect& r) override { target_.DrawFocusRect(Out(r)); }
  // The current point is kept by the target in its own coordinates. With the origin at (10, 20),
  // MoveTo (1, 1) puts it at (11, 21), and LineTo shifts its end in the same way.
  void MoveTo(win::Point p) override { target_.MoveTo(Out(p)); }
  void LineTo(win::Point p) override { target_.LineTo(Out(p)); }
  void TextOut(win::Point p, std::u16string_view text) override { target_.TextOut(Out(p), text); }
  int DrawText(std::u16string_view text, win::Rect& r, unsigned format) override;
  // Only the destination is shifted; srcOrigin is a place in src, which has coordinates of its
  // own.
  void BitBlt(const win::Rect& dest, win::DeviceContext& src, win::Point srcOrigin) override {
    target_.BitBlt(Out(dest), src, srcOrigin);
  }
  void BitBltRop(const win::Rect& dest, win::DeviceContext& src, win::Point srcOrigin, unsigned rop) override {
    target_.BitBltRop(Out(dest), src, srcOrigin, rop);
  }
  void RoundRect(const win::Rect& r, int ellipseWidth, int ellipseHeight) override {
    target_.RoundRect(Out(r), ellipseWidth, ellipseHeight);
  }
  void SetPixel(win::Point p, win::ColorRef c) override { target_.SetPixel(Out(p), c); }
  bool ReadPixels(const win::Rect& r, picture::Image& out) const override { return target_.ReadPixels(Out(r), out); }
  void WritePixels(win::Point at, const picture::Image& pixels) override { target_.WritePixels(Out(at), pixels); }
  win::ColorRef GetTextColor() const override { return target_.GetTextColor(); }
  win::ColorRef GetBkColor() const override { return target_.GetBkColor(); }

  win::Pen SelectPen(const win::Pen& pen) override { return target_.SelectPen(pen); }
  win::Pen CurrentPen() const override { return target_.CurrentPen(); }
  win::Brush SelectBrush(const win::Brush& brush) override { return target_.SelectBrush(brush); }
  win::Brush CurrentBrush() const override { return target_.CurrentBrush(); }
  unsigned SetTextAlign(unsigned align) override { return target_.SetTextAlign(align); }
  unsigned GetTextAlign() const override { return target_.GetTextAlign(); }

  void Polyline(std::span<const win::Point> points) override;
  void Polygon(std::span<const win::Point> points) override;
  void Ellipse(const win::Rect& r) override { target_.Ellipse(Out(r)); }
  // The offsets are distances from the first shape, so they go on unshifted; moving them as well
  // would add the origin twice.
  void PolygonCopies(std::span<const win::Point> points, std::span<const win::Point> offsets) override;
  void EllipseCopies(const win::Rect& r, std::span<const win::Point> offsets) override {
    target_.EllipseCopies(Out(r), offsets);
  }
  void Rectangle(const win::Rect& r) override { target_.Rectangle(Out(r)); }
  void StretchPicture(const win::Rect& dest, const picture::Image& image) override {
    target_.StretchPicture(Out(dest), image);
  }
  void AlphaBlendPicture(const win::Rect& dest, const picture::Image& image, int constantAlpha) override {
    target_.AlphaBlendPicture(Out(dest), image, constantAlpha);
  }

  void IntersectClipRect(const win::Rect& r) override;
  // An empty optional removes only the window's own clip; drawing stays bounded by the visible
  // part.
  void SelectClipRect(const std::optional<win::Rect>& r) override;
  // Gives back the clip as the window set it, without the visible part, so a caller can save it
  // and select it again unchanged.
  std::optional<win::Rect> GetClipRect() const override;

  // A surface has no print job. These calls report success, so code that checks them goes on
  // drawing.
  bool StartDoc(std::u16string_view) override { return true; }
  bool StartPage() override { return true; }
  bool EndPage() override { return true; }
  bool EndDoc() override { return true; }
  std::u16string LastError() const override { return {}; }

  // Extents and metrics are sizes without a position, so no origin applies to them.
  win::Size GetTextExtent(std::u16string_view text) const override { return target_.GetTextExtent(text); }
  win::TextMetrics GetTextMetrics() const override { return target_.GetTextMetrics(); }
  int GetDpiX() const override { return target_.GetDpiX(); }
  int GetDpiY() const override { return target_.GetDpiY(); }
  bool IsRasterPrinter() const override { return false; }
  // The size is that of the window's visible part, not of the whole target.
  win::Size GetDeviceSize() const override { return win::Size{visible_.Width(), visible_.Height()}; }

 private:
  // The rectangle is taken by value, so the caller's own stays in window coordinates.
  win::Rect Out(win::Rect r) const {
    r.Offset(origin_.x, origin_.y);
    return r;
  }
  win::Point Out(win::Point p) const { return win::Point{p.x + origin_.x, p.y + origin_.y}; }
  void ApplyClip();

  win::DeviceContext& target_;
  win::Point origin_;
  win::Rect visible_;
  std::optional<win::Rect> clip_;  // the window's own clip, in its coordinates
  // One entry for each open SaveDC; level n is at index n - 1, and an empty entry means the window
  // had no clip then.
  std::vector<std::optional<win::Rect>> savedClips_;
};

}  // namespace platform::desktop
