// The part every sample document shares: its log, and no report until the document says it has one.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "sample/SampleBase.h"

// One entry of a sample's log.
struct SSampleLogEntry {
  int64_t time = 0;  // seconds since 1970
  CStr text;
};

class CSampleDocument : public CSampleBase {
 public:
  using CSampleBase::CSampleBase;

  bool CanShowReport() const override;
  bool AddLogEntry(int64_t time, const CStr& text) override;
  const std::vector<SSampleLogEntry>& GetLogEntries() const { return m_log; }

 private:
  std::vector<SSampleLogEntry> m_log;
};
