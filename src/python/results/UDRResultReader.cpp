/*
 * Turns the lists of descriptions a script returns into typed graph, table and summary entries. A
 * description without a title or content is dropped silently, whereas a missing key or a wrong
 * type throws, and the throw is turned into an error text at the one public entry point. Each
 * reader fills a record of its own and appends it to the results only at its end, so a half-read
 * description never shows up there. The caller's prefix goes on the entry titles, not on the names
 * inside them.
 */
#include "python/results/UDRResultReader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "python/results/PyRead.h"

using namespace NPyRead;

namespace {

// Each end is decided separately: (None, 10) leaves the minimum at its default and fixes the
// maximum at 10. Any value that is not an int or float, a bool included, counts as no limit given,
// but a pair with fewer than two items raises.
SUDRAxisRange ReadAxisRange(const CPyValue& pair) {
  SUDRAxisRange range;
  const CPyValue& low = Index(pair, 0);
  if (IsNumber(low)) {
    range.minimumAutomatic = false;
    range.minimum = Number(low);
  }
  const CPyValue& high = Index(pair, 1);
  if (IsNumber(high)) {
    range.maximumAutomatic = false;
    range.maximum = Number(high);
  }
  return range;
}

// A curve of the graph, or false when it is dropped (no name, no x or no y values).
bool ReadCurve(const CPyValue& description, SUDRCurve& curve) {
  // All keys are read before the test that drops the curve, so a missing key raises even for a
  // curve without a name.
  const CStr name = Text(Item(description, "name"));
  const std::vector<CPyValue>& x = Sequence(Item(description, "x"));
  const std::vector<CPyValue>& y = Sequence(Item(description, "y"));
  const bool yaxis = Truth(Item(description, "yaxis"));
  const int32_t color = Int(Item(description, "color"));
  const int32_t lineStyle = Int(Item(description, "linestyle"));
  const int32_t marker = Int(Item(description, "marker"));
  const int32_t graphType = Int(Item(description, "graphtype"));
  const bool linear = Truth(Item(description, "lininterp"));
  if (name.IsEmpty() || x.empty() || y.empty()) return false;
  curve.name = name;
  curve.onFirstYAxis = yaxis;
  curve.color = color;
  // A style outside 0 to 4 keeps the default of SUDRCurve instead of raising; the graph type below
  // is handled the same way for 0 to 3.
  if (lineStyle >= 0 && lineStyle <= 4) curve.penStyle = lineStyle;
  curve.marker = UserReportMarker(marker);
  if (graphType >= 0 && graphType <= 3) curve.drawStyle = graphType;
  curve.smooth = !linear;
  // Points are paired up to the shorter list: five x and three y values give three points, and the
  // surplus values are not even checked for being numbers.
  const size_t n = std::min(x.size(), y.size());
  curve.points.reserve(n);
  for (size_t i = 0; i < n; ++i) curve.points.emplace_back(Number(x[i]), Number(y[i]));
  return true;
}

void ReadGraph(const CPyValue& description, const CStr& prefix, TUDRResultList& results) {
  auto graph = std::make_shared<SUDRGraph>();
  const CStr title = Text(Item(description, "title"));
  graph->xLabel = Text(Item(description, "xlabel"));
  graph->yLabel = Text(Item(description, "ylabel"));
  graph->yyLabel = Text(Item(description, "yylabel"));
  graph->xbarId = Text(Item(description, "xbars_id"));
  graph->xLinear = Truth(Item(description, "xlinear"));
  graph->yLinear = Truth(Item(description, "ylinear"));
  graph->yyLinear = Truth(Item(description, "yylinear"));
  graph->xInverted = Truth(Item(description, "xinvert"));
  graph->yInverted = Truth(Item(description, "yinvert"));
  graph->yyInverted = Truth(Item(description, "yyinvert"));
  graph->xRange = ReadAxisRange(Item(description, "xrange"));
  graph->yRange = ReadAxisRange(Item(description, "yrange"));
  graph->yyRange = ReadAxisRange(Item(description, "yyrange"));
  const std::vector<CPyValue>& curves = Sequence(Item(description, "graph"));
  // The label of the second y axis may be empty, though its key must exist. Title, x label and y
  // label are required, or the graph is dropped.
  if (title.IsEmpty() || graph->xLabel.IsEmpty() || graph->yLabel.IsEmpty() || curves.empty()) return;
  graph->title = prefix.Concat(title);
  for (const CPyValue& item : curves) {
    if (!Truth(item)) continue;
    SUDRCurve curve;
    if (ReadCurve(item, curve)) graph->curves.push_back(std::move(curve));
  }
  // Each curve may have been dropped by itself; a graph left with none makes no entry.
  if (graph->curves.empty()) return;
  SUDRResultEntry entry;
  entry.graph = std::move(graph);
  results.push_back(std::move(entry));
}

void ReadTable(const CPyValue& description, const CStr& prefix, TUDRResultList& results) {
  const CStr title = Text(Item(description, "title"));
  const std::vector<CPyValue>& tables = Sequence(Item(description, "tables"));
  if (title.IsEmpty() || tables.empty()) return;
  auto record = std::make_shared<SUDRTable>();
  record->title = prefix.Concat(title);
  bool anyText = false;
  for (const CPyValue& item : tables) {
    if (!Truth(item)) continue;
    SUDRTable::STable table;
    table.name = Text(Item(item, "name"));
    const std::vector<CPyValue>& columns = Sequence(Item(item, "columns"));
    // Skips just this table; the others in the record are still read.
    if (table.name.IsEmpty() || columns.empty()) continue;
    for (const CPyValue& column : columns) {
      const std::vector<CPyValue>& texts = Sequence(column);
      // An empty column is left out altogether, so the columns after it move up one place.
      if (texts.empty()) continue;
      SUDRTable::TColumn read;
      for (const CPyValue& text : texts) read.push_back(Text(text));
      // Set by any column that has cells, even if their texts are empty.
      anyText = true;
      table.columns.push_back(std::move(read));
    }
    // A table of empty columns only has nothing to show (and a column table needs a column).
    if (!table.columns.empty()) record->tables.push_back(std::move(table));
  }
  if (!anyText) return;
  SUDRResultEntry entry;
  entry.table = std::move(record);
  results.push_back(std::move(entry));
}

void ReadSummary(const CPyValue& description, const CStr& prefix, TUDRResultList& results) {
  const CStr title = Text(Item(description, "title"));
  const std::vector<CPyValue>& sections = Sequence(Item(description, "summaries"));
  if (title.IsEmpty() || sections.empty()) return;
  auto record = std::make_shared<SUDRSummary>();
  record->title = prefix.Concat(title);
  bool anyRow = false;
  for (const CPyValue& item : sections) {
    if (!Truth(item)) continue;
    SUDRSummary::SSection section;
    section.name = Text(Item(item, "name"));
    const std::vector<CPyValue>& labels = Sequence(Item(item, "labels"));
    const std::vector<CPyValue>& values = Sequence(Item(item, "values"));
    if (section.name.IsEmpty() || labels.empty() || values.empty()) continue;
    // Labels and values are paired up to the shorter list: three labels and two values give two
    // rows. Both lists are known to be non-empty here, so the section has at least one row.
    const size_t n = std::min(labels.size(), values.size());
    for (size_t i = 0; i < n; ++i) section.rows.emplace_back(Text(labels[i]), Text(values[i]));
    anyRow = true;
    record->sections.push_back(std::move(section));
  }
  if (!anyRow) return;
  SUDRResultEntry entry;
  entry.summary = std::move(record);
  results.push_back(std::move(entry));
}

// ReadGraph, ReadTable and ReadSummary share one signature, so a single loop serves them. Items
// that Python counts as false, such as None or an empty dict, are skipped before a reader sees
// them.
template <typename TRead>
void ReadList(const CPyValue& list, const CStr& prefix, TUDRResultList& results, TRead read) {
  for (const CPyValue& item : Sequence(list))
    if (Truth(item)) read(item, prefix, results);
}

}  // namespace

