// The member descriptions of gas-adsorption collected data, its pressure table and its kept adsorptive,
// as scripts and exports list them.
#include <memory>
#include <sstream>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "sample/collected/CollPsatAdsorptiveData.h"
#include "sample/collected/GasAdsCollectedData.h"

namespace {

// Labels travel as functions and not as finished text; the matrix describer below calls its label
// at the moment a value is described.
TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }

// "rows=%u cols=%u", then "%d:" and every value followed by ",", one line per row; the label and a
// blank first when there is a label.
NMeta::SMemberEntry DescribeMatrix(TextFunction label) {
  // The lambda captures nothing: the address of the matrix and the label both reach it through the
  // descriptor. The cast from the untyped address is unchecked, so this entry may be bound to a
  // CDoubleMatrix member and to no other type.
  NMeta::SMemberEntry entry;
  entry.name = label;
  entry.describe = [](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    // A null address has to be caught before the cast and dereference below; the node then gets an
    // empty member instead.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& matrix = *static_cast<const CDoubleMatrix*>(desc.address);
    const CStr caption = desc.label ? desc.label() : CStr();
    std::ostringstream out;
    // Fourteen significant digits, where the stream's default of six would shorten the values: one
    // third is written as 0.33333333333333.
    out.precision(14);
    if (!caption.IsEmpty()) out << caption.ToUtf8() << ' ';
    out << "rows=" << matrix.GetRowCount() << " cols=" << matrix.GetColumnCount();
    for (uint32_t r = 0; r < matrix.GetRowCount(); ++r) {
      // Row numbers start at 1 and the comma after the last value stays. A 2 by 2 matrix of 1, 2,
      // 3, 4 gives "rows=2 cols=2", then "1:1,2," and "2:3,4,".
      out << '\n' << (r + 1) << ':';
      for (double value : matrix.GetRow(r).Values()) out << value << ',';
    }
    const CStr text = CStr::FromUtf8(out.str());
    node.members.emplace_back(text, text, desc.label);
    return node;
  };
  return entry;
}

// The values separated by ",".
NMeta::SMemberEntry DescribeArray(TextFunction label) {
  NMeta::SMemberEntry entry;
  entry.name = label;
  // Unlike the matrix text, this one holds neither label nor count, so an empty array yields an
  // empty text. The address must be that of a CDoubleArray, for the cast cannot check it.
  entry.describe = [](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    std::ostringstream out;
    out.precision(14);
    for (double value : static_cast<const CDoubleArray*>(desc.address)->Values()) out << value << ',';
    const CStr text = CStr::FromUtf8(out.str());
    node.members.emplace_back(text, text, desc.label);
    return node;
  };
  return entry;
}

// Codes 0 and 1 have texts of their own; whatever else a record holds, negative numbers included,
// shares the third text, so no code is left without one.
CStr EnteredTypeText(int32_t type) {
  switch (type) {
    case 0: return CStr::CStrFromId(3543);
    case 1: return CStr::CStrFromId(3544);
    default: return CStr::CStrFromId(3433);
  }
}

}  // namespace

// Makes three registrations, the two nested types first and then the collected data that refers to
// them, and returns the result of the last. Being a member function, it may take pointers to the
// class's fields whatever their access.
bool CGasAdsCollectedData::RegisterMemberDescriptions() {
  using NMeta::MakeMemberAccessor;
  NMeta::RegisterType<CCollPsatAdsorptiveData>(
      Text(3468), {NMeta::DescribeBasePart<CCollPsatAdsorptiveData, CGasAdsAdsorptiveData>()});
  // These entries go through getters instead of field pointers. The count and the entered type are
  // cast to the integer widths the accessors hand on, so a changed getter type does not alter what
  // the describers receive.
  NMeta::RegisterType<CGasCollPressTable>(
      Text(8695), {MakeMemberAccessor<CGasCollPressTable>([](const CGasCollPressTable& t) { return t.GetPointTable(); },
                                                          NMeta::DescribeNestedRecord<CPressureTable>(0, {})),
                   MakeMemberAccessor<CGasCollPressTable>(
                       [](const CGasCollPressTable& t) { return static_cast<int32_t>(t.GetAdsorptionCount()); },
                       NMeta::DescribeInt32Member(0, MakeTextFunctionParen(Text(3524), Text(8765)))),
                   MakeMemberAccessor<CGasCollPressTable>(
                       [](const CGasCollPressTable& t) { return static_cast<int16_t>(t.GetEnteredType()); },
                       NMeta::DescribeEnumMember(0, Text(3465), EnteredTypeText, 2))});
  // Most fields are described in place. The kept adsorptive is held by a unique_ptr, so its entry
  // needs ThroughPointer to get from the pointer to the record itself.
  return NMeta::RegisterType<CGasAdsCollectedData>(
      Text(3438),
      {NMeta::DescribeBasePart<CGasAdsCollectedData, CollectedDataBase>(),
       NMeta::MemberOf(&CGasAdsCollectedData::m_pressureTable,
                       NMeta::DescribeNestedRecord<CGasCollPressTable>(0, Text(8695))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_poAndT, NMeta::DescribeNestedRecord<CGasCollPoAndT>(0, Text(8680))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_freeSpace,
                       NMeta::DescribeNestedRecord<CGasCollFreespace>(0, Text(8692))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_freeSpaceFactor, NMeta::DescribeDoubleMember(0, Text(8764))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_nonIdealityCorrection, NMeta::DescribeDoubleMember(0, Text(3484))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_compressibilityText, NMeta::DescribeTextMember(0, Text(3492))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_massSpectra,
                       DescribeMatrix(MakeTextFunctionJoin(Text(3523), Text(3476)))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_massList, DescribeArray(MakeTextFunctionJoin(Text(3522), Text(3476)))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_compressibility,
                       NMeta::DescribeNestedRecord<CCompressibilityDataContainer>(0, Text(3498))),
       NMeta::MemberOf(&CGasAdsCollectedData::m_psatAdsorptive,
                       NMeta::ThroughPointer<std::unique_ptr<CCollPsatAdsorptiveData>>(
                           NMeta::DescribeNestedRecord<CCollPsatAdsorptiveData>(0, Text(8684))))});
}
