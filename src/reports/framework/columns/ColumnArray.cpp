/*
 * Supplies the default columns and display texts of the Dubinin column set, and registers a
 * description that lists its positions for the metadata tree. The first set constructed, or an
 * explicit call, triggers the registration, which runs once. The column choice takes its texts
 * from GetColumnTexts and the descriptions take theirs from KindLabel, so a change of the
 * enumeration has to be followed in both.
 */
#include "reports/framework/columns/ColumnArray.h"

#include <string>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

namespace {

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }

// The member-description texts of the Dubinin column ids.
TextFunction KindLabel(int kind) {
  // Stored ids are read unchecked, so an unknown one can arrive here; 9, for example, gets the
  // same text as None.
  switch (static_cast<EDUBColumnEnum>(kind)) {
    case EDUBColumnEnum::RelativePressure: return MakeTextFunctionParen(Text(3514), Text(3543));
    case EDUBColumnEnum::AbsolutePressure: return MakeTextFunctionParen(Text(3514), Text(3544));
    case EDUBColumnEnum::QuantityAdsorbed: return Text(8804);
    case EDUBColumnEnum::LogQuantityAdsorbed: return MakeTextFunctionParen(Text(8804), Text(3593));
    case EDUBColumnEnum::TransformedPressure: return Text(8820);
    case EDUBColumnEnum::PoreDistribution: return MakeTextFunctionParen(Text(8777), Text(3581));
    case EDUBColumnEnum::PoreWidth: return Text(8821);
    default: return Text(3590);
  }
}

// The six ids as one member, each position labelled by its number from 1 and valued by its id's text.
template <typename Array>
NMeta::SMemberEntry Positions(TextFunction label, CStr (*kindText)(int)) {
  NMeta::SMemberEntry entry;
  entry.name = std::move(label);
  entry.describe = [kindText](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    // Without an object there are no ids to read, so only an empty member is added.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& columns = *static_cast<const Array*>(desc.address);
    NMeta::STypeValue ids(CStr(), CStr(), desc.label);
    for (int i = 0; i < Array::kCount; ++i) {
      const CStr position = CStr::FromUtf8(std::to_string(i + 1));
      const int kind = columns.GetColumn(i);
      // The label function captures its text by value because it can be called after the loop's
      // variable is gone. With the default set the first entry holds id 2 and its text, labelled
      // 1.
      ids.members.emplace_back(CStr::FromUtf8(std::to_string(kind)), kindText(kind), [position] { return position; });
    }
    node.members.push_back(std::move(ids));
    return node;
  };
  return entry;
}

bool RegisterAll() {
  return NMeta::RegisterType<CDUBColumnArray>(
      NMeta::EmptyTextFunction(),
      {NMeta::MakeMemberAccessor<CDUBColumnArray>([](const CDUBColumnArray& c) -> const CDUBColumnArray& { return c; },
                                                  Positions<CDUBColumnArray>(Text(3589), &CDUBColumnArray::KindText))});
}

}  // namespace

bool RegisterColumnArrayDescriptions() {
  // The static is initialised on the first call only; later calls return the kept answer.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

CDUBColumnArray::CDUBColumnArray() {
  RegisterColumnArrayDescriptions();
  // The base starts with six zeros, which stand for empty positions, so the defaults have to be
  // set here.
  CDUBColumnArray::SetDefaults();
}

// Pore width, id 7, can be chosen but is not among the six defaults.
void CDUBColumnArray::SetDefaults() { SetAll({2, 1, 3, 4, 5, 6}); }

void CDUBColumnArray::GetColumnTexts(int /*index*/, std::vector<CStr>& texts) const {
  // The texts must stay in enumeration order because the dialog uses a text's index as the column
  // id: 5635 is index 0, None, and 5640 is index 5, the transformed pressure, whose text takes the
  // unit label.
  for (uint32_t id = 5635; id <= 5642; ++id) {
    if (id == 5640)
      texts.push_back(FormatId(id, GetUT_InvRelativePressure().GetLabel()));
    else
      texts.push_back(CStr::CStrFromId(id));
  }
}

CStr CDUBColumnArray::KindText(int kind) { return KindLabel(kind)(); }
