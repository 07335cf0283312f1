// The base of every positioned item of a report page: its rectangle in hundredths of an inch
// (inclusive bounds), its placement below an anchor item, and the flags handed to the item windows.
#pragma once

#include <cstdint>

#include "reports/render/model/UpdateBase.h"

struct SItemRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left + 1; }
  int32_t Height() const { return bottom - top + 1; }
  friend bool operator==(const SItemRect&, const SItemRect&) = default;
};

void MakeItemRect(SItemRect& out, int32_t left, int32_t top, int32_t right, int32_t bottom);
void OffsetItemRect(SItemRect& rect, int32_t dx, int32_t dy);
bool ItemRectDiffers(const SItemRect& a, const SItemRect& b);

class CReportDataItemBase : public TUpdateDataBase<CReportDataItemBase> {
 public:
  static constexpr int32_t kPlaceFree = 4;
  static constexpr int32_t kPlaceBelowAnchor = 1;

  CReportDataItemBase() { ResetPlacement(); }
  ~CReportDataItemBase() override = default;

  virtual void SetRect(const SItemRect& rect, bool notify);
  virtual void MoveTo(int32_t left, int32_t top, bool notify);
  virtual void SetSize(int32_t width, int32_t height, bool notify);
  // The page header item, which sorts before every other item.
  virtual bool IsHeaderItem() const { return false; }

  // Both modes free, all links null, all gaps 0; code 4.
  void ResetPlacement();
  // Places this item gap below the item; refused for null, this item, or an item anchored to this one.
  void AnchorTo(CReportDataItemBase* item, int32_t gap);
  bool IsUnlinked() const;

  const SItemRect& GetRect() const { return m_rect; }
  int32_t GetWidth() const { return m_rect.Width(); }
  int32_t GetHeight() const { return m_rect.Height(); }
  int32_t GetHorzMode() const { return m_horzMode; }
  int32_t GetVertMode() const { return m_vertMode; }
  CReportDataItemBase* GetAnchor() const { return m_anchor; }
  CReportDataItemBase* GetFirstDependent() const { return m_firstDependent; }
  CReportDataItemBase* GetHorzAnchor() const { return m_horzAnchor; }
  CReportDataItemBase* GetExtraLink() const { return m_extraLink; }
  int32_t GetVertGap() const { return m_vertGap; }
  int32_t GetHorzGap() const { return m_horzGap; }
  int32_t GetExtraGap(int i) const { return m_extraGaps[i & 1]; }

  // Flags read by the item windows: A (behaviour), B (interactive: hover, focus), C (behaviour).
  bool GetFlagA() const { return m_flagA; }
  bool GetFlagB() const { return m_flagB; }
  bool GetFlagC() const { return m_flagC; }
  bool IsInteractive() const { return m_flagB; }
  void SetFlagA(bool on) { m_flagA = on; }
  void SetFlagB(bool on) { m_flagB = on; }
  void SetFlagC(bool on) { m_flagC = on; }

 private:
  SItemRect m_rect;
  int32_t m_horzMode = kPlaceFree;
  int32_t m_vertMode = kPlaceFree;
  CReportDataItemBase* m_anchor = nullptr;
  CReportDataItemBase* m_firstDependent = nullptr;
  CReportDataItemBase* m_horzAnchor = nullptr;
  CReportDataItemBase* m_extraLink = nullptr;
  int32_t m_vertGap = 0;
  int32_t m_horzGap = 0;
  int32_t m_extraGaps[2] = {0, 0};
  bool m_flagA = true;
  bool m_flagB = true;
  bool m_flagC = false;
};

using TReportItemView = TUpdateViewBase<CReportDataItemBase>;
