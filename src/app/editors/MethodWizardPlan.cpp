/*
 * Turns a material, the adsorptive's gas and the checked report choices into plain lists of degas
 * steps, target pressures and report types. The functions share no state and depend on their
 * arguments alone. OfferedChoices is the basis: EffectiveChoices masks the checked bits with it,
 * and the resulting set is what PressurePoints and ReportTypes expect. Neither of those masks the
 * set again, so passing raw checked bits could add points or reports the material does not offer.
 */
#include "app/editors/MethodWizardPlan.h"

#include <cmath>

namespace NMethodWizardPlan {

namespace {

// A choice is a bit number, not a mask: kTPlot = 2 tests 0x04.
bool Has(uint8_t set, int choice) { return (set & (1u << choice)) != 0; }

// Adds the point unless its relative pressure displays as the last point's.
void Append(std::vector<SPressurePoint>& points, const SPressurePoint& point, int decimals) {
  if (!points.empty()) {
    // Comparing rounded integers matches what is displayed: with 3 decimals 0.9981 and 0.998 both
    // become 998, so the second is dropped. Only the last point is compared, so a pressure may
    // return later, as it does on the way down in desorption.
    const double scale = std::pow(10.0, decimals);
    if (std::llround(points.back().relative * scale) == std::llround(point.relative * scale)) return;
  }
  points.push_back(point);
}

}  // namespace

std::vector<int> OfferedChoices(int material, bool krypton) {
  switch (material) {
    case 0:
      return krypton ? std::vector<int>{kBet} : std::vector<int>{kBet, kHighPressure, kBjhAdsorption, kBjhDesorption};
    case 1: return {kBet, kTPlot, kHighPressure, kBjhAdsorption, kBjhDesorption};
    case 2:
    case 3:
    case 5: return {kMicropore, kBet, kTPlot, kHighPressure, kBjhAdsorption, kBjhDesorption};
    case 4: return {kBet, kTPlot};
    case 6: return {kBet};
    default: return {};
  }
}

// Bits checked for choices the material does not offer are dropped: with all bits set (0x3F),
// material 4 keeps only BET and t-plot, 0x06.
uint8_t EffectiveChoices(int material, bool krypton, uint8_t checked) {
  uint8_t effective = 0;
  for (int choice : OfferedChoices(material, krypton))
    if (Has(checked, choice)) effective |= static_cast<uint8_t>(1u << choice);
  return effective;
}

double DefaultDegasTemperature(int material) {
  if (material == 3) return 190.0;
  if (material == 6) return 40.0;
  return 300.0;
}

bool RestrictsAdsorptives(int material) { return material == 0 || material == 6; }

std::vector<SPlannedStep> DegasSteps(int material, double degasTemperature) {
  switch (material) {
    case 2:
    case 5: return {{90.0, 10.0, 60}, {degasTemperature, 10.0, 480}};
    case 4: return {{25.0, 10.0, 10}, {degasTemperature, 10.0, 60}};
    default: return {{degasTemperature, 10.0, 60}};
  }
}

std::vector<SPressurePoint> PressurePoints(int material, bool krypton, uint8_t effective, int decimals) {
  std::vector<SPressurePoint> points;
  // Needed because the switch below sends every other value to the branch for materials 2, 3 and
  // 5; index 7, for no list, would otherwise get their points.
  if (material < 0 || material >= kMaterialCount) return points;
  const auto add = [&](double relative, double second, double dose, uint16_t interval) {
    Append(points, {relative, second, dose, interval}, decimals);
  };
  const auto closing = [&] {
    add(0.99, 0, 0, 10);
    add(0.995, 0, 0, 10);
    add(0.998, 0, 0, 10);
  };
  const auto has = [&](int choice) { return Has(effective, choice); };
  switch (material) {
    case 0:
    case 4:
    case 6:
      // Krypton gets this single entry whatever is checked, and the early return also skips the
      // desorption points. Only materials 0, 4 and 6 look at the gas.
      if (krypton) {
        add(0.25, 0.05, 0, 10);
        return points;
      }
      if (has(kBjhAdsorption)) {
        add(0.01, 0, 0, 10);
        add(0.025, 0, 0, 10);
      }
      if (has(kBet) || has(kBjhAdsorption)) add(0.3, 0.05, 0, 10);
      if (has(kTPlot)) add(0.7, 0.05, 0, 10);
      if (has(kBjhAdsorption)) add(0.9, 0.05, 0, 10);
      if (has(kHighPressure) || has(kBjhAdsorption)) {
        add(0.95, 0, 0, 10);
        closing();
      }
      break;
    case 1:
      if (has(kTPlot) || has(kBjhAdsorption)) add(0.05, 0.01, 0, 10);
      if (has(kBet) || has(kTPlot) || has(kBjhAdsorption)) add(0.3, 0.05, 0, 10);
      if (has(kTPlot) || has(kBjhAdsorption)) add(0.8, 0.05, 0, 10);
      if (has(kHighPressure) || has(kBjhAdsorption)) {
        add(0.95, 0.05, 0, 10);
        closing();
      }
      break;
    default:  // 2, 3, 5
      if (has(kMicropore)) {
        add(0.001, 0, material == 3 ? 10.0 : 3.0, 45);
        add(0.01, 0.001, 0, 10);
      }
      if (has(kBet) || has(kTPlot) || has(kBjhAdsorption)) {
        add(0.1, 0.01, 0, 10);
        add(0.3, 0.05, 0, 10);
      }
      if (has(kTPlot) || has(kBjhAdsorption)) add(0.8, 0.05, 0, 10);
      if (has(kBjhAdsorption)) add(0.95, 0.05, 0, 10);
      if (has(kHighPressure) || has(kBjhAdsorption)) closing();
      break;
  }
  // Desorption runs downwards from 0.998 to 0.1. If only BET and desorption are effective for
  // material 1, the list is 0.3, 0.998, 0.995, 0.99, 0.95, 0.9, 0.1.
  if (has(kBjhDesorption)) {
    add(0.998, 0, 0, 10);  // left out after the closing points, which end at 0.998
    add(0.995, 0, 0, 10);
    add(0.99, 0, 0, 10);
    add(0.95, 0, 0, 10);
    add(0.9, 0, 0, 10);
    add(0.1, 0.05, 0, 10);
  }
  return points;
}

std::vector<uint16_t> ReportTypes(uint8_t effective) {
  std::vector<uint16_t> types{102};
  // The row order is the report order. Micropore has two rows, so an effective set of 0x03 gives
  // 102, 103, 108, 118.
  const struct {
    uint16_t type;
    int choice;
  } rows[] = {{103, kBet},           {105, kTPlot},     {106, kBjhAdsorption},
              {107, kBjhDesorption}, {108, kMicropore}, {118, kMicropore}};
  for (const auto& row : rows)
    if (Has(effective, row.choice)) types.push_back(row.type);
  return types;
}

}  // namespace NMethodWizardPlan
