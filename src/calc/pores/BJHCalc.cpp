#include "calc/pores/BJHCalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "calc/ThicknessFunction.h"

namespace {

constexpr double kPi = 3.14159265;

// a·b·(a + b) / (a² + b²), 0 when the denominator vanishes.
double MeanRadius(double a, double b) {
  const double d = a * a + b * b;
  return d < 1e-30 ? 0 : a * b * (a + b) / d;
}

}  // namespace

double BJHPoreDiameter(double p, double kelvinConstant, const CThicknessFunction& thickness) {
  return 2 * (thickness.Thickness(p) - kelvinConstant / std::log(p));
}

CBJHCalc::CBJHCalc(const SBJHInput& input)
    : m_correction(input.m_correction),
      m_bjhMethod(input.m_bjhMethod),
      m_adsorptionBranch(input.m_adsorptionBranch),
      m_kelvinConstant(input.m_kelvinConstant),
      m_densityFactor(input.m_densityFactor),
      m_maxDiameter(input.m_maxDiameter),
      m_minDiameter(input.m_minDiameter),
      m_openFraction(input.m_openFraction),
      m_thickness(input.m_thickness) {
  if (!m_thickness) {
    m_status = kNoThickness;
    return;
  }
  if (!(m_kelvinConstant > 0)) {
    m_status = kBadKelvinConstant;
    return;
  }
  if (!(m_densityFactor > 0)) {
    m_status = kBadDensityFactor;
    return;
  }
  if (!Prepare(input.m_pressures, input.m_quantities)) return;
  if (!m_bjhMethod)
    PeelDollimoreHeal();
  else if (m_correction == kThinningCore)
    PeelThinningCore();
  else
    PeelStandard();
  m_intervalCount = static_cast<uint16_t>(m_averageDiameters.size());
  Select();
}

double CBJHCalc::KelvinRadius(double p) const {
  if (p < 1e-30) return 0;
  double r = -m_kelvinConstant / std::log(p);
  if (m_bjhMethod) {
    r /= 1 + m_openFraction;
    if (m_correction == kKelvinOffset) r += 3;
  }
  return r;
}

double CBJHCalc::PressureAtKelvinDiameter(double x) const {
  if (m_bjhMethod && m_correction == kKelvinOffset) x -= 6;
  const double b = m_bjhMethod ? 1 + m_openFraction : 1;
  if (b * x < 1e-30) return 0.9998;
  const double e = -2 * m_kelvinConstant / (b * x);
  return e >= 11.51292 ? 99999 : std::exp(e);
}

double CBJHCalc::ThicknessAt(double p) const {
  const double t = m_thickness->Thickness(p);
  return t < 0 ? 0 : t;
}

bool CBJHCalc::Prepare(const std::vector<double>& pressures, const std::vector<double>& quantities) {
  const size_t n = std::min(pressures.size(), quantities.size());
  if (n < 2) {
    m_status = kTooFewPressures;
    return false;
  }
  std::vector<double> p(pressures.begin(), pressures.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<double> q(quantities.begin(), quantities.begin() + static_cast<std::ptrdiff_t>(n));
  for (double& v : p) v = std::clamp(v, 1e-10, 0.9998);
  if (m_adsorptionBranch) {
    std::reverse(p.begin(), p.end());
    std::reverse(q.begin(), q.end());
  }
  m_pressures.clear();
  m_quantities.clear();
  m_pointThickness.clear();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && !(p[i] < p[i - 1] && q[i] < q[i - 1])) continue;
    // A point whose thickness the evaluator cannot give (outside its table) cannot be peeled.
    const double t = m_thickness->Thickness(p[i]);
    if (t < 0) continue;
    m_pressures.push_back(p[i]);
    m_quantities.push_back(q[i]);
    m_pointThickness.push_back(t);
  }
  if (m_pressures.size() < 2) {
    m_status = kTooFewPoints;
    return false;
  }
  if (m_quantities.back() != 0) {
    m_pressures.push_back(0);
    m_quantities.push_back(0);
    m_pointThickness.push_back(ThicknessAt(0));
  }
  const double r0 = KelvinRadius(m_pressures[0]);
  m_boundaryDiameters.assign(1, m_bjhMethod && m_correction == kThinningCore ? 2 * r0 : 2 * (PointThickness(0) + r0));
  m_boundaryPressures.assign(1, m_pressures[0]);
  return true;
}

void CBJHCalc::AddInterval(double boundary, double pressure, double average, double length) {
  m_boundaryDiameters.push_back(boundary);
  m_boundaryPressures.push_back(pressure);
  m_averageDiameters.push_back(average);
  m_poreLengths.push_back(length);
}

void CBJHCalc::PeelStandard() {
  const size_t last = m_pressures.size() - 1;
  size_t s = 0;
  size_t e = 1;
  while (e < last) {
    const double ts = PointThickness(s);
    const double te = PointThickness(e);
    double thinning = 0;
    for (size_t j = 0; j < m_averageDiameters.size(); ++j) {
      const double r = m_averageDiameters[j] / 2;
      thinning += kPi * ((r - te) * (r - te) - (r - ts) * (r - ts)) * 1e-16 * m_poreLengths[j];
    }
    const double w = (m_quantities[s] - m_quantities[e]) * m_densityFactor - thinning;
    if (w < 0) {
      ++e;
      continue;
    }
    const double rMean = MeanRadius(KelvinRadius(m_pressures[s]), KelvinRadius(m_pressures[e]));
    const double average = 2 * (ThicknessAt(PressureAtKelvinDiameter(2 * rMean)) + rMean);
    const double area = kPi * rMean * rMean * 1e-16;
    AddInterval(2 * (te + KelvinRadius(m_pressures[e])), m_pressures[e], average, area > 0 ? w / area : 0);
    s = e;
    e = s + 1;
  }
}

