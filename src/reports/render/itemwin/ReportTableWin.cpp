/*
 * Measures, paginates, draws and exports a report table. LayoutTable is the centre: for one device
 * context it computes the title, heading and row heights and decides whether the rows are folded
 * into several column groups side by side. Painting, pagination and printing all read the fields
 * it leaves, which are in pixels of the context last used, so a layout must precede them. A line
 * is one row across the groups, and page placements count lines, not data rows. The text exports
 * skip the layout and work from the columns.
 */
#include "reports/render/itemwin/ReportTableWin.h"

#include <algorithm>

#include "platform/win/Clipboard.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/itemwin/TableCell.h"
#include "reports/render/itemwin/TableTextColumn.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/tables/ReportTableData.h"

using namespace platform::win;

namespace {

constexpr int kTitleFont = 2;
constexpr int kHeadingFont = 3;
constexpr uint32_t kTextMargin = 2;
// DT_CALCRECT makes DrawText draw nothing and adjust the rectangle to the wrapped text instead.
constexpr unsigned kMeasureWrapped = DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK;
constexpr unsigned kDrawCentred = DT_NOPREFIX | DT_WORDBREAK | DT_CENTER;

// The heading with its unit, each break mark a line feed.
std::u16string HeadingLines(const CTableColumnInfo& column) {
  std::u16string text = column.GetHeadingText(true).Text();
  std::replace(text.begin(), text.end(), u'\b', u'\n');
  return text;
}

size_t RowCountOf(const CTableColumnInfo& column) { return column.GetData() ? column.GetData()->GetCount() : 0; }

bool RectVisible(const DeviceContext& dc, const Rect& r) {
  const std::optional<Rect> clip = dc.GetClipRect();
  // Without a clip region everything counts as visible. Rectangles that merely touch the clip's
  // edge do not.
  if (!clip) return true;
  return r.left < clip->right && clip->left < r.right && r.top < clip->bottom && clip->top < r.bottom;
}

}  // namespace

CReportTableWin::~CReportTableWin() { m_rowTops.clear(); }

void CReportTableWin::Attach(CReportDataItemBase* item) {
  CReportItemWindow::Attach(item);
  m_table = dynamic_cast<CReportTableData*>(item);
}

void CReportTableWin::OnDataChanged(int code) {
  DispatchChange(code);
  if (code == kChangeContent || code == kChangeRebuild) {
    // A width of -1 matches no item width, so the next layout of a print-only window cannot be
    // skipped. The kept texts go as well, since they were copied from the old content.
    m_windowLayoutWidth = -1;
    m_printedTexts.clear();
  }
  // A window made only to print lays out for the printer when it paginates.
  if (!IsPrintOnly()) LayoutTable(nullptr);
  InvalidateWindow();
}

void CReportTableWin::Invalidate() {
  // Dropping the kept texts makes a print-only window read its cells again, which the header
  // relies on when it changes the page number.
  m_printedTexts.clear();
  InvalidateWindow();
}

void CReportTableWin::OnUnitSelectionChanged() {
  // Another unit can change headings, cell texts and therefore heights, so it is handled like new
  // content.
  m_windowLayoutWidth = -1;
  m_printedTexts.clear();
  if (!IsPrintOnly()) LayoutTable(nullptr);
  InvalidateWindow();
}

std::vector<const CTableColumnInfo*> CReportTableWin::ShownColumns() const {
  std::vector<const CTableColumnInfo*> shown;
  if (!m_table) return shown;
  for (const auto& column : m_table->GetColumns())
    if (column && column->visible) shown.push_back(column.get());
  return shown;
}

size_t CReportTableWin::LargestRowCount() const {
  size_t rows = 0;
  for (const CTableColumnInfo* column : ShownColumns()) rows = std::max(rows, RowCountOf(*column));
  return rows;
}

