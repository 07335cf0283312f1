// The item window of the page header: one child window per child item of the header, laid out one
// below the other across the header; the title, logo and labelled line only when shown. It carries
// the page-number cell that the viewer fills while it prints.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "reports/render/itemwin/ReportItemWindow.h"

class CReportHeaderData;

class CReportHeaderWin : public CReportItemWindow {
 public:
  // The rectangle of a child that is not shown: off the page.
  static constexpr int32_t kOffPage = 32767;
  static constexpr int32_t kChildGap = 6;

  CReportHeaderWin() = default;

  void OnDataChanged(int code) override;
  void OnReportDefaultsChanged() override;
  bool CreateItemWindow(CReportDataItemBase* item, platform::win::Hwnd parent) override;
  void PlaceWindow() override;
  void MoveWindowToRect() override;
  void FitWindowToRect() override;
  void FitHeightToContent() override;
  void SetScrollOffset(int32_t x, int32_t y) override;
  int32_t Paginate(platform::win::DeviceContext& dc, const platform::win::Rect& page,
                   const platform::win::Rect& body) override;
  platform::win::Rect DrawToDC(platform::win::DeviceContext& dc, int32_t pageIndex) override;
  void WriteText(std::u16string& out) override;
  void WriteEcd(std::u16string&) override {}

  // Places the shown children from the header's top; answers the height they take (hundredths).
  int32_t LayoutChildren();
  // The page-number cell of the identity table.
  CStr GetNumberText() const;
  void SetNumberText(const CStr& text);
  // "n" alone, or "n of count" when count is not 0.
  void SetNumberPair(int32_t number, int32_t count);

  CReportDataItemViewBase* FindChildWindow(const CReportDataItemBase* item) const;
  const std::vector<std::shared_ptr<CReportDataItemViewBase>>& GetChildWindows() const { return m_children; }

 protected:
  platform::win::LResult OnItemMessage(const platform::win::MessageCall& call) override;

 private:
  CReportHeaderData* Header() const;
  bool IsShown(const CReportDataItemBase& child) const;
  void CreateChildWindows();

  std::vector<std::shared_ptr<CReportDataItemViewBase>> m_children;
};
