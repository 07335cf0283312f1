/*
 * Creates a unit's log together with its store and sends each entry along one path: LogEvent fills
 * it in, and WriteEntry hands it to the store and then to the observers. Observers are plain
 * pointers the log doesn't own.
 */
#include "instrument/model/InstLog.h"

#include <algorithm>

#include "foundation/runtime/DateTime.h"
#include "security/instlog/InstLogFile.h"

std::shared_ptr<CInstLog> CInstLog::Create(std::shared_ptr<NInstLog::CUnitConfig> unit) {
  std::shared_ptr<CInstLog> log(new CInstLog(std::move(unit)));
  // The store refers back to the log, which needs a shared pointer to exist first, hence the
  // second step after construction. The reference is weak, as the log owns the store and a strong
  // one would keep both alive.
  log->m_store = std::make_unique<CInstLogFile>(std::weak_ptr<NInstLog::CInstLogBase>(log));
  return log;
}

void CInstLog::WriteEntry(const NInstLog::SInstLogEntry& entry, bool copyToAppLog) {
  if (m_store) m_store->Write(entry, copyToAppLog);
  // An observer may leave the list from its notification.
  const std::vector<NInstLog::CObserver*> observers = m_observers;
  // The copy keeps the iteration valid, and the lookup in the live list skips an observer that an
  // earlier one removed during this entry.
  for (NInstLog::CObserver* observer : observers)
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
      observer->OnNewEntry(entry, copyToAppLog);
}

void CInstLog::LogEvent(int32_t category, const CDateTime& time, const CStr& text, bool flag) {
  NInstLog::SInstLogEntry entry;
  entry.desc = NInstLog::FindEventDesc(category, -1);
  // Keeps the category in the entry even when no description was found for it.
  entry.storedCode = category;
  entry.text = text;
  entry.time = time;
  WriteEntry(entry, flag);
}

void CInstLog::Write(int32_t category, const CStr& text, bool copyToAppLog) {
  LogEvent(category, CDateTime(), text, copyToAppLog);
}

std::unique_ptr<NInstLog::CIteratorImpl> CInstLog::Iterate(int32_t maxCount, const NInstLog::SInstLogFilter& filter) {
  return m_store->Iterate(maxCount, filter);
}

void CInstLog::AddObserver(NInstLog::CObserver* observer) {
  if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CInstLog::RemoveObserver(NInstLog::CObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}
