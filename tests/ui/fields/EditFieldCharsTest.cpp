/*
 * Tests which characters an edit field accepts for its option bits. A table covers the character
 * classes one by one, and a second test changes the decimal point of the process and checks that
 * the decimal class follows it.
 */
#include <gtest/gtest.h>

#include "platform/text/Locale.h"
#include "ui/fields/EditFieldChars.h"

namespace {

TEST(EditFieldChars, ClassesAcceptAndRefuse) {
  struct Case {
    char16_t c;
    uint32_t options;
    bool allowed;
  };
  // With no class bit set even a double quote passes, which free text refuses. In the last row the
  // unsigned integer class decides, so 'a' is refused although free text alone would take it.
  const Case cases[] = {
      {u'"', 0, true},
      {u'"', kCharFreeText, false},
      {u'x', kCharUnsignedInt, false},
      {u'-', kCharSignedInt, true},
      {u'-', kCharUnsignedInt, false},
      {u'e', kCharDecimal, true},
      {u'D', kCharDecimal, true},
      {u'x', kCharDecimal, false},
      {u'F', kCharHex, true},
      {u'G', kCharHex, false},
      {u'\\', kCharPath, true},
      {u'\\', kCharFileName, false},
      {u'*', kCharPath, false},
      {u'*', kCharPathWildcards, true},
      {u'{', kCharMultiLine, false},
      {u'\n', kCharMultiLine, true},
      {u'\n', kCharFreeText, true},
      {0x4E2D, kCharFreeText, true},
      {u'$', kCharAlpha, true},
      {u'7', kCharAlpha, false},
      // The first class bit set decides.
      {u'a', kCharUnsignedInt | kCharFreeText, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(IsCharAllowedForOptions(k.c, k.options), k.allowed) << int(k.c) << " options " << k.options;
}

TEST(EditFieldChars, DecimalClassFollowsTheRuntimeDecimalPoint) {
  platform::locale::OverrideRuntimeDecimalPoint(U',');
  EXPECT_TRUE(IsCharAllowedForOptions(u',', kCharDecimal));
  EXPECT_FALSE(IsCharAllowedForOptions(u'"', kCharDecimal));
  // The override outlasts the test, so it is cleared to keep the comma from affecting later ones.
  platform::locale::OverrideRuntimeDecimalPoint(0);
}

}  // namespace
