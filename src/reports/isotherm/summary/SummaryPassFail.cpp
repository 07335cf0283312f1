/*
 * Stores, labels and describes one pass/fail entry, in which the kind number selects the typed
 * number of both limits, the label and the name. Reading therefore takes the kind first, gives the
 * limits their typed number from it, and only then loads their values. A static table and a
 * switch, both indexed by kind, supply these choices, and kinds above 30 fall back to a generic
 * number and text. Constructing an entry also registers the description through which its members
 * are read by label.
 */
#include "reports/isotherm/summary/SummaryPassFail.h"

#include <istream>
#include <ostream>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"

namespace {

// Yields a function that produces the text when called, not the text itself, so labels can be
// combined first and resolved later.
TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
// A (B, C, ...): the label forms of the kinds.
TextFunction Paren(uint32_t a, TextFunction inner) { return MakeTextFunctionParen(Text(a), std::move(inner)); }
TextFunction List(uint32_t b, uint32_t c) { return MakeTextFunctionJoin(Text(b), Text(c)); }
TextFunction List(uint32_t b, uint32_t c, uint32_t d) { return MakeTextFunctionJoin3(Text(b), Text(c), Text(d)); }
// "A, B (...)".
TextFunction Pair(uint32_t a, uint32_t b, TextFunction inner) {
  return MakeTextFunctionParen(MakeTextFunctionJoin(Text(a), Text(b)), std::move(inner));
}

// The typed numbers a limit can take. Kinds with the same name prefix can differ here: 16 and 17
// share prefix 6154, yet one is limited as an area and the other as a volume.
enum ELimit { kArea, kVolume, kWidth, kNanoparticle, kCapacity };

struct SKind {
  ELimit limit;
  uint32_t prefix;
};

// Limit typed number and name prefix, by kind.
constexpr SKind kKinds[kPassFailKindCount] = {
    {kArea, 6151},  {kArea, 6151},     {kArea, 6151},   {kArea, 6151},          {kArea, 6151},   {kArea, 6151},
    {kArea, 6151},  {kVolume, 6152},   {kVolume, 6152}, {kVolume, 6152},        {kVolume, 6152}, {kVolume, 6152},
    {kWidth, 6153}, {kWidth, 6153},    {kWidth, 6153},  {kNanoparticle, 10347}, {kArea, 6154},   {kVolume, 6154},
    {kArea, 6155},  {kCapacity, 6155}, {kArea, 6156},   {kVolume, 6156},        {kWidth, 6156},  {kVolume, 6157},
    {kWidth, 6157}, {kArea, 6151},     {kArea, 6151},   {kVolume, 6152},        {kVolume, 6152}, {kWidth, 6153},
    {kWidth, 6153},
};

// Each label is put together from shared words. Kind 0 becomes text 3627 followed by texts 8785
// and 8794 in parentheses; kind 7 joins texts 3525 and 3581 before its parentheses. The case
// numbers follow EPassFailType, so a kind added there needs a case here, an entry in kKinds and a
// higher kPassFailKindCount.
TextFunction KindLabel(int kind) {
  switch (kind) {
    case 0: return Paren(3627, List(8785, 8794));
    case 1: return Paren(3627, List(8785, 8795));
    case 2: return Paren(3627, Text(8787));
    case 3: return Paren(3627, List(8788, 8798));
    case 4: return Paren(3627, List(8788, 3603));
    case 5: return Paren(3627, List(8786, 8765, 3584));
    case 6: return Paren(3627, List(8786, 8784, 3584));
    case 7: return Pair(3525, 3581, List(8786, 8765, 3604));
    case 8: return Pair(3525, 3581, List(8786, 8784, 3604));
    case 9: return Pair(3525, 3581, List(8788, 8798));
    case 10: return Pair(3525, 3581, List(8786, 8765, 3584));
    case 11: return Pair(3525, 3581, List(8786, 8784, 3584));
    case 12: return Pair(3644, 3581, Text(3591));
    case 13: return Pair(3644, 3581, List(8786, 8765, 3591));
    case 14: return Pair(3644, 3581, List(8786, 8784, 3591));
    case 15: return Text(8796);
    case 16: return Paren(3627, List(8789, 8798));
    case 17: return Pair(3525, 3581, List(8789, 8798));
    case 18: return Paren(3627, List(8790, 8798));
    case 19: return Paren(8797, Text(8789));
    case 20: return Paren(3627, List(8792, 3584));
    case 21: return Pair(3525, 3581, List(8792, 3584));
    case 22: return Pair(3605, 3581, Text(8792));
    case 23: return Pair(3525, 3581, List(8793, 3550));
    case 24: return Pair(3557, 3581, List(8793, 3606));
    case 25: return Paren(3627, List(8791, 8765, 3584));
    case 26: return Paren(3627, List(8791, 8784, 3584));
    case 27: return Pair(3525, 3581, List(8791, 8765, 3584));
    case 28: return Pair(3525, 3581, List(8791, 8784, 3584));
    case 29: return Pair(3644, 3581, List(8791, 8765, 3591));
    case 30: return Pair(3644, 3581, List(8791, 8784, 3591));
    default: return Text(3433);
  }
}

// The stored value of a limit, read into the number without its range snapping.
void ReadLimit(CDataArchive& archive, TFormattedNumeric<double>& limit) {
  double value = 0;
  archive.Transfer(value);
  // A failed read leaves the limit as it was. The definition is taken from the limit itself, so
  // the caller must have given it the typed number of the kind beforehand.
  if (archive.IsGood()) limit = TFormattedNumeric<double>(limit.GetDefinitionPtr(), value);
}

// Three helpers build the accessors: switches are presented as yes/no text, pressures and limits
// as plain doubles, and messages straight from the member. The limits pass only their value,
// without the unit of the kind.
bool RegisterAll() {
  using E = CSummaryPassFail;
  const auto flag = [](uint16_t E::*member, uint32_t label) {
    return NMeta::MakeMemberAccessor<E>([member](const E& e) { return CStr(BoolToStr(e.*member != 0)); },
                                        NMeta::DescribeTextMember(0, Text(label)));
  };
  const auto number = [](auto getter, TextFunction label) {
    return NMeta::MakeMemberAccessor<E>(getter, NMeta::DescribeDoubleMember(0, std::move(label)));
  };
  const auto text = [](CStr E::*member, TextFunction label) {
    return NMeta::MemberOf(member, NMeta::DescribeTextMember(0, std::move(label)));
  };
  return NMeta::RegisterType<E>(
      Text(8783),
      {flag(&E::m_enabled, 3601),
       NMeta::MakeMemberAccessor<E>([](const E& e) { return static_cast<int32_t>(e.m_kind); },
                                    NMeta::DescribeEnumMember(0, Text(3465), &GetPassFailKindText, 4)),
       flag(&E::m_lowerLimitOn, 3599), flag(&E::m_upperLimitOn, 3600),
       number([](const E& e) { return e.m_adsPoreVolumePressure; }, Paren(3514, List(3543, 8765))),
       number([](const E& e) { return e.m_desPoreVolumePressure; }, Paren(3514, List(3543, 8784))),
       number([](const E& e) { return e.m_lowerLimit.GetValue(); }, Paren(3451, Text(3599))),
       number([](const E& e) { return e.m_upperLimit.GetValue(); }, Paren(3451, Text(3600))),
       text(&E::m_upperFailMessage, Paren(3602, Text(3600))), text(&E::m_lowerFailMessage, Paren(3602, Text(3599)))});
}

}  // namespace

