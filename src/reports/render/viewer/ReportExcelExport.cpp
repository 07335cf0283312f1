/*
 * Lays a report model out as a workbook. WriteReportModelExcel names the sheets, sorts each page's
 * items by position and passes them to WriteItemExcel, which picks the writer by the item's type.
 * A writer starts at a given row and returns how many rows it took, spacing included, and the
 * caller adds that to place the next item. Curves also report columns, since they stand side by
 * side below the graph's titles. Rows and columns count from 0.
 */
#include "reports/render/viewer/ReportExcelExport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "reports/render/export/ReportExcelWriter.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

// Excel allows 31 characters in a sheet name, so a name kept at 26 leaves room for a suffix as
// long as "(999)".
constexpr int kLongSheetName = 26;

struct SUsed {
  uint32_t rows = 0;
  uint32_t columns = 0;
};

uint32_t WriteItemExcel(const CReportDataItemBase& item, CReportExcelWriter& writer, uint32_t row);

// Returns the rows taken, with the spacing after the table. With a title, headings and 3 data rows
// from row 0, the title is in row 0, the headings in row 2 and the data in rows 3 to 5; the loop's
// last, empty pass moves r to 7 and the result is 8, the next item's row.
uint32_t WriteTableExcel(const CReportTableData& table, CReportExcelWriter& writer, uint32_t row) {
  uint32_t r = row;
  if (table.IsTitleShown()) {
    writer.SetCellText(r, 0, table.GetTitleText());
    r += 2;
  }
  std::vector<const CTableColumnInfo*> shown;
  for (const auto& column : table.GetColumns())
    if (column && column->visible) shown.push_back(column.get());
  if (table.AreHeadingsShown()) {
    for (uint32_t c = 0; c < shown.size(); ++c) {
      std::u16string heading = shown[c]->GetHeadingText(true).Text();
      std::replace(heading.begin(), heading.end(), u'\b', u' ');
      writer.SetCellText(r, c, CStr(heading));
    }
    ++r;
  }
  // Columns may differ in length, so the loop runs until no shown column has data at k; a shorter
  // column just leaves its cells blank.
  for (size_t k = 0;; ++k) {
    bool any = false;
    for (uint32_t c = 0; c < shown.size(); ++c) {
      const CDataSetColumn* data = shown[c]->GetData().get();
      if (!data || k >= data->GetCount()) continue;
      any = true;
      if (data->GetKind() == CDataSetColumn::kTexts) {
        writer.SetCellText(r, c, shown[c]->GetCellText(k));
      } else {
        const double value = shown[c]->GetCellNumber(k);
        // A NaN is not written, so its cell stays empty.
        if (!std::isnan(value)) writer.SetCellNumber(r, c, value);
      }
    }
    ++r;
    if (!any) break;
  }
  return r - row + 1;
}

// Puts the name in the first row, axis titles in the second and values from the third. A curve
// lacking a data column returns zero size, so the next one takes its place.
SUsed WriteCurveExcel(const SReportCurve& curve, CReportExcelWriter& writer, const SReportGraphAxis* xAxis,
                      const SReportGraphAxis* yAxis, uint32_t row, uint32_t column) {
  const auto x = curve.GetXColumn();
  const auto y = curve.GetYColumn();
  if (!x || !y) return {};
  writer.SetCellText(row, column, curve.GetNameText());
  if (xAxis) writer.SetCellText(row + 1, column, xAxis->GetTitleText(true));
  if (yAxis) writer.SetCellText(row + 1, column + 1, yAxis->GetTitleText(true));
  // Only complete pairs are written: 10 x values and 8 y values give 8 rows.
  const size_t m = std::min(x->GetNumbers().size(), y->GetNumbers().size());
  for (size_t i = 0; i < m; ++i) {
    const auto r = row + 2 + static_cast<uint32_t>(i);
    writer.SetCellNumber(r, column, xAxis ? xAxis->ToDisplay(x->GetNumbers()[i]) : x->GetNumbers()[i]);
    writer.SetCellNumber(r, column + 1, yAxis ? yAxis->ToDisplay(y->GetNumbers()[i]) : y->GetNumbers()[i]);
  }
  SUsed used{static_cast<uint32_t>(m) + 2, 2};
  // The twin goes into the next two columns, so a curve with one twin reports 4 columns.
  if (const SReportCurve* twin = curve.GetLinkedTwin()) {
    const SUsed twinUsed = WriteCurveExcel(*twin, writer, xAxis, yAxis, row, column + 2);
    used.rows = std::max(used.rows, twinUsed.rows);
    used.columns += twinUsed.columns;
  }
  return used;
}

