/*
 * Checks that formatting puts up with too few or too many arguments, and that deferred text
 * functions work out their text at each call. Ids 999998 and 999999 are set or removed through
 * platform::resources, so the results do not depend on a loaded string table.
 */
#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "foundation/text/Str.h"
#include "platform/resources/Resources.h"

namespace {

TEST(Format, ArgumentErrorsAreOff) {
  EXPECT_EQ(CStr(MakeFormat(L"%s - %s") % CStr(u"a")).Text(), u"a - ");
  EXPECT_EQ(CStr(MakeFormat(L"%s - %s") % CStr(u"a") % 2 % 3.5).Text(), u"a - 2");
  EXPECT_EQ(CStr(MakeFormat(L"%1% of %2%") % 7 % u"ten").Text(), u"7 of ten");
  EXPECT_THROW(MakeFormat(L"%1"), boost::io::format_error);
  platform::resources::RemoveString(999999);
  EXPECT_EQ(FormatId(999999, 1, 2).Text(), u"");
}

TEST(Format, DeferredTextsFollowTheResourceModule) {
  platform::resources::SetString(999998, u"before");
  TextFunction f = MakeTextFunctionFromId(999998);
  EXPECT_EQ(f().Text(), u"before");
  platform::resources::SetString(999998, u"after");
  EXPECT_EQ(f().Text(), u"after");
  auto empty = MakeTextFunctionFromText(u"");
  auto b = MakeTextFunctionFromStr(CStr(u"B"));
  // An empty part does not suppress the punctuation: the separator and the parentheses stay,
  // giving ", B" and "B ()".
  EXPECT_EQ(MakeTextFunctionJoin(empty, b)().Text(), u", B");
  EXPECT_EQ(MakeTextFunctionParen(b, empty)().Text(), u"B ()");
  EXPECT_EQ(MakeTextFunctionJoin3(b, b, b)().Text(), u"B, B, B");
  EXPECT_EQ(YesNoText(true).Text(), u"Yes");
  EXPECT_EQ(YesNoText(false).Text(), u"No");
}

}  // namespace
