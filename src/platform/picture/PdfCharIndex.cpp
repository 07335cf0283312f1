// The program defines FreeType's FT_Get_Char_Index (the dynamic linker binds Qt's call to the executable's
// definition before the library's). Inside a PdfCharIndexScope a character up to U+FFFF is looked up in a
// table of the face's current character map, filled by walking the map once; every other call, and every
// call outside a scope, goes to FreeType. The tables live as long as the outermost scope.
#include "platform/picture/PdfCharIndex.h"

#include <map>
#include <tuple>
#include <vector>

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr FT_ULong kTableSize = 0x10000;

thread_local bool g_charIndexScope = false;
// Per face, character map and glyph count: a face made in the scope where one freed in it was differs in
// its map or its count unless it is the same font.
thread_local std::map<std::tuple<FT_Face, FT_CharMap, FT_Long>, std::vector<FT_UInt>> g_charIndexTables;
// The table asked last (Qt asks one face for every character in turn).
thread_local std::tuple<FT_Face, FT_CharMap, FT_Long> g_lastKey;
thread_local const std::vector<FT_UInt>* g_lastTable = nullptr;

// The glyph of every character of the map up to U+FFFF, 0 for the others: FreeType's own walk of the map,
// which answers what its look-up answers.
std::vector<FT_UInt> CharIndexTable(FT_Face face) {
  // The walk asks FT_Get_Char_Index itself: FreeType answers those.
  g_charIndexScope = false;
  std::vector<FT_UInt> table(kTableSize, 0);
  FT_UInt glyph = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0 && code < kTableSize;
       code = FT_Get_Next_Char(face, code, &glyph))
    table[code] = glyph;
  g_charIndexScope = true;
  return table;
}

FT_UInt FreeTypeCharIndex(FT_Face face, FT_ULong code) {
  using Function = FT_UInt (*)(FT_Face, FT_ULong);
  static const Function own = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "FT_Get_Char_Index"));
  return own ? own(face, code) : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
  if (!g_charIndexScope || face == nullptr || face->charmap == nullptr || code >= kTableSize)
    return FreeTypeCharIndex(face, code);
  const std::tuple key{face, face->charmap, face->num_glyphs};
  if (g_lastTable == nullptr || key != g_lastKey) {
    std::vector<FT_UInt>& table = g_charIndexTables[key];
    if (table.empty()) table = CharIndexTable(face);
    g_lastKey = key;
    g_lastTable = &table;
  }
  return (*g_lastTable)[code];
}

namespace platform::win {

PdfCharIndexScope::PdfCharIndexScope(bool pdf) : saved_(g_charIndexScope) {
  if (pdf) g_charIndexScope = true;
}

PdfCharIndexScope::~PdfCharIndexScope() {
  g_charIndexScope = saved_;
  if (!g_charIndexScope) {
    g_charIndexTables.clear();
    g_lastTable = nullptr;
  }
}

}  // namespace platform::win
