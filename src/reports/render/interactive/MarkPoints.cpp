/*
 * Fills a curve's selection column with a 0 or 1 per x value. The two shorter functions pass their
 * case on to MarkPointsInRangeMasked, which creates the column if the slot has none and then sets
 * its numbers anew.
 */
#include "reports/render/interactive/MarkPoints.h"

#include <limits>

#include "reports/render/graph/ReportCurve.h"

void MarkPointsInRangeMasked(SReportCurve& curve, double low, double high, const std::vector<uint16_t>& mask) {
  const auto x = curve.GetXColumn();
  if (!x || x->GetNumbers().empty()) return;
  SReportCurve::SDataSlot& slot = curve.slots[SReportCurve::kSlotSelection];
  if (!slot.column) {
    slot.column = CDataSetColumn::Create();
    slot.present = true;
  }
  std::shared_ptr<CDataSetColumn>& marks = slot.column;
  std::vector<double> values;
  const std::vector<double>& xs = x->GetNumbers();
  values.reserve(xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    const bool excluded = i < mask.size() && mask[i] != 0;
    // A NaN x fails both comparisons and gets 0.
    values.push_back(low <= xs[i] && xs[i] <= high && !excluded ? 1.0 : 0.0);
  }
  marks->SetNumbers(values.data(), values.size());
}

void MarkPointsInRange(SReportCurve& curve, double low, double high) { MarkPointsInRangeMasked(curve, low, high, {}); }

void MarkAllPoints(SReportCurve& curve, const std::vector<uint16_t>& mask) {
  // An infinite x lies outside this range and stays unmarked.
  constexpr double kMax = std::numeric_limits<double>::max();
  MarkPointsInRangeMasked(curve, -kMax, kMax, mask);
}
