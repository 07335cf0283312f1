// The version resource of a module or file (see VersionData.h for its layout).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/runtime/VersionData.h"

class CStr;

class CFileVersionInfo {
 public:
  // String keys by index.
  enum EKey {
    Comments,
    CompanyName,
    FileDescription,
    FileVersion,
    InternalName,
    LegalCopyright,
    LegalTrademarks,
    OriginalFilename,
    PrivateBuild,
    ProductName,
    ProductVersion,
    SpecialBuild,
    OLESelfRegister,
    KeyCount
  };
  static constexpr int kMaxModuleName = 4096;
  static constexpr size_t kMaxResourceSize = 64 * 1024;

  CFileVersionInfo() { Reset(); }
  virtual ~CFileVersionInfo() = default;

  void Reset();
  // Reads the version resource of the file: its version section, or the file itself when it is a
  // version file. Returns whether the fixed information is valid.
  bool LoadFromFile(const CStr& path);
  // The resource of the module's file with its translations; false for a null handle.
  bool LoadFromModule(const void* module);
  bool LoadTranslations();

  // Copies the value, truncated to size - 1 characters and terminated, into the buffer; without a
  // buffer only tests that the value exists.
  bool GetString(int keyIndex, char16_t* buffer, int size) const;
  bool GetStringByName(const char16_t* key, char16_t* buffer, int size) const;

  bool IsValid() const { return m_valid; }
  const NVersionResource::SFixedFileInfo& GetFixedInfo() const { return m_fixed; }
  int GetTranslationCount() const { return m_translationCount; }
  void SetCurrentTranslation(int index) { m_currentTranslation = index; }

 private:
  // The value at the path: its offset in the data and its length in bytes.
  bool Query(std::u16string_view path, size_t& offset, size_t& length) const;

  NVersionResource::SFixedFileInfo m_fixed{};
  bool m_valid = false;
  std::vector<unsigned char> m_data;
  size_t m_translations = 0;  // offset of the translation table in the data
  int m_translationCount = 0;
  int m_currentTranslation = 0;
};
