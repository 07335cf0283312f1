/*
 * Keeps one table of editor callbacks by report-type id, built on first use so that installers may
 * run during static initialisation. A found pointer holds until its id is removed.
 */
#include "reports/framework/types/ReportTypeFaces.h"

#include <map>
#include <utility>

namespace {

std::map<int, SReportTypeFaces>& Faces() {
  static std::map<int, SReportTypeFaces> faces;
  return faces;
}

}  // namespace

void InstallReportTypeFaces(int reportTypeId, SReportTypeFaces faces) { Faces()[reportTypeId] = std::move(faces); }

void RemoveReportTypeFaces(int reportTypeId) { Faces().erase(reportTypeId); }

const SReportTypeFaces* FindReportTypeFaces(int reportTypeId) {
  const auto found = Faces().find(reportTypeId);
  return found == Faces().end() ? nullptr : &found->second;
}
