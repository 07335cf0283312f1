#include "app/FileTypeTable.h"

CFileTypeTable::CFileTypeTable() { Install(this); }

CFileTypeTable::~CFileTypeTable() { Uninstall(this); }

const SFileTypeInfo& CFileTypeTable::GetFileTypeInfo(uint16_t type) const {
  auto it = type != 0 ? m_types.find(type) : m_types.end();
  return it != m_types.end() ? it->second : m_default;
}

void CFileTypeTable::SetFileTypeInfo(const SFileTypeInfo& info) { m_types[info.type] = info; }