void CBJHCalc::PeelThinningCore() {
  const size_t last = m_pressures.size() - 1;
  for (size_t k = 0; k < last; ++k) {
    const double dt = PointThickness(k) - PointThickness(k + 1);
    double h = 0;
    for (size_t j = 0; j < m_averageDiameters.size(); ++j) {
      const double r = m_averageDiameters[j] / 2;
      h += kPi * ((r + dt) * (r + dt) - r * r) * 1e-16 * m_poreLengths[j];
    }
    const double w = (m_quantities[k] - m_quantities[k + 1]) * m_densityFactor;
    const size_t before = m_averageDiameters.size();
    double grown = dt;
    if (w > h && k + 1 < last) {
      const double o = 2 * MeanRadius(KelvinRadius(m_pressures[k]), KelvinRadius(m_pressures[k + 1]));
      // The film grown between the mean Kelvin diameter's pressure and the step's lower pressure.
      const double film = ThicknessAt(PressureAtKelvinDiameter(o)) - PointThickness(k + 1);
      const double core = kPi * (o / 2 + film) * (o / 2 + film) * 1e-16;
      AddInterval(2 * KelvinRadius(m_pressures[k + 1]), m_pressures[k + 1], o + 2 * film,
                  core > 0 ? (w - h) / core : 0);
    } else if (w <= h) {
      double area = 0;
      for (size_t j = 0; j < before; ++j) area += kPi * m_poreLengths[j] * m_averageDiameters[j] * 1e-12;
      if (area != 0) grown = w * 1e-6 / (area * 1e-10);
    }
    for (size_t j = 0; j < before; ++j) m_averageDiameters[j] += 2 * grown;
    for (size_t j = 0; j <= before; ++j) m_boundaryDiameters[j] += 2 * grown;
  }
}

void CBJHCalc::PeelDollimoreHeal() {
  const size_t last = m_pressures.size() - 1;
  double sumArea = 0;
  double sumLength = 0;
  double previousVolume = m_quantities[0] * m_densityFactor;
  for (size_t i = 0; i + 1 < last; ++i) {
    const double rk0 = KelvinRadius(m_pressures[i]);
    const double rk1 = KelvinRadius(m_pressures[i + 1]);
    const double boundary = 2 * (PointThickness(i + 1) + rk1);
    const double average = (m_boundaryDiameters[i] + boundary) / 2;
    const double dt = PointThickness(i) - PointThickness(i + 1);
    const double rMean = (rk0 + rk1) / 2;
    const double tMean = (average / 2 - rMean) * 1e-8;
    const double ratio = (average / 2) / (rMean + dt);
    const double volume = previousVolume - m_quantities[i + 1] * m_densityFactor;
    previousVolume = m_quantities[i + 1] * m_densityFactor;
    const double vp = std::max(0.0, (volume - (sumArea - 2 * kPi * tMean * sumLength) * dt * 1e-8) * ratio * ratio);
    const double ap = average > 0 ? 4 * vp / (average * 1e-8) : 0;
    sumArea += ap;
    const double length = average > 0 ? ap / (average * kPi * 1e-8) : 0;
    sumLength += length;
    AddInterval(boundary, m_pressures[i + 1], average, length);
  }
}

void CBJHCalc::Select() {
  const size_t n = m_averageDiameters.size();
  if (n == 0) {
    m_status = kNoInterval;
    return;
  }
  size_t first = 0;
  while (first < n && !(m_averageDiameters[first] <= m_maxDiameter)) ++first;
  size_t end = first;
  for (size_t i = n; i > first; --i) {
    if (m_averageDiameters[i - 1] >= m_minDiameter) {
      end = i;
      break;
    }
  }
  m_firstSelected = static_cast<uint16_t>(first);
  m_endSelected = static_cast<uint16_t>(end);
  m_selectedCount = static_cast<uint16_t>(end - first);
  if (end <= first) {
    m_status = kNoneInRange;
    return;
  }
  CDoubleArray bounds;
  CDoubleArray areas;
  CDoubleArray volumes;
  m_totalArea = 0;
  m_totalVolume = 0;
  for (size_t i = first; i < end; ++i) {
    const double d = m_averageDiameters[i];
    const double area = kPi * m_poreLengths[i] * d * 1e-12;
    const double volume = kPi * m_poreLengths[i] * (d / 2) * (d / 2) * 1e-16;
    areas.Add(area);
    volumes.Add(volume);
    m_totalArea += area;
    m_totalVolume += volume;
  }
  for (size_t i = first; i <= end; ++i) bounds.Add(m_boundaryDiameters[i]);
  m_areaDistribution.Set(bounds, areas);
  m_volumeDistribution.Set(bounds, volumes);
  m_status = kComputed;
}

void CBJHCalc::GetAverageDiameters(CDoubleArray& out) const {
  out.Values().assign(m_averageDiameters.begin() + m_firstSelected, m_averageDiameters.begin() + m_endSelected);
}

void CBJHCalc::GetBoundaryDiameters(CDoubleArray& out) const {
  out.RemoveAll();
  if (m_selectedCount == 0) return;
  out.Values().assign(m_boundaryDiameters.begin() + m_firstSelected, m_boundaryDiameters.begin() + m_endSelected + 1);
}

void CBJHCalc::GetBoundaryPressures(CDoubleArray& out) const {
  out.RemoveAll();
  if (m_selectedCount == 0) return;
  out.Values().assign(m_boundaryPressures.begin() + m_firstSelected, m_boundaryPressures.begin() + m_endSelected + 1);
}
