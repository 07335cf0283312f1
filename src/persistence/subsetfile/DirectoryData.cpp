#include "persistence/subsetfile/DirectoryData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using NSubsetFile::SDirEntry;

namespace {

// Whether n bytes are all zero, taken a word at a time (the unused slots of a directory are some thousand bytes).
bool AllZero(const uint8_t* bytes, size_t n) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= n; i += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof(word));
    any |= word;
  }
  for (; i < n; ++i) any |= bytes[i];
  return any == 0;
}

}  // namespace

CDirectoryData::CDirectoryData(bool legacyLayout) : m_legacyLayout(legacyLayout) { SetDefaults(); }

void CDirectoryData::SetDefaults() {
  m_entries.clear();
  m_freeList.SetDefaults();
}

const SDirEntry* CDirectoryData::Find(uint16_t type) const {
  for (const auto& e : m_entries)
    if (e.type == type) return &e;
  return nullptr;
}

bool CDirectoryData::SetEntry(uint16_t type, uint32_t offset, uint32_t length) {
  for (auto& e : m_entries) {
    if (e.type == type) {
      e.offset = offset;
      e.length = length;
      return true;
    }
  }
  if (m_entries.size() >= NSubsetFile::kDirectoryEntries) return false;
  m_entries.push_back({type, offset, length});
  return true;
}

bool CDirectoryData::Remove(uint16_t type) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [type](const SDirEntry& e) { return e.type == type; });
  if (it == m_entries.end()) return false;
  *it = m_entries.back();
  m_entries.pop_back();
  return true;
}

std::set<uint16_t> CDirectoryData::ListTypes() const {
  std::set<uint16_t> types;
  for (const auto& e : m_entries) types.insert(e.type);
  return types;
}

uint16_t CDirectoryData::NextDynamicType() const {
  for (uint32_t t = NSubsetFile::kFirstDynamicType; t <= NSubsetFile::kLastDynamicType; ++t)
    if (!Find(static_cast<uint16_t>(t))) return static_cast<uint16_t>(t);
  return 0;
}

void CDirectoryData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const size_t slots = version == 1 ? NSubsetFile::kDirectoryEntriesV1 : NSubsetFile::kDirectoryEntries;
  if (archive.IsStoring()) {
    uint16_t count = GetCount();
    archive.Transfer(count);
    for (size_t i = 0; i < slots; ++i) {
      SDirEntry e = i < m_entries.size() ? m_entries[i] : SDirEntry{};
      archive.Transfer(e.type);
      archive.Transfer(e.offset);
      archive.Transfer(e.length);
    }
    archive.Transfer(m_freeList);
    return;
  }
  uint16_t count = 0;
  archive.Transfer(count);
  // A count beyond the table would make lookups walk past it.
  if (!archive.IsGood() || count > slots || !archive.CheckCount(slots, NSubsetFile::kEntrySize)) {
    archive.SetFail();
    return;
  }
  // Every slot in one read (the table is some thousand values); the used ones are kept. The read fills the
  // whole table or fails the archive, so the table is not cleared first.
  const size_t tableSize = slots * NSubsetFile::kEntrySize;
  const std::unique_ptr<uint8_t[]> table(new uint8_t[tableSize]);
  archive.Transfer(table.get(), tableSize);
  if (!archive.IsGood()) return;
  // Entries in use come first and the unused ones are all zero: a slot behind the count that holds anything
  // is an entry this directory would lose, so the record is not taken as read.
  const size_t used = count * NSubsetFile::kEntrySize;
  if (!AllZero(table.get() + used, tableSize - used)) {
    archive.SetFail();
    return;
  }
  std::vector<SDirEntry> entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) entries.push_back(SDirEntry::Decode(table.get() + i * NSubsetFile::kEntrySize));
  m_entries = std::move(entries);
  if (!m_legacyLayout) archive.Transfer(m_freeList);
}
