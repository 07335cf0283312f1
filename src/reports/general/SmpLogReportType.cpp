/*
 * Prints the log of the first data set's sample as a table that the log builds itself, and takes
 * its display name from the log's title id.
 */
#include "reports/general/SmpLogReportType.h"

#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "sample/document/GasAdsSample.h"
#include "sample/log/SampleLog.h"

CStr CSmpLogReportType::GetDisplayName() const { return CStr::CStrFromId(CSampleLog::GetLogReportTitleId()); }

CReportDataItemBase* CSmpLogReportType::EmitPart(int /*partIndex*/, CReportPageData& page, const GADList& list,
                                                 CReportDataItemBase* after) {
  const GAD* set = list.GetAt(0);
  CGasAdsSample* sample = set ? set->GetSample() : nullptr;
  // The shared pointer held here keeps the log alive while it adds its table. An empty list or a
  // null sample also ends as a null log.
  const std::shared_ptr<CSampleLog> log = sample ? sample->GetSampleLog() : nullptr;
  if (!log) return after;
  return log->AddReportTable(page, after);
}

void InstallSmpLogReportType() {
  InstallReportTypeFactory(CSmpLogReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CSmpLogReportType>(spec, hubMode);
  });
}
