// Enhanced metafiles: the header and the record chain are checked here, then the file is played as SVG
// through libemf2svg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::picture {

// The frame of a metafile: its size in hundredths of millimetres and in pixels at 96 per inch.
struct EmfFrame {
  int himetricWidth = 0;
  int himetricHeight = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

// Pictures larger than this many pixels each way are drawn at this size.
inline constexpr int kMaxEmfPixels = 4096;

// The data starts like a metafile (a header record with the " EMF" signature).
bool LooksLikeEmf(const std::uint8_t* data, std::size_t size);
// The frame of a whole, well-formed metafile: a header record of at least 88 bytes whose description and
// pixel format lie inside it, records of at least 8 bytes in multiples of 4 inside the data, ending with an
// end-of-file record, and a frame that is not empty. Nothing otherwise.
std::optional<EmfFrame> ReadEmfFrame(const std::uint8_t* data, std::size_t size);
// The SVG text of a metafile that ReadEmfFrame accepts, sized to its frame's pixels; empty when the player
// refuses it.
std::string EmfToSvg(const std::uint8_t* data, std::size_t size, const EmfFrame& frame);

}  // namespace platform::picture
