/*
 * Checks the path from the view's controls to what its list shows. The number text becomes either
 * a regular expression or a pair of range bounds, and MakeViewFilter joins that with the six boxes
 * and the registered descriptions into a filter. IsShownWhenNew then decides whether an entry that
 * arrives later belongs in the list, and FormatViewLine lays out its line. No file or window is
 * involved.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "security/instlog/InstLogViewFilter.h"

namespace {

using NInstLog::SEventDesc;
using NInstLog::TViewBoxes;

// Codes 0 to 5 are ordinary. Code 9 is an extra registered code, and 12 is one that appears only
// under a number filter, so the tests can tell the two kinds apart.
std::vector<NInstLog::TEventDescPtr> Descs() {
  std::vector<NInstLog::TEventDescPtr> descs;
  for (int32_t c = 0; c < 6; ++c) descs.push_back(std::make_shared<SEventDesc>(c, c, 1, 2820 + c, nullptr, 0));
  descs.push_back(std::make_shared<SEventDesc>(9, 9, 0, 0, nullptr, 0));
  descs.push_back(std::make_shared<SEventDesc>(12, 12, 0, 0, nullptr, SEventDesc::kShownWithNumberFilter));
  return descs;
}

TEST(InstLogViewFilterTest, NumberTextsBecomePatternsOrRanges) {
  // A text is turned into a pattern item by item: "1" becomes "(^1$)", and the star in "5*"
  // becomes ".*". Text after "regex:" is taken over unchanged. Ranges give no pattern, only
  // bounds, and a bound too large for 32 bits, such as 99999999999, is left out like an empty one.
  struct SCase {
    std::u16string text;
    std::u16string pattern;
    std::vector<int32_t> ranges;
  } cases[] = {
      {u"1,5*", u"(^1$)|(^5.*$)", {}},
      {u"1, 5*", u"(^1$)|(^5.*$)", {}},  // a blank: only digits, "*", "," and "-" stay
      {u"regex:^[01]$", u"^[01]$", {}},
      {u"3-5", u"", {3, 5}},
      {u"3-5,7-9", u"", {3, 5}},  // the first range item only
      {u"1,3-5", u"", {}},        // plain and range items together
      {u"4-", u"", {4}},          // an empty part is left out
      {u"1-99999999999", u"", {1}},
      {u"7,", u"(^7$)|(^$)", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    std::vector<int32_t> ranges;
    EXPECT_EQ(NInstLog::NumberFilterPattern(CStr(c.text), ranges), CStr(c.pattern));
    EXPECT_EQ(ranges, c.ranges);
  }
}

TEST(InstLogViewFilterTest, TheBoxesAndTheNumberTextMakeTheFilter) {
  const CDateTime now(1773000000);
  // Goes up to 69 so that the numbers 50 to 59, which "5*" admits although none of them is
  // registered, are all seen.
  auto admitted = [&](const NInstLog::SInstLogFilter& f) {
    std::vector<int32_t> out;
    for (int32_t c = 0; c < 70; ++c)
      if (f.Admits(c, now)) out.push_back(c);
    return out;
  };
  // Box 2 brings the registered codes above 4 (not those shown only under a number filter).
  auto f = NInstLog::MakeViewFilter({false, false, true, false, false, false}, CStr(), Descs());
  EXPECT_FALSE(f.numberFilterOn);
  EXPECT_EQ(f.categories, (std::vector<int32_t>{2, 5, 9}));
  EXPECT_TRUE(f.newestFirst);

  f = NInstLog::MakeViewFilter({false, false, false, false, false, true}, CStr(u"1, 5*"), Descs());
  ASSERT_TRUE(f.numberFilterOn);
  std::vector<int32_t> expected{1, 5};
  for (int32_t c = 50; c < 60; ++c) expected.push_back(c);
  // The pattern alone decides: 9 and 12 are in the category list checked next, yet they are not
  // admitted.
  EXPECT_EQ(admitted(f), expected);
  EXPECT_EQ(f.categories, (std::vector<int32_t>{5, 9, 12}));

  f = NInstLog::MakeViewFilter({false, false, false, false, false, true}, CStr(u"regex:^[01]$"), Descs());
  EXPECT_EQ(admitted(f), (std::vector<int32_t>{0, 1}));

  f = NInstLog::MakeViewFilter({true, false, false, false, false, false}, CStr(u"regex:^[01]$"), Descs());
  EXPECT_FALSE(f.numberFilterOn);  // box 5 off

  CStr error;
  // A pattern that doesn't compile is reported through the error text, and the filter falls back
  // to the boxes. Code 12 then stays out, as it does without a number text.
  f = NInstLog::MakeViewFilter({true, false, false, false, false, true}, CStr(u"regex:(["), Descs(), &error);
  EXPECT_FALSE(f.numberFilterOn);
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(admitted(f), (std::vector<int32_t>{0, 5, 9}));

  f = NInstLog::MakeViewFilter({false, false, false, false, false, true}, CStr(u"3-5"), Descs());
  // A range doesn't switch the number filter on; its bounds are only passed along in numberRanges.
  EXPECT_FALSE(f.numberFilterOn);
  EXPECT_EQ(f.numberRanges, (std::vector<int32_t>{3, 5}));
}

TEST(InstLogViewFilterTest, NewEntriesJoinTheListByCategoryOrAsOtherEvents) {
  NInstLog::SInstLogFilter zeroAndOther;
  zeroAndOther.categories = {0, 7};
  NInstLog::SInstLogFilter zeroOnly;
  zeroOnly.categories = {0};
  // Category 7 in the list stands for other events. It brings in 2, 5 and 8, but not 1, which has
  // a category of its own. Code 8 with visibility 2 stays out even then. Without the 7 only code 0
  // joins.
  struct SCase {
    int32_t code;
    int32_t visibility;
    bool withOther, withoutOther;
  } cases[] = {
      {0, 0, true, true},   {1, 0, false, false}, {2, 0, true, false},  {5, 0, true, false},
      {6, 0, false, false}, {8, 0, true, false},  {8, 2, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    NInstLog::SInstLogEntry entry;
    entry.desc = std::make_shared<SEventDesc>(c.code, c.code, 0, 0, nullptr, c.visibility);
    EXPECT_EQ(NInstLog::IsShownWhenNew(zeroAndOther, entry), c.withOther);
    EXPECT_EQ(NInstLog::IsShownWhenNew(zeroOnly, entry), c.withoutOther);
  }
}

TEST(InstLogViewFilterTest, ALineHoldsTimeCategoryNameAndTextSeparatedByTabs) {
  NInstLog::SInstLogEntry entry;
  entry.time = CDateTime(1773000000);
  entry.text = CStr(u"valve");
  entry.desc = std::make_shared<SEventDesc>(1, 1, 0, 0, nullptr, 0);
  CDateTime time = entry.time;
  const std::u16string when = time.GetDateText().Text() + u" " + time.GetTimeText().Text();
  // Fills up with blanks to the column width but never cuts, so a longer text would push the later
  // columns to the right.
  auto pad = [](std::u16string s, size_t n) { return s.size() < n ? s + std::u16string(n - s.size(), u' ') : s; };
  const std::u16string calibration = CStr::CStrFromId(2240).Text();
  EXPECT_EQ(NInstLog::FormatViewLine(entry, false).Text(), pad(when, 24) + u"\t" + pad(calibration, 14) + u"\tvalve");
  // With the number column on, a calibration entry still gets the column, left blank, while code 9
  // shows its number there. Both fill 8 characters, so the texts stay aligned.
  EXPECT_EQ(NInstLog::FormatViewLine(entry, true).Text(),
            pad(when, 24) + u"\t" + pad(calibration, 14) + pad(u" ", 8) + u"\tvalve");
  entry.desc = std::make_shared<SEventDesc>(9, 9, 0, 0, nullptr, 0);
  EXPECT_EQ(NInstLog::FormatViewLine(entry, true).Text(),
            pad(when, 24) + u"\t" + pad(CStr::CStrFromId(2241).Text(), 14) + pad(u"9", 8) + u"\tvalve");
  EXPECT_EQ(NInstLog::CategoryLineNameId(6), 2245u);
}

}  // namespace
