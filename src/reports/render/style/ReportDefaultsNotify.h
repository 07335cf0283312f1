// Listeners of report style changes: windows that draw reports redraw when the style changes.
#pragma once

#include <set>

class CReportDefaultsNotify {
 public:
  CReportDefaultsNotify();
  CReportDefaultsNotify(const CReportDefaultsNotify&);
  CReportDefaultsNotify& operator=(const CReportDefaultsNotify&) { return *this; }
  virtual ~CReportDefaultsNotify();

  virtual void OnReportDefaultsChanged() = 0;

  static const std::set<CReportDefaultsNotify*>& GetListeners();
};

// Tells every registered listener, in set order. A listener may register or remove listeners from
// its call: the walk goes over a copy, and a listener removed before its turn is not called.
void NotifyReportDefaultsChanged();
