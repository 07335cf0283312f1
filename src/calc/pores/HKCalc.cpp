/*
 * Turns an adsorption isotherm into a pore width for each usable pressure, then into cumulative
 * volumes, dV/dw, a total volume and a median width. The constructor does all the work in a fixed
 * order: derived constants, the optional Langmuir fit, the width search, then the results. The
 * search inverts ModelLogPressure numerically, starting from the width found just before. Until
 * the results are made, m_widths holds nucleus-to-nucleus distances, and a width of 0 marks a
 * pressure that was skipped.
 */
#include "calc/pores/HKCalc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/LeastSquares.h"
#include "calc/pores/PoreDistribution.h"

namespace {

// erg/(mol·K), to match the cgs units of the parameter sets.
constexpr double kGasConstant = 8.31441e7;
constexpr double kAvogadroNumber = 6.02214129e23;
constexpr double kFourPi = 12.5663706;
constexpr double kHighestPressure = 0.9999998807907104;
constexpr int kCylinderTerms = 50;

// Term k of the cylinder sum is (1 − x)^(2k) · (alpha(k)·x^10 − beta(k)·x^4), the factors 21/32 and
// 1/(k + 1) included.
struct SCylinderSeries {
  std::array<double, kCylinderTerms> alpha{};
  std::array<double, kCylinderTerms> beta{};
  SCylinderSeries() {
    double a = 1;
    double b = 1;
    for (int k = 0; k < kCylinderTerms; ++k) {
      // Builds each squared coefficient from the one before: for k = 1, ra = −5.5 and rb = −2.5,
      // so a = 30.25, b = 6.25 and beta[1] = 3.125.
      if (k > 0) {
        const double ra = (-4.5 - k) / k;
        const double rb = (-1.5 - k) / k;
        a *= ra * ra;
        b *= rb * rb;
      }
      alpha[static_cast<size_t>(k)] = (21.0 / 32.0) * a / (k + 1);
      beta[static_cast<size_t>(k)] = b / (k + 1);
    }
  }
};

const SCylinderSeries& CylinderSeries() {
  static const SCylinderSeries series;
  return series;
}

// A_a of the adsorbent with the adsorbate, and A_A of the adsorbate (Kirkwood-Müller).
double AdsorbentConstant(const CPhysParameterBase& adsorbent, const CPhysParameterBase& adsorbate) {
  return 4.9098e-6 * adsorbent.m_polarizability * adsorbate.m_polarizability /
         (adsorbent.m_polarizability / adsorbent.m_susceptibility +
          adsorbate.m_polarizability / adsorbate.m_susceptibility);
}

double AdsorbateConstant(const CPhysParameterBase& adsorbate) {
  return 1.22745e-6 * adsorbate.m_polarizability * adsorbate.m_susceptibility;
}

}  // namespace

double HKInteractionParameter(const CPhysParameterBase& adsorbent, const CPhysParameterBase& adsorbate) {
  return adsorbate.m_density * AdsorbateConstant(adsorbate) +
         adsorbent.m_density * AdsorbentConstant(adsorbent, adsorbate);
}

// Leaves the result arrays empty when it returns before the search.
CHKCalc::CHKCalc(const SHKInput& input)
    : m_status(kComputed),
      m_correctionRequested(input.m_chengYang),
      m_widthsNotIncreasing(0),
      m_smoothing(input.m_smoothing),
      m_poreModel(input.m_poreModel),
      m_adsorbate(input.m_adsorbate),
      m_adsorbent(input.m_adsorbent),
      m_densityFactor(input.m_densityFactor),
      m_temperature(input.m_temperature),
      m_enteredInteraction(input.m_enteredInteraction),
      m_computeInteraction(input.m_computeInteraction),
      m_pressures(input.m_pressures),
      m_quantities(input.m_quantities) {
  // Pads missing quantities with 0 and drops surplus ones, so every pressure index is valid in
  // both arrays.
  m_quantities.resize(m_pressures.size(), 0.0);
  if (m_pressures.size() < 2) {
    m_status = kTooFewPressures;
    return;
  }
  if (m_temperature == 0) {
    m_status = kZeroTemperature;
    return;
  }
  SetConstants();
  // A failed fit does not stop the calculation: m_status records it, m_langmuirFitted stays 0 and
  // the widths are found without the correction.
  if (m_correctionRequested) FitLangmuir(input.m_fitPressures, input.m_fitQuantities);
  if (!FindWidths()) {
    m_status = kSearchFailed;
    const uint32_t n = static_cast<uint32_t>(m_pressures.size());
    m_widths = m_cumulativeVolumes = m_differential = CDoubleArray(std::vector<double>(n, 0.0));
    return;
  }
  FinishResults();
}

