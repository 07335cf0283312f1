// Horvath-Kawazoe micropore widths: slit, cylinder (Saito-Foley) or sphere (Cheng-Yang) pore models.
#pragma once

#include <cstdint>
#include <vector>

#include "persistence/containers/DoubleArray.h"

// One physical parameter set of an adsorbent or an adsorbate.
class CPhysParameterBase {
 public:
  double m_diameter = 2.0;          // d, Å
  double m_secondDiameter = 1.0;    // s, Å
  double m_density = 1e14;          // N, molecules per cm²
  double m_polarizability = 1e-24;  // α, cm³
  double m_susceptibility = 1e-29;  // χ, cm³
  void Assign(const CPhysParameterBase& other) { *this = other; }
};

struct SHKInput {
  std::vector<double> m_pressures;
  std::vector<double> m_quantities;
  CPhysParameterBase m_adsorbent;
  CPhysParameterBase m_adsorbate;
  double m_densityFactor = 1.0;
  double m_temperature = 0;
  int32_t m_poreModel = 0;  // CHKCalc::EPoreModel
  uint8_t m_smoothing = 0;
  uint8_t m_chengYang = 0;
  std::vector<double> m_fitPressures;
  std::vector<double> m_fitQuantities;
  uint8_t m_computeInteraction = 1;
  double m_enteredInteraction = 1.0;
};

class CHKCalc {
 public:
  enum EPoreModel : int32_t { kSlit = 0, kCylinder = 1, kSphere = 2 };
  enum EStatus : int32_t {
    kComputed = 0,
    kTooFewFitPoints = 1,
    kPoorLangmuirFit = 2,
    kCapacityReached = 3,
    kTooFewPressures = 4,
    kZeroTemperature = 5,
    kSearchFailed = 6,  // a width search took more than its step limit; all results 0
  };
  static constexpr int kMaxSearchSteps = 100000;

  CHKCalc() = default;
  explicit CHKCalc(const SHKInput& input);

  // The model's ln(p/p0) at a width l (nucleus to nucleus, Å).
  double ModelLogPressure(double l) const;

  int32_t m_status = kTooFewPressures;
  CDoubleArray m_widths;
  CDoubleArray m_cumulativeVolumes;
  CDoubleArray m_differential;  // dV/dw
  double m_totalVolume = 0;
  double m_totalVolumePressure = 0;
  double m_medianWidth = 0;
  uint8_t m_correctionRequested = 0;
  uint8_t m_langmuirFitted = 0;
  uint8_t m_widthsNotIncreasing = 1;
  uint8_t m_smoothing = 0;
  int32_t m_poreModel = kSlit;
  CPhysParameterBase m_adsorbate;
  CPhysParameterBase m_adsorbent;
  double m_densityFactor = 1.0;
  double m_temperature = 0;
  double m_enteredInteraction = 1.0;
  uint8_t m_computeInteraction = 1;
  double m_capacity = 1.0;  // Langmuir nm
  std::vector<double> m_pressures;
  std::vector<double> m_quantities;

 private:
  void SetConstants();
  void FitLangmuir(const std::vector<double>& p, const std::vector<double>& q);
  bool FindWidths();
  void FinishResults();

  double m_interaction = 0;  // ×1e32
  double m_d0 = 0;
  double m_sigma = 0;
  double m_sigma4 = 0;
  double m_sigma10 = 0;
  double m_slitWallTerm = 0;  // the slit terms of d0 alone
  double m_slitFactor = 0;
  double m_cylinderFactor = 0;
  double m_adsorbentEnergy = 0;  // sphere ε_a
  double m_adsorbateEnergy = 0;  // sphere ε_A
};

// N_a·A_a + N_A·A_A of the two sets (without the factor 1e32).
double HKInteractionParameter(const CPhysParameterBase& adsorbent, const CPhysParameterBase& adsorbate);
