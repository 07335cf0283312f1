// CDirectoryRecords: the folder memory of the 22 directory kinds of the file subsystem (the folder,
// filter and list settings of each kind of file the user opens or saves), each kept in the settings
// file's section named after its profile key. While loaded they answer the file selector's lookup.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "ui/fileselect/FileSelectorInfo.h"

class CDirectoryRecords {
 public:
  static constexpr int32_t kKindCount = 22;

  CDirectoryRecords() = default;
  ~CDirectoryRecords();
  CDirectoryRecords(const CDirectoryRecords&) = delete;
  CDirectoryRecords& operator=(const CDirectoryRecords&) = delete;

  // Builds every record, reads its settings and installs the lookup.
  void Load();
  void Save() const;

  bool HasKind(int32_t kind) const { return m_records.count(kind) != 0; }
  // The record of the kind, or the shared empty record.
  CFileSelectorInfo& GetRecord(int32_t kind);

 private:
  std::map<int32_t, std::shared_ptr<CFileSelectorInfo>> m_records;
  bool m_installed = false;
};
