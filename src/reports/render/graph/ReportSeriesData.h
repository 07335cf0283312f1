// Surface and density data of a report graph: two single columns, a list of columns and a list of
// series, each with its series value. As a two-dimensional map (SReportGraphMap) the two single columns
// are the x and y values, the columns the value rows (one per y value) and the series the filled
// polygons (x, y pairs in turn) with their values.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "reports/render/tables/DataSetColumn.h"

struct SReportSeriesData;
using SReportGraphMap = SReportSeriesData;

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

  // The map's names.
  std::shared_ptr<CDataSetColumn> GetXColumn() const { return firstColumn; }
  std::shared_ptr<CDataSetColumn> GetYColumn() const { return secondColumn; }
  void SetXColumn(std::shared_ptr<CDataSetColumn> column) { firstColumn = std::move(column); }
  void SetYColumn(std::shared_ptr<CDataSetColumn> column) { secondColumn = std::move(column); }
  void AddRow(std::shared_ptr<CDataSetColumn> row) { AddColumn(std::move(row)); }
  std::shared_ptr<CDataSetColumn> GetRow(size_t i) const { return GetColumn(i); }
  size_t GetRowCount() const { return columns.size(); }
  void ClearRows() { ClearColumns(); }
  // A polygon of fewer than 4 points is ignored.
  void AddPolygon(double value, const std::vector<std::pair<double, double>>& points);
  void ClearPolygons() { ClearSeries(); }
  size_t GetPolygonCount() const { return series.size(); }
  bool IsMap() const { return valueAxisId != 0; }

  int xAxisId;
  int yAxisId;
  int depthAxisId;
  // The map's value axis; 0 for surface and density data.
  int valueAxisId = 0;
  std::shared_ptr<CDataSetColumn> firstColumn;
  std::shared_ptr<CDataSetColumn> secondColumn;
  std::vector<std::shared_ptr<CDataSetColumn>> columns;
  std::vector<std::vector<double>> series;
  std::vector<double> seriesValues;
};
