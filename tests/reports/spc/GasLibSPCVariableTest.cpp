// The SPC variables of a sample: the catalogue of ids 100 to 157 with their quantities, sources and
// labels, the dialog's flag order and the report types a selection needs.
#include <set>

#include <gtest/gtest.h>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/spc/GasLibSPCVariable.h"

namespace {

using namespace NGasLibSPC;

TEST(SPCCatalogueTest, EveryIdHasItsQuantitySourceAndLabels) {
  struct SRow {
    uint16_t id;
    const STypedNumberDef<double>* quantity;
    int source;
    std::array<uint32_t, 4> labels;
  };
  // One row of each run of the label tables and of each kind of source.
  const SRow rows[] = {
      {100, &DSampleMass::Definition(), kSampleInformation, {7630, 7673, 7716, 7759}},
      {101, &DFreespaceVolume::Definition(), kCollectedData, {7631, 7674, 7717, 7760}},
      {104, &DEvacRateMin::Definition(), kAnalysisConditions, {7634, 7677, 7720, 7763}},
      {107, &DSurfaceArea::Definition(), 103, {7637, 7680, 7723, 7766}},
      {119, nullptr, 103, {7649, 7692, 7735, 7778}},
      {130, &DMonolayerCapacity::Definition(), 109, {7660, 7703, 7746, 7789}},
      {135, &DFreespaceVolume::Definition(), kCollectedData, {7665, 7708, 7751, 7794}},
      {142, &DLength::Definition(), 108, {7672, 7715, 7758, 7801}},
      {143, nullptr, kSampleInformation, {7820, 7813, 7816, 7802}},
      {145, nullptr, kSampleInformation, {7822, 7815, 7818, 7804}},
      {146, &DNanoparticleSize::Definition(), 103, {8158, 7823, 8156, 8157}},
      {147, &DSurfaceArea::Definition(), 120, {8070, 8076, 8082, 8088}},
      {152, &DPoreSize::Definition(), 121, {8075, 8081, 8087, 8093}},
      {153, &DLength::Definition(), 100, {8094, 8095, 8096, 8097}},
      {156, &DDFTPoreVolume::Definition(), 125, {8106, 8107, 8108, 8109}},
      {157, &DPortVolume::Definition(), kCollectedData, {8824, 8825, 8826, 8827}},
  };
  for (const SRow& row : rows) {
    const SVariableDef* def = FindVariable(row.id);
    ASSERT_TRUE(def) << row.id;
    EXPECT_EQ(def->id, row.id);
    EXPECT_EQ(def->quantity ? def->quantity() : nullptr, row.quantity) << row.id;
    EXPECT_EQ(def->source, row.source) << row.id;
    EXPECT_EQ(def->labels, row.labels) << row.id;
  }
  // The whole table: 58 ids in order, every label id used once.
  std::set<uint32_t> labels;
  for (size_t i = 0; i < kVariableCount; ++i) {
    EXPECT_EQ(Catalogue()[i].id, 100 + i);
    for (uint32_t label : Catalogue()[i].labels) labels.insert(label);
  }
  EXPECT_EQ(labels.size(), 4 * kVariableCount);
  for (uint16_t id : {0, 100, 157}) EXPECT_TRUE(IsValidVariableId(id)) << id;
  for (uint16_t id : {1, 99, 158, 170}) EXPECT_FALSE(IsValidVariableId(id)) << id;
}

TEST(SPCCatalogueTest, Labels) {
  EXPECT_EQ(GetVariableLabel(0, 0), CStr::CStrFromId(2101));
  EXPECT_EQ(GetVariableLabel(170, 0), CStr());
  const CStr areaUnit = DSurfaceArea::Definition().GetUnitLabelText();
  EXPECT_EQ(GetVariableLabel(108, 0), FormatId(7638, areaUnit));
  EXPECT_EQ(GetVariableLabel(108, 2), FormatId(7724, areaUnit));
  // Forms outside 1 to 3 are form 0.
  EXPECT_EQ(GetVariableLabel(108, 7), GetVariableLabel(108, 0));
  // Pore sizes name the selected pore dimension too.
  const CStr dimension = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  EXPECT_EQ(GetVariableLabel(125, 1), FormatId(7698, dimension, DPoreSize::Definition().GetUnitLabelText()));
  EXPECT_NE(GetVariableLabel(125, 1).FindText(dimension), -1);
  // User parameters without a default sample have no name.
  EXPECT_EQ(GetVariableLabel(144, 0), CStr());

  CGasLibSPCVariable variable(108, 12.5, 0.0);
  EXPECT_EQ(variable.GetLabel(3), GetVariableLabel(108, 3));
  EXPECT_TRUE(variable.IsValidId(0));
  EXPECT_FALSE(variable.IsSpecial());
  EXPECT_EQ(variable.GetNumeric(12.5).GetUnitLabel(), areaUnit);
  EXPECT_EQ(CGasLibSPCVariable(119).GetNumeric(1.5).GetValue(), 1.5);
}

TEST(SPCCatalogueTest, DialogOrderSwapsTheTwoFreeSpaces) {
  const auto& order = DialogOrder();
  EXPECT_EQ(order[0], 100);
  EXPECT_EQ(order[33], 133);
  EXPECT_EQ(order[34], 135);  // check box 1834
  EXPECT_EQ(order[35], 134);  // check box 1835
  EXPECT_EQ(order[36], 136);
  EXPECT_EQ(order[57], 157);
}

TEST(SPCCatalogueTest, NeededReportTypesInTheirInitialisationOrder) {
  struct SCase {
    std::vector<uint16_t> ids;
    std::vector<int> types;
  };
  const SCase cases[] = {
      {{100, 101, 157}, {}},
      {{108}, {103, 100}},
      {{114}, {100}},
      {{155, 109, 131}, {110, 104, 125}},
      {{142, 126, 147, 136, 127, 138, 140, 116}, {109, 105, 107, 120, 116, 108, 118, 119}},
      {{170, 0}, {}},
  };
  for (const SCase& c : cases) EXPECT_EQ(NeededReportTypes(c.ids), c.types);
}

TEST(SPCVarListTest, AppendsCopiesOfThePrototypeOncePerValidId) {
  CGasLibSPCVarList list;
  EXPECT_EQ(list.Title(), CStr::CStrFromId(7828));
  EXPECT_EQ(list.GetSPCKind(), 2);
  EXPECT_EQ(list.GetTable().GetPrototype().GetId(), 0);
  EXPECT_EQ(list.GetTable().GetCount(), 0u);
  list.Append(135, 760.0, 0.0);
  list.Append(108, 760.0, 0.0);
  ASSERT_TRUE(list.FindVariable(108));
  EXPECT_EQ(list.FindVariable(108)->GetLabel(0), GetVariableLabel(108, 0));
  EXPECT_EQ(list.FindVariable(135)->GetFirst(), 760.0);
  EXPECT_FALSE(list.FindVariable(109));
  // A listed id, also with other values, and an id outside the catalogue change nothing.
  list.Append(108, 1.0, 2.0);
  list.Append(170, 760.0, 0.0);
  EXPECT_EQ(list.GetIds(), (std::vector<uint16_t>{135, 108}));
  EXPECT_EQ(list.FindVariable(108)->GetFirst(), 760.0);
  // The defaults hold the none variable alone.
  list.ResetToDefaults();
  EXPECT_EQ(list.GetIds(), std::vector<uint16_t>{0});
}

}  // namespace
