/*
 * Checks the column choice of a report table: which kind of column stands at each position, how
 * the choice is stored in a stream, and how it is described in text. Bad positions and kinds are
 * ignored when set, while a stored record is taken as it is. Value lists are kept per kind next to
 * the choice and do not go into the record.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/containers/Meta.h"
#include "reports/framework/columns/ColumnArray.h"

namespace {

// Reads one position more than there are columns. The trailing 0 in each expected list is thus the
// answer for a position out of range.
std::vector<int> Columns(const CDUBColumnArray& columns) {
  std::vector<int> ids;
  for (int i = 0; i < CDUBColumnArray::kCount + 1; ++i) ids.push_back(columns.GetColumn(i));
  return ids;
}

TEST(ColumnArray, DubininDefaultsSettingAndRecord) {
  CDUBColumnArray columns;
  EXPECT_EQ(Columns(columns), (std::vector<int>{2, 1, 3, 4, 5, 6, 0}));
  // Outside the positions, a negative or too wide kind: nothing changes.
  for (auto [index, kind] : {std::pair{6, 7}, {-1, 7}, {0, -1}, {0, 0x10000}}) columns.SetColumn(index, kind);
  EXPECT_EQ(Columns(columns), (std::vector<int>{2, 1, 3, 4, 5, 6, 0}));
  columns.SetColumn(5, 7);
  columns.SetColumn(0, 0);
  EXPECT_EQ(columns.GetColumnKind(5), EDUBColumnEnum::PoreWidth);

  std::ostringstream out;
  ASSERT_TRUE(columns.Write(out));
  // A leading byte 1 is followed by six ids of two bytes, low byte first, which makes 13 bytes.
  // The length has to be given because the text contains zero bytes.
  EXPECT_EQ(out.str(), std::string("\x01\x00\x00\x01\x00\x03\x00\x04\x00\x05\x00\x07\x00", 13));
  // Read without checking: an id outside the enumeration stays.
  std::istringstream in(std::string("\x01\x09\x00\x01\x00\x03\x00\x04\x00\x05\x00\x07\x00", 13));
  CDUBColumnArray read;
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(Columns(read), (std::vector<int>{9, 1, 3, 4, 5, 7, 0}));
  // Four bytes end in the middle of the second id. Although the first id, 9, was complete, neither
  // it nor the earlier contents survive.
  std::istringstream cut(std::string("\x01\x09\x00\x01", 4));
  EXPECT_FALSE(read.Read(cut));
  EXPECT_EQ(Columns(read), (std::vector<int>{2, 1, 3, 4, 5, 6, 0}));  // defaults after a failed read
}

TEST(ColumnArray, ValueListsTextsAndDescription) {
  CDUBColumnArray columns;
  columns.Values(2).Add(1.5);
  columns.Values(6).Add(9.0);  // the spare list
  columns.Values(-1).Add(8.0);
  EXPECT_EQ(columns.Values(2).GetCount(), 1u);
  // Kinds 6, -1 and 7 share the spare list, so the 9.0 and 8.0 added above are both counted here.
  EXPECT_EQ(columns.Values(7).GetCount(), 2u);
  std::ostringstream out;
  columns.Write(out);
  EXPECT_EQ(out.str().size(), 13u);  // the lists are not stored

  std::vector<CStr> texts;
  columns.GetColumnTexts(0, texts);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], CStr::CStrFromId(5635));
  EXPECT_NE(texts[5].ToUtf8().find("Log^n(Po/P)"), std::string::npos);
  // The placeholder has to be replaced in the finished text.
  EXPECT_EQ(texts[5].ToUtf8().find("%1%"), std::string::npos);

  const NMeta::STypeValue tree = NMeta::DescribeObject(&columns);
  ASSERT_EQ(tree.members.size(), 1u);
  EXPECT_EQ(tree.members[0].label, CStr::CStrFromId(3589));
  ASSERT_EQ(tree.members[0].members.size(), 6u);
  // Positions are labelled from 1, while the column index starts at 0.
  EXPECT_EQ(tree.members[0].members[0].label.ToUtf8(), "1");
  EXPECT_EQ(tree.members[0].members[0].display, CDUBColumnArray::KindText(2));
  // A kind outside the enumeration gets a fixed substitute text.
  EXPECT_EQ(CDUBColumnArray::KindText(12), CStr::CStrFromId(3590));
}

}  // namespace
