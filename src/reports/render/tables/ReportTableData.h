// The table item of a report page: a title and columns over shared data columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "reports/render/model/ReportDataItemBase.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/UnitAwareText.h"
#include "reports/render/text/UnitsContext.h"

class CReportTableData : public CReportDataItemBase {
 public:
  CReportTableData();

  // A new column over the data with the heading and the table's context, appended; code 0.
  std::shared_ptr<CTableColumnInfo> AddColumn(const SUnitAwareText& heading, std::shared_ptr<CDataSetColumn> data);
  // Column i; null when there is none.
  std::shared_ptr<CTableColumnInfo> GetColumn(size_t i) const;
  size_t GetColumnCount() const { return m_columns.size(); }
  const std::vector<std::shared_ptr<CTableColumnInfo>>& GetColumns() const { return m_columns; }

  // Sets the title without notifying.
  void SetTitle(const SUnitAwareText& title) { m_title = title; }
  const SUnitAwareText& GetTitle() const { return m_title; }
  CStr GetTitleText() const;
  // Code 0 only when the flag changes.
  void ShowHeadings(bool show);
  void ShowTitle(bool show);
  bool AreHeadingsShown() const { return m_showHeadings; }
  bool IsTitleShown() const { return m_showTitle; }
  void SetNominalWidth(int32_t width);
  int32_t GetNominalWidth() const { return m_nominalWidth; }
  void SetFontId(int32_t fontId) { m_fontId = fontId; }
  int32_t GetFontId() const { return m_fontId; }
  bool GetFoldFlag() const { return m_foldFlag; }
  void SetFoldFlag(bool on) { m_foldFlag = on; }
  // The table and every existing column take the context.
  void SetUnitsContext(std::shared_ptr<CUnitsContext> context);
  const std::shared_ptr<CUnitsContext>& GetUnitsContext() const { return m_context; }

  // Headings hidden and exactly two columns, both visible and holding texts.
  bool IsOptionTable() const;

 private:
  bool m_showHeadings = true;
  bool m_showTitle = true;
  bool m_foldFlag = false;
  int32_t m_fontId = 4;
  SUnitAwareText m_title;
  int32_t m_nominalWidth = 700;
  std::vector<std::shared_ptr<CTableColumnInfo>> m_columns;
  std::shared_ptr<CUnitsContext> m_context;
};
