// CInstLogFile: the instrument log file of a unit, "<serial>.log" in the unit's data folder. Entries are
// appended as records; once a calendar day the file is rewritten without the records past their
// category's retention (the newest 10 000 always stay), and only after it was read cleanly to its end.
#pragma once

#include <memory>

#include "security/instlog/InstLogBase.h"

class CInstLogFile : public NInstLog::CData {
 public:
  // The newest records that the daily rewrite always keeps.
  static constexpr size_t kKeptRecords = 10000;

  explicit CInstLogFile(std::weak_ptr<NInstLog::CInstLogBase> log);

  void OnNewEntry(const NInstLog::SInstLogEntry& entry, bool copyToAppLog) override { Write(entry, copyToAppLog); }
  CFileSpec GetFile() const override;
  void SetFile(const CFileSpec& /*file*/) override {}
  std::unique_ptr<NInstLog::CIteratorImpl> Iterate(int32_t maxCount, const NInstLog::SInstLogFilter& filter) override;
  // Appends the entry, runs the daily rewrite and, in the secured mode, copies it to the application log
  // when asked. An entry that cannot be appended is lost.
  void Write(const NInstLog::SInstLogEntry& entry, bool copyToAppLog) override;

  // The daily rewrite; does nothing when it ran today already. False when it was due and the file was
  // left as it was (unreadable to its end, or the new copy could not be written).
  bool Maintain();

 private:
  std::weak_ptr<NInstLog::CInstLogBase> m_log;
};
