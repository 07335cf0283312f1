#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/pore/HKPhysicalParams.h"

namespace {

std::string Text(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }
std::string Paren(uint32_t a, uint32_t b) {
  return MakeTextFunctionParen(MakeTextFunctionFromId(a), MakeTextFunctionFromId(b))().ToUtf8();
}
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
  EXPECT_EQ(values(params.Adsorbents().GetAt(6)), (V{2.0, 1.0, 1e14, 1e-24, 1e-29}));
  // The two graphite sets differ only in the susceptibility.
  V rossOlivier = values(params.Adsorbents().GetAt(2)), hk = values(params.Adsorbents().GetAt(3));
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
  params.Adsorbates().SetAt(3, set);
  std::stringstream bytes;
  ASSERT_TRUE(params.Write(bytes));
  CHKPhysicalParams read;
  ASSERT_TRUE(read.Read(bytes));
  EXPECT_EQ(read.GetAdsorbentIndex(), 5);
  EXPECT_EQ(read.GetAdsorbateName(), CStr(u"Ar"));
  EXPECT_EQ(read.FindAdsorbate(CStr(u"MINE")).m_values.m_diameter, 3.4);

  const NMeta::STypeValue tree = NMeta::DescribeObject(&params);
  EXPECT_EQ(Labels(tree), (std::vector<std::string>{Paren(3468, 3464), Paren(3468, 3632), Text(3634), Text(3468)}));
  ASSERT_EQ(tree.members[2].members.size(), 8u);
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
  EXPECT_EQ(params.IndexOfName(CStr(u"Kr")), 3);
  EXPECT_EQ(params.GetAdsorbateName(), CStr(u"Kr"));
  EXPECT_EQ(params.Adsorbates().GetAt(3).m_values.m_density, CHKPhysicalParams::DefaultParameter().m_values.m_density);

  // Replacing by name; then a full table drops the next new name but still makes it current.
  CPhysParameter replaced(CStr(u"KR"));
  replaced.m_values.m_diameter = 3.6;
  EXPECT_TRUE(params.SetParameter(replaced));
  EXPECT_EQ(params.Adsorbates().GetAt(3).m_values.m_diameter, 3.6);
  for (const char16_t* name : {u"A", u"B", u"C", u"D"}) EXPECT_TRUE(params.SetParameter(CPhysParameter(CStr(name))));
  EXPECT_FALSE(params.SetParameter(CPhysParameter(CStr(u"E"))));
  params.TakeGasName(CStr(u"E"));
  EXPECT_EQ(params.IndexOfName(CStr(u"E")), -1);
  EXPECT_EQ(params.GetAdsorbateName(), CStr(u"E"));
  EXPECT_EQ(params.Adsorbates().GetCount(), 8);
}

}  // namespace