// Keeps a copy of a column's texts, made at the first request, so that a print-only window does
// not format them again for measuring and for each page. Null tells the cell functions that there
// is no kept text. The pointer points into m_printedTexts and must not be held across a clear of
// that list.
const CStr* CReportTableWin::PrintedText(const CTableColumnInfo& column, size_t row) {
  if (!IsPrintOnly()) return nullptr;
  auto kept = std::find_if(m_printedTexts.begin(), m_printedTexts.end(),
                           [&](const auto& entry) { return entry.first == &column; });
  if (kept == m_printedTexts.end()) {
    std::vector<CStr> texts(RowCountOf(column));
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = column.GetCellText(i);
    kept = m_printedTexts.emplace(m_printedTexts.end(), &column, std::move(texts));
  }
  return row < kept->second.size() ? &kept->second[row] : nullptr;
}

// The distance from one column to the next, rounded down: width 75 at 96 pixels per inch gives
// 7200 / 100 = 72.
int32_t CReportTableWin::ColumnPixels(const CTableColumnInfo& column) const {
  return static_cast<int32_t>(static_cast<uint32_t>(m_layoutPpiX * column.width) / 100U);
}

// The part of a column that holds text, six hundredths of an inch narrower so that neighbours stay
// apart: width 75 at 96 pixels per inch gives 69 * 96 / 100 = 66 of the 72 pixels.
int32_t CReportTableWin::CellPixels(const CTableColumnInfo& column) const {
  return (column.width - 6) * m_layoutPpiX / 100;
}

int32_t CReportTableWin::TableWidthPixels() const {
  const SItemRect r = GetRect();
  return static_cast<int32_t>(static_cast<float>((r.right - r.left + 1) * m_layoutPpiX) / 100.0F);
}

