/*
 * Keeps the cells and sheet names within the format's limits while the workbook is edited, and
 * turns it into a file on saving. Names pass through ValidName whether a sheet is added or
 * renamed. Build runs the record stream through the compound file writer in memory, and Save
 * touches the disk only once that has succeeded.
 */
#include "platform/office/Workbook.h"

#include <cerrno>
#include <cmath>
#include <new>

#include <unicode/utf16.h>

#include "platform/office/CompoundFile.h"
#include "platform/office/WorkbookStream.h"
#include "platform/os/files/ReplaceFile.h"

namespace platform::office {

namespace {

// At most count units of the text, without the first half of a surrogate pair at the end.
std::u16string_view CutUnits(std::u16string_view text, size_t count) {
  if (text.size() <= count) return text;
  // If the last unit kept is the first half of a pair, it goes too, so the result may be one unit
  // shorter than count.
  if (count > 0 && U16_IS_LEAD(text[count - 1])) --count;
  return text.substr(0, count);
}

// Row 2, column 3 gives 515. The column must be below 256, or the key would fall into the next
// row.
constexpr uint32_t CellKey(uint32_t row, uint32_t column) { return row * Worksheet::kMaxColumns + column; }

}  // namespace

void Cell::SetDouble(double value) {
  if (std::isfinite(value))
    value_ = value;
  else
    Clear();
}

void Cell::SetWString(std::u16string_view text) { value_ = std::u16string(CutUnits(text, kMaxTextLength)); }

Cell* Worksheet::GetCell(uint32_t row, uint32_t column) {
  if (row >= kMaxRows || column >= kMaxColumns) return nullptr;
  // Map nodes do not move, so the pointer stays valid while other cells are made.
  return &cells_[CellKey(row, column)];
}

const Cell* Worksheet::FindCell(uint32_t row, uint32_t column) const {
  if (row >= kMaxRows || column >= kMaxColumns) return nullptr;
  auto it = cells_.find(CellKey(row, column));
  return it == cells_.end() ? nullptr : &it->second;
}

std::u16string ReplaceForbiddenSheetNameChars(std::u16string_view name) {
  std::u16string clean(name);
  for (char16_t& c : clean) {
    switch (c) {
      case u'\\':
      case u'/':
      case u'*':
      case u'[':
      case u']':
      case u':':
      case u'?': c = u'-'; break;
      default: break;
    }
  }
  return clean;
}

std::u16string Workbook::ValidName(std::u16string_view name, size_t index) const {
  std::u16string base(CutUnits(ReplaceForbiddenSheetNameChars(name), kMaxSheetNameLength));
  // Checked after the cut, since cutting can bring an apostrophe to the end.
  if (!base.empty() && base.front() == u'\'') base.front() = u'-';
  if (!base.empty() && base.back() == u'\'') base.back() = u'-';
  if (base.empty()) {
    std::string number = std::to_string(index + 1);
    base = u"Sheet" + std::u16string(number.begin(), number.end());
  }
  auto taken = [&](const std::u16string& candidate) {
    std::u16string upper = UpperCaseName(candidate);
    // The sheet at index is skipped, so giving a sheet its present name is not a clash.
    for (size_t i = 0; i < sheets_.size(); ++i)
      if (i != index && UpperCaseName(sheets_[i]->GetName()) == upper) return true;
    return false;
  };
  std::u16string candidate = base;
  for (size_t n = 2; taken(candidate); ++n) {
    std::string digits = "(" + std::to_string(n) + ")";
    std::u16string suffix(digits.begin(), digits.end());
    // The base is cut again to make room: with "(2)" at most 28 of its units remain. The suffix is
    // always added to base, not to the previous candidate.
    candidate = std::u16string(CutUnits(base, kMaxSheetNameLength - suffix.size())) + suffix;
  }
  return candidate;
}

void Workbook::New(size_t count) {
  sheets_.clear();
  for (size_t i = 0; i < count; ++i) AddSheet(u"");
}

Worksheet* Workbook::AddSheet(std::u16string_view name) {
  // The sheet is appended before it is named because its index supplies the number for an empty
  // name.
  sheets_.push_back(std::make_unique<Worksheet>(std::u16string()));
  sheets_.back()->name_ = ValidName(name, sheets_.size() - 1);
  return sheets_.back().get();
}

bool Workbook::SetSheetName(size_t index, std::u16string_view name) {
  if (index >= sheets_.size()) return false;
  sheets_[index]->name_ = ValidName(name, index);
  return true;
}

Worksheet* Workbook::GetSheet(size_t index) { return index < sheets_.size() ? sheets_[index].get() : nullptr; }

const Worksheet* Workbook::GetSheet(size_t index) const {
  return index < sheets_.size() ? sheets_[index].get() : nullptr;
}

bool Workbook::Build(std::string& out) const {
  std::vector<const Worksheet*> sheets;
  for (const auto& sheet : sheets_) sheets.push_back(sheet.get());
  Worksheet placeholder(u"Sheet1");
  // The placeholder lives on the stack until the stream is built; the workbook itself stays
  // unchanged.
  if (sheets.empty()) sheets.push_back(&placeholder);
  std::vector<CompoundStream> streams(1);
  streams[0].name = u"Workbook";
  return BuildWorkbookStream(sheets, streams[0].data) && BuildCompoundFile(streams, out);
}

int Workbook::Save(const std::string& path) const {
  std::string file;
  try {
    if (!Build(file)) return EFBIG;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
  return WriteFileReplacing(path, file);
}

}  // namespace platform::office
