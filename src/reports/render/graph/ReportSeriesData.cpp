/*
 * Fills the series list and its parallel list of values, for plain series and polygons alike.
 */
#include "reports/render/graph/ReportSeriesData.h"

void SReportSeriesData::AddSeries(double value, const std::vector<double>& values) {
  // Returning before both pushes keeps the two lists equally long.
  if (values.size() < kMinSeriesValues) return;
  series.push_back(values);
  seriesValues.push_back(value);
}

void SReportSeriesData::ClearSeries() {
  series.clear();
  seriesValues.clear();
}

void SReportSeriesData::AddPolygon(double value, const std::vector<std::pair<double, double>>& points) {
  std::vector<double> values;
  values.reserve(points.size() * 2);
  for (const auto& [x, y] : points) {
    values.push_back(x);
    values.push_back(y);
  }
  // Three points give 6 numbers and are dropped; four give 8 and are kept.
  AddSeries(value, values);
}
