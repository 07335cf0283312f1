/*
 * Checks the physical parameters of the HK report: two tables of eight named sets, adsorbents and
 * adsorbates, with the index of the current adsorbent and the name of the current adsorbate. The
 * tests go from the default values through look-up, selection and adding gases to the stored
 * record. Records come from two sides: the class's own writer, and a Python script whose bytes are
 * compared with it or read in older versions. Each test builds its own object, but the default and
 * fallback entries are shared by reference, which is why several checks compare addresses.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/pore/HKPhysicalParams.h"

namespace {

std::string Text(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }
// The builder returns a function that makes the text, hence the extra call at the end.
std::string Paren(uint32_t a, uint32_t b) {
  return MakeTextFunctionParen(MakeTextFunctionFromId(a), MakeTextFunctionFromId(b))().ToUtf8();
}
// A record written by the independent writer of the record tables.
std::string Fixture(const std::string& kind) {
  // The script prints hexadecimal digits, and each pair becomes one byte: "0a1f" gives 0x0A and
  // 0x1F. Reading stops at the line end, and an odd last digit is dropped. A script that prints
  // nothing yields an empty record, which the caller has to check for.
  const std::string hex =
      testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/hk_records.py", kind}).output;
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Lists the direct members only, in their order; nested ones need a call on the member itself.
std::vector<std::string> Labels(const NMeta::STypeValue& node) {
  std::vector<std::string> labels;
  for (const NMeta::STypeValue& member : node.members) labels.push_back(member.label.ToUtf8());
  return labels;
}

TEST(HKPhysicalParams, DefaultsNamesSelectionAndLookUp) {
  CHKPhysicalParams params;
  EXPECT_EQ(params.Adsorbents().GetCount(), 8);
  EXPECT_EQ(params.GetAdsorbentIndex(), 2);
  EXPECT_EQ(params.GetAdsorbent().m_name, CStr(u"Carbon-Graphite (Ross/Olivier)"));
  EXPECT_EQ(params.Adsorbents().GetAt(5).m_name, CStr(u"Other"));
  EXPECT_TRUE(params.Adsorbents().GetAt(6).m_name.IsEmpty());
  EXPECT_EQ(params.GetAdsorbateName(), CStr(u"N2"));
  // Equal addresses show that the look-up returns the table's own entry and ignores case. A name
  // that is not held gives the shared default entry instead of a null or an error.
  EXPECT_EQ(&params.FindAdsorbate(CStr(u"co2")), &params.Adsorbates().GetAt(2));
  const CPhysParameter& missing = params.FindAdsorbate(CStr(u"Kr"));
  EXPECT_EQ(&missing, &CHKPhysicalParams::DefaultParameter());
  EXPECT_TRUE(missing.m_name.IsEmpty());
  EXPECT_EQ(missing.m_values.m_density, 1e14);

  params.SetAdsorbentIndex(8);  // not below the count: ignored
  EXPECT_EQ(params.GetAdsorbentIndex(), 2);
  params.SetAdsorbentIndex(4);
  EXPECT_EQ(params.GetAdsorbentIndex(), 4);
  EXPECT_EQ(params.Adsorbents().Resize(3), 8);  // the tables keep eight sets
}

TEST(HKPhysicalParams, NamedSetsCarryTheirValues) {
  const CHKPhysicalParams params;
  const auto values = [](const CPhysParameter& p) {
    const CPhysParameterBase& v = p.m_values;
    return std::vector<double>{v.m_diameter, v.m_secondDiameter, v.m_density, v.m_polarizability, v.m_susceptibility};
  };
  using V = std::vector<double>;
  EXPECT_EQ(values(params.Adsorbents().GetAt(0)), (V{2.6, 2.232, 1.48e15, 2.5e-24, 1.3e-29}));
  EXPECT_EQ(values(params.Adsorbents().GetAt(4)), (V{3.04, 2.609, 3.75e15, 8.5e-25, 1.94e-29}));
  EXPECT_EQ(values(params.Adsorbates().GetAt(1)), (V{2.95, 2.53, 7.608e14, 1.63e-24, 3.22e-29}));
  // The unnamed sets are not zero: they hold placeholder values, with the same density of 1e14 as
  // the default entry.
  EXPECT_EQ(values(params.Adsorbents().GetAt(6)), (V{2.0, 1.0, 1e14, 1e-24, 1e-29}));
  // The two graphite sets differ only in the susceptibility.
  V rossOlivier = values(params.Adsorbents().GetAt(2)), hk = values(params.Adsorbents().GetAt(3));
  // The susceptibility is the last of the five values, so removing it leaves the four that must
  // agree.
  EXPECT_NE(rossOlivier.back(), hk.back());
  rossOlivier.pop_back();
  hk.pop_back();
  EXPECT_EQ(rossOlivier, hk);
}

TEST(HKPhysicalParams, RoundTripAndDescription) {
  CHKPhysicalParams params;
  params.SetAdsorbentIndex(5);
  params.SetAdsorbateName(CStr(u"Ar"));
  CPhysParameter set(CStr(u"Mine"));
  set.m_values.m_diameter = 3.4;
  // Index 3 is the first unnamed adsorbate set, after N2, Ar and CO2.
  params.Adsorbates().SetAt(3, set);
  std::stringstream bytes;
  ASSERT_TRUE(params.Write(bytes));
  CHKPhysicalParams read;
  ASSERT_TRUE(read.Read(bytes));
  EXPECT_EQ(read.GetAdsorbentIndex(), 5);
  EXPECT_EQ(read.GetAdsorbateName(), CStr(u"Ar"));
  // Searching in capitals shows that a set read from a record is found without regard to case,
  // like a built-in one.
  EXPECT_EQ(read.FindAdsorbate(CStr(u"MINE")).m_values.m_diameter, 3.4);

  const NMeta::STypeValue tree = NMeta::DescribeObject(&params);
  EXPECT_EQ(Labels(tree), (std::vector<std::string>{Paren(3468, 3464), Paren(3468, 3632), Text(3634), Text(3468)}));
  ASSERT_EQ(tree.members[2].members.size(), 8u);
  // The sets are labelled from 1, so the member at index 7 is called "8".
  EXPECT_EQ(tree.members[2].members[7].label.ToUtf8(), "8");
  EXPECT_EQ(Labels(tree.members[3].members[0]),
            (std::vector<std::string>{Text(3464), Text(3527), Paren(3527, 8812), Text(3463), Text(8813), Text(8814)}));
}

TEST(HKPhysicalParams, NewGasNamesAddAFreeSetOrOnlyBecomeCurrent) {
  CHKPhysicalParams params;
  // Held already (ignoring case): nothing added, the name becomes current as given.
  params.TakeGasName(CStr(u"ar"));
  EXPECT_EQ(params.IndexOfName(CStr(u"Ar")), 1);
  EXPECT_EQ(params.GetAdsorbateName(), CStr(u"ar"));
  EXPECT_TRUE(params.Adsorbates().GetAt(3).m_name.IsEmpty());
  EXPECT_EQ(params.Adsorbates().GetAt(1).m_values.m_diameter, 2.95);

  params.TakeGasName(CStr(u"Kr"));
  // Kr lands in the first unnamed set, index 3, and takes over the placeholder density, since only
  // its name is known.
  EXPECT_EQ(params.IndexOfName(CStr(u"Kr")), 3);
  EXPECT_EQ(params.GetAdsorbateName(), CStr(u"Kr"));
  EXPECT_EQ(params.Adsorbates().GetAt(3).m_values.m_density, CHKPhysicalParams::DefaultParameter().m_values.m_density);

  // Replacing by name; then a full table drops the next new name but still makes it current.
  CPhysParameter replaced(CStr(u"KR"));
  replaced.m_values.m_diameter = 3.6;
  // SetParameter returns the index it wrote to. "KR" matches the "Kr" held at 3, so that set is
  // replaced and no second one is added.
  EXPECT_EQ(params.SetParameter(replaced), 3);
  EXPECT_EQ(params.Adsorbates().GetAt(3).m_values.m_diameter, 3.6);
  // A to D fill the last four sets, 4 to 7. With eight names held, E has no place and the result
  // is -1.
  for (const char16_t* name : {u"A", u"B", u"C", u"D"}) EXPECT_GT(params.SetParameter(CPhysParameter(CStr(name))), 3);
  EXPECT_EQ(params.SetParameter(CPhysParameter(CStr(u"E"))), -1);
  params.TakeGasName(CStr(u"E"));
  EXPECT_EQ(params.IndexOfName(CStr(u"E")), -1);
  EXPECT_EQ(params.GetAdsorbateName(), CStr(u"E"));
  EXPECT_EQ(params.Adsorbates().GetCount(), 8);
}

TEST(HKPhysicalParams, RecordsMatchTheTables) {
  CHKPhysicalParams params;
  std::ostringstream written;
  ASSERT_TRUE(params.Write(written));
  const std::string v3 = Fixture("v3");
  // Without this check, a script that failed to run would look like a difference in the record.
  ASSERT_FALSE(v3.empty()) << "the fixture writer did not run";
  EXPECT_EQ(written.str(), v3);

  // Version 2: the current adsorbate in narrow characters, the rest as version 3.
  CHKPhysicalParams read;
  std::istringstream v2(Fixture("v2"));
  ASSERT_TRUE(read.Read(v2));
  EXPECT_EQ(read.GetAdsorbateName(), CStr(u"Ar"));
  EXPECT_EQ(read.GetAdsorbentIndex(), 4);
  EXPECT_EQ(read.FindAdsorptive(CStr(u"kr")).m_values.m_secondDiameter, 3.1);

  // Version 1: the adsorbate name, a dropped set and the adsorbates; the adsorbents keep their defaults.
  read.SetSelection(5);
  // The selection and one diameter are changed first, so that the checks after reading prove that
  // the defaults are put back (index 2, diameter 2.6) and not merely left alone.
  read.GetAdsorbent(0).m_values.m_diameter = 7.0;
  std::istringstream v1(Fixture("v1"));
  ASSERT_TRUE(read.Read(v1));
  EXPECT_EQ(read.GetAdsorbateName(), CStr(u"CO2"));
  EXPECT_EQ(read.GetAdsorbentIndex(), 2);
  EXPECT_EQ(read.GetAdsorbent(0).m_values.m_diameter, 2.6);
  EXPECT_EQ(read.IndexOfName(CStr(u"Xe")), 3);
  EXPECT_EQ(read.IndexOfName(CStr(u"dropped")), -1);
  // The reader must use up the whole record, including the set it drops; leftover bytes would
  // shift whatever follows it in a stream.
  EXPECT_TRUE(v1.peek() == std::char_traits<char>::eof());

  // An old entry: the name in 41 narrow characters.
  CPhysParameter entry;
  std::istringstream entry1(Fixture("entry1"));
  ASSERT_TRUE(entry.Load(entry1));
  EXPECT_EQ(entry.m_name, CStr(u"Zeolite"));
  EXPECT_EQ(entry.m_values.m_susceptibility, 1.94e-29);

  // A cut record fails; a count beyond the bytes fails before the table grows.
  for (size_t cut : {size_t{1}, v3.size() / 2, v3.size() - 1}) {
    std::istringstream shortened(v3.substr(0, cut));
    EXPECT_FALSE(CHKPhysicalParams().Read(shortened)) << cut;
  }
  std::string huge = v3;
  // The pattern is a version byte followed by a four-byte count of 8, low byte first. Its length
  // is given because the text contains zero bytes. Changing the byte at offset 2 turns 08 00 into
  // 08 7F, a count of 32520 sets that the stream cannot hold.
  huge[huge.find(std::string("\x01\x08\x00\x00\x00", 5)) + 2] = '\x7f';  // count 0x7F08
  std::istringstream counted(huge);
  EXPECT_FALSE(CHKPhysicalParams().Read(counted));
}

TEST(HKPhysicalParams, AdsorbentAndAdsorptiveAccess) {
  CHKPhysicalParams params;
  // For GetAdsorbent, -1 stands for the current set; indexes of 8 and above share one default
  // entry.
  EXPECT_EQ(params.GetAdsorbent(-1).m_name, CStr(u"Carbon-Graphite (Ross/Olivier)"));
  EXPECT_EQ(params.GetAdsorbent(5).m_name, CStr(u"Other"));
  EXPECT_EQ(&params.GetAdsorbent(8), &params.GetAdsorbent(1000));  // the default entry
  EXPECT_TRUE(params.GetAdsorbent(8).m_name.IsEmpty());
  params.SetSelection(8);
  // Neither 8 nor -1 is accepted as a selection, so the index stays at 2.
  params.SetSelection(-1);
  EXPECT_EQ(params.GetAdsorbentIndex(), 2);
  params.SetSelection(1);
  EXPECT_EQ(params.GetAdsorbent(-1).m_name, CStr(u"Aluminosilicate"));
  params.GetAdsorbent(-1).m_values.m_diameter = 2.8;  // writable
  EXPECT_EQ(params.Adsorbents().GetAt(1).m_values.m_diameter, 2.8);

  EXPECT_EQ(params.GetAdsorptiveCount(), 8);
  EXPECT_EQ(params.GetAdsorptive(2).m_name, CStr(u"CO2"));
  // Here -1 does not mean the current gas, unlike in GetAdsorbent: the result is an entry without
  // a name.
  EXPECT_TRUE(params.GetAdsorptive(-1).m_name.IsEmpty());
  EXPECT_EQ(params.IndexOfName(CStr(u"n2")), 0);
  EXPECT_EQ(params.IndexOfName(CStr()), 3);
  // An unknown gas gets the N2 values of the fallback, which keeps them when the table's N2 changes.
  CPhysParameter& n2 = const_cast<CPhysParameter&>(params.GetAdsorptive(0));
  n2.m_values.m_density = 1.0;
  const CPhysParameter& kr = params.FindAdsorptive(CStr(u"Kr"));
  // FindAdsorptive and FindAdsorbate differ for an unknown gas: this one answers with N2 values
  // (density 6.71e14), the other with the unnamed default (1e14). The fallback is a separate
  // object, so the 1.0 written into the table does not reach it.
  EXPECT_EQ(&kr, &CHKPhysicalParams::FallbackAdsorptive());
  EXPECT_EQ(kr.m_name, CStr(u"N2"));
  EXPECT_EQ(kr.m_values.m_density, 6.71e14);
  EXPECT_EQ(params.FindAdsorptive(CStr(u"N2")).m_values.m_density, 1.0);
}

}  // namespace
