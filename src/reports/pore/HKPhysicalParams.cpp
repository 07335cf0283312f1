#include "reports/pore/HKPhysicalParams.h"

#include <istream>
#include <ostream>
#include <string>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"

namespace {

void TransferValues(CDataArchive& archive, CPhysParameterBase& values) {
  archive.Transfer(values.m_diameter);
  archive.Transfer(values.m_secondDiameter);
  archive.Transfer(values.m_density);
  archive.Transfer(values.m_polarizability);
  archive.Transfer(values.m_susceptibility);
}

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }

// A parameter table: one child per set, labelled by its position from 1.
NMeta::SMemberEntry ParameterSets(TextFunction label) {
  NMeta::SMemberEntry entry;
  entry.name = std::move(label);
  entry.describe = [](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& table = *static_cast<const CPhysParameterTable*>(desc.address);
    NMeta::STypeValue sets(CStr(), CStr(), desc.label);
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
      const CStr position = CStr::FromUtf8(std::to_string(i + 1));
      NMeta::STypeValue child(CStr(), CStr(), [position] { return position; });
      NMeta::DescribeInto(typeid(CPhysParameter), &table.GetAt(i), {}, child);
      sets.members.push_back(std::move(child));
    }
    node.members.push_back(std::move(sets));
    return node;
  };
  return entry;
}

NMeta::SMemberEntry Value(double CPhysParameterBase::*member, TextFunction label) {
  return NMeta::MakeMemberAccessor<CPhysParameter>([member](const CPhysParameter& p) { return p.m_values.*member; },
                                                   NMeta::DescribeDoubleMember(0, std::move(label)));
}

bool RegisterAll() {
  using P = CPhysParameter;
  NMeta::RegisterType<P>(
      NMeta::EmptyTextFunction(),
      {NMeta::MemberOf(&P::m_name, NMeta::DescribeTextMember(0, Text(3464))),
       Value(&CPhysParameterBase::m_diameter, Text(3527)),
       Value(&CPhysParameterBase::m_secondDiameter, Paren(3527, 8812)),
       Value(&CPhysParameterBase::m_density, Text(3463)), Value(&CPhysParameterBase::m_polarizability, Text(8813)),
       Value(&CPhysParameterBase::m_susceptibility, Text(8814))});
  using H = CHKPhysicalParams;
  return NMeta::RegisterType<H>(
      NMeta::EmptyTextFunction(),
      {NMeta::MakeMemberAccessor<H>([](const H& h) { return h.GetAdsorbateName(); },
                                    NMeta::DescribeTextMember(0, Paren(3468, 3464))),
       NMeta::MakeMemberAccessor<H>([](const H& h) { return static_cast<int32_t>(h.GetAdsorbentIndex()); },
                                    NMeta::DescribeInt32Member(0, Paren(3468, 3632))),
       NMeta::MakeMemberAccessor<H>([](const H& h) -> const CPhysParameterTable& { return h.Adsorbents(); },
                                    ParameterSets(Text(3634))),
       NMeta::MakeMemberAccessor<H>([](const H& h) -> const CPhysParameterTable& { return h.Adsorbates(); },
                                    ParameterSets(Text(3468)))});
}

}  // namespace

bool CPhysParameter::Read(std::istream& in) {
  CDataArchive archive(in);
  CPhysParameter read;
  archive.Transfer(read.m_name);
  TransferValues(archive, read.m_values);
  if (!archive.IsGood()) return false;
  *this = read;
  return true;
}

bool CPhysParameter::Write(std::ostream& out) const {
  CDataArchive archive(out);
  CPhysParameter copy = *this;
  archive.Transfer(copy.m_name);
  TransferValues(archive, copy.m_values);
  return archive.IsGood();
}

bool RegisterHKPhysicalParamsDescriptions() {
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

CHKPhysicalParams::CHKPhysicalParams() {
  RegisterHKPhysicalParamsDescriptions();
  CHKPhysicalParams::SetDefaults();
}

const CPhysParameter& CHKPhysicalParams::DefaultParameter() {
  static const CPhysParameter kDefault;
  return kDefault;
}

void CHKPhysicalParams::SetDefaults() {
  m_adsorbents.SetDefaults();
  m_adsorbates.SetDefaults();
  const char16_t* const adsorbents[] = {u"Aluminophosphate",     u"Aluminosilicate", u"Carbon-Graphite (Ross/Olivier)",
                                        u"Carbon-Graphite (HK)", u"Zeolite",         u"Other"};
  const char16_t* const adsorbates[] = {u"N2", u"Ar", u"CO2"};
  uint16_t i = 0;
  for (const char16_t* name : adsorbents) m_adsorbents.SetAt(i++, CPhysParameter(CStr(name)));
  i = 0;
  for (const char16_t* name : adsorbates) m_adsorbates.SetAt(i++, CPhysParameter(CStr(name)));
  m_adsorbentIndex = 2;
  m_adsorbateName = m_adsorbates.GetAt(0).m_name;
}

void CHKPhysicalParams::SetAdsorbentIndex(uint16_t index) {
  if (index < m_adsorbents.GetCount()) m_adsorbentIndex = index;
}

const CPhysParameter& CHKPhysicalParams::FindAdsorbate(const CStr& name) const {
  for (const CPhysParameter& set : m_adsorbates)
    if (set.m_name.CompareNoCase(name) == 0) return set;
  return DefaultParameter();
}

void CHKPhysicalParams::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_adsorbateName);
  archive.Transfer(m_adsorbentIndex);
  archive.Transfer(m_adsorbents);
  archive.Transfer(m_adsorbates);
  if (archive.IsLoading() && m_adsorbentIndex >= m_adsorbents.GetCount()) m_adsorbentIndex = 0;
}
