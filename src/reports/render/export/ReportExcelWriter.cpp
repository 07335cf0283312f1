/*
 * Collects numbers and texts into the sheets of an in-memory workbook and writes it to disk once.
 * Cell calls go to the sheet added last, shifted by an origin that stays in force across sheets
 * until it is set again. The largest row and column asked for are tracked over all sheets, and
 * Save uses them to tell the user about cut data. After Save no sheet is current, so further calls
 * change nothing in the file.
 */
#include "reports/render/export/ReportExcelWriter.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/office/Workbook.h"

namespace {

constexpr uint32_t kMsgSheetLimits = 3329;
constexpr uint32_t kMsgFileNotWritable = 2647;

// The sum stops at UINT32_MAX; a wrapped sum would land on a cell near the top left.
uint32_t AddPosition(uint32_t origin, uint32_t offset) {
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{origin} + offset, UINT32_MAX));
}

}  // namespace

CReportExcelWriter::CReportExcelWriter(const CStr& path)
    : m_path(path), m_workbook(std::make_unique<platform::office::Workbook>()) {}

CReportExcelWriter::~CReportExcelWriter() {
  if (!m_saved) Save();
}

CStr CReportExcelWriter::CleanSheetName(const CStr& name) {
  return CStr(platform::office::ReplaceForbiddenSheetNameChars(name.View()));
}

void CReportExcelWriter::AddSheet(const CStr& name) {
  if (m_saved) return;
  CStr clean = CleanSheetName(name);
  // The new workbook already comes with one sheet, so the first call renames that one instead of
  // adding another.
  if (m_sheetCount == 0) {
    m_workbook->New(1);
    m_workbook->SetSheetName(0, clean.View());
    m_sheet = m_workbook->GetSheet(0);
  } else {
    m_sheet = m_workbook->AddSheet(clean.View());
  }
  ++m_sheetCount;
}

void CReportExcelWriter::SetOrigin(uint32_t row, uint32_t column) {
  m_rowOrigin = row;
  m_columnOrigin = column;
}

platform::office::Cell* CReportExcelWriter::CellAt(uint32_t row, uint32_t column) {
  row = AddPosition(m_rowOrigin, row);
  column = AddPosition(m_columnOrigin, column);
  // Raised before the cell is fetched, so positions past the limits count too and Save can detect
  // them.
  m_largestRow = std::max(m_largestRow, row);
  m_largestColumn = std::max(m_largestColumn, column);
  return m_sheet ? m_sheet->GetCell(row, column) : nullptr;
}

void CReportExcelWriter::SetCellNumber(uint32_t row, uint32_t column, double value) {
  if (platform::office::Cell* cell = CellAt(row, column)) cell->SetDouble(value);
}

void CReportExcelWriter::SetCellText(uint32_t row, uint32_t column, const CStr& text) {
  if (platform::office::Cell* cell = CellAt(row, column)) cell->SetWString(text.View());
}

bool CReportExcelWriter::Save() {
  if (m_saved) return m_saveResult;
  m_saved = true;
  const bool columnsCut = m_largestColumn > kMaxColumn;
  if (columnsCut || m_largestRow > kMaxRow) {
    m_message = CStr::CStrFromId(kMsgSheetLimits);
    // Widened to 64 bits because the largest row can be UINT32_MAX, where adding 2 would wrap.
    const uint64_t messageRow = uint64_t{m_largestRow} + 2;
    if (columnsCut && messageRow < kMaxRow && m_sheet) {
      m_sheet->GetCell(static_cast<uint32_t>(messageRow), 0)->SetWString(m_message.View());
    }
  }
  if (!m_message.IsEmpty()) ShowMessageBox(m_message, nullptr, kSeverityNormal);

  int error = m_workbook->Save(m_path.ToUtf8());
  m_workbook->Close();
  // The sheet belongs to the closed workbook; with null, later cell calls do nothing.
  m_sheet = nullptr;
  m_saveResult = error == 0;
  if (!m_saveResult) {
    CStr text = FormatId(kMsgFileNotWritable, m_path);
    CStr reason = WindowsErrorText(error);
    if (!reason.IsEmpty()) text += CStr(u" ") + reason;
    ShowMessageBox(text, nullptr, kSeverityNormal);
  }
  return m_saveResult;
}
