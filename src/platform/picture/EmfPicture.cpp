/*
 * Checks an enhanced metafile and turns it into SVG text. ReadEmfFrame tests the signature, then
 * the offsets in the header record, then walks the record chain, and works out the frame's size
 * last. EmfToSvg repeats none of these checks, so it must be given data that ReadEmfFrame has
 * accepted, together with the frame it returned.
 */
#include "platform/picture/EmfPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <emf2svg.h>

namespace platform::picture {

namespace {

constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kEndOfFileRecord = 14;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kHeaderSize = 88;
constexpr std::size_t kSignatureOffset = 40;
constexpr std::size_t kFrameOffset = 24;
// A frame wider or taller than 10 metres is not a picture.
constexpr std::int64_t kMaxHimetric = 1000000;

// Puts a little-endian value together byte by byte, so neither the alignment of p nor the host's
// byte order matters: 20 45 4D 46 gives 0x464D4520.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t ReadSigned32(const std::uint8_t* p) { return static_cast<std::int32_t>(Read32(p)); }

// 2540 hundredths of a millimetre are one inch, so 21000 gives 793.7, rounded to 794. Each side is
// clamped on its own, so a frame with one side over the limit changes its proportions.
int Pixels(std::int64_t himetric) {
  const auto pixels = static_cast<std::int64_t>(std::llround(static_cast<double>(himetric) * 96.0 / 2540.0));
  return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kMaxEmfPixels));
}

// A part of the header record (an offset from its start and a length) lies inside it; an empty part has no
// offset either (the player reads at any offset it is given).
bool PartInside(std::uint64_t offset, std::uint64_t length, std::uint64_t recordSize) {
  if (length == 0) return offset == 0;
  // offset is compared with recordSize first, so that the unsigned subtraction cannot wrap.
  // Offsets below 88 would point into the fixed header fields.
  return offset >= kHeaderSize && offset <= recordSize && length <= recordSize - offset;
}

// The description text and the pixel format that the header record points to lie inside it.
bool HeaderPartsInside(const std::uint8_t* data, std::size_t size) {
  const std::uint64_t recordSize = Read32(data + 4);
  if (recordSize > size) return false;
  // Counted in 16-bit characters; held in 64 bits so that doubling it cannot overflow.
  const std::uint64_t descriptionChars = Read32(data + 60);
  if (!PartInside(Read32(data + 64), descriptionChars * 2, recordSize)) return false;
  constexpr std::size_t kPixelFormatEnd = 96;
  // A record shorter than 96 bytes has no room for these two fields: at 88 bytes they would be
  // read from the next record, or from past the end of the data.
  return recordSize < kPixelFormatEnd || PartInside(Read32(data + 92), Read32(data + 88), recordSize);
}

}  // namespace

bool LooksLikeEmf(const std::uint8_t* data, std::size_t size) {
  return data && size >= kHeaderSize && Read32(data) == kHeaderRecord && Read32(data + kSignatureOffset) == kSignature;
}

std::optional<EmfFrame> ReadEmfFrame(const std::uint8_t* data, std::size_t size) {
  if (!LooksLikeEmf(data, size) || Read32(data + 4) < kHeaderSize) return std::nullopt;
  if (!HeaderPartsInside(data, size)) return std::nullopt;
  bool ended = false;
  for (std::size_t offset = 0; offset + 8 <= size;) {
    const std::uint32_t type = Read32(data + offset);
    const std::uint32_t length = Read32(data + offset + 4);
    // The minimum of 8 also keeps the walk moving, since a length of 0 would repeat the same
    // record for ever. Comparing with size - offset avoids an overflowing sum.
    if (length < 8 || length % 4 != 0 || length > size - offset) return std::nullopt;
    if (offset != 0 && type == kHeaderRecord) return std::nullopt;
    if (type == kEndOfFileRecord) {
      ended = true;
      break;
    }
    offset += length;
  }
  // Data that runs out before an end-of-file record is refused; bytes after that record are not
  // looked at.
  if (!ended) return std::nullopt;
  // Widened to 64 bits so that right - left cannot overflow, even between the two ends of the
  // 32-bit range.
  const std::int64_t left = ReadSigned32(data + kFrameOffset);
  const std::int64_t top = ReadSigned32(data + kFrameOffset + 4);
  const std::int64_t right = ReadSigned32(data + kFrameOffset + 8);
  const std::int64_t bottom = ReadSigned32(data + kFrameOffset + 12);
  const std::int64_t width = right - left;
  const std::int64_t height = bottom - top;
  if (width <= 0 || height <= 0 || width > kMaxHimetric || height > kMaxHimetric) return std::nullopt;
  return EmfFrame{static_cast<int>(width), static_cast<int>(height), Pixels(width), Pixels(height)};
}

std::string EmfToSvg(const std::uint8_t* data, std::size_t size, const EmfFrame& frame) {
  // The player wants a writable buffer.
  std::vector<char> contents(data, data + size);
  char nameSpace[] = "";
  generatorOptions options{};
  options.nameSpace = nameSpace;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = frame.pixelWidth;
  options.imgHeight = frame.pixelHeight;
  char* out = nullptr;
  std::size_t outLength = 0;
  const int played = emf2svg(contents.data(), contents.size(), &out, &outLength, &options);
  std::string svg;
  if (played && out) svg.assign(out, outLength);
  // The player's buffer is released on both outcomes, as svg holds its own copy; freeing a null
  // pointer does nothing.
  std::free(out);
  return svg;
}

}  // namespace platform::picture
