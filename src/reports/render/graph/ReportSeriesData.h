// Surface and density data of a report graph: two single columns, a list of columns and a list of
// series, each with its series value.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "reports/render/tables/DataSetColumn.h"

struct SReportSeriesData {
  static constexpr size_t kMinSeriesValues = 8;

  SReportSeriesData(int xAxis, int yAxis, int depthAxis) : xAxisId(xAxis), yAxisId(yAxis), depthAxisId(depthAxis) {}

  // A series of fewer than kMinSeriesValues values is ignored.
  void AddSeries(double value, const std::vector<double>& values);
  void ClearSeries();
  bool HasSeries() const { return !series.empty(); }

  void AddColumn(std::shared_ptr<CDataSetColumn> column) { columns.push_back(std::move(column)); }
  void ClearColumns() { columns.clear(); }
  std::shared_ptr<CDataSetColumn> GetColumn(size_t i) const { return i < columns.size() ? columns[i] : nullptr; }

  int xAxisId;
  int yAxisId;
  int depthAxisId;
  std::shared_ptr<CDataSetColumn> firstColumn;
  std::shared_ptr<CDataSetColumn> secondColumn;
  std::vector<std::shared_ptr<CDataSetColumn>> columns;
  std::vector<std::vector<double>> series;
  std::vector<double> seriesValues;
};