// Takes a context from the caller, as Paginate does, or else borrows one from its own window. The
// order matters: the resolution must be set before widths are converted, and the number of groups
// must be known before rows are measured.
void CReportTableWin::LayoutTable(DeviceContext* given) {
  if (!m_table) return;
  const SItemRect itemRect = GetRect();
  // A window made only to print lays out on its own context for its fitted height alone: once for a
  // content and width.
  if (!given && IsPrintOnly() && m_windowLayoutWidth == itemRect.right - itemRect.left) return;
  std::unique_ptr<DeviceContext> own;
  if (!given) {
    if (!HasWindow()) return;
    own = System().GetDC(GetHwnd());
    if (!own) return;
  }
  // Only a layout on the window's own context is remembered by width. One for a given context
  // stores -1, so a later fit measures again and does not reuse printer pixels.
  m_windowLayoutWidth = own ? itemRect.right - itemRect.left : -1;
  if (own) given = own.get();
  DeviceContext& dc = *given;
  m_layoutPpiX = dc.GetDpiX();
  m_layoutPpiY = dc.GetDpiY();
  const int32_t width = TableWidthPixels();
  const std::vector<const CTableColumnInfo*> shown = ShownColumns();

  m_titleHeight = 0;
  if (m_table->IsTitleShown()) {
    CReportFontScope font(kTitleFont, dc);
    Rect r{0, 0, width, 0};
    dc.DrawText(m_table->GetTitleText().View(), r, kMeasureWrapped);
    // A quarter of the text height is added as space below the title: 16 becomes 20.
    m_titleHeight = r.Height() * 5 / 4;
  }
  m_headingHeight = 0;
  if (m_table->AreHeadingsShown()) {
    CReportFontScope font(kHeadingFont, dc);
    int32_t tallest = 0;
    for (const CTableColumnInfo* column : shown) {
      Rect r{0, 0, CellPixels(*column), 0};
      dc.DrawText(HeadingLines(*column), r, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK | DT_CENTER);
      tallest = std::max(tallest, r.Height());
    }
    // Headings share the height of the tallest one, plus room for the bar below. At 96 pixels per
    // inch a text of 16 gives 16 + 12 + 2 = 30, and DrawHeadings puts the bar at 30 - 6 - 2 = 22.
    m_headingHeight = tallest + m_layoutPpiY / 8 + 2;
  }

  const int32_t available = (itemRect.right - itemRect.left + 1) * m_layoutPpiX / 100;
  int32_t sum = 0;
  for (const CTableColumnInfo* column : shown) sum += ColumnPixels(*column);
  m_groups = 1;
  m_gap = 0;
  // Folding repeats the columns as often as they fit and spreads the rest between the groups: 720
  // available and a sum of 200 give 3 groups with gaps of (720 - 600) / 2 = 60. Requiring two
  // groups also keeps n - 1 from being zero.
  if (m_table->GetFoldFlag() && sum > 0) {
    const int32_t n = available / sum;
    if (n >= 2) {
      m_groups = n;
      m_gap = (available - n * sum) / (n - 1);
    }
  }
  const auto rows = static_cast<int32_t>(LargestRowCount());
  // Rounds up to rows per group, then drops groups that would stay empty: 10 rows in 3 groups give
  // 4 per group and still 3 groups, but 4 rows give 2 per group and only 2 groups. No rows give
  // perGroup 0, which the test catches before the division.
  const int32_t perGroup = (m_groups - 1 + rows) / m_groups;
  m_groups = perGroup < 1 ? 1 : (perGroup - 1 + rows) / perGroup;
  // Centres the groups that remain. With two of the three groups above, the margin is (720 - 60 -
  // 400) / 2 = 130.
  m_leftMargin = (available - (m_groups - 1) * m_gap - m_groups * sum) / 2;

  m_rowTops.clear();
  m_rowCount = 0;
  m_rowHeight = 0;
  CReportFontScope font(m_table->GetFontId(), dc);
  if (m_groups == 1) {
    // One entry more than rows: heights are first collected at i + 1 as the tallest cell of row i,
    // then summed. Heights 18, 30 and 18 become 0, 18, 48 and 66, so a row's height is the
    // difference of two neighbours and the last entry is the total.
    m_rowTops.assign(static_cast<size_t>(rows) + 1, 0);
    m_rowCount = rows;
    for (const CTableColumnInfo* column : shown) {
      const Rect cell{0, 0, CellPixels(*column), 0};
      const auto columnRows = static_cast<int32_t>(std::min<size_t>(RowCountOf(*column), rows));
      for (int32_t i = 0; i < columnRows; ++i)
        m_rowTops[i + 1] = std::max(m_rowTops[i + 1], MeasureCell(dc, cell, *column, static_cast<size_t>(i),
                                                                  PrintedText(*column, static_cast<size_t>(i))));
    }
    for (int32_t i = 0; i < rows; ++i) m_rowTops[i + 1] += m_rowTops[i];
  } else {
    // Folded rows share one height, so that lines match across the groups. Only text columns are
    // measured cell by cell; for the others one font line is enough.
    const TextMetrics metrics = dc.GetTextMetrics();
    for (const CTableColumnInfo* column : shown) {
      int32_t h = metrics.height + metrics.externalLeading;
      if (column->GetData() && column->GetData()->GetKind() == CDataSetColumn::kTexts) {
        const Rect cell{0, 0, CellPixels(*column), 0};
        for (size_t i = 0; i < RowCountOf(*column); ++i)
          h = std::max(h, MeasureCell(dc, cell, *column, i, PrintedText(*column, i)));
      }
      m_rowHeight = std::max(m_rowHeight, h);
    }
  }
  m_noRowsHeight = 0;
  // Measured in the table font, which is still selected here and which DrawCells selects again
  // before it calls DrawNoRows.
  if (rows == 0) {
    Rect r{0, 0, width, 0};
    dc.DrawText(CStr::CStrFromId(kNoRowsText).View(), r, kMeasureWrapped);
    m_noRowsHeight = r.Height();
  }
}

// Takes a line below the line count; with one group a line is the same as a row.
int32_t CReportTableWin::LineHeight(int32_t line) const {
  if (m_groups == 1) return m_rowTops[line + 1] - m_rowTops[line];
  return m_rowHeight;
}

