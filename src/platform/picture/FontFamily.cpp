/*
 * Picks a font family for a requested face name in three steps: the substitute table, then Qt's
 * font database, then DejaVu Sans. The name is lowered for the table lookup only; Qt gets it as it
 * was given.
 */
#include "platform/picture/FontFamily.h"

#include <algorithm>
#include <QFontDatabase>
#include <QString>

namespace platform::picture {

namespace {

constexpr std::u16string_view kSans = u"DejaVu Sans";
constexpr std::u16string_view kSerif = u"DejaVu Serif";
constexpr std::u16string_view kMono = u"DejaVu Sans Mono";

struct Substitute {
  std::u16string_view face;  // lower case
  std::u16string_view family;
};

// Searched from the top for an exact match with the lowered name, so a face written here with a
// capital letter would never be found.
constexpr Substitute kSubstitutes[] = {
    {u"ms shell dlg", kSans}, {u"ms shell dlg 2", kSans},   {u"ms sans serif", kSans}, {u"microsoft sans serif", kSans},
    {u"system", kSans},       {u"times new roman", kSerif}, {u"times", kSerif},        {u"ms serif", kSerif},
    {u"georgia", kSerif},     {u"cambria", kSerif},         {u"garamond", kSerif},     {u"book antiqua", kSerif},
    {u"courier new", kMono},  {u"courier", kMono},          {u"consolas", kMono},      {u"lucida console", kMono},
    {u"fixedsys", kMono},     {u"terminal", kMono},
};

// Lowers A to Z only; other characters pass unchanged, which is enough for the table's ASCII
// names.
std::u16string Lower(std::u16string_view face) {
  std::u16string out(face);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
  return out;
}

}  // namespace

std::u16string InstalledFontFamily(std::u16string_view face) {
  const std::u16string lower = Lower(face);
  // The table comes before the installed fonts: "Courier New" gives DejaVu Sans Mono even where
  // Courier New itself is installed.
  for (const Substitute& s : kSubstitutes)
    if (s.face == lower) return std::u16string(s.family);
  if (!face.empty() && QFontDatabase::hasFamily(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size()))))
    return std::u16string(face);
  return std::u16string(kSans);
}

}  // namespace platform::picture