void CHKCalc::SetConstants() {
  const double ip = m_computeInteraction ? HKInteractionParameter(m_adsorbent, m_adsorbate) : m_enteredInteraction;
  m_interaction = ip * 1e32;
  m_d0 = (m_adsorbate.m_diameter + m_adsorbent.m_diameter) / 2;
  m_sigma = (m_adsorbate.m_secondDiameter + m_adsorbent.m_secondDiameter) / 2;
  m_sigma4 = std::pow(m_sigma, 4);
  m_sigma10 = std::pow(m_sigma, 10);
  // Cancels the other two slit terms exactly at l = 2·d0, where g = d0.
  m_slitWallTerm = -m_sigma4 / (3 * std::pow(m_d0, 3)) + m_sigma10 / (9 * std::pow(m_d0, 9));
  m_slitFactor = m_interaction * kAvogadroNumber / (m_temperature * kGasConstant * std::pow(m_sigma, 4));
  m_cylinderFactor = m_interaction * 5.675734444177655e24 / (m_temperature * 3.325764e8 * std::pow(m_d0, 4));
  m_adsorbentEnergy = AdsorbentConstant(m_adsorbent, m_adsorbate) / (4 * std::pow(m_d0, 6));
  m_adsorbateEnergy = AdsorbateConstant(m_adsorbate) / (4 * std::pow(m_adsorbate.m_diameter, 6));
}

double CHKCalc::ModelLogPressure(double l) const {
  switch (m_poreModel) {
    case kSlit: {
      const double g = l - m_d0;
      const double g3 = g * g * g;
      const double g9 = g3 * g3 * g3;
      // At l = 2·d0 this is 0/0, which is why the search stays slightly above that width.
      return m_slitFactor * (m_sigma4 / (3 * g3) - m_sigma10 / (9 * g9) + m_slitWallTerm) / (l - 2 * m_d0);
    }
    case kCylinder: {
      const SCylinderSeries& series = CylinderSeries();
      const double x = m_d0 / (l / 2);
      const double x2 = x * x;
      const double x4 = x2 * x2;
      const double x10 = x4 * x4 * x2;
      const double q = (1 - x) * (1 - x);
      double power = 1;
      double sum = 0;
      for (int k = 0; k < kCylinderTerms; ++k) {
        const double term =
            power * (series.alpha[static_cast<size_t>(k)] * x10 - series.beta[static_cast<size_t>(k)] * x4);
        sum += term;
        // Near l = 2·d0, q is close to 0 and few terms are needed; in wide pores q nears 1 and the
        // sum may run to its cap.
        if (std::fabs(term) < 1e-7 * std::fabs(sum)) break;
        power *= q;
      }
      return m_cylinderFactor * sum;
    }
    case kSphere: {
      const double u = (l - m_d0) / l;
      const double b = 1 + u;
      const double c = 1 - u;
      const double b2 = b * b;
      const double c2 = c * c;
      const double b8 = b2 * b2 * b2 * b2;
      const double c8 = c2 * c2 * c2 * c2;
      const double q = m_d0 / l;
      const double r6 = q * q * q * q * q * q;
      const double bracket = ((1 / b8 - 1 / c8) / 80 + (1 / (c8 * c) - 1 / (b8 * b)) / 90) * r6 * r6 -
                             ((1 / b2 - 1 / c2) / 8 + (1 / (c2 * c) - 1 / (b2 * b)) / 12) * r6;
      const double g = l - m_d0;
      const double energy = g * g * kFourPi * m_adsorbate.m_density * m_adsorbateEnergy +
                            l * l * kFourPi * m_adsorbent.m_density * m_adsorbentEnergy;
      return bracket * energy * 3.6132847739999997e56 * l * l * l / (g * g * g * m_temperature * kGasConstant);
    }
    // For an unknown model, 0 makes the lowest pressure exp(0) = 1 in FindWidths, so every
    // pressure is skipped.
    default: return 0;
  }
}