// The height of the first lines together. With one group the summed tops already hold it.
int32_t CReportTableWin::LinesHeight(int32_t lines) const {
  if (m_groups == 1) return m_rowTops.empty() ? 0 : m_rowTops[lines];
  return lines * m_rowHeight;
}

void CReportTableWin::FitHeightToContent() {
  LayoutTable(nullptr);
  if (!m_table) return;
  int32_t h = (m_table->IsTitleShown() ? m_titleHeight : 0) + (m_table->AreHeadingsShown() ? m_headingHeight : 0);
  const auto rows = static_cast<int32_t>(LargestRowCount());
  // Folded rows are counted in lines, rounded up: 10 rows in 3 groups take 4 lines.
  h += m_groups == 1 ? (m_rowTops.empty() ? 0 : m_rowTops.back()) : (rows + m_groups - 1) / m_groups * m_rowHeight;
  h += m_noRowsHeight;
  // Adds 12 pixels for the frame: title 20, headings 30 and rows 66 come to 116 and set a height
  // of 128.
  SetPixelHeight(h + 2 * kFrameHeight + 4, false);
}

void CReportTableWin::SetVisiblePart(int32_t clippedTop, int32_t visibleHeight, int32_t clippedLeft,
                                     int32_t visibleWidth) {
  if (HasWindow()) visibleHeight = std::min(visibleHeight, System().GetClientRect(GetHwnd()).Height());
  // PaintTable picks its rows by the vertical values and does not read the horizontal ones, so
  // only a vertical change calls for a repaint.
  const bool changed = clippedTop != m_clippedTop || visibleHeight != m_visibleHeight;
  m_clippedTop = clippedTop;
  m_visibleHeight = visibleHeight;
  m_clippedLeft = clippedLeft;
  m_visibleWidth = visibleWidth;
  if (changed) InvalidateWindow();
}

// Lays the table out for the given device and replaces the placements. The heights and groups it
// leaves are what DrawToDC draws with, so no other layout may come between the two.
int32_t CReportTableWin::Paginate(DeviceContext& dc, const Rect& page, const Rect& body) {
  const Rect r = GetDeviceRect(dc);
  LayoutTable(&dc);
  const int32_t pageHeight = page.bottom - page.top;
  const int32_t bodyTop = body.top;
  // Turns the position on one endless page into a page index and a top on that page, each page
  // advancing by its height less the body's top. With page height 999, body top 100 and r.top
  // 1150, f is 1050 / 900, so the index is 1; g is 1.25 and top becomes 1000 - 750 = 250.
  const float f = static_cast<float>(r.top - bodyTop) / static_cast<float>(pageHeight - bodyTop + 1);
  auto pageIndex = static_cast<int32_t>(f);
  const float g =
      static_cast<float>(static_cast<uint32_t>(bodyTop * pageIndex + r.top)) / static_cast<float>(pageHeight + 1);
  int32_t top = pageHeight + 1 -
                static_cast<int32_t>((static_cast<float>(pageIndex + 1) - g) * static_cast<float>(pageHeight + 1));
  // A table linked below another item follows where that item's chain really ended on paper, not
  // its screen position, so the anchor and its neighbours have to be paginated earlier. A gap of
  // 10 at 600 pixels per inch moves the top down by 60.
  if (GetVertMode() == kLinkBelowAnchor && GetAnchorAbove()) {
    if (CReportDataItemViewBase* latest = GetAnchorAbove()->LatestPlacementOfChain(kChainBoth)) {
      const SPagePlacement& last = *latest->LastPlacement();
      pageIndex = last.page;
      top = last.area.bottom + (GetItem() ? GetItem()->GetVertGap() : 0) * GetDevicePpiY() / 100;
      if (top >= body.bottom) {
        ++pageIndex;
        top = bodyTop;
      }
    }
  }
  const auto rows = static_cast<int32_t>(LargestRowCount());
  const int32_t lines = (rows + m_groups - 1) / m_groups;
  const int32_t titleAndHeadings = (m_table && m_table->IsTitleShown() ? m_titleHeight : 0) +
                                   (m_table && m_table->AreHeadingsShown() ? m_headingHeight : 0);
  // Title, headings and the first two lines stay together: if they do not fit above the body's
  // bottom, the table starts on the next page.
  if (titleAndHeadings + LinesHeight(std::min(lines, 2)) + top >= body.bottom) {
    ++pageIndex;
    top = bodyTop;
  }

  std::vector<SPagePlacement>& parts = Placements();
  parts.clear();
  SPagePlacement part{pageIndex, 0, 0, {r.left, top, r.right, 0}, true};
  int32_t y = top + titleAndHeadings;
  for (int32_t line = 0; line < lines; ++line) {
    const int32_t h = LineHeight(line);
    // A line taller than a whole body still goes on a page of its own rather than looping.
    if (y + h > body.bottom && line > part.firstRow) {
      part.endRow = line;
      part.area.bottom = y;
      parts.push_back(part);
      part = SPagePlacement{part.page + 1, line, 0, {r.left, bodyTop, r.right, 0}, false};
      // Title and headings are repeated on each part by DrawToDC, so their height is reserved
      // again.
      y = bodyTop + titleAndHeadings;
    }
    y += h;
  }
  // Closes the last part, which also exists for a table without rows; its area then covers the
  // message shown instead.
  part.endRow = lines;
  part.area.bottom = y + m_noRowsHeight;
  parts.push_back(part);
  return parts.back().page;
}

