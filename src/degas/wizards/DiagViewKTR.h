// CDiagViewKTR: the page of a degas unit's diagnostics on its grey background.
#pragma once

#include <memory>

#include "instrument/manual/DiagView.h"

class CDiagDataKTR;

class CDiagViewKTR : public CDiagViewBase {
 public:
  static constexpr platform::win::ColorRef kBackground = 0x696969;  // RGB(105, 105, 105)

  CDiagViewKTR(CHVViewFrame* frame, const platform::win::Rect& rect, std::weak_ptr<CDiagDataKTR> data);
  // 64 average character widths by 9 lines of the dialog font.
  static platform::win::Size DefaultSize();
  int GetMinimumWidth() const override { return DefaultSize().cx; }
  int GetPreferredHeight() const override { return DefaultSize().cy; }
};
