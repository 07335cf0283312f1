// The member descriptions of the adsorptive record, its compressibility data and table, the
// saturation-pressure table, the mass-spectrum list and the adsorptive subsets, as scripts and exports
// list them.
#include "gas/adsorptive/GasMemberDescriptions.h"

#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/massspec/MassSpecList.h"
#include "gas/models/CompressibilityDataContainer.h"
#include "gas/models/GasCompressibilityTable.h"
#include "gas/po/PsatVsTDC.h"
#include "persistence/containers/Meta.h"

namespace {

using NMeta::SMemberDesc;
using NMeta::SMemberEntry;
using NMeta::STypeValue;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
// The string is looked up each time the returned function runs, and the letter is appended without
// a space. TextThenLetter(3475, u'A') therefore gives text 3475 followed directly by "A", which
// lets the three Antoine coefficients share one string.
TextFunction TextThenLetter(uint32_t id, char16_t letter) {
  return [id, letter] { return CStr::CStrFromId(id) + CStr(std::u16string(1, letter)); };
}

// Text for scripts and exports. It has 14 significant digits, no trailing zeros and an exponent
// for very large or small values: 0.162 gives "0.162", 1e20 gives "1e+20" and one third gives
// "0.33333333333333". A value that needs more digits does not come back bit for bit.
CStr GeneralText(double value) {
  std::ostringstream out;
  // The classic locale keeps the decimal point a point and leaves out digit grouping, whatever
  // global locale the program has set. Without it the same value could be written as "0,162".
  out.imbue(std::locale::classic());
  out.precision(14);
  out << value;
  return CStr::FromUtf8(out.str());
}

// A typed number: the value in general notation, shown formatted in the current unit.
template <typename N>
CStr TypedDisplay(const N& number) {
  // Number and unit are trimmed separately, so exactly one space stands between them and a number
  // without a unit label gets no trailing space.
  CStr text = number.FormatForField();
  text.Trim();
  CStr unit = number.GetUnitLabel();
  unit.Trim();
  return unit.IsEmpty() ? text : text + CStr(u" ") + unit;
}

// Makes the entry for one formatted number of type N. The node receives the plain number as its
// value and the text in the current unit as its display, so a change of unit alters just the
// display.
template <typename N>
SMemberEntry DescribeTyped(TextFunction label) {
  SMemberEntry entry;
  entry.name = std::move(label);
  entry.describe = [](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // The address arrives untyped and this cast is unchecked, so N has to be the exact type of the
    // described member. When a member of the record changes its type, its entry in
    // RegisterAdsorptiveData has to change with it.
    const N& number = *static_cast<const N*>(desc.address);
    node.members.emplace_back(GeneralText(static_cast<double>(number.GetValue())), TypedDisplay(number), desc.label);
    return node;
  };
  return entry;
}

// A list: one value named with the label whose values are the elements, named by their index from 1.
template <typename List, typename Element>
SMemberEntry DescribeList(TextFunction label, Element element) {
  SMemberEntry entry;
  entry.name = std::move(label);
  // The element function is copied into the closure, because the entry is used long after
  // DescribeList has returned. It turns one element into a pair of value text and display text. An
  // empty list still adds its own node, with no members, while a null address takes the
  // AddEmptyMember path.
  entry.describe = [element](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    STypeValue list(CStr(), CStr(), desc.label);
    unsigned index = 0;
    for (const auto& value : *static_cast<const List*>(desc.address)) {
      const CStr name = CStr::FromUtf8(std::to_string(++index));
      auto [text, display] = element(value);
      // The label function outlives this pass of the loop, so it holds its own copy of the name. A
      // reference would dangle as soon as the next element is reached.
      list.members.emplace_back(text, display, [name] { return name; });
    }
    node.members.push_back(std::move(list));
    return node;
  };
  return entry;
}

template <typename N>
SMemberEntry DescribeTypedList(TextFunction label) {
  return DescribeList<std::vector<N>>(std::move(label), [](const N& number) {
    return std::pair{GeneralText(static_cast<double>(number.GetValue())), TypedDisplay(number)};
  });
}

// Plain numbers have no unit, so value and display are the same text.
SMemberEntry DescribeRealArray(TextFunction label) {
  return DescribeList<std::vector<double>>(std::move(label), [](double value) {
    const CStr text = GeneralText(value);
    return std::pair{text, text};
  });
}

CStr YesNo(int16_t value) { return BoolToStr(value != 0); }

// The first pair whose code equals the value supplies the text. A code that is not listed gets
// text 3433, so an unexpected stored value still yields a description.
CStr EnumText(int32_t value, std::initializer_list<std::pair<int32_t, uint32_t>> texts) {
  for (auto [v, id] : texts)
    if (v == value) return CStr::CStrFromId(id);
  return CStr::CStrFromId(3433);
}

// The string ids do not run parallel to the codes, so they cannot be computed from an offset: code
// 2 gives 3480, code 3 gives 3473 and code 4 gives 3481. A new dosing code needs a pair of its own
// here, or it is shown with the fallback text.
CStr DosingText(int32_t v) { return EnumText(v, {{0, 3472}, {1, 3479}, {2, 3480}, {3, 3473}, {4, 3481}}); }
CStr CorrectionText(int32_t v) { return EnumText(v, {{0, 3466}, {1, 3484}}); }
CStr RelationText(int32_t v) { return EnumText(v, {{0, 3474}, {1, 3495}}); }

template <typename M>
SMemberEntry Member(M SAdsorptiveData::*member, SMemberEntry kind) {
  return NMeta::MemberOf(member, std::move(kind));
}

template <typename Getter>
SMemberEntry TableValue(Getter getter, SMemberEntry kind) {
  return NMeta::MakeMemberAccessor<CGasCompressibilityTable>(getter, std::move(kind));
}

// The getter hands out a reference to the array object, and the inner function returns the array's
// values as a vector of their own. That vector is the type DescribeRealArray reads through its
// unchecked cast, so the call to Values() cannot be dropped.
template <typename Getter>
SMemberEntry TableArray(Getter getter, TextFunction label) {
  return NMeta::MakeMemberAccessor<CGasCompressibilityTable>(
      [getter](const CGasCompressibilityTable& t) { return getter(t).Values(); }, DescribeRealArray(std::move(label)));
}

// Scalars and one-dimensional arrays go through TableValue and TableArray. The Z matrix has two
// dimensions, which no helper covers, so its entry is built by hand and reads the whole table from
// the address it is given.
bool RegisterTable() {
  using T = CGasCompressibilityTable;
  auto paren = [](uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); };
  // Copies the matrix row by row, the outer vector being indexed by row. A matrix without rows
  // gives an empty vector and then a node without members.
  auto rows = [](const T& t) {
    std::vector<std::vector<double>> out;
    for (uint32_t r = 0; r < t.GetZMatrix().GetRowCount(); ++r) out.push_back(t.GetZMatrix().GetRow(r).Values());
    return out;
  };
  SMemberEntry matrix;
  matrix.name = NMeta::EmptyTextFunction();
  matrix.describe = [rows](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // The copy has to live until the loop is done, since each row description points into it. The
    // rows are only read, so their addresses stay valid throughout.
    const auto values = rows(*static_cast<const T*>(desc.address));
    STypeValue list(CStr(), CStr(), desc.label);
    unsigned index = 0;
    for (const auto& row : values) {
      const CStr name = CStr::FromUtf8(std::to_string(++index));
      SMemberDesc rowDesc;
      rowDesc.address = &row;
      rowDesc.label = [name] { return name; };
      // Reuses the array description for one row, which appends a list node to the matrix node. A
      // matrix of 2 rows and 3 columns becomes a node with members "1" and "2", each holding
      // values named "1" to "3".
      DescribeRealArray(rowDesc.label).describe(rowDesc, list);
    }
    node.members.push_back(std::move(list));
    return node;
  };
  // The arrays and the matrix carry no text of their own, so their place in this list is what
  // tells them apart. The matrix stands between the liquid molar volumes and the pressures;
  // inserting or reordering entries shifts what a reader finds at a given position.
  return NMeta::RegisterType<T>(
      NMeta::EmptyTextFunction(),
      {TableValue([](const T& t) { return t.GetAtoms(); }, NMeta::DescribeInt32Member(0, Text(3488))),
       TableValue([](const T& t) { return t.GetMolarMassValue(); }, NMeta::DescribeDoubleMember(0, Text(3489))),
       TableValue([](const T& t) { return t.GetMfcGasConstant(); }, NMeta::DescribeDoubleMember(0, Text(3490))),
       TableValue([](const T& t) { return t.GetUseKalrez(); },
                  NMeta::DescribeInt32Member(0, Text(3511), [](int32_t v) { return BoolToStr(v != 0); })),
       TableValue([](const T& t) { return t.GetValue3486(); }, NMeta::DescribeDoubleMember(0, Text(3486))),
       TableValue([](const T& t) { return t.GetValue3503(); }, NMeta::DescribeDoubleMember(0, Text(3503))),
       TableValue([](const T& t) { return t.GetSpecificHeatCapacity(); }, NMeta::DescribeDoubleMember(0, Text(3504))),
       TableValue([](const T& t) { return t.GetCriticalTemperatureValue(); },
                  NMeta::DescribeDoubleMember(0, paren(3509, 3512))),
       TableValue([](const T& t) { return t.GetCriticalPressureValue(); },
                  NMeta::DescribeDoubleMember(0, paren(3514, 3512))),
       TableValue([](const T& t) { return t.GetTriplePointTemperatureValue(); },
                  NMeta::DescribeDoubleMember(0, paren(3509, 3513))),
       TableValue([](const T& t) { return t.GetTriplePointPressure(); },
                  NMeta::DescribeDoubleMember(0, paren(3514, 3513))),
       TableArray([](const T& t) -> const CDoubleArray& { return t.GetTemperatures(); }, {}),
       TableArray([](const T& t) -> const CDoubleArray& { return t.GetSaturationPressures(); }, {}),
       TableArray([](const T& t) -> const CDoubleArray& { return t.GetSublimationPressures(); }, {}),
       TableArray([](const T& t) -> const CDoubleArray& { return t.GetSurfaceTensions(); }, {}),
       TableArray([](const T& t) -> const CDoubleArray& { return t.GetLiquidMolarVolumes(); }, {}), matrix,
       TableArray([](const T& t) -> const CDoubleArray& { return t.GetPressures(); }, {})});
}

