/*
 * Reads and writes one user parameter by its version byte and keeps the fixed table of three. In
 * version 1 the name is a fixed run of narrow characters, in version 2 the archive's own text
 * form; value and flag follow in both. Saving uses the current version only, so an old record
 * changes its form when it is written again.
 */
#include "sample/info/UserParameter.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"

namespace {

constexpr uint32_t kDefaultName = 1677;
constexpr int kVersion1NameWidth = 16;

bool RegisterUserParameter() {
  using P = CUserParameter;
  return NMeta::RegisterType<P>(
      MakeTextFunctionFromId(3439),
      {NMeta::MakeMemberAccessor<P>([](const P& p) { return p.name; },
                                    NMeta::DescribeTextMember(0, MakeTextFunctionFromId(3450))),
       NMeta::MakeMemberAccessor<P>([](const P& p) { return p.value; },
                                    NMeta::DescribeDoubleMember(0, MakeTextFunctionFromId(3451))),
       NMeta::MakeMemberAccessor<P>([](const P& p) { return static_cast<int16_t>(p.flag); },
                                    NMeta::DescribeInt16Member(0, MakeTextFunctionFromId(3452),
                                                               [](int16_t flag) { return BoolToStr(flag != 0); }))});
}

}  // namespace

CUserParameter::CUserParameter() {
  static const bool kRegistered = RegisterUserParameter();
  (void)kRegistered;
  Clear();
}

void CUserParameter::Clear() {
  name = CStr::CStrFromId(kDefaultName);
  value = 0.0;
  flag = 1;
}

bool CUserParameter::Read(std::istream& in) {
  CDataArchive archive(in);
  uint8_t version = 0;
  archive.Transfer(version);
  // Versions 0 and above 2 are refused before a member is touched, so the parameter keeps its
  // content.
  if (!archive.IsGood() || version == 0 || version > kVersion) return false;
  if (version == 1)
    name.ReadNarrowChars(in, kVersion1NameWidth);
  else
    archive.Transfer(name);
  archive.Transfer(value);
  archive.Transfer(flag);
  return archive.IsGood() && in.good();
}

bool CUserParameter::Write(std::ostream& out) const {
  CDataArchive archive(out);
  uint8_t version = kVersion;
  // Transfer serves both directions and this method is const, so it is given copies instead of the
  // members.
  CStr text = name;
  double number = value;
  uint16_t word = flag;
  archive.Transfer(version);
  archive.Transfer(text);
  archive.Transfer(number);
  archive.Transfer(word);
  return archive.IsGood();
}

uint16_t CUserParameterList::Resize(uint16_t count) {
  // Callers learn of a refused count from the answer, which is then the present count.
  if (count == kCount) return TDynamicTableDC::Resize(count);
  return GetCount();
}

void CUserParameterList::Reset() {
  m_elements.assign(kCount, CUserParameter());
  m_default = CUserParameter();
  // Each entry is named after its place: "<default name> 1" to "<default name> 3".
  for (uint16_t i = 0; i < kCount; ++i) {
    CStr& name = m_elements[i].name;
    name += u' ';
    // For i = 2, u'1' + 2 is u'3'. This works for single digits only, so kCount must not exceed 9.
    name += static_cast<char16_t>(u'1' + i);
  }
}
