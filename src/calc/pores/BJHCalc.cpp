/*
 * Derives a pore size distribution from one isotherm branch, working from high pressure to low.
 * The constructor does the whole run: it checks the input, Prepare builds the working points, one
 * of three peeling methods adds intervals, and Select keeps those within the diameter limits. The
 * peels share the interval vectors, where boundaries number one more than averages and lengths.
 * Radii and diameters are in Å and lengths in cm per gram, which is where the powers of ten come
 * from. The outcome is left in m_status, and the getters read the selected range.
 */
#include "calc/pores/BJHCalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "calc/ThicknessFunction.h"

namespace {

constexpr double kPi = 3.14159265;

// a·b·(a + b) / (a² + b²), 0 when the denominator vanishes.
double MeanRadius(double a, double b) {
  const double d = a * a + b * b;
  // Equal radii give themselves back: a = b = 10 gives 100·20 / 200 = 10. For 10 and 20 the result
  // is 200·30 / 500 = 12.
  return d < 1e-30 ? 0 : a * b * (a + b) / d;
}

}  // namespace

double BJHPoreDiameter(double p, double kelvinConstant, const CThicknessFunction& thickness) {
  // Below saturation ln p is negative, so the subtraction adds the Kelvin radius to the film. The
  // open fraction and the Kelvin offset used by KelvinRadius play no part here.
  return 2 * (thickness.Thickness(p) - kelvinConstant / std::log(p));
}

