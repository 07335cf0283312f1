// The two panes of the report viewer: the page's header block above a movable bar and the rest of the
// page below it. The bar's share of the height is kept in the report style and outlasts the viewer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/WindowHandler.h"

class CReportPageData;
class CReportPageWin;

class CReportModelSplitterWnd : public platform::win::WindowHandler {
 public:
  static constexpr int32_t kSplitterId = 21400;
  static constexpr int32_t kBarHeight = 5;
  static constexpr platform::win::ColorRef kBarColor = 0xC0C0C0;
  static constexpr platform::win::ColorRef kWhite = 0xFFFFFF;

  // Creates the splitter window as a child of the parent.
  explicit CReportModelSplitterWnd(platform::win::Hwnd parent);
  ~CReportModelSplitterWnd() override;
  CReportModelSplitterWnd(const CReportModelSplitterWnd&) = delete;
  CReportModelSplitterWnd& operator=(const CReportModelSplitterWnd&) = delete;

  // A header pane when the page has a header item, and a body pane (empty without a page).
  void SetPage(CReportPageData* page);
  void LayoutPanes();

  platform::win::Hwnd GetHwnd() const { return m_hwnd; }
  double GetSplitRatio() const { return m_splitRatio; }
  int32_t BarTop() const;
  CReportPageWin* GetHeaderPane() const { return m_headerPane.get(); }
  CReportPageWin* GetBodyPane() const { return m_bodyPane.get(); }

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  void EndDrag(int32_t y);

  double m_splitRatio;
  int32_t m_width = 1;
  int32_t m_height = kBarHeight;
  bool m_dragging = false;
  int32_t m_dragY = 0;
  std::unique_ptr<CReportPageWin> m_headerPane;
  std::unique_ptr<CReportPageWin> m_bodyPane;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
};
