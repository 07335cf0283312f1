// CInstLog: the instrument log of one unit. Entries go to its store (the unit's "<serial>.log") and are
// then offered to the registered observers (the open viewers); iteration is the store's, and the event
// descriptions are the process-wide table of the configuration.
#pragma once

#include <memory>
#include <vector>

#include "security/instlog/InstLogBase.h"

class CDateTime;

class CInstLog : public NInstLog::CInstLogBase, public std::enable_shared_from_this<CInstLog> {
 public:
  // A log over the unit with the unit's instrument log file as its store.
  static std::shared_ptr<CInstLog> Create(std::shared_ptr<NInstLog::CUnitConfig> unit);

  NInstLog::CUnitConfig& GetUnitConfig() override { return *m_unit; }
  void WriteEntry(const NInstLog::SInstLogEntry& entry, bool copyToAppLog) override;
  // An event of the category's kind (its highest variant; the empty kind when it has none) with the time
  // and text; flag asks for a copy in the application log in secured mode.
  void LogEvent(int32_t category, const CDateTime& time, const CStr& text, bool flag);
  void LogAnalysisEvent(const CDateTime& time, const CStr& text, bool flag) { LogEvent(0, time, text, flag); }
  void LogCalibrationEvent(const CDateTime& time, const CStr& text, bool flag) { LogEvent(1, time, text, flag); }
  void LogSystemEvent(const CDateTime& time, const CStr& text, bool flag) { LogEvent(2, time, text, flag); }
  // The log's own entries: category, the current time and the text.
  void Write(int32_t category, const CStr& text, bool copyToAppLog = false);
  std::unique_ptr<NInstLog::CIteratorImpl> Iterate(int32_t maxCount, const NInstLog::SInstLogFilter& filter) override;
  // The store's reader of the newest maxCount entries the filter admits (0: all).
  std::unique_ptr<NInstLog::CIteratorImpl> OpenReader(int32_t maxCount, const NInstLog::SInstLogFilter& filter) {
    return Iterate(maxCount, filter);
  }
  void GetKinds(std::vector<NInstLog::TEventDescPtr>& out) const { ListEventDescs(out); }
  void AddObserver(NInstLog::CObserver* observer) override;
  void RemoveObserver(NInstLog::CObserver* observer) override;

  NInstLog::CData* GetStore() const { return m_store.get(); }
  // The configuration that CreateInstrumentLog made the log with; none for other logs or once it is gone.
  std::shared_ptr<class CInstLogConfig> GetLogConfig() const { return m_config.lock(); }
  void SetLogConfig(std::weak_ptr<CInstLogConfig> config) { m_config = std::move(config); }

 private:
  explicit CInstLog(std::shared_ptr<NInstLog::CUnitConfig> unit) : m_unit(std::move(unit)) {}

  std::shared_ptr<NInstLog::CUnitConfig> m_unit;
  std::unique_ptr<NInstLog::CData> m_store;
  std::vector<NInstLog::CObserver*> m_observers;
  std::weak_ptr<CInstLogConfig> m_config;
};
