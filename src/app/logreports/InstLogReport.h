// The instrument log report of a unit: the entries of the viewer's filter from a start date up to now,
// the newest 10 000 (8000 for destination kind 2), as one page with a four-column table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "security/instlog/InstLogBase.h"

class CReportModel;

namespace NInstLogReport {

inline constexpr int32_t kMaxEntries = 10000;
inline constexpr int32_t kMaxEntriesKind2 = 8000;

// The viewer's filter from start to now, newest first, read from the unit's log.
std::vector<NInstLog::SInstLogEntry> CollectEntries(NInstLog::CInstLogBase& log, const NInstLog::SInstLogFilter& filter,
                                                    int64_t start, int32_t destinationKind);
std::shared_ptr<CReportModel> BuildReport(const std::vector<NInstLog::SInstLogEntry>& entries, const CStr& serialNumber,
                                          int32_t unitNumber, bool numberColumn);

}  // namespace NInstLogReport
