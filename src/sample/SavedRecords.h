// The stored records of a subset file as they were before a document writes its parts, so that a
// write that fails part-way can put the file back as it was.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CSubsetFile;

class CSavedRecords {
 public:
  // Keeps every stored record below the stream types (attributes and directory excepted).
  explicit CSavedRecords(CSubsetFile& file);
  // Writes the kept records back and removes the records written since; whether all went well.
  bool Restore();

 private:
  struct SRecord {
    uint16_t type;
    std::string bytes;
  };
  CSubsetFile& m_file;
  std::vector<SRecord> m_records;
  std::set<uint16_t> m_types;
};