bool RegisterCompressibilityData() {
  using C = CCompressibilityDataContainer;
  // The table is nested as a record under its own registration. The free-space flag is converted
  // to int16_t because the 16-bit member description and YesNo both work on that type.
  return NMeta::RegisterType<C>(
      Text(3498),
      {NMeta::MakeMemberAccessor<C>([](const C& c) -> const CGasCompressibilityTable& { return c.GetTable(); },
                                    NMeta::DescribeNestedRecord<CGasCompressibilityTable>(0, {})),
       NMeta::MakeMemberAccessor<C>([](const C& c) { return static_cast<int16_t>(c.GetCorrectFreeSpace()); },
                                    NMeta::DescribeInt16Member(0, Text(3510), YesNo))});
}

// The elements of an iterable in order, each a node named by its position from 1 and described by the
// registration of Element.
template <typename List, typename Element>
SMemberEntry DescribeElements() {
  SMemberEntry entry;
  entry.name = NMeta::EmptyTextFunction();
  entry.describe = [](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    STypeValue list(CStr(), CStr(), desc.label);
    unsigned index = 0;
    for (const Element& element : *static_cast<const List*>(desc.address)) {
      const CStr name = CStr::FromUtf8(std::to_string(++index));
      STypeValue child(CStr(), CStr(), [name] { return name; });
      // The element's registration is looked up by type when the description runs, not when this
      // entry is made. The child node is named by position here, so the element types can be
      // registered with an empty name.
      NMeta::DescribeInto(typeid(Element), &element, {}, child);
      list.members.push_back(std::move(child));
    }
    node.members.push_back(std::move(list));
    return node;
  };
  return entry;
}

