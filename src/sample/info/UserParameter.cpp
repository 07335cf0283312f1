#include "sample/info/UserParameter.h"

#include "persistence/containers/DataArchive.h"

namespace {
constexpr uint32_t kDefaultName = 1677;
constexpr int kVersion1NameWidth = 16;
}  // namespace

void CUserParameter::Clear() {
  name = CStr::CStrFromId(kDefaultName);
  value = 0.0;
  flag = 1;
}

bool CUserParameter::Read(std::istream& in) {
  CDataArchive archive(in);
  uint8_t version = 0;
  archive.Transfer(version);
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
    name += static_cast<char16_t>(u'1' + i);
  }
}
