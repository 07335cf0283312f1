// The batch-report handler that the main frame keeps per program family: the document export of the
// chosen files, its options asked in the dialog of the handler's number.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CExportOptions;
class CReportDest;

using BatchReportHandler = std::function<bool(const std::vector<CFileSpec>& files, const CReportDest& destination,
                                              const CExportOptions& options)>;

// The handler runs the export options dialog (template `number`, titled with the text unless it is empty)
// over copies of the destination and options it is given, then exports every file that opens; it answers
// false when the dialog was cancelled or there is no main frame.
BatchReportHandler MakeBatchReportHandler(uint32_t number, const CStr& text);