// Fits the line p/q = 1/(K·nm) + p/nm, with K the Langmuir constant, over pressures from 0.02 to
// the larger of 0.2 and the last isotherm pressure.
void CHKCalc::FitLangmuir(const std::vector<double>& p, const std::vector<double>& q) {
  const double upper = std::max(0.2, m_pressures.back());
  CLeastSquares fit;
  fit.Reset(CLeastSquares::kLine);
  for (size_t i = 0; i < std::min(p.size(), q.size()); ++i)
    if (p[i] >= 0.02 && p[i] <= upper) fit.AddPoint(p[i], q[i] == 0 ? 0 : p[i] / q[i]);
  if (fit.GetCount() < 2) {
    m_status = kTooFewFitPoints;
    return;
  }
  fit.ScaleByResidualVariance();
  if (fit.Correlation() < 0.98) {
    m_status = kPoorLangmuirFit;
    return;
  }
  const double slope = fit.Slope();
  if (slope == 0) {
    m_status = kPoorLangmuirFit;
    return;
  }
  // A slope of 0.05 gives a capacity of 20.
  m_capacity = 1 / slope;
  m_langmuirFitted = 1;
  // Only a notice: the fit stays valid, and FindWidths still corrects the points below capacity.
  if (m_quantities.back() > m_capacity) m_status = kCapacityReached;
}

bool CHKCalc::FindWidths() {
  const size_t n = m_pressures.size();
  m_widths.SetCount(static_cast<uint32_t>(n));
  // The lower bound for all searches, 0.1% above 2·d0.
  const double smallest = 1.001 * (m_adsorbate.m_diameter + m_adsorbent.m_diameter);
  const double lowest = std::exp(ModelLogPressure(smallest));
  const bool corrected = m_correctionRequested && m_langmuirFitted;
  for (size_t i = 0; i < n; ++i) {
    const double p = m_pressures[i];
    // The negated test also skips a NaN pressure.
    if (p < lowest || p > kHighestPressure || !(p > 0)) {
      m_widths[i] = 0;
      continue;
    }
    const double previous = i > 0 ? m_widths[i - 1] : 0;
    double c = 0;
    if (corrected) {
      const double theta = m_quantities[i] / m_capacity;
      // The logarithm below grows without bound as theta nears 1, so from here on the remaining
      // points repeat the last width. An earlier fit status is kept.
      if (theta >= 0.9999) {
        if (m_status == kComputed) m_status = kCapacityReached;
        for (size_t k = i; k < n && i > 0; ++k) m_widths[k] = previous;
        break;
      }
      // Tends to 0 with theta. At theta = 0.5 it is 1 − ln 2 / 0.5 = −0.386, which raises the
      // model pressure by a factor of about 1.47.
      c = theta > 0 ? 1 - std::log(1 / (1 - theta)) / theta : 0;
    }
    // Neighbouring pressures have similar widths, so the previous one is the better start; after a
    // skipped point there is none.
    double j = (i == 0 || previous == 0) ? 1.5 * (m_adsorbate.m_diameter + m_adsorbent.m_diameter) : previous;
    double k = 0.1 * j;
    const double minStep = 1e-5 * j;
    double model = 0;
    int steps = 0;
    do {
      if (++steps > kMaxSearchSteps) return false;
      // Assumes the model pressure rises with width. Each overshoot reverses the search with a
      // tenth of the step: from j = 10 the steps go 1, −0.1, 0.01. As model starts at 0, the first
      // move is always wider.
      if ((model < p && k < 0) || (model > p && k > 0)) k = -0.1 * k;
      // Accepts the current width even if the pressure is not matched within 0.1%.
      if (std::fabs(k) < minStep) break;
      // Restarts from the bound and moves wider with a smaller step.
      if (j + k < smallest) {
        k = 0.1 * std::fabs(k);
        j = smallest;
        if (k < minStep) break;
      }
      j += k;
      model = std::exp(ModelLogPressure(j) - c);
    } while (!(std::fabs(model / p - 1) <= 0.001));  // a model without a value never meets p
    m_widths[i] = j;
    if (i > 0 && j < previous) m_widthsNotIncreasing = 1;
  }
  return true;
}