TFormattedNumeric<double> GetLimitValueForKind(int kind) {
  // The bounds test protects the table lookup, since a kind read from a file can be any 16-bit
  // number.
  if (kind < 0 || kind >= kPassFailKindCount) return DGeneric();
  switch (kKinds[kind].limit) {
    case kArea: return DSurfaceArea();
    case kVolume: return DPoreVolume();
    case kWidth: return DPoreWidth3();
    case kNanoparticle: return DNanoparticleSize();
    case kCapacity: return DMonolayerCapacity();
  }
  return DGeneric();
}

TextFunction GetPassFailKindLabel(int kind) { return KindLabel(kind); }
CStr GetPassFailKindText(int kind) { return KindLabel(kind)(); }

CStr GetPassFailKindName(const CSummaryPassFail& entry) {
  const int kind = entry.m_kind;
  // Kind 7 gives prefix 6152 followed by text 6098. Above 30 only the prefix has a fallback, text
  // 3140; the second id is still 6091 plus the kind.
  const uint32_t prefix = kind < kPassFailKindCount ? kKinds[kind].prefix : 3140;
  return CStr::CStrFromId(prefix) + CStr::CStrFromId(6091 + static_cast<uint32_t>(kind));
}

bool RegisterSummaryPassFailDescription() {
  // The static local makes the registration run once, however many entries are constructed.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

CSummaryPassFail::CSummaryPassFail() : m_upperLimit(DGeneric(0.0)), m_lowerLimit(DGeneric(0.0)) {
  RegisterSummaryPassFailDescription();
}

void CSummaryPassFail::SetDefaults() {
  m_enabled = m_kind = m_lowerLimitOn = m_upperLimitOn = 0;
  m_adsPoreVolumePressure = m_desPoreVolumePressure = 0.3;
  m_lowerFailMessage = CStr();
  m_upperFailMessage = CStr();
}

// Serves reading and writing alike, so the order of these calls is the stored order and both
// directions change together.
void CSummaryPassFail::TransferHead(CDataArchive& archive) {
  archive.Transfer(m_enabled);
  archive.Transfer(m_kind);
  archive.Transfer(m_lowerLimitOn);
  archive.Transfer(m_upperLimitOn);
  archive.Transfer(m_adsPoreVolumePressure);
  archive.Transfer(m_desPoreVolumePressure);
}

// The version byte lies ahead of the members and decides only how the messages are stored. Any
// failed read ends in false, and members read before the failure keep their new values.
bool CSummaryPassFail::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  uint8_t version = 1;
  // A version byte that cannot be read counts as version 1.
  if (!in.read(reinterpret_cast<char*>(&version), 1)) {
    version = 1;
    in.clear(in.rdstate() & ~std::ios::failbit);
  }
  TransferHead(archive);
  if (!archive.IsGood()) return false;
  // Must come after the head, which supplies the kind, and before ReadLimit, which keeps the
  // definition set here.
  m_lowerLimit = GetLimitValueForKind(m_kind);
  m_upperLimit = GetLimitValueForKind(m_kind);
  ReadLimit(archive, m_lowerLimit);
  ReadLimit(archive, m_upperLimit);
  if (version >= 2) {
    archive.Transfer(m_upperFailMessage);
    archive.Transfer(m_lowerFailMessage);
  } else if (archive.IsGood()) {
    // Version 1 has two fixed fields of 80 bytes, 160 in all, whatever the length of the text; the
    // upper message comes first, as in version 2.
    m_upperFailMessage.ReadNarrowChars(in, kOldMessageLength);
    m_lowerFailMessage.ReadNarrowChars(in, kOldMessageLength);
  }
  return archive.IsGood();
}

// Writes version 2 in every case, so an entry read from a version 1 record is stored with the
// newer message form. The values go lower before upper, but the messages upper before lower;
// ReadMembers relies on both orders.
bool CSummaryPassFail::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  uint8_t version = kVersion;
  archive.Transfer(version);
  TransferHead(archive);
  double lower = m_lowerLimit.GetValue(), upper = m_upperLimit.GetValue();
  archive.Transfer(lower);
  archive.Transfer(upper);
  archive.Transfer(m_upperFailMessage);
  archive.Transfer(m_lowerFailMessage);
  return archive.IsGood();
}
