// The typed results of a user report script put on a report page: a graph item per graph, a column table
// per table, a label/value table per summary section; a failed run's output goes to the report's error
// list and its error item.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/text/Str.h"
#include "python/results/UDRResults.h"

class CReport;
class CReportColumnTable;
class CReportDataItemBase;
class CReportGraphData;
class CReportLabelValueTable;
class CReportPageData;
class CReportTableData;

// Puts the entry below the previous item (none for the page's first) and answers the item that now ends
// the page.
CReportDataItemBase* EmitUserReportResult(CReport& report, CReportPageData& page, const SUDRResultEntry& entry,
                                          CReportDataItemBase* previous);

// The graph item's axes, legend and curves of the record.
void FillReportGraph(const SUDRGraph& record, CReportGraphData& graph);
// Curve i of the graph item styled and filled from curve i of the record.
void SetReportGraphCurves(const SUDRGraph& record, CReportGraphData& graph);

// The width in pixels of a text in a table item's font.
using TTableTextMeasure = std::function<int(const CReportTableData& item, const CStr& text)>;
// The screen's measure of texts in the item's font.
int MeasureTableText(const CReportTableData& item, const CStr& text);
// Each column's width in hundredths of an inch: 100, and the item's spare width shared out in proportion
// to how far each column's longest text runs past 100 pixels.
std::vector<int32_t> ComputeResultTableWidths(const SUDRTable::STable& table, const CReportTableData* item,
                                              const TTableTextMeasure& measure = MeasureTableText);
void FillReportColumnTable(const SUDRTable::STable& table, CReportColumnTable& builder,
                           const TTableTextMeasure& measure = MeasureTableText);
void FillReportLabelValueTable(const SUDRSummary::SSection& section, CReportLabelValueTable& builder);
