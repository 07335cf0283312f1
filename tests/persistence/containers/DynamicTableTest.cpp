/*
 * Checks tables with a 16-bit index and a default element, from resizing to storing and describing
 * them. Fixed-size elements are stored as plain images, while value objects write and read
 * themselves through their own Read and Write. In both forms the default element is stored ahead
 * of the rows. A failed read keeps a row count but resets the rows, and the tests tell the cases
 * apart by which count remains.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "persistence/containers/DynamicTable.h"

namespace {

std::string TableBytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(DynamicTable, ResizeAppendsDefaultsAndOutOfRangeAnswersDefault) {
  TDynamicTableBase<int16_t> table(-1);
  table.Add(1);
  table.Add(2);
  EXPECT_EQ(table.Resize(5), 5);
  // The two added elements keep their places; the three new ones take the default -1 given to the
  // constructor.
  for (uint16_t i = 2; i < 5; ++i) EXPECT_EQ(table.GetAt(i), -1);
  EXPECT_EQ(table.GetAt(7), -1);
  // Index 5 is one past the last element, so nothing is removed.
  EXPECT_FALSE(table.RemoveAt(5));
  EXPECT_TRUE(table.RemoveAt(0));
  // Removal closes the gap: the 2 moves from index 1 to 0.
  EXPECT_EQ(table.GetAt(0), 2);
  EXPECT_EQ(table.Resize(1), 1);
  TDynamicTableBase<int16_t> other;
  other.Assign(table);
  EXPECT_EQ(other.GetCount(), 1);
  EXPECT_EQ(other.GetAt(0), 2);
}

TEST(DynamicTable, FixedSizeElementsStoreAsImages) {
  TDynamicTable<uint16_t> table(7);
  table.Add(0x0102);
  table.Add(3);
  std::ostringstream out;
  ASSERT_TRUE(table.Write(out));
  const std::string bytes = out.str();
  // A leading 1, the count 2, the default 7, then the elements 0x0102 and 3, low byte first.
  EXPECT_EQ(bytes, TableBytes({1, 2, 0, 7, 0, 2, 1, 3, 0}));

  TDynamicTable<uint16_t> back;
  std::istringstream in(bytes);
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetDefault(), 7);
  EXPECT_EQ(back.GetAt(0), 0x0102);
  EXPECT_EQ(back.GetAt(1), 3);
}

TEST(DynamicTable, CountBeyondRemainingBytesFailsWithoutResizing) {
  TDynamicTable<uint16_t> table(7);
  table.Add(1);
  table.Add(2);
  // The count is 0xFEFF, or 65279 elements, with only two bytes left after the default 9.
  std::istringstream in(TableBytes({1, 0xFF, 0xFE, 9, 0, 1, 0}));
  EXPECT_FALSE(table.Read(in));
  EXPECT_EQ(table.GetCount(), 2);  // defaults keep the count
  // The elements fall back to the table's own default 7, not to the 9 from the stream.
  EXPECT_EQ(table.GetAt(0), 7);
  EXPECT_EQ(table.GetAt(1), 7);
}

// A value object: id, then a text.
struct SEntry : CBaseDataContainer {
  uint16_t id = 0x7FFF;
  CStr text;
  SEntry() = default;
  SEntry(uint16_t i, CStr t) : id(i), text(std::move(t)) {}
  void Clear() override {
    id = 0x7FFF;
    text.Empty();
  }
  bool Read(std::istream& in) override {
    CDataArchive ar(in);
    ar.Transfer(id);
    ar.Transfer(text);
    // An entry can be refused even though its bytes were all read.
    return ar.IsGood() && id != 0xEEEE;  // 0xEEEE marks a broken entry
  }
  bool Write(std::ostream& out) const override {
    CDataArchive ar(out);
    // Transfer also loads, so it needs a variable it may change; a const entry passes a copy.
    uint16_t i = id;
    ar.Transfer(i);
    text.WriteBinary(out);
    return ar.IsGood();
  }
};

TEST(DynamicTableDC, ElementsInTheirOwnFormAndFailureClearsThemAll) {
  TDynamicTableDC<SEntry> table;
  table.Add(SEntry(1, u"a"));
  // An empty text makes this row shorter than its neighbours, so rows cannot be found by a fixed
  // stride.
  table.Add(SEntry(4, u""));
  table.Add(SEntry(2, u"b"));
  std::ostringstream out;
  ASSERT_TRUE(table.Write(out));
  const std::string bytes = out.str();
  const std::string empty = TableBytes({0xE0, 1, 0, 0, 0, 0, 0});
  // The default entry, id 0x7FFF with an empty text, comes before the first row.
  EXPECT_EQ(bytes.substr(0, 14), TableBytes({1, 3, 0, 0, 0, 0xFF, 0x7F}) + empty);

  TDynamicTableDC<SEntry> back;
  std::istringstream in(bytes);
  ASSERT_TRUE(back.Read(in));
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetAt(2).id, 2);
  EXPECT_EQ(back.GetAt(2).text.Text(), u"b");
  EXPECT_EQ(back.GetAt(1).text.Text(), u"");

  // The third element broken: the table keeps the count it was resized to, every element cleared.
  std::string broken = bytes;
  // Looks for id 2 followed by the first byte of a stored text, from the end, so that the last row
  // is hit.
  size_t third = broken.rfind(TableBytes({2, 0, static_cast<char>(0xE0)}));
  ASSERT_NE(third, std::string::npos);
  broken[third] = static_cast<char>(0xEE);
  broken[third + 1] = static_cast<char>(0xEE);
  TDynamicTableDC<SEntry> failed;
  // An old row, to show that the count goes from 1 to 3 and the old text does not survive.
  failed.Add(SEntry(9, u"old"));
  std::istringstream bad(broken);
  EXPECT_FALSE(failed.Read(bad));
  ASSERT_EQ(failed.GetCount(), 3);
  // The first two rows were read correctly, yet they are cleared along with the broken one.
  for (const SEntry& e : failed) {
    EXPECT_EQ(e.id, 0x7FFF);
    EXPECT_TRUE(e.text.IsEmpty());
  }
}

TEST(DynamicTableDC, DescribedRowByRow) {
  struct SHolder {
    TDynamicTableDC<SEntry> rows;
  };
  NMeta::SMemberEntry rowKind;
  // Describes a single row: the address is that of the row, not of the table or its holder.
  rowKind.describe = [](const NMeta::SMemberDesc& d, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    const SEntry& e = *static_cast<const SEntry*>(d.address);
    node.members.emplace_back(e.text, e.text, MakeTextFunctionFromText(u": entry"));
    return node;
  };
  NMeta::RegisterType<SHolder>({},
                               {NMeta::MemberOf(&SHolder::rows, NMeta::DescribeTableRows<TDynamicTableDC<SEntry>>(
                                                                    0, MakeTextFunctionFromText(u"Rows"), rowKind))});
  SHolder holder;
  NMeta::STypeValue none = NMeta::DescribeObject(&holder);
  ASSERT_EQ(none.members.size(), 1u);
  // An empty table still gives its own node, with the label and no values.
  EXPECT_EQ(none.members[0], NMeta::STypeValue(CStr(), CStr(), MakeTextFunctionFromText(u"Rows")));

  holder.rows.Add(SEntry(1, u"x"));
  holder.rows.Add(SEntry(2, u"y"));
  NMeta::STypeValue tree = NMeta::DescribeObject(&holder);
  ASSERT_EQ(tree.members.size(), 1u);
  ASSERT_EQ(tree.members[0].members.size(), 2u);
  // The row's describer supplies only ": entry"; the number in front is added by the table and
  // counts from 1.
  EXPECT_EQ(tree.members[0].members[1].label.Text(), u"2: entry");
  EXPECT_EQ(tree.members[0].members[1].value.Text(), u"y");
}

}  // namespace
