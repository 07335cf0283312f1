/*
 * Supplies the default columns, the choice texts and the member descriptions of three pore table
 * column sets. Each set holds numeric column ids, and two kinds of text hang on them:
 * GetColumnTexts lists the choices for a position, and KindText names a stored id in a
 * description. The constructors register the descriptions once and then load the defaults. The
 * order of the string ids must follow the enum values, because a choice is matched by its place in
 * the list.
 */
#include "reports/pore/common/PoreColumns.h"

#include <array>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

namespace {

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }
// "a (b, c)".
TextFunction ParenPair(uint32_t a, uint32_t b, uint32_t c) {
  return MakeTextFunctionParen(Text(a), MakeTextFunctionJoin(Text(b), Text(c)));
}

CStr Name(const TextFunction& text) { return text(); }

// The column set's generic part: the six stored ids as one indexed member named 3589, each element
// named by its position from 1; the set itself is that part.
template <typename Array>
bool RegisterColumns(CStr (*kindText)(int)) {
  using Base = typename Array::CColumnArray;
  using Columns = std::array<uint16_t, Array::kCount>;
  // The result is kept in a variable so that the derived set is registered even if the base part
  // reports a failure.
  const bool base = NMeta::RegisterType<Base>(
      NMeta::EmptyTextFunction(),
      {NMeta::MakeMemberAccessor<Base>(
          [](const Base& a) -> Columns { return a.GetStoredColumns(); },
          NMeta::DescribeIndexedArray(
              0, Text(3589),
              NMeta::DescribeEnumMember(
                  0, NMeta::EmptyTextFunction(), [kindText](int32_t v) { return kindText(v); }, 2),
              Array::kCount, sizeof(uint16_t), &NMeta::PositionName))});
  return NMeta::RegisterType<Array>(NMeta::EmptyTextFunction(), {NMeta::DescribeBasePart<Array, Base>()}) && base;
}

bool RegisterAll() {
  // Separate variables make all three registrations run; chained directly with &&, a false from
  // one would skip those after it.
  const bool bjh = RegisterColumns<BJHColumnArray>(&BJHColumnArray::KindText);
  const bool hk = RegisterColumns<HKColumnArray>(&HKColumnArray::KindText);
  const bool mp = RegisterColumns<MPColumnArray>(&MPColumnArray::KindText);
  return bjh && hk && mp;
}

// The selection is read at each call, so the texts follow a change of the pore dimension.
CStr PoreDimensionWord() { return GetUnitSelection_BJHPoreDim()->GetSelectedText(); }
CStr PoreDimensionLabel() { return GetUT_BJHPoreDim().GetLabel(); }

}  // namespace

