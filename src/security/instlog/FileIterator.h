// CFileIterator: a snapshot of an instrument log file, read whole on construction, keeping the newest
// admitted entries up to the maximum count in the order the filter asks.
#pragma once

#include <deque>
#include <iosfwd>

#include "security/instlog/InstLogBase.h"

class CFileIterator : public NInstLog::CIteratorImpl {
 public:
  // An empty iterator.
  CFileIterator() = default;
  // Reads the stream until a record ends the reading.
  CFileIterator(std::istream& in, int32_t maxCount, const NInstLog::SInstLogFilter& filter);

  void Next() override;
  bool AtEnd() const override { return m_position >= m_entries.size(); }
  const NInstLog::SInstLogEntry& Current() const override;
  size_t GetCount() const { return m_entries.size(); }

 private:
  std::deque<NInstLog::SInstLogEntry> m_entries;
  size_t m_position = 0;
};
