// The item window of a table item: lays the table out (title, headings, rows, column groups side by
// side when the table folds), paints the rows in the part the page window shows, splits the table by
// rows over printed pages repeating title and headings, and writes it as aligned text and as
// tab-separated data.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/itemwin/ReportItemWindow.h"

class CReportTableData;
class CTableColumnInfo;

class CReportTableWin : public CReportItemWindow, public CUnitSelectionChangeNotify {
 public:
  // The text drawn in place of the rows of a table without rows.
  static constexpr uint32_t kNoRowsText = 1929;
  static constexpr uint32_t kContextMenu = 201;

  CReportTableWin() = default;
  ~CReportTableWin() override;

  void Attach(CReportDataItemBase* item) override;
  void OnDataChanged(int code) override;
  void Invalidate() override;
  bool CanTakeFocus() const override { return IsInteractive(); }
  void FitHeightToContent() override;
  void SetVisiblePart(int32_t clippedTop, int32_t visibleHeight, int32_t clippedLeft, int32_t visibleWidth) override;
  int32_t Paginate(platform::win::DeviceContext& dc, const platform::win::Rect& page,
                   const platform::win::Rect& body) override;
  platform::win::Rect DrawToDC(platform::win::DeviceContext& dc, int32_t pageIndex) override;
  void WriteText(std::u16string& out) override;
  void WriteEcd(std::u16string& out) override;
  void OnUnitSelectionChanged() override;

  // Lays the table out for the device context; none takes the window's own (nothing without a window).
  void LayoutTable(platform::win::DeviceContext* dc);
  void PaintTable(platform::win::DeviceContext& dc);
  CStr GetTableCellText(size_t row, size_t column) const;
  void SetTableCellText(size_t row, size_t column, const CStr& text);

  // The last layout.
  int32_t GetTitleHeight() const { return m_titleHeight; }
  int32_t GetHeadingHeight() const { return m_headingHeight; }
  int32_t GetGroupCount() const { return m_groups; }
  int32_t GetGroupGap() const { return m_gap; }
  int32_t GetLeftMargin() const { return m_leftMargin; }
  int32_t GetFixedRowHeight() const { return m_rowHeight; }
  const std::vector<int32_t>& GetRowTops() const { return m_rowTops; }

 protected:
  platform::win::LResult OnItemMessage(const platform::win::MessageCall& call) override;

 private:
  std::vector<const CTableColumnInfo*> ShownColumns() const;
  size_t LargestRowCount() const;
  int32_t ColumnPixels(const CTableColumnInfo& column) const;
  int32_t CellPixels(const CTableColumnInfo& column) const;
  int32_t TableWidthPixels() const;
  int32_t LineHeight(int32_t line) const;
  int32_t LinesHeight(int32_t lines) const;
  void DrawTitle(platform::win::DeviceContext& dc, platform::win::Rect area, int32_t width);
  void DrawHeadings(platform::win::DeviceContext& dc, int32_t x, int32_t y, int32_t first, int32_t count, bool erase);
  void DrawCells(platform::win::DeviceContext& dc, int32_t x, int32_t y, int32_t first, int32_t count, bool erase);
  // The no-rows text below the title, from the table's left edge at top.
  void DrawNoRows(platform::win::DeviceContext& dc, int32_t left, int32_t top);
  // The formatted text of a cell, which a window made only to print keeps from its first layout to its
  // drawing; none for other windows and for rows the column did not have then.
  const CStr* PrintedText(const CTableColumnInfo& column, size_t row);

  CReportTableData* m_table = nullptr;
  int32_t m_clippedTop = 0;
  int32_t m_visibleHeight = 0;
  int32_t m_clippedLeft = 0;
  int32_t m_visibleWidth = 0;
  int32_t m_clientWidth = 0;
  int32_t m_clientHeight = 0;
  int32_t m_titleHeight = 0;
  int32_t m_headingHeight = 0;
  int32_t m_noRowsHeight = 0;  // the no-rows text's height; 0 for a table with rows
  int32_t m_groups = 1;
  int32_t m_gap = 0;
  int32_t m_rowHeight = 0;
  std::vector<int32_t> m_rowTops;
  int32_t m_rowCount = 0;
  int32_t m_layoutPpiX = 0;
  int32_t m_layoutPpiY = 0;
  int32_t m_leftMargin = 0;
  // The width (hundredths) of the last layout on the window's own context; -1 after a change of content
  // or a layout for another context.
  int32_t m_windowLayoutWidth = -1;
  // Of a window made only to print, the texts of the columns' cells; dropped on every change of content
  // or units and on Invalidate (the header's page number).
  std::vector<std::pair<const CTableColumnInfo*, std::vector<CStr>>> m_printedTexts;
};
