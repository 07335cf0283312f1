// Drawing and measuring one table cell: numbers of centred columns stand on their decimal point, other
// cells wrap to the cell width.
#pragma once

#include <cstddef>

#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

namespace platform::win {
class DeviceContext;
}
class CTableColumnInfo;

// The text with spaces where it may wrap: unchanged when it fits; else its words, a word wider than
// the cell cut into pieces.
CStr WrapCellText(const CStr& text, const platform::win::DeviceContext& dc, int maxWidth);
// The cell's text is the column's, or the one given (the column's text already formatted).
void DrawCell(platform::win::DeviceContext& dc, const platform::win::Rect& cell, const CTableColumnInfo& column,
              size_t row, const CStr* text = nullptr);
// The height the cell needs; 0 for a number that is not a number.
int MeasureCell(platform::win::DeviceContext& dc, const platform::win::Rect& cell, const CTableColumnInfo& column,
                size_t row, const CStr* text = nullptr);
