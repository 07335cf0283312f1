/*
 * Checks the parts that the pore reports share: the table of fixed pore sizes, the column choices
 * of the BJH, HK and MP reports, and the overlay names and Y units of their plots. Records are
 * compared byte by byte with those from pore_common_records.py, and damaged ones must fail and
 * leave the table as it was. Several texts depend on the selected pore dimension, which is shared
 * state, so those tests set it through a guard that puts the old choice back.
 */
#include <array>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/pore/common/FixedPoreTable.h"
#include "reports/pore/common/PoreColumns.h"
#include "reports/pore/common/PorePlotNames.h"
#include "reports/pore/PoreRecords.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/UnitsContext.h"

namespace pore_common_test {

std::string Record(const std::string& kind) { return poretest::PythonRecord("pore_common_records.py", kind); }

// Uses EXPECT_TRUE because a gtest ASSERT returns without a value and cannot stand in a function
// that returns a string.
std::string Written(CDataContainer& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

std::vector<double> Sizes(const CFixedPoreTable& table) {
  std::vector<double> sizes;
  for (uint16_t i = 0; i < table.GetCount(); ++i) sizes.push_back(table.GetSize(i));
  return sizes;
}

// Runs one index past the last column on purpose, so each list ends with the answer for an index
// out of range, which must be 0.
template <typename Array>
std::vector<int> Choices(const Array& columns) {
  std::vector<int> ids;
  for (int i = 0; i <= Array::kCount; ++i) ids.push_back(columns.GetColumn(i));
  return ids;
}

// Selects a pore-dimension choice for the test's lifetime.
class PoreDimChoice {
 public:
  // The old choice is saved in the initializer list, before the body selects the new one; the
  // destructor can then restore it even when an ASSERT leaves the test early.
  explicit PoreDimChoice(int32_t id) : m_old(GetUnitSelection_BJHPoreDim()->GetSelectedId()) {
    GetUnitSelection_BJHPoreDim()->Select(id);
  }
  ~PoreDimChoice() { GetUnitSelection_BJHPoreDim()->Select(m_old); }

 private:
  int32_t m_old;
};
constexpr int32_t kPoreWidth = 29;
constexpr int32_t kPoreRadius = 30;

TEST(FixedPoreTable, RecordsEqualTheLayout) {
  CFixedPoreTable table;
  // A new table has no rows; the two default sizes appear only after SetDefaults.
  EXPECT_EQ(table.GetCount(), 0);
  table.SetDefaults();
  EXPECT_EQ(Sizes(table), (std::vector<double>{10.0, 5.0}));
  EXPECT_EQ(Written(table), Record("fixed_default"));
  table.Clear();
  EXPECT_EQ(Written(table), Record("fixed_empty"));
  EXPECT_EQ(Record("fixed_empty").size(), 13u);

  // The stored order is kept, the reserved word ignored, the prototype answers beyond the rows.
  std::istringstream four(Record("fixed_four"));
  CFixedPoreTable read;
  // The table starts with two rows, so the check below also proves that Read replaces rows instead
  // of adding to them.
  read.SetDefaults();
  ASSERT_TRUE(read.Read(four));
  EXPECT_EQ(Sizes(read), (std::vector<double>{300.0, 200.0, 100.0, 50.0}));
  // Index 4 is one past the four rows that were read, so the answer is the prototype's 7.0, which
  // came with the record.
  EXPECT_EQ(read.GetSize(4), 7.0);
  read.Resize(5);
  EXPECT_EQ(read.GetSize(4), 7.0);  // grown rows copy the prototype
  EXPECT_TRUE(read.RemoveAt(4));
  // The first call removed the fifth row, so index 4 no longer exists and the second is refused.
  EXPECT_FALSE(read.RemoveAt(4));
}

TEST(FixedPoreTable, CountsBeyondTheBytesFailWithoutChanges) {
  for (const char* kind : {"fixed_short", "fixed_huge"}) {
    CFixedPoreTable table;
    table.SetDefaults();
    std::istringstream in(Record(kind));
    EXPECT_FALSE(table.Read(in)) << kind;
    // The rows from SetDefaults survive, so a failed Read must not clear or resize the table
    // before it knows that the count fits the bytes.
    EXPECT_EQ(Sizes(table), (std::vector<double>{10.0, 5.0})) << kind;
  }
  const std::string whole = Record("fixed_default");
  // Tries each proper prefix from one byte up to one byte short of the whole, so a cut inside a
  // field is covered as well as one between fields.
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    CFixedPoreTable table;
    std::istringstream in(whole.substr(0, cut));
    EXPECT_FALSE(table.Read(in)) << cut;
  }
}

TEST(FixedPoreTable, OptionRowsFollowThePoreDimensionChoice) {
  CFixedPoreTable table;
  table.SetSizes({300.0, 12.5});
  const CStr length = GetUT_SmallLength().GetLabel();
  // Sizes are stored as widths. Choosing the radius halves what is printed, 300 to 150.00 and 12.5
  // to 6.25, while the stored values must not change.
  for (auto [choice, first, second] : {std::tuple{kPoreWidth, "300.00", "12.50"}, {kPoreRadius, "150.00", "6.25"}}) {
    PoreDimChoice dim(choice);
    CReportPageData page(u"p");
    CReportLabelValueTable rows(&page, SUnitAwareText(CStr(u"options")), 75, 775);
    table.PrintOptions(rows);
    const auto& labels = rows.GetLabelData()->GetTexts();
    const auto& values = rows.GetValueData()->GetTexts();
    // Title, heading, two sizes and a blank row make five. An empty table drops the two sizes and
    // keeps the other three.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(labels[0].templateText, CStr::CStrFromId(5520));
    EXPECT_EQ(values[0].templateText, CStr(u" "));
    EXPECT_EQ(labels[1].templateText, CStr(u" "));
    EXPECT_EQ(values[1].templateText, FormatId(5521, GetUnitSelection_BJHPoreDim()->GetSelectedText(), length));
    EXPECT_EQ(labels[2].templateText.ToUtf8(), "0");
    EXPECT_EQ(labels[3].templateText.ToUtf8(), "1");
    // The number is checked after formatting, since the value cell holds a template that becomes
    // text only with a units context.
    EXPECT_EQ(FormatWithContext(nullptr, values[2]).ToUtf8(), std::string(first) + " " + length.ToUtf8());
    EXPECT_EQ(FormatWithContext(nullptr, values[3]).ToUtf8(), std::string(second) + " " + length.ToUtf8());
    EXPECT_EQ(values[4].templateText.ToUtf8().find_first_not_of(' '), std::string::npos);  // the blank row
  }
  EXPECT_EQ(Sizes(table), (std::vector<double>{300.0, 12.5}));  // stored in angstroms

  // Only the title, heading and blank rows without boundaries.
  CFixedPoreTable empty;
  CReportPageData page(u"p");
  CReportLabelValueTable rows(&page, SUnitAwareText(CStr(u"options")), 75, 775);
  empty.PrintOptions(rows);
  EXPECT_EQ(rows.GetValueData()->GetTexts().size(), 3u);
}

TEST(FixedPoreTable, RowDescription) {
  const CFixedPoreData row(42.5);
  const NMeta::STypeValue tree = NMeta::DescribeObject(&row);
  ASSERT_EQ(tree.members.size(), 1u);
  EXPECT_EQ(tree.members[0].label, CStr::CStrFromId(3451));
  EXPECT_EQ(tree.members[0].value.ToUtf8(), "42.5");
}

TEST(PoreColumns, DefaultsAndRecords) {
  BJHColumnArray bjh;
  HKColumnArray hk;
  MPColumnArray mp;
  EXPECT_EQ(Written(bjh), Record("columns_bjh"));
  EXPECT_EQ(Written(hk), Record("columns_hk"));
  EXPECT_EQ(Written(mp), Record("columns_mp"));
  // The six defaults, followed by the 0 for the index past the end.
  EXPECT_EQ(Choices(bjh), (std::vector<int>{11, 1, 2, 3, 6, 7, 0}));
  EXPECT_EQ(Choices(mp), (std::vector<int>{0, 0, 1, 2, 3, 4, 0}));  // the fixed positions answer 0

  // Ids outside the enumerations stay as read; the report decides what they give.
  std::istringstream odd(Record("columns_odd"));
  ASSERT_TRUE(bjh.Read(odd));
  // 0xFFFF comes back as 65535 and not as -1, because the ids are unsigned 16-bit words.
  EXPECT_EQ(Choices(bjh), (std::vector<int>{12, 0, 99, 3, 0xFFFF, 1, 0}));
  EXPECT_EQ(BJHColumnArray::KindText(12), CStr::CStrFromId(3433));
}

TEST(PoreColumns, SettingAColumn) {
  HKColumnArray hk;
  // An index past the end, a negative index and a negative kind are each ignored, so the defaults
  // are still there afterwards. A kind of 0, set next, is a legal choice.
  for (auto [index, kind] : {std::pair{6, 1}, {-1, 1}, {0, -1}}) hk.SetColumn(index, kind);
  EXPECT_EQ(Choices(hk), (std::vector<int>{2, 1, 3, 4, 5, 6, 0}));
  hk.SetColumn(5, 0);
  EXPECT_EQ(hk.GetColumn(5), 0);

  MPColumnArray mp;
  // Of these five calls just {3, 9} takes effect, turning the 2 into 9. Positions 0 and 1 are
  // fixed, kind 10 is too large and index 6 is past the end.
  for (auto [index, kind] : {std::pair{0, 3}, {1, 0}, {2, 10}, {3, 9}, {6, 1}}) mp.SetColumn(index, kind);
  EXPECT_EQ(mp.GetStoredColumns(), (std::array<uint16_t, 6>{8, 9, 1, 9, 3, 4}));
  // One leading byte and six little-endian words, 1 to 6. The length 13 is given because the bytes
  // contain zeros, at the first of which a plain C string would end.
  std::istringstream moved(std::string("\x01\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00", 13));
  ASSERT_TRUE(mp.Read(moved));
  EXPECT_EQ(mp.GetStoredColumns()[0], 1);  // a read record is not repaired
  // The asked-for 5 is not stored; setting a fixed position writes its own id back, which is how
  // the 1 from the record turns into 8 again.
  mp.SetColumn(0, 5);
  EXPECT_EQ(mp.GetStoredColumns()[0], 8);
}

TEST(PoreColumns, ChoiceTextsAndDescriptions) {
  PoreDimChoice dim(kPoreRadius);
  const CStr word = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  const CStr label = GetUT_BJHPoreDim().GetLabel();
  std::vector<CStr> bjh;
  BJHColumnArray().GetColumnTexts(3, bjh);
  ASSERT_EQ(bjh.size(), 12u);
  EXPECT_EQ(bjh[1], FormatId(5291, word));
  EXPECT_EQ(bjh[4], FormatId(5294, label));
  EXPECT_EQ(bjh[9], FormatId(5299, label));
  EXPECT_EQ(bjh[11], FormatId(5301, word));
  EXPECT_EQ(bjh[10], CStr::CStrFromId(5300));
  // A percent sign left in a text would show that its placeholder was never filled with the word
  // or the label.
  for (const CStr& text : bjh) EXPECT_EQ(text.ToUtf8().find('%'), std::string::npos) << text.ToUtf8();

  std::vector<CStr> hk;
  HKColumnArray().GetColumnTexts(0, hk);
  ASSERT_EQ(hk.size(), 7u);
  EXPECT_EQ(hk[6], CStr::CStrFromId(5816));

  const MPColumnArray mp;
  // The fixed positions 0 and 1 offer a single text each, while the free positions offer the same
  // seven choices.
  for (auto [position, count, first] : {std::tuple{0, 1u, 5977u}, {1, 1u, 5967u}, {2, 7u, 5970u}, {5, 7u, 5970u}}) {
    std::vector<CStr> texts;
    mp.GetColumnTexts(position, texts);
    ASSERT_EQ(texts.size(), count) << position;
    EXPECT_EQ(texts[0], CStr::CStrFromId(first)) << position;
  }

  // The stored ids, the fixed ones included, each named by its position, in the generic part.
  const NMeta::STypeValue whole = NMeta::DescribeObject(&mp);
  // The derived class adds no members of its own, so the ids have to be looked for under its base.
  EXPECT_TRUE(whole.members.empty());
  ASSERT_EQ(whole.bases.size(), 1u);
  const NMeta::STypeValue& tree = whole.bases[0];
  ASSERT_EQ(tree.members.size(), 1u);
  EXPECT_EQ(tree.members[0].label, CStr::CStrFromId(3589));
  ASSERT_EQ(tree.members[0].members.size(), 6u);
  // Labels count from 1, so the entry for position 0 is called 1.
  EXPECT_EQ(tree.members[0].members[0].label.ToUtf8(), "1");
  EXPECT_EQ(tree.members[0].members[0].display, MPColumnArray::KindText(8));
  EXPECT_EQ(tree.members[0].members[5].value.ToUtf8(), "4");
  // The cast gives the null pointer a type to describe. With no object behind it, the tree has no
  // members.
  const NMeta::STypeValue bjhTree = NMeta::DescribeObject(static_cast<const BJHColumnArray*>(nullptr));
  EXPECT_TRUE(bjhTree.members.empty());
  const BJHColumnArray defaults;
  EXPECT_EQ(NMeta::DescribeObject(&defaults).bases[0].members[0].members[0].display, BJHColumnArray::KindText(11));
}

TEST(PorePlotNames, OverlayNamesAndYUnits) {
  PoreDimChoice dim(kPoreWidth);
  const CStr label = GetUT_BJHPoreDim().GetLabel();
  // These kinds have fixed texts. Those in the next loop carry the pore dimension label and so
  // follow the selected choice.
  for (int kind : {0, 1, 2, 5, 8}) EXPECT_EQ(GetOverlayName(kind), CStr::CStrFromId(uint32_t(5320 + kind)));
  for (int kind : {3, 4, 6, 7}) EXPECT_EQ(GetOverlayName(kind), FormatId(uint32_t(5320 + kind), label));
  for (int kind : {-1, 9}) EXPECT_EQ(GetOverlayName(kind).ToUtf8(), "INTERNAL: Error in GetOverlayName()");

  // Each call answers its own list: a second record does not change the first's units.
  CBJHPlotData volume;
  CBJHPlotData area;
  area.SetYQuantity(6);
  const CUnitList volumeUnits = volume.GetYUnits();
  // Both lists are fetched before either is checked; a list shared between the records would show
  // the area units for both.
  const CUnitList areaUnits = area.GetYUnits();
  EXPECT_TRUE(volumeUnits.IsSameAs(GetUT_Volume()));
  EXPECT_TRUE(areaUnits.IsSameAs(GetUT_DifferentialArea()));
  // Quantities 8 and 1 lie outside the plotted range and must give the invalid units, not those of
  // the quantity set before.
  for (auto [quantity, units] : {std::pair{3, &GetUT_DifferentialVolume()},
                                 {4, &GetUT_Volume()},
                                 {5, &GetUT_SurfaceArea()},
                                 {7, &GetUT_SurfaceArea()},
                                 {8, &GetUT_InvalidUnits()},
                                 {1, &GetUT_InvalidUnits()}}) {
    area.SetYQuantity(uint16_t(quantity));
    EXPECT_TRUE(area.GetYUnits().IsSameAs(*units)) << quantity;
  }
  MPPlotData mp;
  // MP numbers its quantities differently: volume is 2 here and 4 for BJH, so ids must not be
  // carried from one plot record to the other.
  for (auto [quantity, units] : {std::pair{2, &GetUT_Volume()},
                                 {3, &GetUT_DifferentialVolume()},
                                 {4, &GetUT_SurfaceArea()},
                                 {5, &GetUT_DifferentialArea()},
                                 {6, &GetUT_InvalidUnits()}}) {
    mp.SetYQuantity(quantity);
    EXPECT_TRUE(mp.GetYUnits().IsSameAs(*units)) << quantity;
  }
  HKPlotData hk;
  // HK answers a single unit type instead of a list. A new record starts with volume, and quantity
  // 3 switches it to differential volume.
  EXPECT_TRUE(hk.GetYUnitType().IsSameAs(GetUT_Volume()));
  hk.SetYQuantity(3);
  EXPECT_TRUE(hk.GetYUnitType().IsSameAs(GetUT_DifferentialVolume()));
}

}  // namespace pore_common_test
