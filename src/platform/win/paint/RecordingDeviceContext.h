// The device context that records what is drawn, for tests and for the headless model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/paint/BasicDeviceContext.h"

namespace platform::win {

// What a recording context answers about its device.
struct DeviceCaps {
  int dpiX = 96;
  int dpiY = 96;
  bool rasterPrinter = false;
  Size size{};      // the page or surface in pixels
  int colors = -1;  // NUMCOLORS
};

class RecordingDeviceContext : public BasicDeviceContext {
 public:
  enum class Op {
    FillRect,
    FrameRect,
    FocusRect,
    Line,
    Text,
    BitBlt,
    Polyline,
    Polygon,
    Ellipse,
    Rectangle,
    RoundRect,
    Picture,
    StartDoc,
    StartPage,
    EndPage,
    EndDoc,
  };
  struct Call {
    Op op;
    // filled / framed / shape / picture destination rectangle; the unrotated text box; a line from
    // (left, top) to (right, bottom)
    Rect rect;
    ColorRef color = 0;  // fill or text colour
    ColorRef bkColor = 0;
    int bkMode = OPAQUE;
    std::u16string text;  // drawn text; the document name of StartDoc
    Rect bounds;          // the rectangle DrawText was given (the line's box is rect)
    unsigned format = 0;
    FontHandle font;
    Pen pen;
    Brush brush;
    unsigned align = TA_LEFT | TA_TOP;
    Point origin;               // TextOut's reference point
    std::vector<Point> points;  // Polyline and Polygon
    Size imageSize{};           // the picture's own size
    int alpha = 255;            // a picture's constant opacity
    unsigned rop = SRCCOPY;     // BitBlt's raster operation
    Size ellipse{};             // RoundRect's corner ellipse
    std::optional<Rect> clip;
  };

  explicit RecordingDeviceContext(int dpi = 96);
  explicit RecordingDeviceContext(const DeviceCaps& caps);

  void FillRect(const Rect& r, ColorRef c) override;
  void FrameRect(const Rect& r, ColorRef c) override;
  void DrawFocusRect(const Rect& r) override;
  void LineTo(Point p) override;
  void TextOut(Point p, std::u16string_view text) override;
  int DrawText(std::u16string_view text, Rect& r, unsigned format) override;
  void BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) override;
  // Recorded as a BitBlt with its operation, then combined where both contexts hold pixels.
  void BitBltRop(const Rect& dest, DeviceContext& src, Point srcOrigin, unsigned rop) override;
  void RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight) override;

  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Ellipse(const Rect& r) override;
  void Rectangle(const Rect& r) override;
  void StretchPicture(const Rect& dest, const picture::Image& image) override;
  void AlphaBlendPicture(const Rect& dest, const picture::Image& image, int constantAlpha) override;
  bool StartDoc(std::u16string_view docName) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  std::u16string LastError() const override { return error_; }

  Size GetTextExtent(std::u16string_view text) const override;
  TextMetrics GetTextMetrics() const override;
  int GetDpiX() const override { return caps_.dpiX; }
  int GetDpiY() const override { return caps_.dpiY; }
  bool IsRasterPrinter() const override { return caps_.rasterPrinter; }
  Size GetDeviceSize() const override { return caps_.size; }
  int GetColorCount() const override { return caps_.colors; }

  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // Makes StartDoc fail with this text (empty: succeed again), as an unwritable output would.
  void FailStartDoc(std::u16string error) { failStartDoc_ = std::move(error); }

 private:
  Call Make(Op op, const Rect& r) const;
  void Record(Op op);
  DeviceCaps caps_;
  std::vector<Call> calls_;
  std::u16string failStartDoc_;
  std::u16string error_;
};

}  // namespace platform::win
