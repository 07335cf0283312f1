/*
 * Checks the text that DescribeReportParameterChanges builds from two parameter trees: nothing for
 * equal trees, otherwise a heading line for each group that differs, with its changed entries
 * below.
 */
#include "common/ContainerTestSupport.h"
#include "ui/container/ReportParameterChanges.h"

namespace ctest {
namespace {

TEST(ContainerReportParameters, DifferencesAreListedUnderTheirGroupsOnly) {
  const UDRParameterNode before =
      Group(u"", {Param(u"a", u"1")},
            {Group(u"G", {Param(u"x", u"1"), Param(u"y", u"2")}), Group(u"H", {Param(u"z", u"3")})});
  EXPECT_TRUE(DescribeReportParameterChanges(before, before).IsEmpty());

  UDRParameterNode now = before;
  now.groups[0].parameters[1].value = CStr(u"5");          // y changed inside G
  now.groups[1].parameters.clear();                        // z removed from H
  now.groups.push_back(Group(u"K", {Param(u"k", u"7")}));  // a new group K
  // Entries are indented by two spaces and lines end in CRLF. y gives its old and new value (2,
  // 5), z only its name, k its name and value; x is unchanged and does not appear.
  const CStr expected = CStr(u"G\r\n") + CStr(u"  ") + FormatId(3664, CStr(u"y"), CStr(u"2"), CStr(u"5")) +
                        CStr(u"\r\nH\r\n  ") + FormatId(3666, CStr(u"z")) + CStr(u"\r\n") + FormatId(3665, CStr(u"K")) +
                        CStr(u"\r\n  ") + FormatId(3667, CStr(u"k"), CStr(u"7")) + CStr(u"\r\n");
  EXPECT_EQ(DescribeReportParameterChanges(before, now), expected);
}

}  // namespace
}  // namespace ctest
