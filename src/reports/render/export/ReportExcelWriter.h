// The writer through which the report export writes a report model as an Excel 97-2003 workbook: one
// worksheet per page, cells addressed by row and column from a movable origin.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "platform/office/Workbook.h"

class CReportExcelWriter {
 public:
  static constexpr uint32_t kMaxRow = 65535;
  static constexpr uint32_t kMaxColumn = 255;

  explicit CReportExcelWriter(const CStr& path);
  CReportExcelWriter(const CReportExcelWriter&) = delete;
  CReportExcelWriter& operator=(const CReportExcelWriter&) = delete;
  // Saves the workbook unless Save ran.
  ~CReportExcelWriter();

  // Adds a worksheet, which becomes the current one. The name is cleaned (CleanSheetName); the workbook
  // makes it one it can hold (at most 31 units, unique ignoring case).
  void AddSheet(const CStr& name);
  // Cells of the current worksheet at the origin plus (row, column). Positions past the workbook's limits
  // are skipped (the limit message at the end tells of them); a NaN or infinite number leaves the cell empty.
  void SetCellNumber(uint32_t row, uint32_t column, double value);
  void SetCellText(uint32_t row, uint32_t column, const CStr& text);
  void SetOrigin(uint32_t row, uint32_t column);

  // The limit check (message 3329 shown, and written two rows below the last when columns were cut), then
  // the workbook is written by way of a temporary file renamed over the target. False when the file could
  // not be written, which is reported to the user and leaves no new file. Runs once; later calls answer the
  // first call's result.
  bool Save();

  // Each of \ / * [ ] : ? replaced by "-".
  static CStr CleanSheetName(const CStr& name);

  const CStr& GetPath() const { return m_path; }
  const CStr& GetMessage() const { return m_message; }
  int GetSheetCount() const { return m_sheetCount; }
  uint32_t GetLargestRow() const { return m_largestRow; }
  uint32_t GetLargestColumn() const { return m_largestColumn; }
  bool IsSaved() const { return m_saved; }

 private:
  // The cell at the origin plus (row, column) of the current worksheet, after raising the largest indices;
  // none past the limits or without a worksheet.
  platform::office::Cell* CellAt(uint32_t row, uint32_t column);

  CStr m_path;
  CStr m_message;
  int m_sheetCount = 0;
  std::unique_ptr<platform::office::Workbook> m_workbook;
  platform::office::Worksheet* m_sheet = nullptr;
  uint32_t m_rowOrigin = 0;
  uint32_t m_columnOrigin = 0;
  uint32_t m_largestRow = 0;
  uint32_t m_largestColumn = 0;
  bool m_saved = false;
  bool m_saveResult = false;
};
