// Pictures at the platform boundary: a decoded picture over a pixel image (Image.h) and a picture
// loader that decodes GIF, JPEG, PNG, BMP and enhanced-metafile data from memory. No display is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/picture/Image.h"

namespace platform::picture {

// A decoded picture: its pixels and its physical size in hundredths of millimetres.
class Picture {
 public:
  Picture() = default;
  Picture(Image pixels, int himetricWidth, int himetricHeight)
      : pixels_(std::move(pixels)), himetricWidth_(himetricWidth), himetricHeight_(himetricHeight) {}

  int Width() const { return pixels_.Width(); }
  int Height() const { return pixels_.Height(); }
  int HimetricWidth() const { return himetricWidth_; }
  int HimetricHeight() const { return himetricHeight_; }
  const Image& Pixels() const { return pixels_; }

  // Draws the picture scaled to cx x cy at (x, y) over dest. False when there is nothing to draw.
  bool Render(Image& dest, int x, int y, int cx, int cy) const;

 private:
  Image pixels_;
  int himetricWidth_ = 0;
  int himetricHeight_ = 0;
};

// Decodes the first image of the data (any format the loader knows, found from the data itself).
// Pictures without a stored density count as 96 pixels per inch. Nothing when the data is not a
// picture or cannot be decoded.
std::optional<Picture> LoadPicture(const std::uint8_t* data, std::size_t size);

// Reads and decodes a picture file (PNG, SVG when the desktop's SVG reader is installed, and the formats
// above; an SVG takes its own default size). Nothing when the file is missing, unreadable, larger than
// kMaxPictureFileSize or no picture.
inline constexpr std::size_t kMaxPictureFileSize = std::size_t{64} << 20;
std::optional<Picture> LoadPictureFile(const std::string& path);

}  // namespace platform::picture
