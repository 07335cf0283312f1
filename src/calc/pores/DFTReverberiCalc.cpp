/*
 * Turns a series of DFT fits into a map that shows how the volume increment in each width bin
 * changes from one fit to the next. Each usable result with two or more widths becomes a step, and
 * the upper bin edge of its last width is the step's limit. Bin edges come from the model widths
 * of the first result, so equal widths get equal edges in each step and cells can be paired by
 * edge. Results must be passed in order of strictly rising limit.
 */
#include "calc/pores/DFTReverberiCalc.h"

#include <algorithm>
#include <cmath>

#include "calc/pores/DFTCalc.h"

namespace {

// The tolerance is 0.1 % of the first argument, and strict, so an x of 0 matches nothing.
bool Matches(double x, double g) { return std::fabs(x - g) < 0.001 * std::fabs(x); }

struct SEdges {
  double lower = 0;
  double upper = 0;
};

// Edges lie midway between neighbouring grid widths, and the outer ones are extrapolated by half a
// step. On a grid of 10, 12, 16 the width 10 gets 9 to 11, 12 gets 11 to 14 and 16 gets 14 to 18.
// A width not on the grid gets 0 and 0.
SEdges EdgesOf(const std::vector<double>& grid, double width) {
  const size_t n = grid.size();
  for (size_t k = 0; k < n; ++k) {
    if (!Matches(width, grid[k])) continue;
    SEdges e;
    const double lastStep = n >= 2 ? grid[n - 1] - grid[n - 2] : 0;
    e.upper = k + 1 < n ? (grid[k] + grid[k + 1]) / 2 : grid[k] + lastStep / 2;
    e.lower = k > 0 ? (grid[k - 1] + grid[k]) / 2 : (n >= 2 ? 1.5 * grid[0] - 0.5 * grid[1] : grid[0]);
    return e;
  }
  return {};
}

bool Usable(const std::shared_ptr<CDFTCalc>& r) { return r && r->IsValid(); }

const std::vector<SReverberiCell> kNoCells;

}  // namespace

// Divides by the rise of the limit times the bin width, with the first step counted from 0. An
// increase of 0.06 over limits 10 to 12 and a bin 3 wide gives 0.01.
double SReverberiCell::Density() const {
  const double span = (upperLimit - (hasPreviousStep ? previousUpperLimit : 0)) * BinWidth();
  return span == 0 ? 0 : Increase() / span;
}

CDFTReverberiCalc::CDFTReverberiCalc(std::vector<std::shared_ptr<CDFTCalc>> results) {
  if (results.size() < 2) {
    m_status = kTooFewResults;
    return;
  }
  // One or two unusable results are tolerated and skipped below, but the last must be usable
  // because the total pore volume is taken from it.
  if (std::count_if(results.begin(), results.end(), [](const auto& r) { return !Usable(r); }) >= 3) {
    m_status = kManyInvalid;
    return;
  }
  if (!Usable(results.back())) {
    m_status = kLastInvalid;
    return;
  }
  m_totalPoreVolume = results.back()->TotalVolume();
  const std::vector<double> grid = results.front() ? results.front()->GetModelWidths() : std::vector<double>();
  double previousLimit = 0;
  for (const std::shared_ptr<CDFTCalc>& result : results) {
    if (!Usable(result) || result->GetWidths().GetCount() < 2) continue;
    const CDoubleArray& widths = result->GetWidths();
    const double limit = EdgesOf(grid, widths[widths.GetCount() - 1]).upper;
    const bool first = m_map.empty();
    // Steps already stored stay in the map on this return, while the totals are not yet summed.
    if (!first && !(limit > previousLimit)) {
      m_status = kLimitNotRising;
      return;
    }
    std::vector<SReverberiCell> step;
    for (uint32_t i = 0; i < widths.GetCount(); ++i) {
      SReverberiCell cell;
      const SEdges edges = EdgesOf(grid, widths[i]);
      cell.hasPreviousStep = first ? 0 : 1;
      cell.previousUpperLimit = first ? 0 : previousLimit;
      cell.upperLimit = limit;
      cell.width = widths[i];
      cell.lowerEdge = edges.lower;
      cell.upperEdge = edges.upper;
      cell.value = result->GetVolumeIncrements().GetAt(i);
      if (!first) {
        for (const SReverberiCell& before : m_map.back()) {
          // Paired by edge rather than by index, as the steps may hold different sets of widths.
          if (Matches(cell.upperEdge, before.upperEdge)) {
            cell.hasPreviousValue = 1;
            cell.previousValue = before.value;
            break;
          }
        }
      }
      step.push_back(cell);
    }
    m_map.push_back(std::move(step));
    // Moves on only with a stored step, so a skipped result leaves the next one compared with the
    // last step in the map.
    previousLimit = limit;
  }
  for (const std::vector<SReverberiCell>& step : m_map) {
    for (const SReverberiCell& cell : step) {
      if (!cell.IsComplete()) continue;
      m_totalIncrease += cell.Increase();
      m_largestIncrease = std::max(m_largestIncrease, cell.Increase());
      m_largestDensity = std::max(m_largestDensity, cell.Density());
    }
  }
  m_status = kComputed;
}

const std::vector<SReverberiCell>& CDFTReverberiCalc::GetStep(size_t index) const {
  return index < m_map.size() ? m_map[index] : kNoCells;
}

double CDFTReverberiCalc::StepUpperLimit(size_t index) const {
  const std::vector<SReverberiCell>& step = GetStep(index);
  // Any cell would do, since all cells of a step carry the same limit.
  return step.empty() ? 0 : step.front().upperLimit;
}

double CDFTReverberiCalc::StepIncrease(size_t index) const {
  double sum = 0;
  for (const SReverberiCell& cell : GetStep(index)) sum += cell.Increase();
  return sum;
}

// The last widths are compared exactly, without the tolerance of Matches; an empty result never
// agrees.
bool DFTResultsEndAtSameWidth(const CDFTCalc& a, const CDFTCalc& b) {
  if (!a.IsValid() && !b.IsValid()) return false;
  const CDoubleArray& wa = a.GetWidths();
  const CDoubleArray& wb = b.GetWidths();
  return !wa.IsEmpty() && !wb.IsEmpty() && wa[wa.GetCount() - 1] == wb[wb.GetCount() - 1];
}
