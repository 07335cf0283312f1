/*
 * Wraps a document export action, built once from the number and text, as a callable that can be
 * stored.
 */
#include "reports/framework/run/BatchReportHandler.h"

#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ReportDest.h"
#include "reports/framework/destinations/ExportOptionsEditor.h"

BatchReportHandler MakeBatchReportHandler(uint32_t number, const CStr& text) {
  return [action = CDocumentExportAction(number, text)](const std::vector<CFileSpec>& files,
                                                        const CReportDest& destination, const CExportOptions& options) {
    // The action works on these copies, so its changes do not reach the caller's objects.
    CReportDest dest = destination;
    CExportOptions chosen = options;
    return action(chosen, dest, files);
  };
}