bool RegisterPsatTable() {
  using E = NPsatVsT::SElement;
  // Kept in a variable of its own so that the element type is registered whatever the registration
  // of the table returns. Text 3479, the pressure label here, also names dosing code 1 in
  // DosingText, so a change to that string shows in both places.
  const bool element = NMeta::RegisterType<E>(
      NMeta::EmptyTextFunction(), {NMeta::MemberOf(&E::pressure, NMeta::DescribeDoubleMember(0, Text(3479))),
                                   NMeta::MemberOf(&E::temperature, NMeta::DescribeDoubleMember(0, Text(3509)))});
  return NMeta::RegisterType<CPsatVsTDC>(NMeta::EmptyTextFunction(), {NMeta::MakeMemberAccessor<CPsatVsTDC>(
                                                                         [](const CPsatVsTDC& t) { return t.Points(); },
                                                                         DescribeElements<std::vector<E>, E>())}) &&
         element;
}

bool RegisterMassSpecList() {
  using E = SMassSpecTableEntry;
  // Each entry lists its name, then its intensities, then its masses. As with the
  // saturation-pressure table, the result is kept aside so that both registrations run before they
  // are combined.
  const bool entry = NMeta::RegisterType<E>(
      NMeta::EmptyTextFunction(),
      {NMeta::MemberOf(&E::name, NMeta::DescribeTextMember(0, Text(3450))),
       NMeta::MakeMemberAccessor<E>([](const E& e) { return e.intensities.Values(); }, DescribeRealArray(Text(3521))),
       NMeta::MakeMemberAccessor<E>([](const E& e) { return e.masses.Values(); }, DescribeRealArray(Text(3522)))});
  // Registered under the list's identity; the address handed over is the list's.
  return NMeta::RegisterType<NMassSpecList::SMassSpecList>(NMeta::EmptyTextFunction(),
                                                           {DescribeElements<CMassSpecList, E>()}) &&
         entry;
}

