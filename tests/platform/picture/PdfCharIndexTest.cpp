#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "platform/picture/PdfCharIndex.h"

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
TEST(PdfCharIndexTest, AnswersAsFreeTypeForEveryCharacter) {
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
      const PdfCharIndexScope scope(true);
      size_t differing = 0;
      for (FT_ULong code = 0; code < own.size(); ++code) differing += FT_Get_Char_Index(face, code) != own[code];
      EXPECT_EQ(differing, 0u);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace platform::win
