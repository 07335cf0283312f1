// The typed results of a user report script: what its graphs, tables and summaries became after the run,
// and the output of a run that wrote to its error stream. The result list is shared by the run's creator,
// the run and the report items made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"

// The captured texts of a failed run.
struct SUDROutput {
  CStr title;
  CStr standardOutput;
  CStr standardError;
  CStr combined;
};

// One end of an axis range is automatic or fixed at its value.
struct SUDRAxisRange {
  bool minimumAutomatic = true;
  bool maximumAutomatic = true;
  double minimum = 0.0;
  double maximum = 0.0;
};

struct SUDRCurve {
  static constexpr int32_t kAutomaticColor = -1;
  static constexpr int kAutomaticMarker = 12;

  CStr name;
  std::vector<std::pair<double, double>> points;
  bool onFirstYAxis = true;
  // A colour value (red in the low byte) or negative for the curve's default colour.
  int32_t color = kAutomaticColor;
  int penStyle = 0;
  int marker = kAutomaticMarker;
  int drawStyle = 3;
  bool smooth = true;
};

struct SUDRGraph {
  CStr title;
  CStr xLabel;
  CStr yLabel;
  CStr yyLabel;
  bool xLinear = true;
  bool yLinear = true;
  bool yyLinear = true;
  bool xInverted = false;
  bool yInverted = false;
  bool yyInverted = false;
  SUDRAxisRange xRange;
  SUDRAxisRange yRange;
  SUDRAxisRange yyRange;
  std::vector<SUDRCurve> curves;
  // The id of the script's xbar control named for this graph; kept, not drawn.
  CStr xbarId;
};

struct SUDRTable {
  // Each column: its heading, its alignment letter, then its cells.
  using TColumn = std::vector<CStr>;
  struct STable {
    CStr name;
    std::vector<TColumn> columns;
  };
  CStr title;
  std::vector<STable> tables;
};

struct SUDRSummary {
  struct SSection {
    CStr name;
    std::vector<std::pair<CStr, CStr>> rows;
  };
  CStr title;
  std::vector<SSection> sections;
};

// Exactly one slot is set; its number is the entry's kind.
struct SUDRResultEntry {
  enum EKind : int { kOutput = 0, kGraph = 1, kTable = 2, kSummary = 3, kNone = -1 };

  std::shared_ptr<SUDROutput> output;
  std::shared_ptr<SUDRGraph> graph;
  std::shared_ptr<SUDRTable> table;
  std::shared_ptr<SUDRSummary> summary;

  EKind GetKind() const {
    if (output) return kOutput;
    if (graph) return kGraph;
    if (table) return kTable;
    if (summary) return kSummary;
    return kNone;
  }
};

using TUDRResultList = std::vector<SUDRResultEntry>;

inline void ClearResultEntries(TUDRResultList& list) { list.clear(); }
inline size_t CountResultEntries(const TUDRResultList& list) { return list.size(); }
