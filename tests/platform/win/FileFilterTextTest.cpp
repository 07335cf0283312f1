/*
 * Checks, from one table of cases, the text shown for a file filter and its name with the patterns
 * taken off.
 */
#include <gtest/gtest.h>

#include "platform/win/dialogs/CommonDialogs.h"

namespace {

using platform::win::FilterDisplayText;
using platform::win::FilterNameWithoutPatterns;

TEST(FileFilterText, APatternShowsOnceWhetherTheNameCarriesItOrNot) {
  struct Case {
    std::u16string name, patterns, shown, bare;
  };
  // "Sample Files" lacks its pattern and gains " (*.SMP)", while an empty name shows the bare
  // pattern without parentheses.
  const Case cases[] = {
      {u"PDF Files (*.PDF)", u"*.PDF", u"PDF Files (*.PDF)", u"PDF Files"},
      {u"Pictures (*.EMF, *.BMP)", u"*.EMF;*.BMP", u"Pictures (*.EMF, *.BMP)", u"Pictures"},
      {u"Sample Files", u"*.SMP", u"Sample Files (*.SMP)", u"Sample Files"},
      {u"", u"*.TXT", u"*.TXT", u""},
      // A name that is all parentheses keeps them as its name.
      {u"(*.X)", u"*.X", u"(*.X)", u"(*.X)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterDisplayText(c.name, c.patterns), c.shown);
    EXPECT_EQ(std::u16string(FilterNameWithoutPatterns(c.name)), c.bare);
  }
}

}  // namespace
