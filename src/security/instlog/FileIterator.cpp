/*
 * Reads a log stream once into a queue of entries, then serves them by position without touching
 * the stream again.
 */
#include "security/instlog/FileIterator.h"

#include <istream>

#include "security/instlog/InstLogRecord.h"

using NInstLog::SInstLogEntry;

CFileIterator::CFileIterator(std::istream& in, int32_t maxCount, const NInstLog::SInstLogFilter& filter) {
  NInstLog::SInstLogRecord record;
  while (NInstLog::ReadInstLogRecord(in, record) == NInstLog::EReadResult::Record) {
    if (!filter.Admits(record.code, record.time)) continue;
    SInstLogEntry entry;
    // A record stores no variant, so -1 picks the highest one registered for its code.
    entry.desc = NInstLog::FindEventDesc(record.code, -1);
    entry.text = record.text;
    entry.time = record.time;
    entry.storedCode = record.code;
    // Log files grow by appending, so at the limit the oldest kept entry gives way. With a limit
    // of 2, records A, B, C end as C, B when the newest come first.
    const bool limited = maxCount > 0 && m_entries.size() == static_cast<size_t>(maxCount);
    if (filter.newestFirst) {
      if (limited) m_entries.pop_back();
      m_entries.push_front(std::move(entry));
    } else {
      if (limited) m_entries.pop_front();
      m_entries.push_back(std::move(entry));
    }
  }
}

void CFileIterator::Next() {
  if (!AtEnd()) ++m_position;
}

const SInstLogEntry& CFileIterator::Current() const {
  static const SInstLogEntry empty;
  return AtEnd() ? empty : m_entries[m_position];
}
