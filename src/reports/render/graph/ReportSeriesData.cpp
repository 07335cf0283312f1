#include "reports/render/graph/ReportSeriesData.h"

void SReportSeriesData::AddSeries(double value, const std::vector<double>& values) {
  if (values.size() < kMinSeriesValues) return;
  series.push_back(values);
  seriesValues.push_back(value);
}

void SReportSeriesData::ClearSeries() {
  series.clear();
  seriesValues.clear();
}
