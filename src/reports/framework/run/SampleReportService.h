// The report request of a sample file: the file opens as a sample, the report options may be edited
// first, and the report run goes to a report window that shows, prints or exports it as the
// destination says. Installed at start-up as the sample documents' report opener.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/WindowTypes.h"
#include "sample/SampleReportOpener.h"

class CCoordSubset;
class CReportModel;
class CSampleBase;

class CSampleReportService : public CSampleReportOpener {
 public:
  CSampleReportService() = default;

  // A file that is not a loaded sample shows message 2203.
  void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int askOptions) override;
  // A report titled 2436 with the file's path, one page listing the sample's parts; message 2203 when
  // the file is not a loaded sample.
  void ProduceSecondReport(const CFileSpec& file, CReportDest& dest) override;
  // Shows the sample's report in the destination and deletes the sample.
  static void ShowSampleReport(std::unique_ptr<CSampleBase> sample, CReportDest& dest, int askOptions);

  // The sample's own answers about its reports (those of its report options).
  static int CountSelectedReports(CCoordSubset& sample);
  static bool EditReportOptions(CCoordSubset& sample);
  // Fills the model with the report run of the sample (nothing for a sample without a report generator).
  static void RunReports(CCoordSubset& sample, CReportModel& model);
  // The report window's icon: the view id of the file's model name (attribute 0, else 8).
  static int ViewIdOfFile(const CCoordSubset& sample);

  // Stands in for the report-options dialog (tests); unset runs the dialog.
  using TOptionsEditor = std::function<bool(CCoordSubset& sample)>;
  static void SetOptionsEditor(TOptionsEditor editor);
};

// Runs the report-options dialog modally over the sample's report options; true on OK.
bool RunReportOptionsDialog(CCoordSubset& options, platform::win::Hwnd parent);
