// The run of a user-defined report, as the document container asks it. The embedded-Python subsystem
// implements it and installs it at start-up.
#pragma once

namespace NGasAds {
class CUDRType;
}  // namespace NGasAds

class CUDRReportRunner {
 public:
  CUDRReportRunner(const CUDRReportRunner&) = delete;
  CUDRReportRunner& operator=(const CUDRReportRunner&) = delete;
  virtual ~CUDRReportRunner() = default;

  // The installed runner, or none.
  static CUDRReportRunner* Get() { return Slot(); }
  static void Install(CUDRReportRunner* runner) { Slot() = runner; }

  // Runs the document's user-defined report into a new report model and opens it in a report window.
  virtual void RunUserDefinedReport(NGasAds::CUDRType& type) = 0;

 protected:
  CUDRReportRunner() = default;

 private:
  static CUDRReportRunner*& Slot() {
    static CUDRReportRunner* instance = nullptr;
    return instance;
  }
};

inline void SetUserDefinedReportRunner(CUDRReportRunner* runner) { CUDRReportRunner::Install(runner); }
// Nothing happens before a runner is installed.
inline void RunUserDefinedReport(NGasAds::CUDRType& type) {
  if (CUDRReportRunner* runner = CUDRReportRunner::Get()) runner->RunUserDefinedReport(type);
}
