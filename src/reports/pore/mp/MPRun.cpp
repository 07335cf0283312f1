// The MP run: each data set's points, the MP calculation over the upper envelope of its t-plot, and the
// results the summary and SPC read.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/IsothermInterpolation.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/mp/MPReportType.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kCompactNameLength = 54;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

CStr Printf(const char* format, double a, double b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return CStr::FromUtf8(text);
}

}  // namespace

// Entries 0 to count - 1 are filled, so count must not exceed the 26 slots; DoInitReport caps it.
// A data set with fewer than two points is marked failed. For data set 0 this ends the run, while
// a failed overlay is only skipped later.
bool CMPMethodReportType::PrepareDataSets(const GADList& list, uint32_t count) {
  const CStr general = Text(5422);
  // The text added last is remembered, so a further run does not list the same note again.
  if (general != m_generalNote) {
    AddError(general);
    m_generalNote = general;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const GAD* set = list.GetAt(i);
    if (i >= 1) {
      CGasAdsSample* sample = set ? set->GetSample() : nullptr;
      const CStr note = Text(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr());
      // Each overlay's note is listed once per file name. With all slots taken a new note is still
      // added but not remembered.
      if (std::find(m_overlayNotes.begin(), m_overlayNotes.end(), note) == m_overlayNotes.end()) {
        AddError(Text(5417));
        AddError(note);
        const auto empty = std::find(m_overlayNotes.begin(), m_overlayNotes.end(), CStr());
        if (empty != m_overlayNotes.end()) *empty = note;
      }
    }
    auto input = std::make_unique<SMPInput>();
    // A null set leaves the input without points, so it fails the two-point test below.
    if (set) {
      input->m_densityFactor = set->Record().m_densityConversionFactor;
      set->GetPointsInRange(input->m_points, kRelativeColumn, kReportTypeId, GetPressureRange(), kAdsorptionBranch,
                            false);
    }
    input->m_valid = input->m_points.size() >= 2 ? 1 : 0;
    const bool valid = input->m_valid != 0;
    m_inputs[i] = std::move(input);
    if (valid) {
      const CStr note = Text(5420);
      if (note != m_dataNote) {
        AddError(note);
        m_dataNote = note;
      }
      // CalculateMP leaves the slot untouched when the interval table overruns. Clearing it here
      // lets DoInitReport see a null slot as a failure instead of taking a result of an earlier
      // run.
      m_results[i].reset();
      continue;
    }
    m_failed[i] = 1;
    m_errorPart = 1;
    AddError(Text(5966));
    if (i == 0) return false;
  }
  return true;
}

bool CMPMethodReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  // The later steps only ever set these flags, so each run has to clear them first.
  m_errorPart = 0;
  m_failed.fill(0);
  // A run holds at most 26 data sets, whatever the count asks for.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  if (!PrepareDataSets(list, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (m_failed[i] != 0) continue;
    CalculateMP(*m_inputs[i], m_results[i]);
    // A null slot means the table overran; zero entries mean that no envelope was found.
    if (!m_results[i] || m_results[i]->m_entries < 2) {
      AddError(Text(5966));
      m_failed[i] = 1;
      m_errorPart = 1;
    }
  }
  return true;
}

