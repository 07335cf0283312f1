/*
 * Draws and measures single table cells. Both paths break the text with the same helper and the
 * same format flags, so a measured row height fits what is drawn later; a change to one path must
 * be made in the other. A caller may pass an already formatted text, otherwise the column formats
 * the cell.
 */
#include "reports/render/itemwin/TableCell.h"

#include <cmath>
#include <vector>

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/itemwin/TableTextColumn.h"
#include "reports/render/tables/TableColumnInfo.h"

using namespace platform::win;

namespace {

bool IsNumberColumn(const CTableColumnInfo& column) {
  return column.GetData() && column.GetData()->GetKind() == CDataSetColumn::kNumbers;
}

bool IsMissingNumber(const CTableColumnInfo& column, size_t row) {
  // A missing number is stored as NaN; its cell stays blank and measures 0.
  return IsNumberColumn(column) && std::isnan(column.GetCellNumber(row));
}

unsigned WrapFormat(const CTableColumnInfo& column) {
  unsigned format = DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK;
  if (column.alignment == 1) format |= DT_CENTER;
  if (column.alignment == 2) format |= DT_RIGHT;
  return format;
}

}  // namespace

CStr WrapCellText(const CStr& text, const DeviceContext& dc, int maxWidth) {
  if (dc.GetTextExtent(text.View()).cx < maxWidth) return text;
  CStr out;
  for (const CStr& word : SplitWords(text, u" ")) {
    const int extent = dc.GetTextExtent(word.View()).cx;
    if (extent < maxWidth || maxWidth <= 0) {
      out += word;
      out += u' ';
      continue;
    }
    // Word wrapping can't break inside a word, so a too wide one is cut into k + 1 pieces, with a
    // fifth added for uneven letter widths. A 12-letter word 240 wide in a cell of 100 gives k =
    // 288 / 100 = 2, so three pieces of 4 letters; the last also takes any remainder.
    const int k = (extent + extent / 5) / maxWidth;
    const int pieceLength = word.GetLength() / (k + 1);
    for (int i = 0; i <= k; ++i) {
      out += i == k ? word.Mid(i * pieceLength) : word.Mid(i * pieceLength, pieceLength);
      out += u' ';
    }
  }
  return out;
}

void DrawCell(DeviceContext& dc, const Rect& cell, const CTableColumnInfo& column, size_t row, const CStr* given) {
  if (IsMissingNumber(column, row)) return;
  const CStr formatted = given ? CStr() : column.GetCellText(row);
  const CStr& text = given ? *given : formatted;
  if (IsNumberColumn(column) && column.alignment == 1) {
    // Centred numbers line up on the decimal point: for 12.5 the 12 ends at the middle of the cell
    // and .5 starts there. A number without a point ends at the middle too.
    const int point = text.FindChar(u'.');
    const int middle = (cell.left + cell.right) / 2;
    Rect before{cell.left, cell.top, middle, cell.bottom};
    Rect after{middle, cell.top, cell.right, cell.bottom};
    constexpr unsigned kLine = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;
    dc.DrawText((point < 0 ? text : text.Left(point)).View(), before, kLine | DT_RIGHT);
    if (point >= 0) dc.DrawText(text.Mid(point).View(), after, kLine | DT_LEFT);
    return;
  }
  Rect r = cell;
  dc.DrawText(WrapCellText(text, dc, cell.Width()).View(), r, WrapFormat(column));
}

int MeasureCell(DeviceContext& dc, const Rect& cell, const CTableColumnInfo& column, size_t row, const CStr* text) {
  if (IsMissingNumber(column, row)) return 0;
  // Centred numbers are drawn on a single line, so the font's line height is enough and the text
  // isn't needed.
  if (IsNumberColumn(column) && column.alignment == 1) {
    const TextMetrics metrics = dc.GetTextMetrics();
    return metrics.height + metrics.externalLeading;
  }
  Rect r = cell;
  dc.DrawText(WrapCellText(text ? *text : column.GetCellText(row), dc, cell.Width()).View(), r,
              WrapFormat(column) | DT_CALCRECT);
  return r.Height();
}