void CReportTableWin::DrawTitle(DeviceContext& dc, Rect area, int32_t width) {
  CReportFontScope font(kTitleFont, dc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT);
  Rect r{area.left, area.top, area.left + width, area.top};
  dc.DrawText(m_table->GetTitleText().View(), r, kMeasureWrapped);
  // Measuring may have narrowed the rectangle to the text, which would spoil the centring; the
  // measured bottom is kept.
  r.right = area.left + width;
  dc.DrawText(m_table->GetTitleText().View(), r, kDrawCentred);
}

Rect CReportTableWin::DrawToDC(DeviceContext& dc, int32_t pageIndex) {
  const SPagePlacement* part = FindPlacement(pageIndex);
  if (!part || !m_table) return {};
  const Rect a = part->area;
  int32_t y = a.top;
  if (m_table->IsTitleShown()) {
    DrawTitle(dc, a, a.right - a.left);
    y += m_titleHeight;
  }
  const int32_t first = part->firstRow * m_groups;
  const int32_t count = part->endRow - part->firstRow;
  if (m_table->AreHeadingsShown()) {
    DrawHeadings(dc, m_leftMargin + a.left, y, first, count, false);
    y += m_headingHeight;
  }
  DrawCells(dc, m_leftMargin + a.left, y, first, count, false);
  return a;
}

// Draws the rows that fit in the visible part while the headings stay at its top. With title 20,
// headings 30, clipped top 60 and visible height 200, rows start at y = 90, c = 40 is the row
// offset scrolled past and v = 170 is the height left for rows.
void CReportTableWin::PaintTable(DeviceContext& dc) {
  if (!m_table) return;
  const int32_t width = TableWidthPixels();
  int32_t y = m_clippedTop;
  if (m_clippedTop < m_titleHeight && m_table->IsTitleShown()) {
    DrawTitle(dc, {0, 0, width, 0}, width);
    y = m_titleHeight;
  }
  const bool headings = m_table->AreHeadingsShown();
  if (headings) y = std::max(m_titleHeight, m_clippedTop) + m_headingHeight;
  const int32_t c = y - (headings ? m_headingHeight : 0) - m_titleHeight;
  const int32_t v = m_clippedTop + m_visibleHeight - y;
  int32_t first = 0;
  int32_t count = 0;
  // Both values are zero until a visible part is set; the whole table is drawn then.
  if (m_clippedTop == 0 && m_visibleHeight == 0) {
    count = static_cast<int32_t>(LargestRowCount());
    if (m_groups > 1) count = (count + m_groups - 1) / m_groups;
  } else if (m_groups == 1) {
    // Starts at the first row whose top is not above c: tops 0, 18, 48 and 66 with c = 40 give row
    // 2. If no row qualifies, first stays at the row count and nothing is drawn.
    first = m_rowCount;
    for (int32_t i = 0; i < m_rowCount; ++i)
      if (m_rowTops[i] >= c) {
        first = i;
        break;
      }
    while (first + count < m_rowCount && m_rowTops[first + count + 1] - m_rowTops[first] <= v) ++count;
    // A row taller than the visible part is still drawn, cut off, rather than leaving the window
    // empty.
    if (count == 0 && first < m_rowCount) count = 1;
  } else if (m_rowHeight > 0) {
    first = c * m_groups / m_rowHeight;
    count = v / m_rowHeight;
  }
  if (headings) DrawHeadings(dc, m_leftMargin, std::max(m_titleHeight, m_clippedTop), first, count, true);
  DrawCells(dc, m_leftMargin, y, first, count, true);
}