void CMPMethodReportType::CalculateMP(const SMPInput& input, std::unique_ptr<SMPResult>& slot) {
  // 1. The t-plot with the origin in front; the tables are sized by the data.
  const size_t pointCount = std::min<size_t>(input.m_points.size(), 0xFFFF);
  // Index 0 stays (0, 0) as the origin, so data point i is stored at i + 1.
  std::vector<double> t(pointCount + 1, 0.0);
  std::vector<double> q(pointCount + 1, 0.0);
  const Equation& equation = GetThicknessEquation();
  for (size_t i = 0; i < pointCount; ++i) {
    q[i + 1] = input.m_points[i].second;
    t[i + 1] = equation.Thickness(input.m_points[i].first);
  }
  // 2. The upper envelope from the origin: the steepest later point each time (the lowest index on a
  // tie); a point at or below the current thickness would give an infinite slope and is passed over.
  std::vector<CHVPoint> envelope;
  // With t = 0, 3, 4, 5 and q = 0, 30, 50, 55 the slopes from the origin are 10, 12.5 and 11, so
  // (4, 50) is taken and the point at 3 drops out. From there (5, 55) follows, and as the last
  // point it ends the search.
  for (size_t k = 0; pointCount >= 1;) {
    double bestSlope = -1.0;
    size_t best = 0;
    for (size_t i = k + 1; i <= pointCount; ++i) {
      if (!(t[i] > t[k])) continue;
      const double slope = (q[i] - q[k]) / (t[i] - t[k]);
      if (slope > bestSlope) {
        bestSlope = slope;
        best = i;
      }
    }
    // This stops the envelope where the rest of the curve is flat or falling, and also when no
    // later point is thicker, since bestSlope is then still -1.
    if (!(bestSlope > 0.0)) break;
    envelope.emplace_back(t[best], q[best]);
    if (best >= pointCount) break;
    k = best;
  }
  // 3. No envelope: an empty result.
  if (envelope.empty()) {
    slot = std::make_unique<SMPResult>(0);
    return;
  }
  // 4. The interval table: 0, t1, then 0.2 Å steps from the first multiple of 0.2 above t1.
  const double t1 = envelope.front().GetX();
  const double tL = envelope.back().GetX();
  // For t1 = 3.5 this is floor(18.5) * 0.2 = 3.6. With tL = 4.65 the table then needs 5.75 + 3,
  // cut to 8 entries: 0, 3.5, 3.6, 3.8, 4.0, 4.2, 4.4, 4.6.
  const double g = std::floor(t1 / kIntervalWidth + 1.0) * kIntervalWidth;
  // Two entries, 0 and t1, remain when the envelope ends before the first multiple. The result
  // then has one interval and zero totals.
  uint32_t entries = 2;
  if (tL >= g) {
    const double needed = (tL - t1) / kIntervalWidth + 3.0;
    // Converting a double beyond the range of uint32_t is undefined, so it is capped first; the
    // cap still fails the limit test below.
    const uint32_t c = needed >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(needed);
    if (c > kMaxEntries) {
      AddError(CStr(u"1093-  INTERNAL: MP internal table overrun."));
      AddError(Printf("      first intvl= %#g, last intvl=%#g", t1, tL));
      char text[128];
      std::snprintf(text, sizeof text, "      (last-first)/%g = %ld entries needed.", kIntervalWidth,
                    static_cast<long>(c));
      AddError(CStr::FromUtf8(text));
      m_errorPart = 1;
      return;
    }
    entries = c;
  }
  std::vector<double> bounds(entries, 0.0);
  bounds[1] = t1;
  if (entries > 2) {
    bounds[2] = g;
    for (uint32_t k = 3; k < entries; ++k) bounds[k] = bounds[k - 1] + kIntervalWidth;
  }
  // 5. The result record.
  slot = std::make_unique<SMPResult>(static_cast<uint16_t>(entries));
  SMPResult& r = *slot;
  // The entries are boundaries, so there is one interval fewer: 8 entries give 7 intervals.
  const uint16_t n = static_cast<uint16_t>(entries - 1);
  r.m_count = n;
  // 6. The quantity at the boundaries.
  CIsothermInterpolation interpolation;
  interpolation.Reset();
  interpolation.Build(envelope, envelope.size(), 0, 2500);
  std::vector<double> qb(entries, 0.0);
  // The envelope does not contain the origin, so the interpolation is not used below t1. The first
  // interval is the straight line from (0, 0) to the first envelope point.
  qb[1] = envelope.front().GetY();
  for (uint32_t k = 2; k < entries; ++k) qb[k] = interpolation.ValueAt(bounds[k]);
  // 7. The slope surface of each interval and the decrease from one interval to the next.
  const double f = input.m_densityFactor;
  double previous = 0.0;
  for (uint16_t j = 0; j < n; ++j) {
    const double s = f * 1e4 * (qb[j + 1u] - qb[j]) / (bounds[j + 1u] - bounds[j]);
    // The area of an interval is the drop in slope from the one before. Slopes of 500, 480 and 450
    // give 0, 20 and 30, so the total is the first slope less the last, 50.
    r.m_incrementalArea[j] = j == 0 ? 0.0 : previous - s;
    r.m_upperThickness[j] = bounds[j + 1u];
    r.m_meanThickness[j] = (bounds[j + 1u] + bounds[j]) * 0.5;
    if (j == 0) r.m_tPlotArea = s;
    previous = s;
  }
  // 8. Cumulative and differential forms and the volumes of the hydraulic radii.
  for (uint16_t j = 1; j < n; ++j) {
    // The width is taken from the bounds because the interval after t1 can be narrower than 0.2,
    // such as 3.5 to 3.6.
    const double width = r.m_upperThickness[j] - r.m_upperThickness[j - 1u];
    r.m_cumulativeArea[j] = r.m_incrementalArea[j] + r.m_cumulativeArea[j - 1u];
    r.m_differentialArea[j] = r.m_incrementalArea[j] / width;
    // The factor 1e-4 undoes the 1e4 of the slope, so the volume is in the unit of density factor
    // times quantity.
    r.m_incrementalVolume[j] = r.m_incrementalArea[j] * 1e-4 * r.m_meanThickness[j];
    r.m_cumulativeVolume[j] = r.m_incrementalVolume[j] + r.m_cumulativeVolume[j - 1u];
    r.m_differentialVolume[j] = r.m_incrementalVolume[j] / width;
  }
  // 9. Totals.
  r.m_totalArea = r.m_cumulativeArea[n - 1u];
  r.m_totalVolume = r.m_cumulativeVolume[n - 1u];
  r.m_largestThickness = r.m_upperThickness[n - 1u];
  r.m_smallestThickness = r.m_upperThickness[0];
  // This is the mean thickness weighted by area: 20 at 3.55 and 30 at 3.7 give 182 / 50 = 3.64. A
  // single interval has no area, hence the zero test.
  r.m_hydraulicRadius = r.m_totalArea != 0.0 ? r.m_totalVolume * 1e4 / r.m_totalArea : 0.0;
  // Set last, so the empty result of step 3 never counts as valid for the summary.
  r.m_valid = 1;
}

