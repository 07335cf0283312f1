/*
 * Keeps a small list of points and answers look-ups through a least-squares curve of ln P against
 * T. Both look-ups first compare the argument with the first and last points, so the points should
 * ascend in pressure and temperature; adding and inserting do not sort them. The curve is fitted
 * anew at each look-up, so edits need no invalidation. Pressure comes straight from the curve,
 * while temperature needs a step-halving search along it.
 */
#include "gas/po/PsatVsT.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/HouseholderLeastSquares.h"

namespace {

constexpr size_t kMaxTerms = 5;
// Diagonal values at or below this share of the first are taken as zero (the rank is short).
constexpr double kRankTolerance = 1e-20;
// Relative to the wanted pressure: at 760 mmHg the search stops within 0.0076 mmHg.
constexpr double kSearchTolerance = 1e-5;

// The order of the cases fixes the meaning of each coefficient, because the fit and its evaluation
// both use this function.
double Term(size_t k, double t) {
  switch (k) {
    case 0: return 1.0;
    case 1: return 1.0 / t;
    case 2: return std::log(t);
    case 3: return t;
    default: return t * t;
  }
}

}  // namespace

double SPsatFit::LogPressureAt(double temperature) const {
  double sum = 0;
  for (size_t k = 0; k < coefficients.size(); ++k) sum += coefficients[k] * Term(k, temperature);
  return sum;
}

double SPsatFit::PressureAt(double temperature) const { return std::exp(LogPressureAt(temperature)); }

void CPsatVsT::Add(double pressure, double temperature) {
  if (Count() < kMaxPoints) m_points.push_back({pressure, temperature});
}

void CPsatVsT::InsertAt(uint32_t index, double pressure, double temperature) {
  if (Count() >= kMaxPoints || index > Count()) return;
  // An index equal to the count inserts at the end, which makes it an append.
  m_points.insert(m_points.begin() + index, {pressure, temperature});
}

void CPsatVsT::RemoveAt(uint32_t index) {
  if (index < Count()) m_points.erase(m_points.begin() + index);
}

uint32_t CPsatVsT::SetPressureAt(uint32_t index, double pressure) {
  if (index < Count()) m_points[index].pressure = pressure;
  return Count();
}

uint32_t CPsatVsT::SetTemperatureAt(uint32_t index, double temperature) {
  if (index < Count()) m_points[index].temperature = temperature;
  return Count();
}

SPsatFit CPsatVsT::Fit() const {
  SPsatFit fit;
  const size_t rows = m_points.size();
  // There are never more terms than points: two points give only c0 + c1 / T, and five or more use
  // the full formula.
  const size_t terms = std::min(rows, kMaxTerms);
  // The design matrix column after column.
  std::vector<double> design(rows * terms);
  std::vector<double> rhs;
  for (size_t i = 0; i < rows; ++i) {
    for (size_t k = 0; k < terms; ++k) design[k * rows + i] = Term(k, m_points[i].temperature);
    rhs.push_back(std::log(m_points[i].pressure));
  }
  // A zero or negative pressure has no finite logarithm, and a zero temperature breaks the 1 / T
  // term; the solver is then skipped and solved stays false.
  bool finite = true;
  for (double v : design) finite = finite && std::isfinite(v);
  for (double v : rhs) finite = finite && std::isfinite(v);
  fit.coefficients.assign(terms, 0.0);
  if (finite && rows > 0) {
    CHouseholderLeastSquares solver;
    fit.solved = solver.Solve(design, static_cast<uint32_t>(rows), static_cast<uint32_t>(terms), rhs, kRankTolerance,
                              fit.coefficients) > 0;
  }
  return fit;
}

bool CPsatVsT::PsatFromTable(double& pressure, double temperature) const {
  if (IsEmpty()) {
    pressure = 0;
    return false;
  }
  if (temperature < m_points.front().temperature) {
    pressure = m_points.front().pressure;
    return false;
  }
  if (temperature > m_points.back().temperature) {
    pressure = m_points.back().pressure;
    return false;
  }
  SPsatFit fit = Fit();
  double value = fit.PressureAt(temperature);
  // The exponential can overflow even when the solver succeeded, so the value is tested as well.
  if (!fit.solved || !std::isfinite(value)) {
    const NPsatVsT::SElement* nearest = &m_points.front();
    for (const NPsatVsT::SElement& point : m_points)
      if (std::fabs(point.temperature - temperature) < std::fabs(nearest->temperature - temperature)) nearest = &point;
    pressure = nearest->pressure;
    return false;
  }
  pressure = value;
  return true;
}

bool CPsatVsT::TemperatureFromTable(double& temperature, double pressure) const {
  if (IsEmpty()) {
    temperature = 0;
    return false;
  }
  if (pressure < m_points.front().pressure) {
    temperature = m_points.front().temperature;
    return false;
  }
  if (pressure > m_points.back().pressure) {
    temperature = m_points.back().temperature;
    return false;
  }
  auto nearest = [&] {
    const NPsatVsT::SElement* best = &m_points.front();
    for (const NPsatVsT::SElement& point : m_points)
      if (std::fabs(point.pressure - pressure) < std::fabs(best->pressure - pressure)) best = &point;
    return best->temperature;
  };
  SPsatFit fit = Fit();
  if (!fit.solved) {
    temperature = nearest();
    return false;
  }
  // Looks for the first point whose fitted pressure exceeds the wanted one. The curve need not
  // pass through the points, so either end can still be reached after the range checks above.
  size_t i = 0;
  while (i < m_points.size() && !(fit.PressureAt(m_points[i].temperature) > pressure)) ++i;
  if (i == 0) {
    temperature = m_points.front().temperature;
    return true;
  }
  if (i == m_points.size()) {
    temperature = m_points.back().temperature;
    return true;
  }
  double t = m_points[i].temperature;
  // Starts at the upper point and walks back by half the interval: between 77.35 and 77.55 K the
  // search begins at 77.55 with a step of -0.1.
  double step = (m_points[i - 1].temperature - t) * 0.5;
  double g = fit.PressureAt(t);
  bool converged = true;
  for (int n = 0; std::fabs(g - pressure) > kSearchTolerance * pressure; ++n) {
    if (n == kMaxSearchSteps || !std::isfinite(g)) {
      converged = false;
      break;
    }
    t += step;
    double f = fit.PressureAt(t);
    // A change of sign means the step crossed the wanted pressure, so the search turns round with
    // half the step; otherwise it goes on in the same direction.
    if ((g - pressure) * (f - pressure) < 0) step *= -0.5;
    g = f;
  }
  if (!std::isfinite(t)) {
    temperature = nearest();
    return false;
  }
  temperature = t;
  // When the search gives up with a finite t, the caller still receives that last t, but with
  // false.
  return converged;
}
