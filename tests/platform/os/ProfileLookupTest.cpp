#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/os/files/Profile.h"

namespace {

// Section names are found as a read and a write find them: blanks around them and the case of ASCII letters do
// not count, other names are folded in full; of two sections of one name the first is read and written.
TEST(ProfileLookup, SectionsAreFoundByTheirFoldedNameAndTheFirstOfANameWins) {
  testsupport::TempFolder folder("profile");
  const std::string file = (folder.Path() / "a.ini").string();
  std::ofstream(file) << "[ Private ]\nValue=1\n"
                         "[stra\xC3\x9F"
                         "e]\nValue=2\n"
                         "[\xE2\x84\xAA"
                         "elvin]\nValue=3\n"
                         "[private]\nValue=4\n"
                         "[Caf\xC3\x89]\nValue=5\n";
  const struct {
    std::u16string_view section;
    std::u16string_view value;
  } cases[] = {
      {u"private", u"1"}, {u"  PRIVATE ", u"1"}, {u"STRASSE", u"2"}, {u"Stra\u00DFe", u"2"},
      {u"kelvin", u"3"},  {u"caf\u00E9", u"5"},  {u"cafe", u""},     {u"missing", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::profile::GetString(file, c.section, u"Value", u"", 100), c.value) << c.section.size();
  // A write finds the same sections; the next read sees it.
  EXPECT_TRUE(platform::profile::WriteString(file, u"PRIVATE", u"Value", u"6"));
  EXPECT_TRUE(platform::profile::WriteString(file, u"strasse", u"Value", u"7"));
  EXPECT_EQ(platform::profile::GetString(file, u"private", u"Value", u"", 100), u"6");
  EXPECT_EQ(platform::profile::GetString(file, u"Stra\u00DFe", u"Value", u"", 100), u"7");
  EXPECT_EQ(platform::profile::GetSectionNames(file).size(), 5u);
}

}  // namespace