// The script's code is the position in the table: 0 gives 7 and 3 gives 2. Code 10, like any code
// outside the table, gives the automatic marker.
int UserReportMarker(int32_t code) {
  static constexpr std::array<int, 11> kMarkers = {7, 4, 8, 2, 3, 5, 6, 9, 10, 11, SUDRCurve::kAutomaticMarker};
  if (code < 0 || code >= static_cast<int32_t>(kMarkers.size())) return SUDRCurve::kAutomaticMarker;
  return kMarkers[static_cast<size_t>(code)];
}

// The lists are read in a fixed order, which is also the order of the entries, and the first
// failure ends the reading. Entries appended before it stay in results, so a caller must go by the
// return value.
bool ReadUserReportResults(const CPyValue& graphs, const CPyValue& tables, const CPyValue& summaries,
                           const CStr& titlePrefix, TUDRResultList& results, CStr& error) {
  try {
    ReadList(graphs, titlePrefix, results, ReadGraph);
    ReadList(tables, titlePrefix, results, ReadTable);
    ReadList(summaries, titlePrefix, results, ReadSummary);
    return true;
  } catch (const CPyReadError& failure) {
    // Only read errors become text here; any other exception passes through to the caller.
    error = CStr::FromUtf8(failure.what());
    return false;
  }
}
