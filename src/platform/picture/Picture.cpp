/*
 * Decodes picture bytes into ARGB pixels with a physical size in hundredths of millimetres, and
 * blends them into other images. A file is read whole and handed to the in-memory loader, which
 * turns metafiles into SVG first and gives everything else to Qt's image reader directly. Both
 * ways convert to 32-bit ARGB before the pixels are copied, and a failed step yields nullopt.
 * Drawing scales a temporary copy, so the stored pixels stay as decoded.
 */
#include "platform/picture/Picture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <vector>

#include "platform/picture/EmfPicture.h"

namespace platform::picture {

namespace {

// Physical length of a run of pixels at a density (dots per metre), in hundredths of millimetres.
int Himetric(int pixels, double dotsPerMetre) {
  // At 96 dpi, about 3779.53 dots per metre, 96 pixels give 2540, which is one inch.
  return static_cast<int>(std::lround(pixels * 100000.0 / dotsPerMetre));
}

// The rows are reinterpreted as Argb, so the image must already be Format_ARGB32; both callers
// convert first.
Image FromArgb(const QImage& argb) {
  Image pixels(argb.width(), argb.height());
  for (int row = 0; row < argb.height(); ++row)
    pixels.SetRow(row, reinterpret_cast<const Argb*>(argb.constScanLine(row)));
  return pixels;
}

// A metafile plays as SVG at its frame's size; its physical size is the frame's.
std::optional<Picture> LoadEmf(const std::uint8_t* data, std::size_t size) {
  const std::optional<EmfFrame> frame = ReadEmfFrame(data, size);
  if (!frame) return std::nullopt;
  const std::string svg = EmfToSvg(data, size, *frame);
  if (svg.empty()) return std::nullopt;
  // The array borrows svg's bytes without copying, so svg must outlive the buffer and the reader.
  QByteArray bytes = QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer, "svg");
  reader.setScaledSize(QSize(frame->pixelWidth, frame->pixelHeight));
  QImage decoded;
  if (!reader.read(&decoded) || decoded.isNull()) return std::nullopt;
  const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return std::nullopt;
  return Picture(FromArgb(argb), frame->himetricWidth, frame->himetricHeight);
}

}  // namespace

bool Picture::Render(Image& dest, int x, int y, int cx, int cy) const {
  if (pixels_.IsNull() || dest.IsNull() || cx <= 0 || cy <= 0) return false;
  if (cx == Width() && cy == Height()) {
    dest.Blend(pixels_, x, y);
    return true;
  }
  // Wraps the stored pixels without copying, in rows of four bytes a pixel.
  const QImage view(reinterpret_cast<const uchar*>(pixels_.Pixels().data()), Width(), Height(),
                    static_cast<qsizetype>(Width()) * 4, QImage::Format_ARGB32);
  // Smooth scaling may return another pixel format, hence the conversion before the rows are read
  // as Argb.
  const QImage scaled =
      view.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
  if (scaled.isNull()) return false;
  Image part(cx, cy);
  for (int row = 0; row < cy; ++row) part.SetRow(row, reinterpret_cast<const Argb*>(scaled.constScanLine(row)));
  dest.Blend(part, x, y);
  return true;
}

std::optional<Picture> LoadPicture(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  if (LooksLikeEmf(data, size)) return LoadEmf(data, size);
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // Orientation metadata is not applied: width, height and densities stay those of the stored
  // rows.
  reader.setAutoTransform(false);
  QImage decoded;
  if (!reader.read(&decoded) || decoded.isNull()) return std::nullopt;

  // A density the file does not store is left at the default of a new image; count it as 96 dpi.
  const QImage fresh(1, 1, QImage::Format_ARGB32);
  const double at96 = 96.0 / 0.0254;
  // Each axis is judged alone; a stored density that equals the default also counts as 96 dpi.
  const double dpmX =
      decoded.dotsPerMeterX() > 0 && decoded.dotsPerMeterX() != fresh.dotsPerMeterX() ? decoded.dotsPerMeterX() : at96;
  const double dpmY =
      decoded.dotsPerMeterY() > 0 && decoded.dotsPerMeterY() != fresh.dotsPerMeterY() ? decoded.dotsPerMeterY() : at96;

  const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return std::nullopt;
  return Picture(FromArgb(argb), Himetric(argb.width(), dpmX), Himetric(argb.height(), dpmY));
}

std::optional<Picture> LoadPictureFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The stream was opened at its end, so the position is the size; a failed tellg gives -1 and is
  // refused below with empty files.
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxPictureFileSize) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return LoadPicture(bytes.data(), bytes.size());
}

}  // namespace platform::picture
