// Marks the points of a curve whose x value lies in a range, for the graph to show the chosen points.
#pragma once

#include <cstdint>
#include <vector>

struct SReportCurve;

// The curve's selection column gets 1 for every point with low <= x <= high whose mask value is 0 (points
// past the mask's end are not excluded), else 0; nothing for a curve without x values.
void MarkPointsInRangeMasked(SReportCurve& curve, double low, double high, const std::vector<uint16_t>& mask);
void MarkPointsInRange(SReportCurve& curve, double low, double high);
void MarkAllPoints(SReportCurve& curve, const std::vector<uint16_t>& mask);