void CReportTableWin::DrawHeadings(DeviceContext& dc, int32_t x, int32_t y, int32_t first, int32_t count, bool erase) {
  CReportFontScope font(kHeadingFont, dc);
  dc.SetBkMode(TRANSPARENT);
  const std::vector<const CTableColumnInfo*> shown = ShownColumns();
  for (int32_t g = 0; g < m_groups; ++g) {
    for (const CTableColumnInfo* column : shown) {
      // Columns keep their place also where they have no rows, so that every cell stays under its heading.
      const int32_t cellRight = x + CellPixels(*column);
      const Rect cell{x, y, cellRight, y + m_headingHeight};
      // A group's heading is left out where its column has no rows. With a count of 4, the groups
      // start at rows 0, 4 and 8, so a column of 8 rows gets no heading in the third.
      if (static_cast<int32_t>(RowCountOf(*column)) > first && RectVisible(dc, cell)) {
        dc.SetBkColor(GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(0);
        if (erase) dc.FillRect(cell, GetSysColor(COLOR_WINDOW));
        Rect r = cell;
        dc.DrawText(HeadingLines(*column), r, kDrawCentred);
        const int32_t barY = y + m_headingHeight - m_layoutPpiY / 16 - 2;
        dc.FillRect({x + 1, barY, cellRight - 1, barY + 1}, 0);
      }
      x += ColumnPixels(*column);
    }
    x += m_gap;
    first += count;
  }
}

// Expects y below the headings and a count in lines. On the window erase is true and clears old
// content cell by cell; on paper it is false and leaves the background alone.
void CReportTableWin::DrawCells(DeviceContext& dc, int32_t x, int32_t y, int32_t first, int32_t count, bool erase) {
  CReportFontScope font(m_table->GetFontId(), dc);
  if (erase) dc.SetBkColor(GetSysColor(COLOR_WINDOW));
  dc.SetBkMode(TRANSPARENT);
  const std::vector<const CTableColumnInfo*> shown = ShownColumns();
  if (m_groups == 1) {
    if (count == 0) {
      // No heading is drawn over no rows: the text goes right below the title.
      if (m_rowCount == 0) DrawNoRows(dc, x - m_leftMargin, y - (m_table->AreHeadingsShown() ? m_headingHeight : 0));
      return;
    }
    for (int32_t k = 0; k < count && first + k < m_rowCount; ++k) {
      const int32_t row = first + k;
      const int32_t bottom = y + m_rowTops[row + 1] - m_rowTops[row];
      int32_t cx = x;
      for (const CTableColumnInfo* column : shown) {
        const Rect cell{cx, y, cx + CellPixels(*column), bottom};
        // Cleared before the row test, so that a column shorter than the others leaves no old text
        // behind.
        if (erase) dc.FillRect(cell, GetSysColor(COLOR_WINDOW));
        if (static_cast<size_t>(row) < RowCountOf(*column))
          DrawCell(dc, cell, *column, static_cast<size_t>(row), PrintedText(*column, static_cast<size_t>(row)));
        cx += ColumnPixels(*column);
      }
      y = bottom;
    }
    return;
  }
  for (int32_t k = 0; k < count; ++k) {
    int32_t cx = x;
    for (int32_t g = 0; g < m_groups; ++g) {
      const int32_t row = first + k + g * count;
      for (const CTableColumnInfo* column : shown) {
        const Rect cell{cx, y, cx + CellPixels(*column), y + m_rowHeight};
        if (erase) dc.FillRect(cell, GetSysColor(COLOR_WINDOW));
        if (static_cast<size_t>(row) < RowCountOf(*column))
          DrawCell(dc, cell, *column, static_cast<size_t>(row), PrintedText(*column, static_cast<size_t>(row)));
        cx += ColumnPixels(*column);
      }
      cx += m_gap;
    }
    y += m_rowHeight;
  }
}

void CReportTableWin::DrawNoRows(DeviceContext& dc, int32_t left, int32_t top) {
  Rect area{left, top, left + TableWidthPixels(), top + m_noRowsHeight};
  dc.DrawText(CStr::CStrFromId(kNoRowsText).View(), area, kDrawCentred);
}

CStr CReportTableWin::GetTableCellText(size_t row, size_t column) const {
  if (!m_table) return {};
  const auto info = m_table->GetColumn(column);
  // Columns of another kind give an empty text here, as this access is meant for stored texts
  // only.
  if (!info || !info->GetData() || info->GetData()->GetKind() != CDataSetColumn::kTexts) return {};
  return info->GetCellText(row);
}

void CReportTableWin::SetTableCellText(size_t row, size_t column, const CStr& text) {
  if (!m_table) return;
  const auto info = m_table->GetColumn(column);
  if (!info || !info->GetData() || info->GetData()->GetKind() != CDataSetColumn::kTexts) return;
  // A row past the end is ignored; the column is not extended.
  if (row < info->GetData()->GetCount()) info->SetCellText(row, text);
}

// Writes tab-separated lines over all columns, hidden ones included, unlike WriteText. The first
// column sets the number of rows, and a shorter column leaves an empty field so that the tabs
// still line up.
void CReportTableWin::WriteEcd(std::u16string& out) {
  if (!m_table || m_table->GetColumnCount() == 0) return;
  const auto& columns = m_table->GetColumns();
  const size_t rows = columns[0] ? RowCountOf(*columns[0]) : 0;
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += u'\t';
      if (columns[c] && r < RowCountOf(*columns[c])) out += columns[c]->GetCellText(r).Text();
    }
    out += u'\n';
  }
}

