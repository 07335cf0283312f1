// CInstLog: the instrument log of one unit. Entries go to its store (the unit's "<serial>.log") and are
// then offered to the registered observers (the open viewers); iteration is the store's, and the event
// descriptions are the process-wide table of the configuration.
#pragma once

#include <memory>
#include <vector>

#include "security/instlog/InstLogBase.h"

class CInstLog : public NInstLog::CInstLogBase, public std::enable_shared_from_this<CInstLog> {
 public:
  // A log over the unit with the unit's instrument log file as its store.
  static std::shared_ptr<CInstLog> Create(std::shared_ptr<NInstLog::CUnitConfig> unit);

  NInstLog::CUnitConfig& GetUnitConfig() override { return *m_unit; }
  void WriteEntry(const NInstLog::SInstLogEntry& entry, bool copyToAppLog) override;
  // The log's own entries: category, the current time and the text.
  void Write(int32_t category, const CStr& text, bool copyToAppLog = false);
  std::unique_ptr<NInstLog::CIteratorImpl> Iterate(int32_t maxCount, const NInstLog::SInstLogFilter& filter) override;
  void AddObserver(NInstLog::CObserver* observer) override;
  void RemoveObserver(NInstLog::CObserver* observer) override;

  NInstLog::CData* GetStore() const { return m_store.get(); }

 private:
  explicit CInstLog(std::shared_ptr<NInstLog::CUnitConfig> unit) : m_unit(std::move(unit)) {}

  std::shared_ptr<NInstLog::CUnitConfig> m_unit;
  std::unique_ptr<NInstLog::CData> m_store;
  std::vector<NInstLog::CObserver*> m_observers;
};
