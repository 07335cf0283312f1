/*
 * Checks the trees that DescribeObject builds from the registered member descriptions of the gas
 * types. Registration comes first, and then an object is turned into nested nodes with a label, a
 * value and a display text. The tests reach nodes by position, so the order of registration is
 * part of what they fix. One test covers the adsorptive record itself, the other the saturation
 * table, the mass-spectrum list and the base classes of the subsets.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/adsorptive/GasMemberDescriptions.h"
#include "gas/massspec/MassSpecList.h"
#include "gas/po/PsatVsTDC.h"
#include "persistence/containers/Meta.h"

namespace {

std::string Label(const NMeta::STypeValue& node) { return node.label.ToUtf8(); }

}  // namespace

TEST(GasMemberDescriptionsTest, TheRecordListsItsMembersInOrder) {
  // Descriptions are looked up by type, so they must be registered before an object is described.
  // Both tests call this, so a repeated call in one process has to succeed too.
  ASSERT_TRUE(RegisterGasMemberDescriptions());
  SAdsorptiveData record;
  record.gasName = CStr(u"Nitrogen");
  record.blend = 1;
  record.dosingMode = 7;  // outside the list
  record.spectrumMasses.emplace_back(static_cast<short>(28));
  record.spectrumMasses.emplace_back(static_cast<short>(14));
  const NMeta::STypeValue tree = NMeta::DescribeObject(&record);
  // ASSERT stops the test here if the count is off, before the fixed positions below index past
  // the end.
  ASSERT_EQ(tree.members.size(), 37u);
  EXPECT_EQ(Label(tree.members[0]), CStr::CStrFromId(3464).ToUtf8());
  // The display text puts a string in quotes, while the plain value carries it without them.
  EXPECT_EQ(tree.members[0].display.ToUtf8(), "\"Nitrogen\"");
  EXPECT_EQ(tree.members[2].display, CStr::CStrFromId(3433));
  EXPECT_EQ(Label(tree.members[15]), CStr::CStrFromId(3475).ToUtf8() + "A");
  EXPECT_EQ(Label(tree.members[21]), "Mass spectrum reference list (factors)");
  // The blend flag was stored as the number 1 but is shown as a boolean word.
  EXPECT_EQ(tree.members[30].display, BoolToStr(true));
  EXPECT_EQ(tree.members[9].value.ToUtf8(), "28.01");  // molecular weight, general notation
  // A list is one value whose values are the elements, named from 1.
  const NMeta::STypeValue& masses = tree.members[28];
  ASSERT_EQ(masses.members.size(), 2u);
  // Labels count from 1 and positions from 0, so position 1 is labelled "2" and holds the second
  // mass, 14.
  EXPECT_EQ(Label(masses.members[1]), "2");
  EXPECT_EQ(masses.members[1].value.ToUtf8(), "14");
  ASSERT_EQ(tree.members[35].members.size(), 4u);  // four component names, always
  // The compressibility data nest their table.
  const NMeta::STypeValue& data = tree.members[22];
  EXPECT_EQ(Label(data), "Compressibility data");
  ASSERT_EQ(data.members.size(), 2u);
  // The table is described by its own registration and hangs below the record as a subtree of 18
  // members.
  EXPECT_EQ(data.members[0].members.size(), 18u);
  EXPECT_EQ(Label(data.members[0].members[7]), "Temperature (critical)");
  EXPECT_EQ(Label(data.members[1]), "Correct free space");
}

// The saturation-pressure table, the mass-spectrum list inside a record and the adsorptive subsets,
// each through its own registration.
TEST(GasMemberDescriptionsTest, TablesListsAndSubsetsDescribeTheirParts) {
  ASSERT_TRUE(RegisterGasMemberDescriptions());
  const CPsatVsTDC table;
  const NMeta::STypeValue psat = NMeta::DescribeObject(&table);
  ASSERT_EQ(psat.members.size(), 1u);
  // A default table already has points. They sit one level down, under the table's only member.
  ASSERT_EQ(psat.members[0].members.size(), table.Points().size());
  const NMeta::STypeValue& first = psat.members[0].members[0];
  EXPECT_EQ(Label(first), "1");
  ASSERT_EQ(first.members.size(), 2u);
  EXPECT_EQ(first.members[0].label, CStr::CStrFromId(3479));
  EXPECT_EQ(first.members[1].label, CStr::CStrFromId(3509));
  std::ostringstream temperature;
  // The expected text uses 14 significant digits, so the description must print the temperature at
  // that precision to match.
  temperature.precision(14);
  temperature << table.Points()[0].temperature;
  EXPECT_EQ(first.members[1].value.ToUtf8(), temperature.str());

  SAdsorptiveData record;
  SMassSpecTableEntry entry;
  entry.name = CStr(u"N2");
  // One peak is enough: the list accepts an entry whose other slots are empty.
  entry.intensities.Values()[0] = 100.0;
  entry.masses.Values()[0] = 28.0;
  ASSERT_TRUE(record.massSpecList.AddOrReplace(entry));
  const NMeta::STypeValue tree = NMeta::DescribeObject(&record);
  const NMeta::STypeValue& spectra = tree.members[20];
  EXPECT_EQ(Label(spectra), CStr::CStrFromId(3476).ToUtf8());
  ASSERT_EQ(spectra.members.size(), 1u);
  // The record's member holds the list object, and the list's single member holds the entries,
  // hence two levels before the entry.
  ASSERT_EQ(spectra.members[0].members.size(), 1u);
  const NMeta::STypeValue& described = spectra.members[0].members[0];
  ASSERT_EQ(described.members.size(), 3u);
  EXPECT_EQ(described.members[0].value.ToUtf8(), "N2");
  EXPECT_EQ(described.members[1].label, CStr::CStrFromId(3521));
  EXPECT_EQ(described.members[2].label, CStr::CStrFromId(3522));
  // The masses are again a list, whose first element is the 28 set above.
  EXPECT_EQ(described.members[2].members[0].value.ToUtf8(), "28");

  CPsatAdsorptiveData gas(nullptr);
  gas.GetProperties().gasName = CStr(u"Argon");
  // Type names are found through typeid, without an object.
  EXPECT_EQ(NMeta::FindTypeEntry(typeid(CPsatAdsorptiveData)).name(), CStr::CStrFromId(8684));
  EXPECT_EQ(NMeta::FindTypeEntry(typeid(CAdsorptiveDataSubset)).name(), CStr::CStrFromId(3468));
  const NMeta::STypeValue subset = NMeta::DescribeObject(&gas);
  // Inherited parts appear under bases and not among the object's own members, so the record is
  // reached two base classes down.
  ASSERT_EQ(subset.bases.size(), 1u);                      // the gas-adsorption adsorptive
  ASSERT_EQ(subset.bases[0].bases.size(), 1u);             // the adsorptive subset
  ASSERT_EQ(subset.bases[0].bases[0].members.size(), 1u);  // its record
  const NMeta::STypeValue& properties = subset.bases[0].bases[0].members[0];
  // The nested record has the same 37 members as a record described directly.
  ASSERT_EQ(properties.members.size(), 37u);
  EXPECT_EQ(properties.members[0].value.ToUtf8(), "Argon");
}
