// Text that pdftotext read from a PDF, with the font's ligature glyphs (ff, fi, fl, ffi, ffl; U+FB00 to
// U+FB04) spelled out as their letters, so that a search for any text (a temporary folder's random name
// among them) finds it however the font set it.
#pragma once

#include <string>
#include <utility>

namespace testsupport {

inline std::string WithoutLigatures(std::string text) {
  static const std::pair<const char*, const char*> kLigatures[] = {
      {"\uFB00", "ff"}, {"\uFB01", "fi"}, {"\uFB02", "fl"}, {"\uFB03", "ffi"}, {"\uFB04", "ffl"}};
  for (const auto& [ligature, letters] : kLigatures) {
    const std::string glyph(ligature);
    for (size_t at = text.find(glyph); at != std::string::npos; at = text.find(glyph, at))
      text.replace(at, glyph.size(), letters);
  }
  return text;
}

}  // namespace testsupport
