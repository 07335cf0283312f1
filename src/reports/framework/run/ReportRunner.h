// The report run of a sample and the report windows, as the documents and the shell call them. The
// report framework implements it and installs it at start-up.
#pragma once

#include "foundation/runtime/ServiceSlot.h"

class CCoordSubset;
class CReportDest;
class CWnd;

class CReportRunner : public TServiceSlot<CReportRunner> {
 public:
  CReportRunner(const CReportRunner&) = delete;
  CReportRunner& operator=(const CReportRunner&) = delete;
  virtual ~CReportRunner() = default;

  // Runs the selected report types of the sample and hands the report to the destination; false when
  // nothing was made.
  virtual bool RunSampleReport(CCoordSubset& sample, const CReportDest& dest, CWnd* parent) = 0;
  // Asks every open report window to close.
  virtual void CloseAllReportWindows() = 0;

 protected:
  CReportRunner() = default;
};

inline bool RunSampleReport(CCoordSubset& sample, const CReportDest& dest, CWnd* parent) {
  CReportRunner* runner = CReportRunner::Get();
  return runner && runner->RunSampleReport(sample, dest, parent);
}
inline void CloseAllReportWindows() {
  if (CReportRunner* runner = CReportRunner::Get()) runner->CloseAllReportWindows();
}
