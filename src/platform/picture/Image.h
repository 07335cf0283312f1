// A plain pixel image at the platform boundary: the drawing surface of picture controls.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::picture {

// A pixel, 0xAARRGGBB (alpha 0 is transparent, 0xFF opaque).
using Argb = std::uint32_t;

// A COLORREF (0x00BBGGRR) as an opaque pixel.
constexpr Argb ArgbFromColorRef(std::uint32_t c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// A width x height block of pixels, row by row. Every operation clips to the image.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Argb fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsNull() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<Argb>& Pixels() const { return pixels_; }

  Argb Pixel(int x, int y) const;  // 0 outside the image
  void SetPixel(int x, int y, Argb c);
  // Replaces row y with Width() pixels from the line (nothing outside the image).
  void SetRow(int y, const Argb* line);
  void Fill(int x, int y, int cx, int cy, Argb c);
  // The area as an image of cx x cy; parts outside this image are 0.
  Image Copy(int x, int y, int cx, int cy) const;
  // Replaces the pixels under src placed at (x, y).
  void Put(const Image& src, int x, int y);
  // Draws src at (x, y) over this image: transparent pixels keep what is below.
  void Blend(const Image& src, int x, int y);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Argb> pixels_;
};

}  // namespace platform::picture