void CHKCalc::FinishResults() {
  const uint32_t n = m_widths.GetCount();
  m_cumulativeVolumes.SetCount(n);
  m_differential.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    if (m_widths[i] == 0) {
      m_cumulativeVolumes[i] = 0;
      continue;
    }
    // Removes the adsorbent atoms' share of the distance. This must wait until the search is over,
    // as each search starts from the unreduced previous width. With diameters of 3.4 for the
    // adsorbent and 3 for the adsorbate, the smallest width 6.4064 becomes 3.0064, so 0 still
    // means skipped.
    m_widths[i] -= m_adsorbent.m_diameter;
    m_cumulativeVolumes[i] = m_quantities[i] * m_densityFactor;
  }
  // Repeated widths, as after the capacity is reached, give 0 instead of a division by 0.
  const auto ratio = [](double a, double b) { return std::fabs(b) < 2.220446049250313e-12 ? 0 : a / b; };
  for (uint32_t i = 0; i < n; ++i) {
    if (m_widths[i] == 0) {
      m_differential[i] = 0;
      continue;
    }
    // After a skipped point both previous values are 0, so the slope is taken from the origin.
    m_differential[i] = i == 0
                            ? ratio(m_cumulativeVolumes[0], m_widths[0])
                            : ratio(m_cumulativeVolumes[i] - m_cumulativeVolumes[i - 1], m_widths[i] - m_widths[i - 1]);
  }
  if (m_smoothing) DistributionDerivative(m_widths, m_cumulativeVolumes, m_widths, m_differential, true, false);

  m_totalVolume = 0;
  m_totalVolumePressure = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // The total is the largest volume, not the last, at the first pressure that reaches it.
    if (i == 0 || m_cumulativeVolumes[i] > m_totalVolume) {
      m_totalVolume = m_cumulativeVolumes[i];
      m_totalVolumePressure = m_pressures[i];
    }
  }
  // Half of the last volume, which may be less than the total. If the last point was skipped this
  // is 0 and the first width is taken.
  const double half = m_cumulativeVolumes[n - 1] / 2;
  uint32_t m = 0;
  while (m < n && m_cumulativeVolumes[m] < half) ++m;
  m_medianWidth = 0;
  if (m == 0) {
    m_medianWidth = m_widths[0];
  } else if (m < n) {
    const double v0 = m_cumulativeVolumes[m - 1];
    const double v1 = m_cumulativeVolumes[m];
    const double w0 = m_widths[m - 1];
    const double w1 = m_widths[m];
    // Interpolates in log-log scale, so zeros must be kept out; otherwise the median stays 0. With
    // volumes 1 and 4, half 2 and widths 10 and 20, the fraction is 0.5 and the median √200 ≈
    // 14.1.
    if (v0 > 0 && v1 > 0 && v0 != v1 && w0 != 0 && w1 != 0)
      m_medianWidth = std::exp(std::log(w0) + (std::log(half) - std::log(v0)) / (std::log(v1) - std::log(v0)) *
                                                  (std::log(w1) - std::log(w0)));
  }
}
