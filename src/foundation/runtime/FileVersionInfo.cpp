/*
 * Reads version information from a file that is itself a version image or from a named section of
 * an ELF file. LoadFromFile checks the image, keeps its bytes in m_data and decodes the fixed
 * fields. Strings are not decoded in advance: Query walks the entries for a path and answers an
 * offset and length into m_data. LoadTranslations must follow a successful load before strings are
 * looked up under the image's own language and code page; LoadFromModule does both.
 */
#include "foundation/runtime/FileVersionInfo.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/text/Str.h"
#include "platform/os/process/Module.h"

namespace {

using namespace NVersionResource;

// GetString indexes this table by position, so moving an entry changes which string a key index
// answers.
const char16_t* const kKeys[CFileVersionInfo::KeyCount] = {
    u"Comments",       u"CompanyName",     u"FileDescription",  u"FileVersion",  u"InternalName",
    u"LegalCopyright", u"LegalTrademarks", u"OriginalFilename", u"PrivateBuild", u"ProductName",
    u"ProductVersion", u"SpecialBuild",    u"OLESelfRegister"};

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters: 34 12 gives 0x1234.
uint32_t Get16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t Get32(const unsigned char* p) { return Get16(p) | Get16(p + 2) << 16; }
// The upper half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Get64(const unsigned char* p) { return Get32(p) | uint64_t(Get32(p + 4)) << 32; }

bool ReadAt(std::ifstream& in, uint64_t offset, uint64_t fileSize, void* out, size_t size) {
  // Written as a subtraction so that a huge offset plus size cannot wrap around: with a file of
  // 100 bytes, offset 90 and size 20, 20 exceeds the remaining 10.
  if (offset > fileSize || size > fileSize - offset) return false;
  // A seek fails while the stream still carries the failure state of an earlier short read.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

// The bytes of the version section of a 64-bit little-endian ELF file.
bool ReadElfSection(std::ifstream& in, uint64_t fileSize, std::vector<unsigned char>& data) {
  unsigned char header[64];
  if (!ReadAt(in, 0, fileSize, header, sizeof header)) return false;
  // The literal is split because "\x7FELF" would take the E as a further hexadecimal digit. Bytes
  // 4 and 5 of the header give the class (2 is 64-bit) and the byte order (1 is little-endian).
  if (std::memcmp(header,
                  "\x7F"
                  "ELF",
                  4) != 0 ||
      header[4] != 2 || header[5] != 1)
    return false;
  uint64_t sectionTable = Get64(header + 0x28);
  uint32_t entrySize = Get16(header + 0x3A), count = Get16(header + 0x3C), namesIndex = Get16(header + 0x3E);
  // An entry shorter than 64 bytes cannot hold a 64-bit section header. The index test also
  // refuses a file with no sections.
  if (entrySize < 64 || namesIndex >= count) return false;
  auto section = [&](uint32_t index, unsigned char(&s)[64]) {
    return ReadAt(in, sectionTable + uint64_t(index) * entrySize, fileSize, s, sizeof s);
  };
  unsigned char names[64];
  if (!section(namesIndex, names)) return false;
  uint64_t namesOffset = Get64(names + 0x18), namesSize = Get64(names + 0x20);
  // Limits the allocation below when a damaged header claims an enormous name table.
  if (namesSize > 1024 * 1024) return false;
  std::string table(namesSize, '\0');
  if (!ReadAt(in, namesOffset, fileSize, table.data(), table.size())) return false;
  std::string_view wanted(kSectionName);
  for (uint32_t i = 0; i < count; ++i) {
    unsigned char s[64];
    if (!section(i, s)) return false;
    uint32_t name = Get32(s);
    // The index must lie inside the table; a last name without a terminator still ends, at the
    // null that std::string keeps after its data.
    if (name >= table.size() || std::string_view(table.c_str() + name) != wanted) continue;
    uint64_t offset = Get64(s + 0x18), size = Get64(s + 0x20);
    if (size > CFileVersionInfo::kMaxResourceSize) return false;
    data.resize(size);
    return ReadAt(in, offset, fileSize, data.data(), data.size());
  }
  return false;
}

// The size test comes first so that the reads stay inside the data. The stored total must equal
// the actual size, so a truncated or extended image is refused.
bool IsImage(const std::vector<unsigned char>& data) {
  return data.size() >= kImageStart && std::memcmp(data.data(), kMagic, sizeof kMagic) == 0 &&
         Get32(data.data() + 8) == data.size();
}

// Folds ASCII letters only. It reads as many units as the path has, so the caller must have
// compared the lengths first, as Query does.
bool SameKey(const unsigned char* units, std::u16string_view path) {
  for (size_t i = 0; i < path.size(); ++i) {
    char16_t a = static_cast<char16_t>(Get16(units + 2 * i)), b = path[i];
    if (a >= u'a' && a <= u'z') a -= 32;
    if (b >= u'a' && b <= u'z') b -= 32;
    if (a != b) return false;
  }
  return true;
}

}  // namespace

void CFileVersionInfo::Reset() {
  m_fixed = SFixedFileInfo{};
  m_valid = false;
  m_data.clear();
  m_data.shrink_to_fit();
  m_translations = 0;
  m_translationCount = 0;
  m_currentTranslation = 0;
}

bool CFileVersionInfo::LoadFromFile(const CStr& path) {
  Reset();
  std::ifstream in(path.ToUtf8(), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff end = in.tellg();
  // tellg answers -1 on failure, so this covers both an unreadable and an empty file.
  if (end <= 0) return false;
  auto fileSize = static_cast<uint64_t>(end);

  std::vector<unsigned char> data;
  char magic[sizeof kMagic];
  // A file that begins with the magic is taken whole as the image; anything else has to be an ELF
  // file with the version section.
  if (ReadAt(in, 0, fileSize, magic, sizeof magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0) {
    if (fileSize > kMaxResourceSize) return false;
    data.resize(fileSize);
    if (!ReadAt(in, 0, fileSize, data.data(), data.size())) return false;
  } else if (!ReadElfSection(in, fileSize, data)) {
    return false;
  }
  if (!IsImage(data)) return false;

  // Stored only after the check, so a refused file leaves the object in its reset state.
  m_data = std::move(data);
  // The 13 fields are consecutive 32-bit values, 52 bytes in all, so the order of the table below
  // is the layout of the image.
  const unsigned char* f = m_data.data() + kHeaderSize;
  uint32_t* fields[] = {
      &m_fixed.signature,        &m_fixed.structVersion,    &m_fixed.fileVersionMS, &m_fixed.fileVersionLS,
      &m_fixed.productVersionMS, &m_fixed.productVersionLS, &m_fixed.flagsMask,     &m_fixed.flags,
      &m_fixed.fileOS,           &m_fixed.fileType,         &m_fixed.fileSubtype,   &m_fixed.fileDateMS,
      &m_fixed.fileDateLS};
  for (uint32_t* field : fields) {
    *field = Get32(f);
    f += 4;
  }
  m_valid = m_fixed.signature == kSignature;
  return m_valid;
}

// Stricter than LoadFromFile: a module without translations is reset and answers false. A null
// module or an unusable name returns before the reset and keeps the earlier contents.
bool CFileVersionInfo::LoadFromModule(const void* module) {
  if (module == nullptr) return false;
  std::string name = platform::module::ModuleFileName(module);
  if (name.empty() || name.size() > static_cast<size_t>(kMaxModuleName)) return false;
  Reset();
  if (!LoadFromFile(CStr::FromUtf8(name)) || !LoadTranslations()) Reset();
  return m_valid;
}

bool CFileVersionInfo::LoadTranslations() {
  if (!m_valid) return false;
  size_t offset = 0, length = 0;
  if (!Query(kTranslationPath, offset, length)) return false;
  m_translations = offset;
  // Each translation takes 4 bytes, a 16-bit language and a 16-bit code page, so a value of 8
  // bytes gives 2; a remainder is ignored.
  m_translationCount = static_cast<int>(length / 4);
  return m_translationCount > 0;
}

bool CFileVersionInfo::Query(std::u16string_view path, size_t& offset, size_t& length) const {
  if (!IsImage(m_data)) return false;
  size_t pos = kImageStart;
  // The subtraction cannot wrap: IsImage guarantees at least kImageStart bytes, and the check at
  // the end of the loop keeps pos within the data.
  while (m_data.size() - pos >= kEntryHeaderSize) {
    const unsigned char* e = m_data.data() + pos;
    size_t pathBytes = 2 * size_t(Get16(e));
    size_t valueBytes = Get32(e + 4);
    size_t rest = m_data.size() - pos - kEntryHeaderSize;
    // The second test relies on the first, which ensures that rest - pathBytes is not negative.
    // Together they keep the path and value inside the image.
    if (pathBytes > rest || valueBytes > rest - pathBytes) return false;
    if (pathBytes == 2 * path.size() && SameKey(e + kEntryHeaderSize, path)) {
      offset = pos + kEntryHeaderSize + pathBytes;
      length = valueBytes;
      return true;
    }
    pos += Padded(kEntryHeaderSize + pathBytes + valueBytes);
    if (pos > m_data.size()) return false;
  }
  return false;
}

bool CFileVersionInfo::GetString(int keyIndex, char16_t* buffer, int size) const {
  if (keyIndex < 0 || keyIndex >= KeyCount) return false;
  return GetStringByName(kKeys[keyIndex], buffer, size);
}

// A null buffer just tests whether the string exists. Otherwise size counts char16_t units
// including the terminator, and a string that is too long is cut while the answer stays true.
bool CFileVersionInfo::GetStringByName(const char16_t* key, char16_t* buffer, int size) const {
  if (m_data.empty() || key == nullptr || *key == 0 || (buffer != nullptr && size <= 0)) return false;
  // Emptied before the search, so a string that is not found leaves an empty text.
  if (buffer) buffer[0] = 0;
  uint32_t language = 0, codePage = 0;
  // Without a valid current translation both numbers stay 0 and the path uses "00000000".
  if (m_currentTranslation >= 0 && m_currentTranslation < m_translationCount) {
    const unsigned char* t = m_data.data() + m_translations + 4 * size_t(m_currentTranslation);
    language = Get16(t);
    codePage = Get16(t + 2);
  }
  char prefix[40];
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04X%04X\\", language, codePage);
  // Language 0x0409, code page 0x04B0 and the key ProductName give
  // "\StringFileInfo\040904B0\ProductName".
  std::u16string path = CStr::FromAnsi(prefix).Text() + key;
  size_t offset = 0, length = 0;
  if (!Query(path, offset, length)) return false;
  if (buffer) {
    size_t units = length / 2;
    const unsigned char* value = m_data.data() + offset;
    while (units > 0 && Get16(value + 2 * (units - 1)) == 0) --units;  // the terminator
    // Leaves room for the terminator: with 12 units and a size of 8, 7 units are copied and
    // buffer[7] becomes 0.
    size_t n = std::min(units, static_cast<size_t>(size - 1));
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char16_t>(Get16(value + 2 * i));
    buffer[n] = 0;
  }
  return true;
}
