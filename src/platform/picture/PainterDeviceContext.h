// The device context that draws through QPainter onto an image, a PDF file or a printer, keeping GDI's
// rules: rectangles and ellipses exclude their right and bottom edges and LineTo its end pixel; dashes only
// on 1-pixel pens; dash gaps and hatch backgrounds in the background colour when the background mode is
// opaque; 8 x 8 device-pixel hatches; aliased lines; rotated text turns about its reference point. Text is
// measured by the font's metrics on the device. Every target makes the Qt application when none exists.
#pragma once

#include <memory>
#include <string>

#include "platform/picture/Image.h"
#include "platform/win/paint/BasicDeviceContext.h"

class QPainter;

namespace platform::win {

// A PDF file of A4 pages at a resolution.
struct PdfTarget {
  std::string path;
  int dpi = 96;
};

// A printer (empty name: the default one), or a PDF file in its place when outputFile is set.
struct PrinterTarget {
  std::u16string printerName;
  std::string outputFile;
  int dpi = 600;
  int paperCode = 9;  // Windows paper code (1 letter, 5 legal, 8 A3, 9 A4, 11 A5); others keep the printer's
  bool landscape = false;
  bool monochrome = false;  // a two-colour printer: grey-scale output, NUMCOLORS 2
};

class PainterDeviceContext : public BasicDeviceContext {
 public:
  // An image of width x height pixels filled with the colour; drawing starts at once, pages are ignored.
  static std::unique_ptr<PainterDeviceContext> OverImage(int width, int height, ColorRef fill, int dpi = 96);
  // The same in device-independent pixels at a device-pixel ratio above 1: the image holds ratio times as many
  // pixels each way and the drawing is scaled onto them, so text and lines keep the full resolution; the
  // device size stays width x height.
  static std::unique_ptr<PainterDeviceContext> OverScaledImage(int width, int height, double pixelRatio, ColorRef fill);
  double PixelRatio() const;
  // Drawing starts with StartDoc, which makes a temporary file beside the target (false when it cannot); each
  // StartPage after the first begins a new sheet; EndDoc writes the whole document and only then renames it
  // over the target, which is left as it was by any failure.
  static std::unique_ptr<PainterDeviceContext> OverPdf(const PdfTarget& target);
  static std::unique_ptr<PainterDeviceContext> OverPrinter(const PrinterTarget& target);
  ~PainterDeviceContext() override;
  PainterDeviceContext(const PainterDeviceContext&) = delete;
  PainterDeviceContext& operator=(const PainterDeviceContext&) = delete;

  // The pixels of an image target, all of them at its pixel ratio (null for the other targets).
  picture::Image Bits() const;
  // One pixel of an image target, in its own pixels (0 outside it and for the other targets).
  picture::Argb BitsPixel(int x, int y) const;
  // Draws an image target at the painter's origin in one copy of the pixels the painter's clip lets
  // through, at the target's pixel ratio (nothing for the other targets).
  void DrawOnto(QPainter& painter) const;
  // Writes an image target as a PNG file; false when it cannot.
  bool SavePng(const std::string& path) const;

  void FillRect(const Rect& r, ColorRef c) override;
  void FrameRect(const Rect& r, ColorRef c) override;
  void DrawFocusRect(const Rect& r) override;
  void LineTo(Point p) override;
  void TextOut(Point p, std::u16string_view text) override;
  int DrawText(std::u16string_view text, Rect& r, unsigned format) override;
  // Copies pixels from an image target or an image device context.
  void BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) override;

  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Ellipse(const Rect& r) override;
  void PolygonCopies(std::span<const Point> points, std::span<const Point> offsets) override;
  void EllipseCopies(const Rect& r, std::span<const Point> offsets) override;
  void Rectangle(const Rect& r) override;
  void RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight) override;
  // Pixels of an image target at a pixel ratio of 1 (other targets have none).
  bool ReadPixels(const Rect& r, picture::Image& out) const override;
  void WritePixels(Point at, const picture::Image& pixels) override;
  void StretchPicture(const Rect& dest, const picture::Image& image) override;
  void AlphaBlendPicture(const Rect& dest, const picture::Image& image, int constantAlpha) override;
  bool StartDoc(std::u16string_view docName) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  std::u16string LastError() const override;
  // The errno value of the last failure to make or write the file (0 for other failures).
  int LastErrorCode() const;

  Size GetTextExtent(std::u16string_view text) const override;
  TextMetrics GetTextMetrics() const override;
  int GetDpiX() const override;
  int GetDpiY() const override;
  bool IsRasterPrinter() const override;
  Size GetDeviceSize() const override;
  int GetColorCount() const override;

 protected:
  void ClipChanged() override;

 private:
  struct Impl;
  explicit PainterDeviceContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::win
