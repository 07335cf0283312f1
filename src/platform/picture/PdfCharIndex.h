#pragma once

namespace platform::win {

// While a scope is open on a thread, FreeType's glyph look-up of a character in the Basic Multilingual Plane
// answers from a table of the face's character map, made once per face and map in the scope: Qt's PDF engine
// asks each embedded font for the glyph of all 65,536 characters to write its character map.
class PdfCharIndexScope {
 public:
  explicit PdfCharIndexScope(bool pdf);
  ~PdfCharIndexScope();
  PdfCharIndexScope(const PdfCharIndexScope&) = delete;
  PdfCharIndexScope& operator=(const PdfCharIndexScope&) = delete;

 private:
  bool saved_;
};

}  // namespace platform::win
