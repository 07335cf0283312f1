// The strip at the top of the report viewer: page tabs drawn by the strip itself (switch, scroll, close,
// reopen) above the buttons of the export, print, style and reopen commands.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win/WindowHandler.h"

namespace platform::win {
class DeviceContext;
}
class CReportModelView;
class CBitmapButtonCustom;
class CReportPageData;

struct STabHitArea {
  enum EKind : int32_t { kLeftArrow = 0, kRightArrow = 1, kCloseBox = 3, kTab = 4 };
  int32_t tab = 0;
  int32_t kind = kTab;
  platform::win::Rect rect;
};

class CReportModelViewToolBar : public platform::win::WindowHandler {
 public:
  enum EButton : int32_t {
    kExportPdf = 100,
    kExportExcel = 101,
    kReopen = 102,
    kExportText = 103,
    kStyle = 104,
    kPrint = 105,
  };
  static constexpr int32_t kHeight = 58;
  static constexpr int32_t kButtonTop = 26;
  static constexpr int32_t kButtonWidth = 40;
  static constexpr int32_t kArrowWidth = 18;
  static constexpr int32_t kRightReserve = 63;

  explicit CReportModelViewToolBar(CReportModelView& viewer);
  ~CReportModelViewToolBar() override;
  CReportModelViewToolBar(const CReportModelViewToolBar&) = delete;
  CReportModelViewToolBar& operator=(const CReportModelViewToolBar&) = delete;

  bool Create(platform::win::Hwnd parent);
  platform::win::Hwnd GetHwnd() const { return m_hwnd; }
  platform::win::Hwnd GetButton(int32_t id) const;

  void AppendTab(CReportPageData* page) { m_tabs.push_back(page); }
  void SetCurrentTab(int32_t index) { m_current = index; }
  const std::vector<CReportPageData*>& GetTabs() const { return m_tabs; }
  int32_t GetCurrentTab() const { return m_current; }
  int32_t GetFirstVisibleTab() const { return m_firstVisible; }
  const std::vector<STabHitArea>& GetHitAreas() const { return m_hitAreas; }
  // The picture of the button (none for a button without one).
  const CBitmapButtonCustom* GetPictureButton(int32_t id) const;

  void CloseTab(CReportPageData* page);
  void ReopenClosedTab();
  void OnTabStripClick(int32_t x, int32_t y);
  // Draws the tab strip and rebuilds the hit areas.
  void PaintTabStrip(platform::win::DeviceContext& dc);
  void LayoutButtons();
  void Repaint();

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  void OnCommand(int32_t id);
  void ShowReopenButton(bool show);

  CReportModelView& m_viewer;
  std::vector<CReportPageData*> m_tabs;
  int32_t m_current = -1;
  int32_t m_firstVisible = 0;
  bool m_allVisible = false;
  std::vector<STabHitArea> m_hitAreas;
  std::deque<std::pair<int32_t, CReportPageData*>> m_closed;
  platform::win::Point m_cursor{};
  std::vector<std::pair<int32_t, std::unique_ptr<CBitmapButtonCustom>>> m_pictures;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
};
