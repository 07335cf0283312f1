// The file list report: one row per file with its number, name, last-modified date and time, description
// (file attribute 4) and, for document files, the text of its status (file attribute 3).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"

class CReportModel;

namespace NFileListReport {

using TIsDocumentFile = std::function<bool(const CFileSpec& file)>;

std::shared_ptr<CReportModel> BuildReport(const CStr& title, const std::vector<CFileSpec>& files,
                                          const TIsDocumentFile& isDocumentFile);
// "List.PDF" in the folder of the first file.
CFileSpec GetDefaultExportFile(const std::vector<CFileSpec>& files);

}  // namespace NFileListReport
