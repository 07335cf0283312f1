/*
 * Reads and writes INI settings in the file whose path a CFileSpec holds. Each access converts the
 * full path to UTF-8 and hands it to platform::profile, so nothing is kept here between calls. The
 * double reader fetches text and parses it itself, and the integer writer goes through the string
 * writer. The BySection variants check the index before turning it into a section name; an unknown
 * index gives the default on reading and writes nothing.
 */
#include "foundation/files/ProfileSections.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "foundation/files/FileSpec.h"
#include "platform/os/files/Profile.h"

namespace {

constexpr size_t kNumberBufferChars = 64;

std::string FileOf(const CFileSpec& spec) { return spec.GetFullPath().ToUtf8(); }

}  // namespace

bool IsProfileSectionIndex(int index) { return index == 0 || index == 1; }

// The empty name stands for no section, so the BySection methods ask IsProfileSectionIndex before
// calling this. A new index has to be added in both functions.
CStr GetProfileSectionName(int index) {
  switch (index) {
    case 0: return CStr(u"public");
    case 1: return CStr(u"private");
    default: return CStr();
  }
}

void CFileSpec::GetProfileInt(const CStr& section, const CStr& key, int32_t& value, int32_t defaultValue) const {
  value = platform::profile::GetInt(FileOf(*this), section.View(), key.View(), defaultValue);
}

void CFileSpec::GetProfileString(const CStr& section, const CStr& key, CStr& value, int bufferSize,
                                 const CStr& defaultValue) const {
  // A zero or negative size is passed on as 0, because casting -1 to size_t would give an enormous
  // buffer size.
  value = CStr(platform::profile::GetString(FileOf(*this), section.View(), key.View(), defaultValue.View(),
                                            bufferSize > 0 ? static_cast<size_t>(bufferSize) : 0));
}

void CFileSpec::GetProfileDouble(const CStr& section, const CStr& key, double& value, double defaultValue) const {
  // The empty default lets the check below answer with defaultValue. Text that is there but holds
  // no number, such as "abc", gives 0 instead.
  CStr text = CStr(platform::profile::GetString(FileOf(*this), section.View(), key.View(), u"", kNumberBufferChars));
  if (text.IsEmpty()) {
    value = defaultValue;
    return;
  }
  // The classic "C" reading: leading blanks, a sign, digits with a point; it stops at the first other character.
  std::string ansi = text.GetAnsi();
  const char* p = ansi.c_str();
  const char* end = p + ansi.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  // from_chars accepts a minus but no plus, so the sign is taken by hand first. A second sign then
  // has to be refused: "--5" would otherwise parse as -5 and be negated to 5, where it now gives
  // 0. "-2.5x" gives -2.5.
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  double number = 0;
  auto result = std::from_chars(p, end, number, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    number = HUGE_VAL;
  } else if (result.ec != std::errc() || (p < end && (*p == '+' || *p == '-'))) {
    number = 0;
  }
  value = negative ? -number : number;
}

void CFileSpec::GetProfileIntBySection(int sectionIndex, const CStr& key, int32_t& value, int32_t defaultValue) const {
  if (!IsProfileSectionIndex(sectionIndex)) {
    value = defaultValue;
    return;
  }
  GetProfileInt(GetProfileSectionName(sectionIndex), key, value, defaultValue);
}

void CFileSpec::GetProfileStringBySection(int sectionIndex, const CStr& key, CStr& value, int bufferSize,
                                          const CStr& defaultValue) const {
  if (!IsProfileSectionIndex(sectionIndex)) {
    value = defaultValue.Left(bufferSize - 1);
    return;
  }
  GetProfileString(GetProfileSectionName(sectionIndex), key, value, bufferSize, defaultValue);
}

int CFileSpec::WriteProfileString(const CStr& section, const CStr& key, const CStr& value) const {
  return platform::profile::WriteString(FileOf(*this), section.View(), key.View(), value.View()) ? 1 : 0;
}

int CFileSpec::WriteProfileInt(const CStr& section, const CStr& key, int32_t value) const {
  // Stored as decimal text, so the result is that of WriteProfileString: 1 for success, 0 for
  // failure.
  return WriteProfileString(section, key, CStr::FromUtf8(std::to_string(value)));
}

// The result of the write is not passed on; a caller that needs it uses WriteProfileString with
// the section name.
void CFileSpec::WriteProfileStringBySection(int sectionIndex, const CStr& key, const CStr& value) const {
  if (IsProfileSectionIndex(sectionIndex)) WriteProfileString(GetProfileSectionName(sectionIndex), key, value);
}

void CFileSpec::WriteProfileIntBySection(int sectionIndex, const CStr& key, int32_t value) const {
  if (IsProfileSectionIndex(sectionIndex)) WriteProfileInt(GetProfileSectionName(sectionIndex), key, value);
}

bool CFileSpec::ClearProfileSection(const CStr& section) const {
  return platform::profile::WriteSection(FileOf(*this), section.View(), {});
}

bool CFileSpec::SwapProfileSections(const CStr& sectionA, const CStr& sectionB) const {
  return platform::profile::SwapSections(FileOf(*this), sectionA.View(), sectionB.View());
}
