// The plain-text form of table columns: each column a block of heading lines and cells padded to a
// common width, headings broken into lines near the width of the cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Str.h"

class CTableColumnInfo;

struct STextColumn {
  enum EAlign : int32_t { kLeft = 0, kRight = 1, kCentred = 2 };

  std::vector<CStr> headingLines;
  std::vector<CStr> cells;
  uint32_t width = 0;  // characters
  uint32_t margin = 2;
  int32_t alignment = kLeft;

  uint32_t FullWidth() const { return width + 2 * margin; }
  // Writes cell r padded to the full width by the alignment; nothing for a cell wider than that.
  void WriteCell(std::u16string& out, size_t r) const;
};

// The words of a text between any of the separators; runs of separators give no empty words.
std::vector<CStr> SplitWords(const CStr& text, std::u16string_view separators);
// A column's cells and heading (with its unit), the heading broken into lines when it is wider than
// the cells.
STextColumn BuildTextColumn(const CTableColumnInfo& column, uint32_t margin);
// Appends left spaces, the text and right spaces.
void WritePadded(std::u16string& out, std::u16string_view text, uint32_t left, uint32_t right);