const SMPInput* CMPMethodReportType::GetInput(int i) const {
  return i >= 0 && i < kMaxDataSets ? m_inputs[static_cast<size_t>(i)].get() : nullptr;
}

const SMPResult* CMPMethodReportType::GetResult(int i) const {
  return i >= 0 && i < kMaxDataSets ? m_results[static_cast<size_t>(i)].get() : nullptr;
}

namespace {

double Of(const SMPResult* result, double SMPResult::*member) { return result ? result->*member : 0.0; }

}  // namespace

DSurfaceArea CMPMethodReportType::GetMPSurfaceArea() const {
  return DSurfaceArea(Of(GetResult(0), &SMPResult::m_totalArea));
}
DPoreVolume CMPMethodReportType::GetMPPoreVolume() const {
  return DPoreVolume(Of(GetResult(0), &SMPResult::m_totalVolume));
}
DLength CMPMethodReportType::GetMPHydraulicRadius() const {
  return DLength(Of(GetResult(0), &SMPResult::m_hydraulicRadius));
}
DLength CMPMethodReportType::GetMPLargestThickness() const {
  return DLength(Of(GetResult(0), &SMPResult::m_largestThickness));
}
DLength CMPMethodReportType::GetMPSmallestThickness() const {
  return DLength(Of(GetResult(0), &SMPResult::m_smallestThickness));
}

// Only a valid result of the sample gives values.
bool CMPMethodReportType::IsSummaryAvailable() const {
  const SMPResult* result = GetResult(0);
  // The failed flag is tested as well because PrepareDataSets clears an old result only when the
  // new input is valid.
  return result && result->m_valid != 0 && !IsFailed(0);
}

bool CMPMethodReportType::GetSPCValue(uint16_t variableId, double& value) const {
  // On false the caller's value is left unchanged, both here and for an unknown id.
  if (!IsSummaryAvailable()) return false;
  const SMPResult* result = GetResult(0);
  if (variableId == 131)
    value = result->m_totalArea;
  else if (variableId == 132)
    value = result->m_totalVolume;
  else if (variableId == 133)
    value = result->m_hydraulicRadius;
  else
    return false;
  return true;
}
