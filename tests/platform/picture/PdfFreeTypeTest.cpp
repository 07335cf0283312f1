#include <algorithm>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "platform/picture/PdfFreeType.h"

namespace platform::win {
namespace {

// The file fontconfig chooses for a font name.
std::string FontFile(const char* name) {
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

// Every character of the plane and some beyond it get the glyph FreeType's own look-up gives, in the
// report fonts and a symbol font's other map.
TEST(PdfFreeTypeTest, AnswersAsFreeTypeForEveryCharacter) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* name : {"DejaVu Sans", "DejaVu Sans:bold", "DejaVu Serif", "DejaVu Sans Mono"}) {
    SCOPED_TRACE(name);
    const std::string file = FontFile(name);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0) << file;
    for (int map = 0; map < face->num_charmaps; ++map) {
      SCOPED_TRACE(map);
      ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[map]), 0);
      std::vector<FT_UInt> own;
      for (FT_ULong code = 0; code < 0x10100; ++code) own.push_back(FT_Get_Char_Index(face, code));
      const PdfFreeTypeScope scope(true);
      size_t differing = 0;
      for (FT_ULong code = 0; code < own.size(); ++code) differing += FT_Get_Char_Index(face, code) != own[code];
      EXPECT_EQ(differing, 0u);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

struct SLoaded {
  std::vector<FT_Vector> points;
  FT_Pos advance = 0;
  bool operator==(const SLoaded& o) const {
    return advance == o.advance && std::equal(points.begin(), points.end(), o.points.begin(), o.points.end(),
                                              [](FT_Vector a, FT_Vector b) { return a.x == b.x && a.y == b.y; });
  }
};

SLoaded Load(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
  SLoaded loaded;
  EXPECT_EQ(FT_Load_Glyph(face, glyph, flags), 0);
  const FT_Outline& outline = face->glyph->outline;
  loaded.points.assign(outline.points, outline.points + outline.n_points);
  loaded.advance = face->glyph->advance.x;
  return loaded;
}

// In the scope a glyph loaded at the face's unit size, as the PDF engine loads the glyphs it embeds, is the
// unhinted glyph; at any other size, and outside the scope, the load is FreeType's as asked.
TEST(PdfFreeTypeTest, LoadsGlyphsUnhintedOnlyAtTheUnitSize) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* name : {"DejaVu Serif", "DejaVu Sans Mono"}) {
    SCOPED_TRACE(name);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, FontFile(name).c_str(), 0, &face), 0);
    const FT_Long em = face->units_per_EM;
    size_t hintingMoves = 0;
    for (FT_ULong code = 0x20; code < 0x180; ++code) {
      const FT_UInt glyph = FT_Get_Char_Index(face, code);
      if (glyph == 0) continue;
      ASSERT_EQ(FT_Set_Char_Size(face, em << 6, em << 6, 0, 0), 0);
      const SLoaded hinted = Load(face, glyph, FT_LOAD_NO_BITMAP);
      const SLoaded unhinted = Load(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
      hintingMoves += !(hinted == unhinted);
      ASSERT_EQ(FT_Set_Char_Size(face, 10 << 6, 10 << 6, 600, 600), 0);
      const SLoaded small = Load(face, glyph, FT_LOAD_NO_BITMAP);
      ASSERT_EQ(FT_Set_Char_Size(face, em << 6, em << 6, 0, 0), 0);
      {
        const PdfFreeTypeScope scope(true);
        EXPECT_TRUE(Load(face, glyph, FT_LOAD_NO_BITMAP) == unhinted) << code;
        ASSERT_EQ(FT_Set_Char_Size(face, 10 << 6, 10 << 6, 600, 600), 0);
        EXPECT_TRUE(Load(face, glyph, FT_LOAD_NO_BITMAP) == small) << code;
        ASSERT_EQ(FT_Set_Char_Size(face, em << 6, em << 6, 0, 0), 0);
      }
      EXPECT_TRUE(Load(face, glyph, FT_LOAD_NO_BITMAP) == hinted) << code;
    }
    EXPECT_GT(hintingMoves, 0u);  // the fonts' hinting moves points at the unit size: the two loads differ
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace platform::win
