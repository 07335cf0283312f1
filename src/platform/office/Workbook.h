// An Excel 97-2003 workbook held in memory: worksheets of numbers and texts, saved as BIFF8 records in the
// stream "Workbook" of a compound file (WorkbookStream.h, CompoundFile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::office {

// The value of one cell: empty, a number or a text.
class Cell {
 public:
  using Value = std::variant<std::monostate, double, std::u16string>;

  // Stores the double bit for bit; a NaN or an infinite value leaves the cell empty (the format has no
  // cell value for them).
  void SetDouble(double value);
  // Texts longer than a cell holds (32767 units) are cut there, never inside a surrogate pair.
  void SetWString(std::u16string_view text);
  void Clear() { value_ = std::monostate{}; }

  const Value& GetValue() const { return value_; }
  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

  static constexpr size_t kMaxTextLength = 32767;

 private:
  Value value_;
};

class Worksheet {
 public:
  static constexpr uint32_t kMaxRows = 65536;
  static constexpr uint32_t kMaxColumns = 256;

  explicit Worksheet(std::u16string name) : name_(std::move(name)) {}

  const std::u16string& GetName() const { return name_; }

  // The cell at (row, column), made on first use; null outside the format's rows and columns.
  Cell* GetCell(uint32_t row, uint32_t column);
  // The cell if it was made, else null.
  const Cell* FindCell(uint32_t row, uint32_t column) const;

  // The cells made so far by row, then column (key row * 256 + column).
  const std::map<uint32_t, Cell>& GetCells() const { return cells_; }

 private:
  friend class Workbook;
  std::u16string name_;
  std::map<uint32_t, Cell> cells_;
};

class Workbook {
 public:
  static constexpr size_t kMaxSheetNameLength = 31;

  // Discards what the workbook held and makes count worksheets named Sheet1, Sheet2, ...
  void New(size_t count);
  size_t GetSheetCount() const { return sheets_.size(); }
  // Appends a worksheet; answers it.
  Worksheet* AddSheet(std::u16string_view name);
  // False when there is no worksheet at the index.
  bool SetSheetName(size_t index, std::u16string_view name);
  // Null when there is no worksheet at the index.
  Worksheet* GetSheet(size_t index);
  const Worksheet* GetSheet(size_t index) const;

  // The compound file that holds the workbook (a workbook without worksheets is written with one empty
  // worksheet, as the format needs one). False when it is too large for the format.
  bool Build(std::string& out) const;
  // Writes the file by way of a temporary copy renamed over it; answers 0 or the errno value. On failure
  // no file is left where there was none.
  int Save(const std::string& path) const;
  // Forgets every worksheet.
  void Close() { sheets_.clear(); }

 private:
  // The name as the format takes it: the characters sheet names may not hold become "-", an apostrophe
  // may neither start nor end it, an empty name becomes "Sheet<n>", at most 31 units, and a name equal to
  // another sheet's (ignoring case) gets "(2)", "(3)", ... appended.
  std::u16string ValidName(std::u16string_view name, size_t index) const;

  std::vector<std::unique_ptr<Worksheet>> sheets_;
};

// The name with each of \ / * [ ] : ? replaced by "-".
std::u16string ReplaceForbiddenSheetNameChars(std::u16string_view name);

}  // namespace platform::office
