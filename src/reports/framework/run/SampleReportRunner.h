// The report command of a sample: a report run into a new model, handed to a report window as the
// destination says. Installed at start-up with the report options' factories.
#pragma once

#include "reports/framework/run/ReportRunner.h"

class CSampleReportRunner : public CReportRunner {
 public:
  CSampleReportRunner() = default;

  // False (after a message) when the run gave an empty report, or the subset is not a sample.
  bool RunSampleReport(CCoordSubset& sample, const CReportDest& dest, CWnd* parent) override;
  void CloseAllReportWindows() override;
};

// Installs the report runner, the sample report opener and the factories of the report options (subset 304) for the
// program.
void InstallReportFramework();
