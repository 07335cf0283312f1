// The builder of tables of n columns filled column by column.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"
#include "reports/render/tables/ReportStdTable.h"
#include "reports/render/text/UnitAwareText.h"
#include "reports/render/text/UnitsContext.h"

class CReportPageData;

class CReportColumnTable : public CReportStdTable {
 public:
  // n columns of width min(100, (right - left + 1) / n) with empty headings; headings shown.
  CReportColumnTable(CReportPageData* page, const SUnitAwareText& title, uint16_t n, int32_t left, int32_t right);
  // As above; without the title it becomes one blank and the headings are hidden.
  CReportColumnTable(bool showTitle, CReportPageData* page, const SUnitAwareText& title, uint16_t n, int32_t left,
                     int32_t right);
  static std::unique_ptr<CReportColumnTable> CReportColumnTableShowTitle(bool showTitle, CReportPageData* page,
                                                                         const SUnitAwareText& title, uint16_t n,
                                                                         int32_t left, int32_t right) {
    return std::make_unique<CReportColumnTable>(showTitle, page, title, n, left, right);
  }

  // Column indexes at or beyond n are ignored.
  void AppendCellText(uint16_t i, const SUnitAwareText& text);
  void AppendCellNumber(uint16_t i, double x);
  void ClearColumn(uint16_t i);
  void ClearAll();
  std::shared_ptr<CTableColumnInfo> GetColumnInfo(uint16_t i) const { return m_table->GetColumn(i); }
  void SetColumnHeadingText(uint16_t i, const SUnitAwareText& text);
  void SetColumnNumberDefinition(uint16_t i, const CTypedNumberDefBase& definition);
  void SetUnitsContext(std::shared_ptr<CUnitsContext> context) { m_table->SetUnitsContext(std::move(context)); }
  void SetFlagB(bool on) { m_table->SetFlagB(on); }
  void SetRect(const SItemRect& rect) { m_table->SetRect(rect, true); }
  CReportTableData* PlaceAfter(CReportDataItemBase* item);

  uint16_t GetColumnCount() const { return m_count; }
  CReportPageData* GetPage() const { return m_page; }

 private:
  CReportPageData* m_page;
  uint16_t m_count;
};
