/*
 * Draws a row of column headings and reports clicks on them, keeping the text, width and format of
 * each in a HeaderData vector. Heading positions are not stored: painting and HeadingAt both add
 * up the widths from the left, and must go on doing so alike for clicks to hit what is drawn. The
 * functions in namespace header read and edit the vector by index; an index out of range yields an
 * empty text, zero, false or no effect, except that InsertItem appends.
 */
#include "platform/win/commoncontrols/HeaderControl.h"

#include <string>
#include <vector>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct HeaderItem {
  std::u16string text;
  int width = 0;
  unsigned fmt = 0;
};
struct HeaderData : ControlData {
  std::vector<HeaderItem> items;
};
HeaderData* Hd(Hwnd h) { return S().Data<HeaderData>(h); }

// With widths 100 and 50, x 99 is heading 0, x 100 is heading 1 and x 150 gives -1, as a right
// edge belongs to the next heading.
int HeadingAt(Hwnd h, int x) {
  HeaderData* d = Hd(h);
  int left = 0;
  for (int i = 0; d && i < static_cast<int>(d->items.size()); ++i) {
    left += d->items[static_cast<std::size_t>(i)].width;
    if (x < left) return i;
  }
  return -1;
}

// Flat headings on the button face, each closed by a shadow line, with a sort arrow when one is set.
void PaintHeader(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  const Rect c = s.GetClientRect(h);
  dc.FillSysColor(c, COLOR_BTNFACE);
  dc.FillSysColor(Rect{c.left, c.bottom - 1, c.right, c.bottom}, COLOR_BTNSHADOW);
  HeaderData* d = Hd(h);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  int left = 0;
  for (std::size_t i = 0; d && i < d->items.size() && left < c.right; ++i) {
    const HeaderItem& item = d->items[i];
    const Rect cell{left, c.top, left + item.width, c.bottom - 1};
    const bool sorted = (item.fmt & (header::HDF_SORTUP | header::HDF_SORTDOWN)) != 0;
    // A sorted heading gives up 12 more pixels on the right for its arrow: in a cell from 0 to 100
    // the text ends at 82 and the arrow is placed at 89.
    Rect text{cell.left + 6, cell.top, cell.right - (sorted ? 18 : 6), cell.bottom};
    // The low two bits hold the alignment; the sort flags sit higher and do not disturb it.
    const unsigned align = (item.fmt & 3) == header::HDF_RIGHT    ? DT_RIGHT
                           : (item.fmt & 3) == header::HDF_CENTER ? DT_CENTER
                                                                  : DT_LEFT;
    dc.DrawText(item.text, text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (sorted)
      controls::PaintArrow(dc, Point{cell.right - 11, (cell.top + cell.bottom) / 2},
                           (item.fmt & header::HDF_SORTUP) != 0, 4, GetSysColor(COLOR_BTNSHADOW));
    dc.FillSysColor(Rect{cell.right - 1, cell.top + 3, cell.right, cell.bottom - 3}, COLOR_BTNSHADOW);
    left = cell.right;
  }
}

LResult HeaderProc(WindowSystem& s, const Message& m) {
  // PaintHeader fills the whole client area itself, so a separate erase would only add flicker.
  if (m.msg == WM_ERASEBKGND) return 1;
  if (m.msg == WM_PAINT) return controls::PaintWith(m.hwnd, [&](DeviceContext& dc) { PaintHeader(s, m.hwnd, dc); });
  if (m.msg == WM_LBUTTONDOWN) {
    const int item = HeadingAt(m.hwnd, controls::X(m.lParam));
    if (item >= 0) {
      NmHeader nm;
      nm.hdr.code = HDN_ITEMCLICK;
      nm.iItem = item;
      s.SendNotify(m.hwnd, nm.hdr);
    }
    return 0;
  }
  return s.DefWindowProc(m);
}

}  // namespace

void RegisterHeaderClass(WindowSystem& s) {
  s.RegisterClass(kHeaderClass, HeaderProc, controls::MakeData<HeaderData>());
}

namespace header {
int GetItemCount(Hwnd h) {
  HeaderData* d = Hd(h);
  return d ? static_cast<int>(d->items.size()) : 0;
}
std::u16string GetItemText(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].text : std::u16string();
}
int GetItemWidth(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].width : 0;
}
unsigned GetItemFormat(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].fmt : 0;
}
// Replaces all format bits, so to change only the sort arrow, start from GetItemFormat and keep
// the alignment bits.
void SetItemFormat(Hwnd h, int index, unsigned fmt) {
  HeaderData* d = Hd(h);
  if (d && index >= 0 && index < GetItemCount(h)) d->items[index].fmt = fmt;
}
// The list view uses the returned index to shift its row texts, so it must be the position really
// taken: with 3 headings, 7 becomes 3.
int InsertItem(Hwnd h, int index, const std::u16string& text, int width, unsigned fmt) {
  HeaderData* d = Hd(h);
  if (!d) return -1;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, HeaderItem{text, width, fmt});
  return index;
}
bool DeleteItem(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items.erase(d->items.begin() + index);
  return true;
}
bool SetItemWidth(Hwnd h, int index, int width) {
  HeaderData* d = Hd(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items[index].width = width;
  return true;
}
}  // namespace header

}  // namespace platform::win
