// The diagnostics view: the unit's diagnostic items as a flow of panels with arced corners on a grey
// background, repainted when the data or the user's units change; a right-click opens the item's menu,
// whose command 3568 resets the item. It holds the data weakly: without data it paints nothing.
#pragma once

#include <memory>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "instrument/model/DiagData.h"
#include "ui/views/DrawView.h"

class CDiagDataK618;

class CDiagViewBase : public CHVDrawView, public CDiagData::CObserver, public CUnitSelectionChangeNotify {
 public:
  static constexpr unsigned kResetCommand = 3568;
  static constexpr int kGap = 15;

  CDiagViewBase(CHVViewFrame* frame, const platform::win::Rect& rect, std::weak_ptr<CDiagData> data,
                platform::win::ColorRef background);
  ~CDiagViewBase() override;

  // The panels of the items in a client width: rows from the top, each panel 15 pixels right of the last,
  // a new row when the next would not fit (the gap left out of the test).
  static std::vector<platform::win::Rect> PanelFlow(const CDiagData& data, int width);

  void OnDiagChanged() override;
  void OnUnitSelectionChanged() override { OnDiagChanged(); }
  void DrawContent(platform::win::DeviceContext& dc) override;
  bool EraseBackground(platform::win::DeviceContext&) override { return true; }
  void OnRButtonUp(platform::win::Point p);
  void OnCommand(unsigned id);

 protected:
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;

 private:
  std::weak_ptr<CDiagData> m_data;
  platform::win::ColorRef m_background;
};

class CDiagViewK618 : public CDiagViewBase {
 public:
  static constexpr platform::win::ColorRef kBackground = 0x696969;  // RGB(105, 105, 105)
  CDiagViewK618(CHVViewFrame* frame, const platform::win::Rect& rect, std::weak_ptr<CDiagDataK618> data);
  // 113.2 average character widths by 18 lines of the dialog font.
  static platform::win::Size DefaultSize();
  int GetMinimumWidth() const override { return DefaultSize().cx; }
  int GetPreferredHeight() const override { return DefaultSize().cy; }
};
