// The run of a user-defined report, as the document container asks it. The embedded-Python subsystem
// implements it and installs it at start-up.
#pragma once

#include "foundation/runtime/ServiceSlot.h"

namespace NGasAds {
class CUDRTypeFace;
}  // namespace NGasAds

class CUDRReportRunner : public TServiceSlot<CUDRReportRunner> {
 public:
  CUDRReportRunner(const CUDRReportRunner&) = delete;
  CUDRReportRunner& operator=(const CUDRReportRunner&) = delete;
  virtual ~CUDRReportRunner() = default;

  // Runs the document's user-defined report into a new report model and opens it in a report window.
  virtual void RunUserDefinedReport(NGasAds::CUDRTypeFace& type) = 0;

 protected:
  CUDRReportRunner() = default;
};

inline void SetUserDefinedReportRunner(CUDRReportRunner* runner) { CUDRReportRunner::Install(runner); }
// Nothing happens before a runner is installed.
inline void RunUserDefinedReport(NGasAds::CUDRTypeFace& type) {
  if (CUDRReportRunner* runner = CUDRReportRunner::Get()) runner->RunUserDefinedReport(type);
}
