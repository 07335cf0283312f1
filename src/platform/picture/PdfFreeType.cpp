// The program defines FreeType's FT_Get_Char_Index and FT_Load_Glyph (the dynamic linker binds Qt's calls to
// the executable's definitions before the library's). Inside a PdfFreeTypeScope a character up to U+FFFF is
// looked up in a table of the face's current character map, filled by walking the map once, and a glyph
// loaded at the face's unit size is loaded unhinted; every other call, and every call outside a scope, goes
// to FreeType as it was made. The tables live as long as the outermost scope.
#include "platform/picture/PdfFreeType.h"

#include <map>
#include <tuple>
#include <vector>

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr FT_ULong kTableSize = 0x10000;

thread_local bool g_pdfScope = false;
// Per face, character map and glyph count: a face made in the scope where one freed in it was differs in
// its map or its count unless it is the same font.
thread_local std::map<std::tuple<FT_Face, FT_CharMap, FT_Long>, std::vector<FT_UInt>> g_charIndexTables;
// The table asked last (Qt asks one face for every character in turn), with its face, map and count.
struct SLastTable {
  FT_Face face = nullptr;
  FT_CharMap map = nullptr;
  FT_Long glyphs = 0;
  const FT_UInt* table = nullptr;
};
thread_local SLastTable g_last;

// The glyph of every character of the map up to U+FFFF, 0 for the others: FreeType's own walk of the map,
// which answers what its look-up answers.
std::vector<FT_UInt> CharIndexTable(FT_Face face) {
  // The walk asks FT_Get_Char_Index itself: FreeType answers those.
  g_pdfScope = false;
  std::vector<FT_UInt> table(kTableSize, 0);
  FT_UInt glyph = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0 && code < kTableSize;
       code = FT_Get_Next_Char(face, code, &glyph))
    table[code] = glyph;
  g_pdfScope = true;
  return table;
}

FT_UInt FreeTypeCharIndex(FT_Face face, FT_ULong code) {
  using Function = FT_UInt (*)(FT_Face, FT_ULong);
  static const Function own = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "FT_Get_Char_Index"));
  return own ? own(face, code) : 0;
}

FT_Error FreeTypeLoadGlyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
  using Function = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);
  static const Function own = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
  return own ? own(face, glyph, flags) : FT_Err_Invalid_Library_Handle;
}

// The face is set to one pixel per font unit. Unhinted, a glyph's outline and advance are the font's own;
// hinted at this size they differ in a few glyphs by a unit or so, and every load runs the font's programs.
bool AtUnitSize(FT_Face face) {
  return face != nullptr && face->size != nullptr && FT_IS_SCALABLE(face) &&
         face->size->metrics.x_ppem == face->units_per_EM && face->size->metrics.y_ppem == face->units_per_EM;
}

// The look-up outside the last table's face and map, or outside a scope.
__attribute__((noinline)) FT_UInt CharIndexOtherTable(FT_Face face, FT_ULong code) {
  if (!g_pdfScope || face == nullptr || face->charmap == nullptr || code >= kTableSize)
    return FreeTypeCharIndex(face, code);
  std::vector<FT_UInt>& table = g_charIndexTables[{face, face->charmap, face->num_glyphs}];
  if (table.empty()) table = CharIndexTable(face);
  g_last = {face, face->charmap, face->num_glyphs, table.data()};
  return table[code];
}

}  // namespace

extern "C" __attribute__((visibility("default"))) FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
  const SLastTable& last = g_last;
  if (g_pdfScope && face != nullptr && face == last.face && code < kTableSize && face->charmap == last.map &&
      face->num_glyphs == last.glyphs)
    return last.table[code];
  return CharIndexOtherTable(face, code);
}

extern "C" __attribute__((visibility("default"))) FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
  if (g_pdfScope && (flags & FT_LOAD_NO_SCALE) == 0 && AtUnitSize(face)) flags |= FT_LOAD_NO_HINTING;
  return FreeTypeLoadGlyph(face, glyph, flags);
}

namespace platform::win {

PdfFreeTypeScope::PdfFreeTypeScope(bool pdf) : saved_(g_pdfScope) {
  if (pdf) g_pdfScope = true;
}

PdfFreeTypeScope::~PdfFreeTypeScope() {
  g_pdfScope = saved_;
  if (!g_pdfScope) {
    g_charIndexTables.clear();
    g_last = {};
  }
}

}  // namespace platform::win
