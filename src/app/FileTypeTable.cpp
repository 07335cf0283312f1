#include "app/FileTypeTable.h"

#include "app/Defaults.h"

namespace {

CFileSpec SettingsFile() {
  CDefaults* defaults = GetDefaults();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

}  // namespace

CFileTypeTable::CFileTypeTable() { Install(this); }

CFileTypeTable::~CFileTypeTable() {
  // Only what was read is written back.
  if (m_ready != 0) {
    CFileSpec settings = SettingsFile();
    if (!settings.IsEmpty()) m_options.Save(settings);
    m_directories.Save();
  }
  Uninstall(this);
}

void CFileTypeTable::LoadDirectoryInfo() {
  m_directories.Load();
  CFileSpec settings = SettingsFile();
  if (!settings.IsEmpty()) m_options.Load(settings);
  m_ready = 1;
}

const SFileTypeInfo& CFileTypeTable::GetFileTypeInfo(uint16_t type) const {
  auto it = type != 0 ? m_types.find(type) : m_types.end();
  return it != m_types.end() ? it->second : m_default;
}

void CFileTypeTable::SetFileTypeInfo(const SFileTypeInfo& info) { m_types[info.type] = info; }
