/*
 * Fills, searches, saves and describes the two tables of named parameter sets, one for adsorbents
 * and one for adsorbates. Construction registers the descriptions and then loads the presets, so a
 * new object is usable at once. Adsorbates are found by name, ignoring case, and SetParameter and
 * TakeGasName build on that search to replace or add a set. The selected adsorbent is kept as an
 * index but the selected adsorbate as a name, which need not be present in the table. Loading also
 * accepts two older record layouts, whereas saving writes the current one.
 */
#include "reports/pore/HKPhysicalParams.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <string>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"

namespace {

// Read and Write both go through here, which keeps their field order identical. Changing the order
// or adding a field changes the record and calls for a new version.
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
    // Without an object to read, the member is still added, but empty.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // The address carries no type, so this entry may be paired only with an accessor that yields a
    // CPhysParameterTable.
    const auto& table = *static_cast<const CPhysParameterTable*>(desc.address);
    NMeta::STypeValue sets(CStr(), CStr(), desc.label);
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
      const CStr position = CStr::FromUtf8(std::to_string(i + 1));
      // The label is captured by value because the node outlives this pass of the loop.
      NMeta::STypeValue child(CStr(), CStr(), [position] { return position; });
      NMeta::DescribeInto(typeid(CPhysParameter), &table.GetAt(i), {}, child);
      sets.members.push_back(std::move(child));
    }
    node.members.push_back(std::move(sets));
    return node;
  };
  return entry;
}

// Taking a pointer to member lets one helper serve the five numbers; the accessor first steps from
// the named set into its m_values.
NMeta::SMemberEntry Value(double CPhysParameterBase::*member, TextFunction label) {
  return NMeta::MakeMemberAccessor<CPhysParameter>([member](const CPhysParameter& p) { return p.m_values.*member; },
                                                   NMeta::DescribeDoubleMember(0, std::move(label)));
}

// The table entries describe their children by the type CPhysParameter, so that type is registered
// along with the class that holds the tables.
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
  uint8_t version = 0;
  archive.Transfer(version);
  // Versions 1 and 2 are accepted; 0, 3 and above are refused before anything else is read, since
  // their layout is unknown here.
  if (!archive.IsGood() || version == 0 || version > kVersion) return false;
  // The record is read into a temporary and copied over at the end, so a failed read leaves this
  // object as it was.
  CPhysParameter read;
  if (version == 1)
    read.m_name.ReadNarrowChars(in, kOldNameLength);
  else
    archive.Transfer(read.m_name);
  TransferValues(archive, read.m_values);
  if (!archive.IsGood()) return false;
  *this = read;
  return true;
}

bool CPhysParameter::Write(std::ostream& out) const {
  CDataArchive archive(out);
  uint8_t version = kVersion;
  archive.Transfer(version);
  // Transfer works in both directions and so needs a modifiable object; this const method hands it
  // a copy.
  CPhysParameter copy = *this;
  archive.Transfer(copy.m_name);
  TransferValues(archive, copy.m_values);
  return archive.IsGood();
}

