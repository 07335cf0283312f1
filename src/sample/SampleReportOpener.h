// The report of a sample file, as the document containers ask it. The sample documents implement it and
// install it at start-up.
#pragma once

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/ServiceSlot.h"

class CReportDest;

class CSampleReportOpener : public TServiceSlot<CSampleReportOpener> {
 public:
  CSampleReportOpener(const CSampleReportOpener&) = delete;
  CSampleReportOpener& operator=(const CSampleReportOpener&) = delete;
  virtual ~CSampleReportOpener() = default;

  // Opens the file as a sample and shows its report in the destination (message 2203 when the file is
  // not a valid sample).
  virtual void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int flag) = 0;
  // Opens the file as a sample and outputs its second report (the listing of its parts) into the
  // destination; a file destination's name gets the export suffix.
  virtual void ProduceSecondReport(const CFileSpec& /*file*/, CReportDest& /*dest*/) {}

 protected:
  CSampleReportOpener() = default;
};

inline void SetSampleReportOpener(CSampleReportOpener* opener) { CSampleReportOpener::Install(opener); }
// Nothing happens before an opener is installed.
inline void OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int flag) {
  if (CSampleReportOpener* opener = CSampleReportOpener::Get()) opener->OpenSampleForReport(file, dest, flag);
}
inline void ProduceSecondReport(const CFileSpec& file, CReportDest& dest) {
  if (CSampleReportOpener* opener = CSampleReportOpener::Get()) opener->ProduceSecondReport(file, dest);
}