size_t CBJHCalc::BlockBytes(const SBJHInput& input) {
  // Seven columns of n + 1 doubles, and room for the resource's own bookkeeping.
  const size_t n = std::min(input.m_pressures.size(), input.m_quantities.size());
  // The 7 must match the vectors that Prepare reserves. The extra element covers the appended zero
  // point and the extra boundary; 50 points take 7·51·8 + 256 = 3112 bytes.
  return 7 * (n + 1) * sizeof(double) + 256;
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
      m_block(BlockBytes(input)),
      m_thickness(input.m_thickness) {
  if (!m_thickness) {
    m_status = kNoThickness;
    return;
  }
  // The negated test refuses NaN as well as zero and negative values.
  if (!(m_kelvinConstant > 0)) {
    m_status = kBadKelvinConstant;
    return;
  }
  if (!(m_densityFactor > 0)) {
    m_status = kBadDensityFactor;
    return;
  }
  if (!Prepare(input.m_pressures, input.m_quantities)) return;
  // Dollimore-Heal ignores m_correction. The Kelvin offset needs no peel of its own, since it acts
  // inside KelvinRadius and its inverse.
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
  // The appended zero point comes through here; its core radius is 0, the limit of −K / ln p as p
  // falls to 0.
  if (p < 1e-30) return 0;
  double r = -m_kelvinConstant / std::log(p);
  if (m_bjhMethod) {
    // For K = 10, p = 0.5 and an open fraction of 1, the radius 14.43 becomes 7.21, and the offset
    // raises it to 10.21.
    r /= 1 + m_openFraction;
    if (m_correction == kKelvinOffset) r += 3;
  }
  return r;
}

double CBJHCalc::PressureAtKelvinDiameter(double x) const {
  // Undoes KelvinRadius step by step, so the two must change together. The offset of 3 on the
  // radius is 6 on the diameter: 20.43 − 6 = 14.43, and exp(−20 / (2·14.43)) gives back 0.5.
  if (m_bjhMethod && m_correction == kKelvinOffset) x -= 6;
  const double b = m_bjhMethod ? 1 + m_openFraction : 1;
  // A diameter with no core left after the offset would divide by zero or change sign; it gets the
  // highest pressure that Prepare lets through.
  if (b * x < 1e-30) return 0.9998;
  const double e = -2 * m_kelvinConstant / (b * x);
  return e >= 11.51292 ? 99999 : std::exp(e);
}

double CBJHCalc::ThicknessAt(double p) const {
  const double t = m_thickness->Thickness(p);
  // A pressure worked out from a mean diameter can fall outside a thickness table. The film then
  // counts as 0, so the failure value of −1 does not enter the sums.
  return t < 0 ? 0 : t;
}

bool CBJHCalc::Prepare(const std::vector<double>& pressures, const std::vector<double>& quantities) {
  const size_t n = std::min(pressures.size(), quantities.size());
  if (n < 2) {
    m_status = kTooFewPressures;
    return false;
  }
  // The points in peeling order (an adsorption branch reversed), pressures clamped.
  const auto at = [&](size_t i) { return m_adsorptionBranch ? n - 1 - i : i; };
  // The lower limit keeps the logarithm finite. The upper one keeps ln p away from 0, where the
  // Kelvin radius would be infinite.
  const auto p = [&](size_t i) { return std::clamp(pressures[at(i)], 1e-10, 0.9998); };
  const auto q = [&](size_t i) { return quantities[at(i)]; };
  m_pressures.clear();
  m_quantities.clear();
  m_pointThickness.clear();
  // Room for every point and interval at once: no copies as the vectors grow.
  for (std::pmr::vector<double>* v : {&m_pressures, &m_quantities, &m_pointThickness, &m_boundaryDiameters,
                                      &m_boundaryPressures, &m_averageDiameters, &m_poreLengths})
    v->reserve(n + 1);
  for (size_t i = 0; i < n; ++i) {
    // Pressure and quantity must both be below those of the input point just before. This drops a
    // repeated pressure, including one that clamping made equal, such as 0.9999 after 1.0.
    if (i > 0 && !(p(i) < p(i - 1) && q(i) < q(i - 1))) continue;
    // A point whose thickness the evaluator cannot give (outside its table) cannot be peeled.
    const double t = m_thickness->Thickness(p(i));
    if (t < 0) continue;
    m_pressures.push_back(p(i));
    m_quantities.push_back(q(i));
    m_pointThickness.push_back(t);
  }
  if (m_pressures.size() < 2) {
    m_status = kTooFewPoints;
    return false;
  }
  // The peels add no interval that ends at the last point. The zero point takes that place, so
  // five kept points with a nonzero last quantity can give four intervals. A last quantity of 0
  // already serves as the end.
  if (m_quantities.back() != 0) {
    m_pressures.push_back(0);
    m_quantities.push_back(0);
    m_pointThickness.push_back(ThicknessAt(0));
  }
  const double r0 = KelvinRadius(m_pressures[0]);
  // The first boundary has no interval before it, which makes boundaries i and i + 1 enclose
  // interval i. For the thinning core it is the bare Kelvin diameter, as the film comes in later
  // through the running offset.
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
  // The thinning of every earlier pore j, π·((r_j − te)² − (r_j − ts)²)·L_j, summed over j is
  // π·(ts − te)·(2·Σ L_j·r_j − (ts + te)·Σ L_j): two running sums keep the peel linear in the points.
  const size_t last = m_pressures.size() - 1;
  double sumLength = 0;
  double sumLengthRadius = 0;
  // s is the point that closed the last interval, and e looks ahead for the next one.
  size_t s = 0;
  size_t e = 1;
  while (e < last) {
    const double ts = PointThickness(s);
    const double te = PointThickness(e);
    const double thinning = kPi * (ts - te) * (2 * sumLengthRadius - (ts + te) * sumLength) * 1e-16;
    const double w = (m_quantities[s] - m_quantities[e]) * m_densityFactor - thinning;
    // Thinning of the open pores accounts for more than was desorbed, so no new pore is opened. s
    // stays where it is and the step widens: after 3 to 4 fails, 3 to 5 is tried.
    if (w < 0) {
      ++e;
      continue;
    }
    const double rMean = MeanRadius(KelvinRadius(m_pressures[s]), KelvinRadius(m_pressures[e]));
    const double average = 2 * (ThicknessAt(PressureAtKelvinDiameter(2 * rMean)) + rMean);
    const double area = kPi * rMean * rMean * 1e-16;
    // The volume left over fills emptied cores of the mean radius. With w = 0.01 cm³ and a radius
    // of 20 Å, the area is 1.26e-13 cm² and the length about 8.0e10 cm.
    const double length = area > 0 ? w / area : 0;
    AddInterval(2 * (te + KelvinRadius(m_pressures[e])), m_pressures[e], average, length);
    sumLength += length;
    // Half the average diameter is the pore radius with its film, the r_j of the thinning sum, and
    // not the core radius.
    sumLengthRadius += length * average / 2;
    s = e;
    e = s + 1;
  }
}

void CBJHCalc::PeelThinningCore() {
  // Each step widens every earlier pore and boundary by the same 2·grown: the widening is kept as one
  // running offset (diameters are stored less the offset at their making, and the offset is added once
  // at the end), and the sums over earlier pores come from Σ L_j and Σ L_j·d_j.
  const size_t last = m_pressures.size() - 1;
  double offset = 0;
  double sumLength = 0;
  double sumLengthDiameter = 0;  // over stored diameters, without the offset
  for (size_t k = 0; k < last; ++k) {
    const double dt = PointThickness(k) - PointThickness(k + 1);
    // Σ L_j·((r_j + dt)² − r_j²) = Σ L_j·(2·r_j·dt + dt²), r_j = (stored d_j + offset) / 2.
    const double lengthRadius = (sumLengthDiameter + offset * sumLength) / 2;
    const double h = kPi * (2 * dt * lengthRadius + dt * dt * sumLength) * 1e-16;
    const double w = (m_quantities[k] - m_quantities[k + 1]) * m_densityFactor;
    double grown = dt;
    // The step down to the last point opens no pore, but it still goes on to widen the earlier
    // ones.
    if (w > h && k + 1 < last) {
      const double o = 2 * MeanRadius(KelvinRadius(m_pressures[k]), KelvinRadius(m_pressures[k + 1]));
      // The film grown between the mean Kelvin diameter's pressure and the step's lower pressure.
      const double film = ThicknessAt(PressureAtKelvinDiameter(o)) - PointThickness(k + 1);
      const double core = kPi * (o / 2 + film) * (o / 2 + film) * 1e-16;
      const double length = core > 0 ? (w - h) / core : 0;
      // The new pore and its boundary take no part in this step's widening.
      const double next = offset + 2 * grown;
      // Subtracting the offset as it will stand after this step makes the final addition exact.
      // With an offset of 1.0 and dt = 0.2, next is 1.4: a boundary of 40 is stored as 38.6 and is
      // 40 again when the step ends.
      AddInterval(2 * KelvinRadius(m_pressures[k + 1]) - next, m_pressures[k + 1], o + 2 * film - next, length);
      sumLength += length;
      sumLengthDiameter += length * (o + 2 * film - next);
    } else if (w <= h) {
      // Too little was desorbed for the full thinning, so the film loses just what w covers over
      // the present wall area. With w = 0.001 cm³ and 50 m² that is 0.2 Å. With no earlier pores
      // the area is 0 and dt stands.
      const double area = kPi * (sumLengthDiameter + offset * sumLength) * 1e-12;
      if (area != 0) grown = w * 1e-6 / (area * 1e-10);
    }
    offset += 2 * grown;
  }
  for (double& d : m_averageDiameters) d += offset;
  for (double& d : m_boundaryDiameters) d += offset;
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
    // Index i is valid because each pass adds exactly one interval, even an empty one. Skipping a
    // pass would shift the boundaries.
    const double average = (m_boundaryDiameters[i] + boundary) / 2;
    const double dt = PointThickness(i) - PointThickness(i + 1);
    const double rMean = (rk0 + rk1) / 2;
    const double tMean = (average / 2 - rMean) * 1e-8;
    // Squared below, this ratio of pore radius to core radius plus thinned film scales a core
    // volume up to a pore volume.
    const double ratio = (average / 2) / (rMean + dt);
    const double volume = previousVolume - m_quantities[i + 1] * m_densityFactor;
    previousVolume = m_quantities[i + 1] * m_densityFactor;
    // The term taken off is the film lost from earlier pores, on a wall area reduced by the mean
    // film. A negative remainder becomes a pore volume of 0 rather than a negative one.
    const double vp = std::max(0.0, (volume - (sumArea - 2 * kPi * tMean * sumLength) * dt * 1e-8) * ratio * ratio);
    // For a cylinder the area is 4·V / d: 0.01 cm³ at 100 Å gives 0.04 / 1e-6 = 4e4 cm², or 4 m².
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
  // Relies on diameters that fall with the index. Averages of 300, 120, 60, 25 and 15 with limits
  // of 20 to 200 give first = 1 and end = 4, so three intervals and four boundaries.
  size_t first = 0;
  while (first < n && !(m_averageDiameters[first] <= m_maxDiameter)) ++first;
  // Starting at first makes the selection empty when no remaining pore reaches the lower limit.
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
  bounds.Values().reserve(end - first + 1);
  areas.Values().reserve(end - first);
  volumes.Values().reserve(end - first);
  // The totals keep their initial −1 until a selection exists, so a failed run does not look like
  // a sample without pores.
  m_totalArea = 0;
  m_totalVolume = 0;
  for (size_t i = first; i < end; ++i) {
    const double d = m_averageDiameters[i];
    // The factor 1e-12 takes cm times Å to m²; the 1e-16 below takes cm times Å² to cm³.
    const double area = kPi * m_poreLengths[i] * d * 1e-12;
    const double volume = kPi * m_poreLengths[i] * (d / 2) * (d / 2) * 1e-16;
    areas.Add(area);
    volumes.Add(volume);
    m_totalArea += area;
    m_totalVolume += volume;
  }
  for (size_t i = first; i <= end; ++i) bounds.Add(m_boundaryDiameters[i]);
  // Copies the bounds, while the next call moves them away, so the order of these two calls
  // matters.
  m_areaDistribution.Set(bounds, std::move(areas));
  m_volumeDistribution.Set(std::move(bounds), std::move(volumes));
  m_status = kComputed;
}

void CBJHCalc::GetAverageDiameters(CDoubleArray& out) const {
  out.Values().assign(m_averageDiameters.begin() + m_firstSelected, m_averageDiameters.begin() + m_endSelected);
}

void CBJHCalc::GetBoundaryDiameters(CDoubleArray& out) const {
  out.RemoveAll();
  // Without this return the + 1 below would give an empty selection one boundary, or reach past
  // the end when no interval was made.
  if (m_selectedCount == 0) return;
  out.Values().assign(m_boundaryDiameters.begin() + m_firstSelected, m_boundaryDiameters.begin() + m_endSelected + 1);
}

void CBJHCalc::GetBoundaryPressures(CDoubleArray& out) const {
  out.RemoveAll();
  if (m_selectedCount == 0) return;
  out.Values().assign(m_boundaryPressures.begin() + m_firstSelected, m_boundaryPressures.begin() + m_endSelected + 1);
}