bool RegisterHKPhysicalParamsDescriptions() {
  // The static makes registration run once, on the first call, however many parameter objects are
  // constructed.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

CHKPhysicalParams::CHKPhysicalParams() {
  RegisterHKPhysicalParamsDescriptions();
  // The qualified name states what holds in a constructor anyway: this class's version runs, not
  // an override in a derived class.
  CHKPhysicalParams::SetDefaults();
}

const CPhysParameter& CHKPhysicalParams::DefaultParameter() {
  static const CPhysParameter kDefault;
  return kDefault;
}

namespace {

// The values are filled by position, so the numbers in the tables below must follow the member
// order of CPhysParameterBase.
struct SPreset {
  const char16_t* name;
  CPhysParameterBase values;
};

// The named sets: diameter, second diameter, density, polarizability, susceptibility.
const SPreset kAdsorbents[] = {
    {u"Aluminophosphate", {2.6, 2.232, 1.48e15, 2.5e-24, 1.3e-29}},
    {u"Aluminosilicate", {2.76, 2.369, 1.31e15, 2.5e-24, 1.3e-29}},
    {u"Carbon-Graphite (Ross/Olivier)", {3.4, 2.918, 3.845e15, 1.02e-24, 1.05e-29}},
    {u"Carbon-Graphite (HK)", {3.4, 2.918, 3.845e15, 1.02e-24, 1.35e-28}},
    {u"Zeolite", {3.04, 2.609, 3.75e15, 8.5e-25, 1.94e-29}},
    {u"Other", {3.0, 2.575, 1.5e15, 1e-24, 1e-29}},
};
// N2 has to stay first: SetDefaults selects entry 0 by its name, and the fallback set is copied
// from entry 0.
const SPreset kAdsorbates[] = {
    {u"N2", {3.0, 2.574, 6.71e14, 1.76e-24, 3.6e-29}},
    {u"Ar", {2.95, 2.53, 7.608e14, 1.63e-24, 3.22e-29}},
    {u"CO2", {3.23, 2.77, 5.45e14, 2.7e-24, 5e-29}},
};

// Built at start-up, after the presets it copies.
const CPhysParameter kFallbackAdsorptive(CStr(kAdsorbates[0].name), kAdsorbates[0].values);

// Writes from position 0 and leaves the entries after the last preset alone. The tables hold eight
// sets, so a preset list must not grow beyond that.
void FillPresets(CPhysParameterTable& table, const SPreset* first, const SPreset* last) {
  uint16_t i = 0;
  for (const SPreset* p = first; p != last; ++p) table.SetAt(i++, CPhysParameter(CStr(p->name), p->values));
}

}  // namespace

void CHKPhysicalParams::SetDefaults() {
  // Both tables are reset before the presets go in; otherwise sets added earlier would survive in
  // the positions the presets don't reach.
  m_adsorbents.SetDefaults();
  m_adsorbates.SetDefaults();
  FillPresets(m_adsorbents, std::begin(kAdsorbents), std::end(kAdsorbents));
  FillPresets(m_adsorbates, std::begin(kAdsorbates), std::end(kAdsorbates));
  // Counting from 0, this is "Carbon-Graphite (Ross/Olivier)"; reordering the adsorbent presets
  // would silently change the default.
  m_adsorbentIndex = 2;
  m_adsorbateName = m_adsorbates.GetAt(0).m_name;
}

// This is a namespace-level constant, unlike the function-local static in DefaultParameter, so it
// must not be relied on from another file's static initialiser.
const CPhysParameter& CHKPhysicalParams::FallbackAdsorptive() { return kFallbackAdsorptive; }

void CHKPhysicalParams::SetAdsorbentIndex(uint16_t index) {
  if (index < m_adsorbents.GetCount()) m_adsorbentIndex = index;
}

void CHKPhysicalParams::SetSelection(int index) {
  // The range is tested before the cast to 16 bits: -1 would turn into 65535, and 65538 into the
  // valid-looking 2.
  if (index >= 0 && index < m_adsorbents.GetCount()) m_adsorbentIndex = static_cast<uint16_t>(index);
}

const CPhysParameter& CHKPhysicalParams::FindAdsorptive(const CStr& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? FallbackAdsorptive() : m_adsorbates.GetAt(static_cast<uint16_t>(index));
}

// The same search as FindAdsorptive but with another fallback: an unknown gas gives the unnamed
// default set here and N2 there.
const CPhysParameter& CHKPhysicalParams::FindAdsorbate(const CStr& name) const {
  for (const CPhysParameter& set : m_adsorbates)
    if (set.m_name.CompareNoCase(name) == 0) return set;
  return DefaultParameter();
}

int CHKPhysicalParams::IndexOfName(const CStr& name) const {
  // The search runs from the front, so with duplicate names the first set is the one found.
  for (uint16_t i = 0; i < m_adsorbates.GetCount(); ++i)
    if (m_adsorbates.GetAt(i).m_name.CompareNoCase(name) == 0) return i;
  return -1;
}

int CHKPhysicalParams::SetParameter(const CPhysParameter& parameter) {
  int index = IndexOfName(parameter.m_name);
  // Looks for a free place only if the name was not found, and stops at the first. After
  // SetDefaults a new gas goes to position 3, while "n2" replaces position 0 and changes its
  // spelling too.
  for (uint16_t i = 0; index < 0 && i < m_adsorbates.GetCount(); ++i)
    if (m_adsorbates.GetAt(i).m_name.IsEmpty()) index = i;
  // The test matters because EntryOrDefault(-1) returns the table's writable default entry, which
  // would then be overwritten.
  if (index >= 0) m_adsorbates.EntryOrDefault(index).Assign(parameter);
  return index;
}

void CHKPhysicalParams::TakeGasName(const CStr& name) {
  if (IndexOfName(name) < 0) {
    CPhysParameter added(name);
    added.m_values = DefaultParameter().m_values;
    SetParameter(added);
  }
  // The name is selected even if the table was full and the new set was dropped. Lookups of it
  // then end in their fallbacks.
  m_adsorbateName = name;
}

void CHKPhysicalParams::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsLoading() && version <= 2) {
    // A version 1 record holds neither the adsorbent index nor the adsorbents, so these must have
    // their defaults before reading starts.
    if (version <= 1) SetDefaults();
    m_adsorbateName.ReadNarrowChars(archive.GetInput(), CPhysParameter::kOldNameLength);
    if (version <= 1) {
      CPhysParameter dropped;
      // The set is not kept, but it must be read to bring the stream to the adsorbates that follow
      // it.
      if (!dropped.Load(archive.GetInput())) archive.SetFail();
      archive.Transfer(m_adsorbates);
      // Leaves before the shared transfers below, whose index and adsorbent table this layout
      // lacks.
      return;
    }
  } else {
    // Reached when saving, whatever the version argument, and when loading version 3.
    archive.Transfer(m_adsorbateName);
  }
  // The index is taken as stored, without the range check of SetAdsorbentIndex; GetAdsorbent copes
  // by returning the default entry for one that is out of range.
  archive.Transfer(m_adsorbentIndex);
  archive.Transfer(m_adsorbents);
  archive.Transfer(m_adsorbates);
}
