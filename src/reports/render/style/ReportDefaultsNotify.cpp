/*
 * Keeps a process-wide set of listeners, which each object enters on construction and leaves on
 * destruction.
 */
#include "reports/render/style/ReportDefaultsNotify.h"

#include <vector>

namespace {

std::set<CReportDefaultsNotify*>& Listeners() {
  // Created on first use, so a listener that is itself a static object can register during
  // start-up, whatever the initialisation order.
  static std::set<CReportDefaultsNotify*> listeners;
  return listeners;
}

}  // namespace

CReportDefaultsNotify::CReportDefaultsNotify() { Listeners().insert(this); }
// A copy has its own address and must register separately.
CReportDefaultsNotify::CReportDefaultsNotify(const CReportDefaultsNotify&) { Listeners().insert(this); }
CReportDefaultsNotify::~CReportDefaultsNotify() { Listeners().erase(this); }

const std::set<CReportDefaultsNotify*>& CReportDefaultsNotify::GetListeners() { return Listeners(); }

void NotifyReportDefaultsChanged() {
  const std::vector<CReportDefaultsNotify*> snapshot(Listeners().begin(), Listeners().end());
  for (CReportDefaultsNotify* listener : snapshot)
    if (Listeners().count(listener) != 0) listener->OnReportDefaultsChanged();
}
