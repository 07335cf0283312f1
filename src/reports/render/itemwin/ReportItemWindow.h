// The window half shared by the item windows: the child window of the page window, placed at the
// item's pixel rectangle, with the key, focus and mouse handling every item window has first.
#pragma once

#include "platform/win/WindowHandler.h"
#include "reports/render/itemwin/ReportDataItemViewBase.h"

class CReportItemWindow : public platform::win::WindowHandler, public CReportDataItemViewBase {
 public:
  // The frame height of the system metrics that the text and table windows add to their content.
  static constexpr int32_t kFrameHeight = 4;

  CReportItemWindow() = default;
  ~CReportItemWindow() override;

  platform::win::Hwnd GetHwnd() const { return m_hwnd; }
  bool HasWindow() const;

  void PlaceWindow() override;
  void MoveWindowToRect() override;
  void FitWindowToRect() override;
  bool CreateItemWindow(CReportDataItemBase* item, platform::win::Hwnd parent) override;

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 protected:
  // The window's own messages, after the shared filter; the default handling unless overridden.
  virtual platform::win::LResult OnItemMessage(const platform::win::MessageCall& call) { return call.Default(); }
  // Repaints the window (with erasing) when it exists.
  void InvalidateWindow();

 private:
  // The filter of every item window; true ends the message with the result.
  bool FilterMessage(const platform::win::MessageCall& call, platform::win::LResult& result);
  void OnKeyDown(unsigned key);
  platform::win::Point ParentScroll() const;

  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
};
