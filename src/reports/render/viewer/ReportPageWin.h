// A window showing one page of a report model: one item window per item, placed by the items'
// rectangles and anchors, scrolled as a whole. The same window, hidden, lays the page out for printing,
// draws each printed page and writes the page as text and tab-separated data.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win/WindowHandler.h"
#include "reports/render/itemwin/ReportDataItemViewBase.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/style/ReportDefaultsNotify.h"

class CReportPageWin : public platform::win::WindowHandler,
                       public TUpdateViewBase<CReportPageData>,
                       public CReportDefaultsNotify,
                       public CItemWindowHost {
 public:
  enum EContent : int32_t { kHeaderOnly = 0, kBodyOnly = 1, kAllItems = 2 };
  static constexpr int32_t kPageWindowId = 7453;
  // Layout modes: 3 on screen, 0 when counting printed pages.
  static constexpr int32_t kFitScreen = 3;
  static constexpr int32_t kFitPrint = 0;

  explicit CReportPageWin(int32_t mode);
  ~CReportPageWin() override;

  // Creates the window; without a parent a hidden top-level window (for printing and exports).
  bool CreatePageWindow(const CStr& title, const platform::win::Rect& rect, platform::win::Hwnd parent);
  platform::win::Hwnd GetHwnd() const { return m_hwnd; }
  bool HasWindow() const;
  int32_t GetMode() const { return m_mode; }
  // The item windows made from now on only print (SetPrintOnly).
  void SetPrintOnly() { m_printOnly = true; }

  void Attach(CReportPageData* page) override;
  void OnDataChanged(int code) override;
  void OnReportDefaultsChanged() override { OnDataChanged(kChangeContent); }

  std::shared_ptr<CReportDataItemViewBase> FindItemWindow(const CReportDataItemBase* item) const;
  const std::vector<std::shared_ptr<CReportDataItemViewBase>>& GetItemWindows() const { return m_windows; }
  void InvalidateItems();
  void Layout(int32_t fitMode);
  void UpdateScrollBars();
  void PositionItemWindows();
  void ScrollIntoView(CReportDataItemViewBase& window) override;
  platform::win::Hwnd GetHostWindow() const override { return m_hwnd; }

  // Printing, in device pixels of the print context.
  void SetPrintArea(platform::win::DeviceContext& dc, const platform::win::Rect& rect);
  int32_t CountPages(platform::win::DeviceContext& dc);
  platform::win::Rect DrawPage(platform::win::DeviceContext& dc, int32_t page, int32_t pageNumber, int32_t pageCount);
  const platform::win::Rect& GetPrintPageRect() const { return m_printPage; }
  const platform::win::Rect& GetPrintBodyRect() const { return m_printBody; }
  int32_t GetPrintPageCount() const { return m_printPageCount; }

  void WriteText(std::u16string& out);
  void WriteEcd(std::u16string& out);

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  using TWindowSet = std::set<const CReportDataItemViewBase*>;
  void LinkAnchors();
  void PlaceOnce(CReportDataItemViewBase& window, int32_t fitMode, TWindowSet& placed, TWindowSet& placing);
  void FitWindow(CReportDataItemViewBase& window, int32_t fitMode);
  int32_t CountOnce(CReportDataItemViewBase& window, platform::win::DeviceContext& dc, TWindowSet& counted,
                    TWindowSet& counting);
  void Scroll(int bar, int code);
  bool IsHeaderWindow(const CReportDataItemViewBase& window) const;

  int32_t m_mode;
  bool m_printOnly = false;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
  std::vector<std::shared_ptr<CReportDataItemViewBase>> m_windows;
  std::shared_ptr<CReportDataItemViewBase> m_headerWindow;
  platform::win::Rect m_printPage;
  platform::win::Rect m_printBody;
  int32_t m_printPageCount = 0;
  int32_t m_printOriginX = 0;
  int32_t m_printOriginY = 0;
};