// A record's mass-spectrum list, described under the list's identity.
SMemberEntry DescribeMassSpecList(TextFunction label) {
  SMemberEntry entry;
  entry.name = std::move(label);
  entry.describe = [](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    STypeValue child(CStr(), CStr(), desc.label);
    // Uses the same identity under which RegisterMassSpecList entered the list. The registered
    // description casts the address to CMassSpecList, so the described member has to be of that
    // type even though the identity names another one. The node takes its label from the record's
    // entry, as the registration has none.
    NMeta::DescribeInto(typeid(NMassSpecList::SMassSpecList), desc.address, {}, child);
    node.members.push_back(std::move(child));
    return node;
  };
  return entry;
}

bool RegisterAdsorptiveSubsets() {
  using A = CAdsorptiveDataSubset;
  using G = CGasAdsAdsorptiveData;
  // The subset classes add no members of their own to the description. The first lists the record
  // it wraps, and the other two list just their base part, so all three end up showing the same
  // SAdsorptiveData members.
  SMemberEntry record = NMeta::DescribeNestedRecord<SAdsorptiveData>(0, {});
  // The original description is moved into the wrapper before the wrapper takes its place. The
  // wrapper swaps the subset's address for that of its properties, because the inner description
  // expects an SAdsorptiveData and would otherwise read the subset object as one.
  record.describe = [inner = std::move(record.describe)](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // Works on a copy because the description is passed as const. The label and the rest stay as
    // they were and only the address changes.
    SMemberDesc sub = desc;
    sub.address = &static_cast<const A*>(desc.address)->GetProperties();
    return inner(sub, node);
  };
  const bool subset = NMeta::RegisterType<A>(Text(3468), {std::move(record)});
  const bool gas = NMeta::RegisterType<G>(NMeta::EmptyTextFunction(), {NMeta::DescribeBasePart<G, A>()});
  return NMeta::RegisterType<CPsatAdsorptiveData>(Text(8684), {NMeta::DescribeBasePart<CPsatAdsorptiveData, G>()}) &&
         subset && gas;
}