// The x column sets the number of rows: a shorter series leaves blank cells, and values of a
// longer one are not written.
SUsed WriteGraphSeriesExcel(const SReportSeriesData& table, CReportExcelWriter& writer, uint32_t row, uint32_t column) {
  if (!table.firstColumn) return {};
  const std::vector<double>& x = table.firstColumn->GetNumbers();
  for (size_t i = 0; i < x.size(); ++i) {
    const auto r = row + static_cast<uint32_t>(i);
    writer.SetCellNumber(r, column, x[i]);
    for (size_t j = 0; j < table.series.size(); ++j)
      if (i < table.series[j].size())
        writer.SetCellNumber(r, column + 1 + static_cast<uint32_t>(j), table.series[j][i]);
  }
  return {static_cast<uint32_t>(x.size()), static_cast<uint32_t>(table.series.size()) + 1};
}

uint32_t WriteGraphExcel(const CReportGraphData& graph, CReportExcelWriter& writer, uint32_t row) {
  writer.SetCellText(row, 0, graph.GetTitle().GetText());
  writer.SetCellText(row + 1, 0, graph.GetSubtitle().GetText());
  const uint32_t data = row + 3;
  uint32_t column = 0;
  uint32_t rows = 0;
  for (const auto& curve : graph.GetCurves()) {
    if (!curve) continue;
    const SUsed used = WriteCurveExcel(*curve, writer, graph.FindAxis(curve->GetXAxisId()),
                                       graph.FindAxis(curve->GetYAxisId()), data, column);
    rows = std::max(rows, used.rows);
    column += used.columns;
  }
  if (const SReportSeriesData* series = graph.GetSeriesData())
    rows = std::max(rows, WriteGraphSeriesExcel(*series, writer, data, column).rows);
  // Three rows precede the data and one blank row follows: a single curve of 10 points uses 12
  // rows, so the graph takes 16.
  return rows + 4;
}

uint32_t WriteItemExcel(const CReportDataItemBase& item, CReportExcelWriter& writer, uint32_t row) {
  if (const auto* text = dynamic_cast<const CReportTextData*>(&item)) {
    writer.SetCellText(row, 0, text->GetText());
    return 1;
  }
  if (const auto* table = dynamic_cast<const CReportTableData*>(&item)) return WriteTableExcel(*table, writer, row);
  if (const auto* graph = dynamic_cast<const CReportGraphData*>(&item)) return WriteGraphExcel(*graph, writer, row);
  if (const auto* header = dynamic_cast<const CReportHeaderData*>(&item)) {
    uint32_t used = 0;
    for (const CReportDataItemBase* child : header->GetChildren())
      if (child) used += WriteItemExcel(*child, writer, row + used);
    return used;
  }
  return 0;
}

bool SameIgnoringCase(const CStr& a, const CStr& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

// Names over 26 characters become 23 long: the first 5, "..." and the last 15. The first pass
// numbers repeats of an earlier name, so A, A, A becomes A, A(1), A(2).
std::vector<CStr> ReportSheetNames(const std::vector<CStr>& pageNames) {
  std::vector<CStr> shortened;
  for (const CStr& name : pageNames)
    shortened.push_back(name.GetLength() > kLongSheetName ? name.Left(5) + u"..." + name.Mid(name.GetLength() - 15)
                                                          : name);
  std::vector<CStr> names = shortened;
  const size_t n = names.size();
  for (size_t a = 1; a < n; ++a) {
    int counter = 1;
    for (size_t j = a; j < n; ++j)
      if (shortened[a - 1] == names[j])
        names[j] = shortened[j] + u"(" + CStr::FromUtf8(std::to_string(counter++)) + u")";
  }
  // A numbered name may still meet another page's name: number on until every name stands alone.
  for (size_t j = 1; j < n; ++j) {
    // Names before j are already final, so only names[j] changes; each try starts from the
    // shortened name, so suffixes do not pile up.
    auto clashes = [&] {
      for (size_t i = 0; i < j; ++i)
        if (SameIgnoringCase(names[i], names[j])) return true;
      return false;
    };
    for (int counter = 1; clashes(); ++counter)
      names[j] = shortened[j] + u"(" + CStr::FromUtf8(std::to_string(counter)) + u")";
  }
  return names;
}

bool WriteReportModelExcel(CReportModel& model, const CStr& path) {
  CReportExcelWriter writer(path);
  std::vector<CStr> pageNames;
  for (const auto& page : model) pageNames.push_back(page->GetName());
  const std::vector<CStr> sheets = ReportSheetNames(pageNames);
  size_t k = 0;
  for (const auto& page : model) {
    writer.AddSheet(sheets[k++]);
    // Sorting comes before writing because the order of the items decides their rows on the sheet.
    page->SortItemsByPosition();
    uint32_t row = 0;
    for (const auto& item : *page) row += WriteItemExcel(*item, writer, row);
  }
  return writer.Save();
}
