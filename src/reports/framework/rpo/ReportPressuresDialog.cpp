/*
 * Keeps one hook for the whole program and forwards each dialog request to it, answering 1,
 * meaning dismissed, while none is installed.
 */
#include "reports/framework/rpo/ReportPressuresDialog.h"

namespace {

constexpr uint16_t kDismissed = 1;

ReportPressuresHook& Hook() {
  static ReportPressuresHook hook;
  return hook;
}

}  // namespace

void SetReportPressuresHook(ReportPressuresHook hook) { Hook() = std::move(hook); }

uint16_t RunReportPressuresDialog(const SReportPressuresRequest& request) {
  const ReportPressuresHook& hook = Hook();
  return hook ? hook(request) : kDismissed;
}