bool RegisterPoreColumnDescriptions() {
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

BJHColumnArray::BJHColumnArray() {
  RegisterPoreColumnDescriptions();
  // The qualified name states which override runs, since a constructor does not dispatch to a more
  // derived class.
  BJHColumnArray::SetDefaults();
}

void BJHColumnArray::SetDefaults() { SetAll({11, 1, 2, 3, 6, 7}); }

void BJHColumnArray::GetColumnTexts(int /*index*/, std::vector<CStr>& texts) const {
  // Twelve ids in enum order, so that a text's position is id - 5290: 5291 is position 1,
  // AverageWidth, and 5301 is position 11, SizeRange. A new column needs its string id in the same
  // sequence.
  for (uint32_t id = 5290; id <= 5301; ++id) {
    switch (id) {
      case 5291:
      case 5301: texts.push_back(FormatId(id, PoreDimensionWord())); break;
      case 5294:
      case 5295:
      case 5298:
      case 5299: texts.push_back(FormatId(id, PoreDimensionLabel())); break;
      default: texts.push_back(CStr::CStrFromId(id));
    }
  }
}

// Unlike the choice texts, these names do not depend on the pore-dimension selection, so a
// description reads the same whatever the user has chosen.
CStr BJHColumnArray::KindText(int kind) {
  switch (static_cast<BJHColumnEnum>(kind)) {
    case BJHColumnEnum::None: return Name(Text(3590));
    case BJHColumnEnum::AverageWidth: return Name(ParenPair(3644, 3581, 3591));
    case BJHColumnEnum::IncrementalVolume: return Name(ParenPair(3525, 3581, 3532));
    case BJHColumnEnum::CumulativeVolume: return Name(ParenPair(3525, 3581, 3584));
    case BJHColumnEnum::DifferentialVolume: return Name(Paren(8777, 3581));
    case BJHColumnEnum::LogDifferentialVolume: return Name(Paren(8778, 3581));
    case BJHColumnEnum::IncrementalArea: return Name(ParenPair(3585, 3581, 3532));
    case BJHColumnEnum::CumulativeArea: return Name(ParenPair(3585, 3581, 3584));
    case BJHColumnEnum::DifferentialArea: return Name(Paren(8779, 3581));
    case BJHColumnEnum::LogDifferentialArea: return Name(Paren(8780, 3581));
    case BJHColumnEnum::RelativePressure: return Name(Paren(3514, 3543));
    case BJHColumnEnum::SizeRange: return Name(Paren(3644, 3536));
  }
  return Name(Text(3433));
}

HKColumnArray::HKColumnArray() {
  RegisterPoreColumnDescriptions();
  HKColumnArray::SetDefaults();
}

void HKColumnArray::SetDefaults() { SetAll({2, 1, 3, 4, 5, 6}); }

void HKColumnArray::GetColumnTexts(int /*index*/, std::vector<CStr>& texts) const {
  // Position is id - 5810, which gives the seven values of HKColumnEnum in order, from None at
  // 5810 to DifferentialVolume at 5816.
  for (uint32_t id = 5810; id <= 5816; ++id) texts.push_back(CStr::CStrFromId(id));
}

CStr HKColumnArray::KindText(int kind) {
  switch (static_cast<HKColumnEnum>(kind)) {
    case HKColumnEnum::None: return Name(Text(3590));
    case HKColumnEnum::RelativePressure: return Name(Paren(3514, 3543));
    case HKColumnEnum::AbsolutePressure: return Name(Paren(3514, 3544));
    case HKColumnEnum::QuantityAdsorbed: return Name(Text(8804));
    case HKColumnEnum::PoreWidth: return Name(Paren(3557, 3581));
    case HKColumnEnum::CumulativeVolume: return Name(ParenPair(3525, 3581, 3584));
    case HKColumnEnum::DifferentialVolume: return Name(Paren(8777, 3581));
  }
  return Name(Text(3433));
}

MPColumnArray::MPColumnArray() {
  RegisterPoreColumnDescriptions();
  MPColumnArray::SetDefaults();
}

// Interval and mean thickness in their fixed places, then incremental, cumulative and differential
// volume and incremental area.
void MPColumnArray::SetDefaults() { SetAll({8, 9, 1, 2, 3, 4}); }

void MPColumnArray::GetColumnTexts(int index, std::vector<CStr>& texts) const {
  if (index == 0) {
    texts.push_back(CStr::CStrFromId(5977));
  } else if (index == 1) {
    texts.push_back(CStr::CStrFromId(5967));
  } else {
    // Position is id - 5970, so the list covers kinds 0 to 6. The two fixed columns, 8 and 9, are
    // not offered here.
    for (uint32_t id = 5970; id <= 5976; ++id) texts.push_back(CStr::CStrFromId(id));
  }
}

// For positions 0 and 1 the requested kind is replaced by the fixed one: SetColumn(0, 3) stores 8,
// the interval. The range check comes first, so a kind of 10 changes nothing at any position.
void MPColumnArray::SetColumn(int index, int kind) {
  if (kind > 9) return;
  if (index == 0)
    CColumnArray::SetColumn(0, int(MPColumnEnum::Interval));
  else if (index == 1)
    CColumnArray::SetColumn(1, int(MPColumnEnum::MeanThickness));
  else
    CColumnArray::SetColumn(index, kind);
}

// Answers a place in the list from GetColumnTexts, not the stored id. Position 0 stores 8, but its
// list has one text, so the only valid place is 0; the descriptions read the real ids through
// GetStoredColumns.
int MPColumnArray::GetColumn(int index) const { return index == 0 || index == 1 ? 0 : CColumnArray::GetColumn(index); }

CStr MPColumnArray::KindText(int kind) {
  // Kind 7 has no enumerator and falls to the no-value text, like anything outside the range.
  switch (kind) {
    case 0: return Name(Text(3590));
    case 1: return Name(ParenPair(3525, 3581, 3532));
    case 2: return Name(ParenPair(3525, 3581, 3584));
    case 3: return Name(Paren(8777, 3581));
    case 4: return Name(ParenPair(3585, 3581, 3532));
    case 5: return Name(ParenPair(3585, 3581, 3584));
    case 6: return Name(Paren(8779, 3581));
    case 8: return Name(Paren(8819, 3581));
    case 9: return Name(ParenPair(8819, 3581, 3591));
    default: return Name(Text(3433));
  }
}
