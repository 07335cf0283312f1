// The audit-trail report: the rows of severity 2 and 3 of the application log or of one of its archives,
// newest first, from a start date, as pages of a two-column table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/messages/UserMessage.h"

class CReportModel;

namespace NAuditTrail {

inline constexpr uint32_t kTitleId = 3674;

// The report of the items; paging splits it into pages of 800 rows (the preview's destination kind 0).
// A foreign file's name (empty for the own log) follows every page title.
std::shared_ptr<CReportModel> BuildReport(const std::vector<SMessageItem>& items, bool paging,
                                          const CStr& foreignFileName);
// Queries the file's audit trail from the start to now and builds its report.
std::shared_ptr<CReportModel> MakeReport(const CFileSpec& file, int64_t start, bool paging);
// "audit-trail" without extension, in the folder of the settings file.
CFileSpec GetDefaultExportFile();

}  // namespace NAuditTrail
