/*
 * Paints grid cells and handles clicks on the check box of GridCellCheck. The base draws
 * background, text, grid line and focus in that order, and the check cell paints its box over the
 * result. Drawing and hit testing share CheckBoxRect, so the clickable area matches the visible
 * box.
 */
#include "platform/win/grid/GridCell.h"

#include <algorithm>

#include "platform/win/grid/GridCtrl.h"

namespace platform::win {

namespace {

constexpr ColorRef kGridLineColor = 0xC0C0C0;

}  // namespace

// The text goes through the virtual SetText so that a derived cell can react to it. The grid
// pointer is not taken over: a copy stays in its own grid.
void GridCellBase::CopyFrom(const GridCellBase& o) {
  SetText(o.GetText());
  state_ = o.state_;
  format_ = o.format_;
  textClr_ = o.textClr_;
  backClr_ = o.backClr_;
  errorMark_ = o.errorMark_;
  textLimit_ = o.textLimit_;
}

void GridCellBase::Draw(DeviceContext& dc, const Rect& r, const GridCtrl& grid, bool fixed) const {
  const ColorRef back = backClr_ == CLR_DEFAULT ? grid.GetDefaultBackColor(fixed) : backClr_;
  dc.FillRect(r, back);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(textClr_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textClr_);
  Rect t = r;
  t.left += GridCtrl::kCellMargin;
  t.right -= GridCtrl::kCellMargin;
  const std::u16string text = GetText();
  if (!text.empty()) dc.DrawText(text, t, format_);
  dc.FrameRect(r, kGridLineColor);
  if ((state_ & GVIS_FOCUSED) && !fixed) {
    Rect f = r;
    f.left += 1;
    f.top += 1;
    f.right -= 1;
    f.bottom -= 1;
    dc.DrawFocusRect(f);
  }
}

Rect GridCellCheck::CheckBoxRect(const Rect& cellRect) {
  // At most 13 pixels, less in a low cell, and 0 when the margins leave no height.
  const int size = std::min(13, std::max(0, cellRect.Height() - 2 * GridCtrl::kCellMargin));
  const int top = cellRect.top + (cellRect.Height() - size) / 2;
  const int left = cellRect.left + GridCtrl::kCellMargin;
  return Rect{left, top, left + size, top + size};
}

bool GridCellCheck::OnClick(Point p, const Rect& cellRect) {
  // The point is relative to the cell, so the box is computed for a cell at the origin.
  Rect box = CheckBoxRect(Rect{0, 0, cellRect.Width(), cellRect.Height()});
  if (!box.Contains(p) || IsReadOnly()) return false;
  checked_ = !checked_;
  return true;
}

void GridCellCheck::Draw(DeviceContext& dc, const Rect& r, const GridCtrl& grid, bool fixed) const {
  GridCellBase::Draw(dc, Rect{r.left, r.top, r.right, r.bottom}, grid, fixed);
  Rect box = CheckBoxRect(r);
  dc.FillRect(box, kGridWhite);
  dc.FrameRect(box, GetSysColor(COLOR_WINDOWTEXT));
  if (checked_) {
    dc.MoveTo(Point{box.left + 2, box.top + box.Height() / 2});
    dc.LineTo(Point{box.left + box.Width() / 2, box.bottom - 3});
    dc.LineTo(Point{box.right - 2, box.top + 2});
  }
}

}  // namespace platform::win
