// What the new-method wizard writes into a method for its choices: the report choices it offers, the
// degas steps, the target pressure points and the report types. Materials are the list's indexes
// 0 to 6 (7 when there is no list); report choices 0 to 5 are bits of a set.
#pragma once

#include <cstdint>
#include <vector>

namespace NMethodWizardPlan {

inline constexpr int kMaterialCount = 7;
inline constexpr int kChoiceCount = 6;
inline constexpr uint8_t kAllChoices = 0x3F;

// Report choices: 0 micropores (HK, DFT), 1 BET, 2 t-plot, 3 high-pressure points, 4 BJH adsorption,
// 5 BJH desorption with the desorption points.
enum EChoice : int { kMicropore = 0, kBet = 1, kTPlot = 2, kHighPressure = 3, kBjhAdsorption = 4, kBjhDesorption = 5 };

struct SPlannedStep {
  double soakTemp = 0.0;
  double rampRate = 0.0;
  uint16_t soakTime = 0;
  bool operator==(const SPlannedStep&) const = default;
};

struct SPressurePoint {
  double relative = 0.0;
  double secondRelative = 0.0;
  double dose = 0.0;
  uint16_t interval = 0;
  bool operator==(const SPressurePoint&) const = default;
};

// The choices offered for the material, in list order.
std::vector<int> OfferedChoices(int material, bool krypton);
// The offered choices that are also checked.
uint8_t EffectiveChoices(int material, bool krypton, uint8_t checked);
// The degas temperature a material starts with: 190 for material 3, 40 for material 6, else 300.
double DefaultDegasTemperature(int material);
// Whether the adsorptive list offers only nitrogen and krypton files for the material.
bool RestrictsAdsorptives(int material);
std::vector<SPlannedStep> DegasSteps(int material, double degasTemperature);
// The target points for the effective choices; a point whose relative pressure displays as the last
// one's is left out (displayed with the given number of decimals).
std::vector<SPressurePoint> PressurePoints(int material, bool krypton, uint8_t effective, int decimals = 3);
// The report types selected and added to the summary, in order: 102, then 103, 105, 106, 107, 108,
// 118 as their choices are effective.
std::vector<uint16_t> ReportTypes(uint8_t effective);

}  // namespace NMethodWizardPlan
