// The printed parts of the heat-of-adsorption report.
#include <charconv>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportColumnTable.h"

namespace {

constexpr int32_t kLeft = 75;
constexpr int32_t kRight = 775;
constexpr SItemRect kGraphRect{30, 0, 775, 600};

// Fixed decimals in the C locale.
CStr Fixed(double value, int decimals) {
  char text[64];
  // The digits must fit the 64 characters: 2.5 with three decimals gives "2.500", while a value
  // such as 1e80 does not fit and gives an empty text.
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return CStr();
  return CStr::FromUtf8(std::string_view(text, static_cast<size_t>(end - text)));
}

}  // namespace

CReportDataItemBase* CHOAReport::EmitPart(int part, CReportPageData& page, CReportDataItemBase* after) const {
  if (part == 0) {
    CReportColumnTable table(&page, CStr::CStrFromId(7160), 5, kLeft, kRight);
    // The position in this array is the column number used by the number definitions and the cells
    // below, so a change of order has to be made in all three places.
    const uint32_t headings[] = {7161, 7162, 7163, 7164, 7165};
    for (uint16_t i = 0; i < 5; ++i) table.SetColumnHeadingText(i, CStr::CStrFromId(headings[i]));
    table.SetColumnNumberDefinition(0, DVolumeAds::Definition());
    table.SetColumnNumberDefinition(3, DHeatOfAdsorption::Definition());
    table.SetColumnNumberDefinition(4, DHeatOfAdsorption::Definition());
    for (const auto& result : m_results) {
      // The row is skipped before its first cell, so each printed row fills all five columns and
      // the columns stay level.
      if (!result->HasFit()) continue;
      table.AppendCellNumber(0, result->Quantity());
      table.AppendCellText(1, Fixed(result->m_slope, 1));
      table.AppendCellText(2, Fixed(result->m_intercept, 3));
      table.AppendCellNumber(3, result->IsostericHeat());
      table.AppendCellNumber(4, result->IsostericHeatError());
    }
    return table.PlaceAfter(after);
  }
  // An unknown part hands back the given item, so a caller can go on placing things after it.
  if (part != 1 && part != 2) return after;
  CReportGraphData* graph = page.AddGraphItem(nullptr, kLeft, kRight);
  if (part == 1) {
    BuildIsostereGraph(*graph, true);
    // BuildIsostereGraph has just added a curve for each result, including those without a fit.
    // They are removed and added again with linesOnly, while the title and axes stay.
    graph->ClearCurves();
    AddIsostereCurves(*graph, true);  // printed: only the isosteres with a line
  } else {
    BuildHeatGraph(*graph, true);
    graph->SetLegendMode(2);
  }
  graph->SetRect(kGraphRect, true);
  return graph;
}
