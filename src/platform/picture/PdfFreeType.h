#pragma once

namespace platform::win {

// While a scope is open on a thread, two FreeType calls of Qt's PDF engine take a shorter way when it embeds
// the fonts:
// - the glyph look-up of a character in the Basic Multilingual Plane answers from a table of the face's
//   character map, made once per face and map in the scope (the engine asks each embedded font for the glyph
//   of all 65,536 characters to write its character map);
// - a glyph loaded at the size of the face's own units (the engine's outlines and widths of the embedded
//   glyphs) is loaded unhinted: no bytecode is run, for outlines in the font's own units.
class PdfFreeTypeScope {
 public:
  explicit PdfFreeTypeScope(bool pdf);
  ~PdfFreeTypeScope();
  PdfFreeTypeScope(const PdfFreeTypeScope&) = delete;
  PdfFreeTypeScope& operator=(const PdfFreeTypeScope&) = delete;

 private:
  bool saved_;
};

}  // namespace platform::win