// Lays the table out in characters: each column is padded to its full width, so the lines match
// only in a font of fixed width.
void CReportTableWin::WriteText(std::u16string& out) {
  if (!m_table) return;
  // No message is dispatched while writing: a close handled here would pull the table away.
  std::vector<STextColumn> columns;
  for (const CTableColumnInfo* column : ShownColumns()) columns.push_back(BuildTextColumn(*column, kTextMargin));
  const bool headings = m_table->AreHeadingsShown();
  size_t headingLines = 0;
  uint32_t total = 0;
  for (const STextColumn& column : columns) {
    if (headings) headingLines = std::max(headingLines, column.headingLines.size());
    total += column.FullWidth();
  }
  if (m_table->IsTitleShown()) {
    const CStr title = m_table->GetTitleText();
    const auto length = static_cast<uint32_t>(title.GetLength());
    // The comparison comes first because the numbers are unsigned and a title wider than the table
    // would wrap around. A title of 10 over a total of 40 gets 15 blanks.
    const uint32_t pad = length < total ? (total - length) / 2 : 0;
    WritePadded(out, title.View(), std::max<uint32_t>(pad, 1), 0);
    out += u"\r\n";
  }
  out += u"\r\n";
  if (headings) {
    for (size_t i = 0; i < headingLines; ++i) {
      for (const STextColumn& column : columns) {
        const uint32_t full = column.FullWidth();
        const size_t n = column.headingLines.size();
        // Headings are aligned at the bottom: with three heading lines in all, a heading of one
        // line leaves two blank lines above it.
        if (i < headingLines - n) {
          out.append(full, u' ');
          continue;
        }
        const CStr& line = column.headingLines[i - (headingLines - n)];
        const auto length = static_cast<uint32_t>(line.GetLength());
        // A heading line that does not fit with its margins is replaced by blanks, which also
        // keeps the subtraction below from wrapping around.
        if (length + 2 * column.margin > full) {
          out.append(full, u' ');
          continue;
        }
        // Centred, an odd blank going to the right: length 5 in a width of 12 gets 3 before and 4
        // after.
        const uint32_t before = (full - length) / 2;
        WritePadded(out, line.View(), before, full - before - length);
      }
      out += u"\r\n";
    }
    for (const STextColumn& column : columns) {
      const uint32_t full = column.FullWidth();
      // The rule leaves two blanks at both ends of a column: a width of 12 gives 8 dashes.
      for (uint32_t k = 0; k < full; ++k) out += (k < 2 || k + 2 >= full) ? u' ' : u'-';
    }
    out += u"\r\n";
  }
  size_t rows = 0;
  for (const STextColumn& column : columns) rows = std::max(rows, column.cells.size());
  for (size_t r = 0; r < rows; ++r) {
    for (const STextColumn& column : columns) {
      if (r < column.cells.size())
        column.WriteCell(out, r);
      else
        out.append(column.FullWidth(), u' ');
    }
    out += u"\r\n";
  }
}

