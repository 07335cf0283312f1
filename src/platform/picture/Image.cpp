/*
 * Pixel storage with clipped fills, copies and blends. Fill, Put and Blend first pass each axis
 * through Clip, which shortens the area to what lies inside the image and tells how much of the
 * source to skip, and then work row by row without further bounds checks. Copy is a Put into a new
 * image.
 */
#include "platform/picture/Image.h"

#include <algorithm>

namespace platform::picture {

namespace {

// Clips [x, x + cx) to [0, limit); answers false when nothing is left.
bool Clip(int& x, int& cx, int limit, int* skipped) {
  *skipped = 0;
  // With x = -3, cx = 10 and limit = 5, three pixels are skipped, leaving x = 0 and cx = 7, which
  // the next step cuts to 5.
  if (x < 0) {
    *skipped = -x;
    cx += x;
    x = 0;
  }
  // A start at or beyond the limit makes cx zero or negative here, which the caller sees as
  // nothing left.
  if (cx > limit - x) cx = limit - x;
  return cx > 0;
}

// Mixes colours that are not premultiplied by alpha: 0x80FF0000 over 0xFF0000FF has a = 128, so
// red becomes 128, blue 127 and alpha 255, giving 0xFF80007F.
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

}  // namespace

Image::Image(int width, int height, Argb fill) {
  // A size that is not positive leaves the 0 x 0 null image with no pixels, so both sides never
  // disagree with the storage.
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

void Image::SetRow(int y, const Argb* line) {
  if (y < 0 || y >= height_) return;
  std::copy_n(line, width_, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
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
  // Shifting this image by (-x, -y) brings its pixel (x, y) to (0, 0) of out; what the source does
  // not reach keeps the fill of 0.
  out.Put(*this, -x, -y);
  return out;
}

void Image::Put(const Image& src, int x, int y) {
  // sx and sy receive the source columns and rows cut off at the left and top, so that the
  // remaining pixels keep their places.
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

}  // namespace platform::picture
