// The base of every item window of a report page. It observes one item of the report model, converts
// the item's rectangle (hundredths of an inch) into screen or device pixels, can freeze the window at a
// fixed pixel rectangle, keeps the links by which the page window places items below or beside each
// other, splits the item over printed pages and can hold change notices back while a window is busy.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/WindowTypes.h"
#include "reports/render/itemwin/FocusItem.h"
#include "reports/render/model/ReportDataItemBase.h"
#include "reports/render/style/ReportDefaultsNotify.h"

namespace platform::win {
class DeviceContext;
}

class CReportDataItemViewBase;

// The window that hosts item windows (the report page window): item windows ask it to scroll them into
// view when they take the focus.
class CItemWindowHost {
 public:
  CItemWindowHost(const CItemWindowHost&) = delete;
  CItemWindowHost& operator=(const CItemWindowHost&) = delete;
  virtual ~CItemWindowHost() = default;
  virtual void ScrollIntoView(CReportDataItemViewBase& window) = 0;
  virtual platform::win::Hwnd GetHostWindow() const = 0;

 protected:
  CItemWindowHost() = default;
};

// One part of an item on one printed page.
struct SPagePlacement {
  int32_t page = 0;
  int32_t firstRow = 0;
  int32_t endRow = 0;  // one past the last row; 0 and 0 for items not split by rows
  platform::win::Rect area;
  bool startsItem = false;
};