bool RegisterAdsorptiveData() {
  using S = SAdsorptiveData;
  // Each entry pairs a member with a description of the matching kind: typed numbers show their
  // unit, the 16-bit flags show yes or no, and code members go through their text functions. The
  // reference factors need an accessor instead of a member pointer, since the description reads a
  // vector and not the array object.
  return NMeta::RegisterType<S>(
      NMeta::EmptyTextFunction(),
      {Member(&S::gasName, NMeta::DescribeTextMember(0, Text(3464))),
       Member(&S::mnemonic, NMeta::DescribeTextMember(0, Text(3470))),
       Member(&S::dosingMode, NMeta::DescribeEnumMember(0, Text(3471), DosingText, 2)),
       Member(&S::maxManifoldPressure, DescribeTyped<DManifoldPress>(Text(3482))),
       Member(&S::nonCondensable, NMeta::DescribeInt16Member(0, Text(3483), YesNo)),
       Member(&S::nonIdeality, DescribeTyped<DNonIdeality>(Text(3484))),
       Member(&S::densityConversionFactor, DescribeTyped<DDCF>(Text(3485))),
       Member(&S::hardSphereDiameter, NMeta::DescribeDoubleMember(0, Text(3486))),
       Member(&S::crossSectionalArea, DescribeTyped<DAdsorbateCSArea>(Text(3487))),
       Member(&S::molecularWeight, DescribeTyped<DAdsorbateMolWeight>(Text(3489))),
       Member(&S::mfcGasConstant, DescribeTyped<DMFCGasConstant>(Text(3490))),
       Member(&S::psatTable, NMeta::DescribeNestedRecord<CPsatVsTDC>(0, Text(3491))),
       Member(&S::compressibilityText, NMeta::DescribeTextMember(0, Text(3492))),
       Member(&S::compressibilityCorrection, NMeta::DescribeEnumMember(0, Text(3493), CorrectionText, 2)),
       Member(&S::vaporPressureRelation, NMeta::DescribeEnumMember(0, Text(3494), RelationText, 2)),
       Member(&S::antoineA, DescribeTyped<DVaporParamA>(TextThenLetter(3475, u'A'))),
       Member(&S::antoineB, DescribeTyped<DVaporParamB>(TextThenLetter(3475, u'B'))),
       Member(&S::antoineC, DescribeTyped<DVaporParamC>(TextThenLetter(3475, u'C'))),
       Member(&S::antoineLowTemperature, DescribeTyped<DKelvin2>(Text(3496))),
       Member(&S::antoineHighTemperature, DescribeTyped<DKelvin2>(Text(3497))),
       Member(&S::massSpecList, DescribeMassSpecList(Text(3476))),
       NMeta::MakeMemberAccessor<S>([](const S& s) { return s.referenceFactors.Values(); },
                                    DescribeRealArray(MakeTextFunctionParen(Text(3476), Text(3477)))),
       Member(&S::compressibility, NMeta::DescribeNestedRecord<CCompressibilityDataContainer>(0, Text(3498))),
       Member(&S::chargeFromInlet, NMeta::DescribeInt16Member(0, Text(3499), YesNo)),
       Member(&S::purify, NMeta::DescribeInt16Member(0, Text(3500), YesNo)),
       Member(&S::controlVaporTemperature, NMeta::DescribeInt16Member(0, Text(3501), YesNo)),
       Member(&S::vaporTemperature, DescribeTyped<DVaporTemperature>(Text(3502))),
       Member(&S::thermalConductivity, DescribeTyped<DThermalConductivity>(Text(3503))),
       Member(&S::spectrumMasses, DescribeTypedList<IMSMZRatio>(Text(3782))),
       Member(&S::spectrumIntensities, DescribeTypedList<IMSIntensity>(Text(3783))),
       Member(&S::blend, NMeta::DescribeInt16Member(0, Text(3505), YesNo)),
       Member(&S::activeGasConcentration, DescribeTyped<DActiveGasPctConc>(Text(3506))),
       Member(&S::balanceGasName, NMeta::DescribeTextMember(0, Text(3507))),
       Member(&S::activeGasName, NMeta::DescribeTextMember(0, Text(3508))),
       Member(&S::componentInUse, DescribeList<std::vector<uint16_t>>(Text(3784),
                                                                      [](uint16_t v) {
                                                                        const CStr text =
                                                                            CStr::FromUtf8(std::to_string(v));
                                                                        return std::pair{text, text};
                                                                      })),
       Member(&S::componentNames, DescribeList<std::vector<CStr>>(Text(3785),
                                                                  [](const CStr& v) {
                                                                    // The value is the bare name and the display puts it
                                                                    // in quotes, so an empty component name shows as a
                                                                    // pair of quotes and not as nothing.
                                                                    return std::pair{v, CStr(u"\"") + v + CStr(u"\"")};
                                                                  })),
       Member(&S::componentConcentrations, DescribeTypedList<DActiveGasPctConc>(Text(3786)))});
}

}  // namespace

bool RegisterGasMemberDescriptions() {
  // A function-local static is initialized once, even when several threads arrive together. A
  // false result is kept as well, so a failed registration is not tried again.
  static const bool registered = [] {
    const bool table = RegisterTable();
    const bool data = RegisterCompressibilityData();
    const bool psat = RegisterPsatTable();
    const bool spectra = RegisterMassSpecList();
    const bool subsets = RegisterAdsorptiveSubsets();
    // The earlier results were stored first, so a failure in one of them does not keep the others
    // from being registered. RegisterAdsorptiveData stands first in the chain for the same reason:
    // behind a false operand it would be skipped.
    return RegisterAdsorptiveData() && table && data && psat && spectra && subsets;
  }();
  return registered;
}
