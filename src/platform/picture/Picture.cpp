#include "platform/picture/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::picture {

namespace {

// Clips [x, x + cx) to [0, limit); answers false when nothing is left.
bool Clip(int& x, int& cx, int limit, int* skipped) {
  *skipped = 0;
  if (x < 0) {
    *skipped = -x;
    cx += x;
    x = 0;
  }
  if (cx > limit - x) cx = limit - x;
  return cx > 0;
}

Argb Over(Argb src, Argb dst) {
  const unsigned a = src >> 24;
  if (a == 0xFF) return src;
  if (a == 0) return dst;
  const unsigned da = dst >> 24;
  auto mix = [&](int shift) {
    const unsigned s = (src >> shift) & 0xFF;
    const unsigned d = (dst >> shift) & 0xFF;
    return ((s * a + d * (255 - a)) / 255) << shift;
  };
  const unsigned outA = a + da * (255 - a) / 255;
  return (outA << 24) | mix(16) | mix(8) | mix(0);
}

// Physical length of a run of pixels at a density (dots per metre), in hundredths of millimetres.
int Himetric(int pixels, double dotsPerMetre) {
  return static_cast<int>(std::lround(pixels * 100000.0 / dotsPerMetre));
}

}  // namespace

Image::Image(int width, int height, Argb fill) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

Argb Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::SetPixel(int x, int y, Argb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Image::Fill(int x, int y, int cx, int cy, Argb c) {
  int sx, sy;
  if (!Clip(x, cx, width_, &sx) || !Clip(y, cy, height_, &sy)) return;
  for (int row = y; row < y + cy; ++row)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + x, cx, c);
}

Image Image::Copy(int x, int y, int cx, int cy) const {
  Image out(cx, cy);
  if (out.IsNull()) return out;
  out.Put(*this, -x, -y);
  return out;
}

void Image::Put(const Image& src, int x, int y) {
  int cx = src.width_, cy = src.height_, sx, sy;
  if (!Clip(x, cx, width_, &sx) || !Clip(y, cy, height_, &sy)) return;
  for (int row = 0; row < cy; ++row) {
    auto from = src.pixels_.begin() + static_cast<std::ptrdiff_t>(sy + row) * src.width_ + sx;
    std::copy_n(from, cx, pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
  }
}

void Image::Blend(const Image& src, int x, int y) {
  int cx = src.width_, cy = src.height_, sx, sy;
  if (!Clip(x, cx, width_, &sx) || !Clip(y, cy, height_, &sy)) return;
  for (int row = 0; row < cy; ++row) {
    const Argb* from = src.pixels_.data() + static_cast<std::ptrdiff_t>(sy + row) * src.width_ + sx;
    Argb* to = pixels_.data() + static_cast<std::ptrdiff_t>(y + row) * width_ + x;
    for (int col = 0; col < cx; ++col) to[col] = Over(from[col], to[col]);
  }
}

bool Picture::Render(Image& dest, int x, int y, int cx, int cy) const {
  if (pixels_.IsNull() || dest.IsNull() || cx <= 0 || cy <= 0) return false;
  if (cx == Width() && cy == Height()) {
    dest.Blend(pixels_, x, y);
    return true;
  }
  const QImage view(reinterpret_cast<const uchar*>(pixels_.Pixels().data()), Width(), Height(),
                    static_cast<qsizetype>(Width()) * 4, QImage::Format_ARGB32);
  const QImage scaled =
      view.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
  if (scaled.isNull()) return false;
  Image part(cx, cy);
  for (int row = 0; row < cy; ++row) {
    const auto* line = reinterpret_cast<const Argb*>(scaled.constScanLine(row));
    for (int col = 0; col < cx; ++col) part.SetPixel(col, row, line[col]);
  }
  dest.Blend(part, x, y);
  return true;
}

std::optional<Picture> LoadPicture(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  QImage decoded;
  if (!reader.read(&decoded) || decoded.isNull()) return std::nullopt;

  // A density the file does not store is left at the default of a new image; count it as 96 dpi.
  const QImage fresh(1, 1, QImage::Format_ARGB32);
  const double at96 = 96.0 / 0.0254;
  const double dpmX = decoded.dotsPerMeterX() > 0 && decoded.dotsPerMeterX() != fresh.dotsPerMeterX()
                          ? decoded.dotsPerMeterX() : at96;
  const double dpmY = decoded.dotsPerMeterY() > 0 && decoded.dotsPerMeterY() != fresh.dotsPerMeterY()
                          ? decoded.dotsPerMeterY() : at96;

  const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return std::nullopt;
  Image pixels(argb.width(), argb.height());
  for (int row = 0; row < argb.height(); ++row) {
    const auto* line = reinterpret_cast<const Argb*>(argb.constScanLine(row));
    for (int col = 0; col < argb.width(); ++col) pixels.SetPixel(col, row, line[col]);
  }
  return Picture(std::move(pixels), Himetric(argb.width(), dpmX), Himetric(argb.height(), dpmY));
}

}  // namespace platform::picture
