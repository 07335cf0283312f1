/*
 * Checks how audit-trail entries become pages of display rows. Paginate turns each non-empty line
 * of an entry into a row of its own, and PageSizes reduces the result to row counts, which the
 * table of cases compares. With paging on, the cases expect 800 one-line entries to a page; with
 * it off, everything lands on one page.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/runtime/DateTime.h"
#include "security/log/AuditTrailPages.h"

namespace {

SMessageItem Item(const std::u16string& text, const std::u16string& user = u"") {
  return SMessageItem(1773000000, CStr(user), CStr(user.empty() ? u"" : u"Analyst"), kMessageLogOnly, kSeverityNormal,
                      CStr(text), 0);
}

std::vector<size_t> PageSizes(const std::vector<NAuditTrail::TPage>& pages) {
  std::vector<size_t> sizes;
  for (const auto& page : pages) sizes.push_back(page.size());
  return sizes;
}

TEST(AuditTrailPagesTest, PagesHoldEightHundredRowsAndAnEntryContinuesOnTheNext) {
  const std::vector<SMessageItem> oneLine(1700, Item(u"changed"));
  const SMessageItem fiveLines = Item(u"1\n2\n3\n4\n5");
  struct SCase {
    const char* name;
    std::vector<SMessageItem> items;
    bool paging;
    std::vector<size_t> sizes;
  } cases[] = {
      {"1700 entries", oneLine, true, {800, 800, 100}},
      {"without paging", oneLine, false, {1700}},
      {"exactly 800", std::vector<SMessageItem>(800, Item(u"x")), true, {800, 0}},
      {"five lines from row 799", {}, true, {801, 2}},
      {"nothing", {}, true, {0}},
  };
  cases[3].items.assign(798, Item(u"x"));
  cases[3].items.push_back(fiveLines);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto pages = NAuditTrail::Paginate(c.items, c.paging);
    EXPECT_EQ(PageSizes(pages), c.sizes);
  }
  auto pages = NAuditTrail::Paginate(cases[3].items, true);
  EXPECT_EQ(pages[0][798].text, CStr(u"1"));
  EXPECT_EQ(pages[0][800].text, CStr(u"3"));
  EXPECT_TRUE(pages[1][0].when.IsEmpty());
  EXPECT_EQ(pages[1][1].text, CStr(u"5"));
}

TEST(AuditTrailPagesTest, LinesAreCutAtEveryLineEndAndOnlyTheFirstCarriesTheTimeAndUser) {
  // The blank line between A and B yields no row, nor does the entry with empty text, which leaves
  // three rows: A, B and signed.
  auto pages = NAuditTrail::Paginate({Item(u"A\r\n\r\nB"), Item(u""), Item(u"signed", u"ann")}, true);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 3u);
  CDateTime time(1773000000);
  const CStr stamp = time.FormatLocal();
  EXPECT_EQ(pages[0][0].when, stamp);
  EXPECT_EQ(pages[0][0].text, CStr(u"A"));
  EXPECT_TRUE(pages[0][1].when.IsEmpty());
  EXPECT_EQ(pages[0][1].text, CStr(u"B"));
  EXPECT_EQ(pages[0][2].when, stamp + CStr(u" ann Analyst"));
  EXPECT_EQ(NAuditTrail::SplitLines(CStr(u"\r\n")).size(), 0u);
}

}  // namespace
