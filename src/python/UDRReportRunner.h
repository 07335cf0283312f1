// The run of a user-defined report, as the document container asks it. The embedded-Python subsystem
// implements it and installs it at start-up.
#pragma once

namespace NGasAds {
class CUDRType;
}  // namespace NGasAds

class CUDRReportRunner {
 public:
  virtual ~CUDRReportRunner() = default;

  // Runs the document's user-defined report into a new report model and opens it in a report window.
  virtual void RunUserDefinedReport(NGasAds::CUDRType& type) = 0;

  // The installed runner, or none.
  static CUDRReportRunner*& Installed() {
    static CUDRReportRunner* runner = nullptr;
    return runner;
  }
};

inline void SetUserDefinedReportRunner(CUDRReportRunner* runner) { CUDRReportRunner::Installed() = runner; }
// Nothing happens before a runner is installed.
inline void RunUserDefinedReport(NGasAds::CUDRType& type) {
  if (CUDRReportRunner* runner = CUDRReportRunner::Installed()) runner->RunUserDefinedReport(type);
}
