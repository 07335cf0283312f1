/*
 * Fits the BET line to the selected points and derives monolayer capacity, C constant and surface
 * area from it. The constructor does all the work in order: it sorts points by flag, transforms
 * both groups, fits the selected one and then evaluates the model at every input pressure. Without
 * a usable fit the constant and capacity stay 0, and so does the curve at finite pressures.
 */
#include "calc/BETCalculation.h"

#include <cmath>

#include "calc/LeastSquares.h"

namespace {

// Keeps divisors away from zero; a tiny negative value also becomes positive 1e-30.
double Guarded(double d) { return std::fabs(d) < 1e-30 ? 1e-30 : d; }

void Transform(const CDoubleArray& p, const CDoubleArray& q, CDoubleArray& bet, CDoubleArray& rouquerol) {
  const uint32_t n = p.GetCount();
  bet.SetCount(n);
  rouquerol.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    const double r = (1 - p[i]) * q[i];
    bet[i] = p[i] / Guarded(r);
    rouquerol[i] = r;
  }
}

}  // namespace

CNumBETCalculation::CNumBETCalculation(const SBETInput& input)
    : m_crossSectionalArea(input.m_crossSectionalArea),
      m_relativePressures(input.m_relativePressures),
      m_quantities(input.m_quantities),
      m_flags(input.m_flags),
      m_status(kComputed) {
  const uint32_t count = m_relativePressures.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const double p = m_relativePressures[i];
    const double q = m_quantities.GetAt(i);
    const uint16_t flags = m_flags.GetAt(i);
    // Written as a negation so that NaN is rejected along with pressures of 1 and above.
    if (!(p < 1.0)) {
      if (flags & (kUsable | kInFitRange)) m_status = kPointAtSaturation;
      continue;
    }
    if (!(flags & kUsable)) continue;
    CDoubleArray& quantities = (flags & kInFitRange) ? m_selectedQuantities : m_otherQuantities;
    CDoubleArray& pressures = (flags & kInFitRange) ? m_selectedPressures : m_otherPressures;
    quantities.Add(q);
    pressures.Add(p);
  }
  Transform(m_selectedPressures, m_selectedQuantities, m_selectedTransform, m_selectedRouquerol);
  Transform(m_otherPressures, m_otherQuantities, m_otherTransform, m_otherRouquerol);

  // This status replaces an earlier saturation warning, since a line needs two points.
  if (m_selectedPressures.GetCount() < 2)
    m_status = kTooFewPoints;
  else
    Fit();

  m_betCurve.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    const double x = m_relativePressures[i];
    m_betCurve[i] = m_c * m_qm * x / Guarded(((m_c - 1) * x + 1) * (1 - x));
  }
}

void CNumBETCalculation::Fit() {
  CLeastSquares fit;
  fit.Init(static_cast<int32_t>(m_selectedPressures.GetCount()), m_selectedPressures.Values().data(),
           m_selectedTransform.Values().data(), CLeastSquares::kLine);
  StoreFittedLine(fit.ScaledFit(), *this);
  if (m_intercept == 0.0) {
    m_status = kZeroIntercept;
    return;
  }
  const double sum = m_slope + m_intercept;
  m_qm = 1 / sum;
  // The factor 1e18 turns nm² into m². A slope of 0.0099 and an intercept of 0.0001 give a sum of
  // 0.01, a capacity of 100, C = 100 and, at 0.162 nm², about 435 m² per gram.
  m_surfaceArea = m_crossSectionalArea * kAvogadro / (sum * kMolarVolume * 1e18);
  m_surfaceAreaError =
      std::sqrt(m_slopeError * m_slopeError + m_interceptError * m_interceptError) * m_surfaceArea / sum;
  m_c = sum / m_intercept;
  m_qm = 1 / (m_c * m_intercept);
}
