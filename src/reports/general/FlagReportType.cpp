/*
 * Loads and stores the include flag and starts runs that need no more than one data set.
 */
#include "reports/general/FlagReportType.h"

#include "persistence/containers/DataArchive.h"
#include "reports/framework/run/GAD.h"

void CFlagReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsLoading() && version < GetVersion()) {
    // The header must be passed before the block, and both before the flag, because the stream is
    // read strictly forward.
    if (!SkipLegacyHeader(archive.GetInput()) || !ReadOldBlock(archive, version)) {
      archive.SetFail();
      return;
    }
  }
  archive.Transfer(m_include);
}

bool StartRunWithoutCalculation(CReportType& type, const GADList& list) {
  type.ClearErrors();
  if (list.GetCount() != 0) return true;
  type.AddNoDataError();
  return false;
}

bool CFlagReportType::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  return StartRunWithoutCalculation(*this, list);
}