LResult CReportTableWin::OnItemMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    case WM_ERASEBKGND:
      if (auto dc = system.GetDC(GetHwnd())) dc->FillRect(system.GetClientRect(GetHwnd()), GetSysColor(COLOR_WINDOW));
      return call.Default();
    case WM_SIZE: {
      const LResult result = call.Default();
      const auto cx = static_cast<int32_t>(call.msg.lParam & 0xFFFF);
      const auto cy = static_cast<int32_t>((call.msg.lParam >> 16) & 0xFFFF);
      // Only a real change of size is laid out and repainted, so repeated notices cost nothing.
      if (cx != m_clientWidth || cy != m_clientHeight) {
        m_clientWidth = cx;
        m_clientHeight = cy;
        if (!IsPrintOnly()) LayoutTable(nullptr);
        InvalidateWindow();
      }
      return result;
    }
    case WM_PAINT: {
      if (DeviceContext* dc = system.BeginPaint(GetHwnd())) {
        PaintTable(*dc);
        system.EndPaint(GetHwnd());
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      // The coordinates are signed words; the cast keeps positions left of or above the client
      // area negative.
      const auto x = static_cast<int16_t>(call.msg.lParam & 0xFFFF);
      const auto y = static_cast<int16_t>((call.msg.lParam >> 16) & 0xFFFF);
      if (IsInteractive()) {
        const Hmenu menu = LoadMenu(kContextMenu);
        if (menu != kNoMenu) {
          const Point screen = system.ClientToScreen(GetHwnd(), {x, y});
          // The chosen entry comes back to this window as WM_COMMAND. Destroying the loaded menu
          // afterwards frees its submenu too.
          TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN, screen.x, screen.y, GetHwnd());
          DestroyMenu(menu);
        }
      }
      return call.Default();
    }
    case WM_COMMAND: {
      const auto high = static_cast<unsigned>((call.msg.wParam >> 16) & 0xFFFF);
      const auto low = static_cast<unsigned>(call.msg.wParam & 0xFFFF);
      // A high word of 0 marks a menu command; whichever entry was chosen, the table goes to the
      // clipboard as text.
      if (high == 0 && low != 0) {
        std::u16string text;
        WriteText(text);
        clipboard::SetText(text);
      }
      if (high == 0) TakeFocus();
      return call.Default();
    }
    default: return call.Default();
  }
}
