/*
 * Sets up the diagnostics page with a weak reference to its data and a default size that scales
 * with the dialog font's metrics.
 */
#include "degas/wizards/DiagViewKTR.h"

#include "degas/model/DiagDataKTR.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

CDiagViewKTR::CDiagViewKTR(CHVViewFrame* frame, const win::Rect& rect, std::weak_ptr<CDiagDataKTR> data)
    : CDiagViewBase(frame, rect, std::weak_ptr<CDiagData>(data), kBackground) {}

win::Size CDiagViewKTR::DefaultSize() {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return win::Size{64 * tm.aveCharWidth, 9 * (tm.height + tm.externalLeading)};
}