class CReportDataItemViewBase : public TUpdateViewBase<CReportDataItemBase>,
                                public CFocusItem,
                                public CReportDefaultsNotify {
 public:
  // Layout modes of the page window's links.
  static constexpr int32_t kLinkFree = 4;
  static constexpr int32_t kLinkBelowAnchor = 3;
  static constexpr int32_t kLinkRightOfNeighbour = 1;
  // ChainBottom directions.
  static constexpr int kChainLeft = 0;
  static constexpr int kChainRight = 1;
  static constexpr int kChainBoth = 3;

  CReportDataItemViewBase() = default;
  ~CReportDataItemViewBase() override;

  void Attach(CReportDataItemBase* item) override;
  void OnReportDefaultsChanged() override { OnDataChanged(kChangeContent); }

  virtual void Invalidate() {}
  virtual void PlaceWindow() = 0;
  virtual void MoveWindowToRect() = 0;
  virtual void FitWindowToRect() = 0;
  virtual bool CreateItemWindow(CReportDataItemBase* item, platform::win::Hwnd parent) = 0;
  virtual void FitHeightToContent() {}
  virtual bool CanStretch() const { return false; }
  virtual void SetVisiblePart(int32_t /*clippedTop*/, int32_t /*visibleHeight*/, int32_t /*clippedLeft*/,
                              int32_t /*visibleWidth*/) {}
  // Takes the screen resolution from a device context of the window.
  virtual void SetDefaultPixelsPerInch(platform::win::Hwnd window);
  virtual void SetVerticalOffset(int32_t hundredths);
  virtual void SetScrollOffset(int32_t x, int32_t y);
  // Splits the item over printed pages (device pixels); answers the index of the last page it reaches.
  virtual int32_t Paginate(platform::win::DeviceContext& dc, const platform::win::Rect& page,
                           const platform::win::Rect& body);
  // Draws the item's part for a printed page.
  virtual platform::win::Rect DrawToDC(platform::win::DeviceContext& dc, int32_t pageIndex) = 0;
  virtual void WriteText(std::u16string& out) = 0;
  virtual void WriteEcd(std::u16string& out) = 0;

  CReportDataItemBase* GetItem() const { return GetData(); }
  bool IsInteractive() const;
  // The first step of creating a window: remembers a hosting page window, reads the screen resolution
  // and attaches the item.
  void AttachToParent(CReportDataItemBase* item, platform::win::Hwnd parent);
  CItemWindowHost* GetHost() const { return m_host; }

  // Geometry.
  void SetScreenPixelsPerInch(int32_t x, int32_t y) {
    m_ppiX = x;
    m_ppiY = y;
  }
  int32_t GetPpiX() const { return m_ppiX; }
  int32_t GetPpiY() const { return m_ppiY; }
  int32_t GetDevicePpiX() const { return m_devicePpiX; }
  int32_t GetDevicePpiY() const { return m_devicePpiY; }
  int32_t GetVerticalOffset() const { return m_verticalOffset; }
  int32_t GetScrollX() const { return m_scrollX; }
  int32_t GetScrollY() const { return m_scrollY; }
  // Hundredths of an inch.
  SItemRect GetRect() const;
  // Screen pixels, the right and bottom edges included.
  platform::win::Rect GetScaledRect() const;
  // Device pixels of the context, moved by the vertical offset and the scroll offset.
  platform::win::Rect GetDeviceRect(platform::win::DeviceContext& dc);
  void FreezeScaledRect();
  void Unfreeze();
  bool IsFrozen() const { return m_frozen; }
  const platform::win::Rect& GetFrozenRect() const { return m_frozenRect; }
  void SetRect(const SItemRect& hundredths, bool notify);
  void SetPixelRect(const platform::win::Rect& pixels, bool notify);
  void MoveTo(int32_t x, int32_t y, bool notify);
  void SetPixelPos(int32_t x, int32_t y, bool notify);
  void SetSize(int32_t width, int32_t height, bool notify);
  void SetPixelSize(int32_t width, int32_t height, bool notify);
  void SetPixelHeight(int32_t height, bool notify);
  void SetRectFromDevice(platform::win::DeviceContext& dc, const platform::win::Rect& devicePixels, bool notify);

  // Layout links of the page window.
  void ResetAnchors();
  void AnchorBelow(CReportDataItemViewBase& anchor);
  void AnchorRightOf(CReportDataItemViewBase& neighbour);
  bool IsFree() const { return m_horzMode == kLinkFree && m_vertMode == kLinkFree; }
  int32_t GetVertMode() const { return m_vertMode; }
  int32_t GetHorzMode() const { return m_horzMode; }
  CReportDataItemViewBase* GetAnchorAbove() const { return m_anchorAbove; }
  CReportDataItemViewBase* GetDependentBelow() const { return m_dependentBelow; }
  CReportDataItemViewBase* GetLeftNeighbour() const { return m_leftNeighbour; }
  CReportDataItemViewBase* GetRightNeighbour() const { return m_rightNeighbour; }
  bool IsLayoutDirty() const { return m_layoutDirty; }
  void SetLayoutDirty(bool dirty) { m_layoutDirty = dirty; }
  // A window made only to print its item, thrown away afterwards: it need not go back to its screen layout.
  void SetPrintOnly(bool on) { m_printOnly = on; }
  bool IsPrintOnly() const { return m_printOnly; }
  // One past the lowest bottom (hundredths) of this window and of its neighbours side by side.
  int32_t ChainBottom(int direction) const;
  // Of the same chain, the window whose last page placement lies latest; none without placements.
  CReportDataItemViewBase* LatestPlacementOfChain(int direction);

  // Pages.
  int32_t FitToPage(platform::win::DeviceContext& dc, const platform::win::Rect& page, const platform::win::Rect& body);
  bool HasPage(int32_t pageIndex) const { return FindPlacement(pageIndex) != nullptr; }
  platform::win::Rect GetPlacementRect(int32_t pageIndex) const;
  const SPagePlacement* FindPlacement(int32_t pageIndex) const;
  const SPagePlacement* LastPlacement() const;
  const std::vector<SPagePlacement>& GetPlacements() const { return m_placements; }

  // Deferred change notices.
  void DeferChange(int code);
  void SetDeferring(bool deferring);
  bool IsDeferring() const { return m_deferring; }

 protected:
  // The change-code dispatch the windows run first in OnDataChanged.
  void DispatchChange(int code);
  std::vector<SPagePlacement>& Placements() { return m_placements; }

 private:
  int32_t PaginateAs(platform::win::DeviceContext& dc, const platform::win::Rect& page, const platform::win::Rect& body,
                     bool fit);
  int32_t ChainMaxBottom(int direction) const;
  void CollectChain(int direction, std::vector<CReportDataItemViewBase*>& out);
  void ReadDeviceResolution(const platform::win::DeviceContext& dc);
  // Clears the links of the neighbours and anchors that point back at this window.
  void UnlinkFromOthers();

  int32_t m_ppiX = 0;
  int32_t m_ppiY = 0;
  int32_t m_devicePpiX = 0;
  int32_t m_devicePpiY = 0;
  int32_t m_scrollX = 0;
  int32_t m_scrollY = 0;
  CItemWindowHost* m_host = nullptr;
  std::vector<SPagePlacement> m_placements;
  bool m_deferring = false;
  std::deque<int> m_deferred;
  bool m_frozen = false;
  platform::win::Rect m_frozenRect;
  int32_t m_verticalOffset = 0;
  platform::win::Rect m_lastApplied;
  CReportDataItemViewBase* m_leftNeighbour = nullptr;
  CReportDataItemViewBase* m_rightNeighbour = nullptr;
  CReportDataItemViewBase* m_anchorAbove = nullptr;
  CReportDataItemViewBase* m_dependentBelow = nullptr;
  bool m_layoutDirty = false;
  bool m_printOnly = false;
  int32_t m_horzMode = kLinkFree;
  int32_t m_vertMode = kLinkFree;
};
