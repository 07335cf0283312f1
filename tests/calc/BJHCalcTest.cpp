/*
 * Checks the pore size distribution that CBJHCalc peels from an isotherm, interval by interval,
 * from high pressure to low. Desorption makes a synthetic branch, and the constructor of CBJHCalc
 * does the work and leaves its result in public fields. Two independent implementations serve as
 * references: ReferencePeeling covers both settings of m_bjhMethod, and QuadraticPeel covers the
 * two BJH corrections on the working points of the calculation. The other tests fix the handling
 * of branch direction, rising points, diameter limits and bad input. The input holds only a
 * pointer to the thickness function, which therefore has to outlive the calculation.
 */
#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <vector>

#include <gtest/gtest.h>

#include "calc/pores/BJHCalc.h"
#include "calc/ThicknessFunction.h"

namespace {

// t ≡ 0: a carbon-black curve with zero constants.
CThicknessFunction NoFilm() {
  CThicknessFunction t(CThicknessFunction::kCarbonBlack);
  for (int32_t f : {0, 1, 2}) t.SetConstant(f, 0);
  return t;
}

// A desorption branch, pressure falling, of a mesoporous N2-77 K-like isotherm.
SBJHInput Desorption(const CThicknessFunction& t, uint8_t bjh = 1, int count = 40) {
  SBJHInput in;
  in.m_thickness = &t;
  in.m_bjhMethod = bjh;
  in.m_adsorptionBranch = 0;
  in.m_densityFactor = 0.0015468;
  in.m_kelvinConstant = 9.53;
  in.m_maxDiameter = 3000;
  in.m_minDiameter = 1;
  for (int i = 0; i < count; ++i) {
    // With 40 points the step is 0.024, so pressure runs from 0.99 down to 0.054. The quantity is
    // a logistic step centred at 0.7 plus a slope, so it falls strictly with pressure and no point
    // is dropped as rising.
    const double p = 0.99 - i * 0.96 / count;
    in.m_pressures.push_back(p);
    in.m_quantities.push_back(100 + 300 / (1 + std::exp(-(p - 0.7) * 25)) + 50 * p);
  }
  return in;
}

// The peeling written out from the method's description, on the points as they stand (a falling
// branch): per interval the average diameter and the pore volume.
struct SReferenceInterval {
  // The average is a full pore diameter including the film, and the volume is that of the whole
  // pore, not just of its core.
  double average;
  double volume;
};

std::vector<SReferenceInterval> ReferencePeeling(const SBJHInput& in) {
  constexpr double kPi = 3.14159265;
  const auto t = [&in](double p) { return in.m_thickness->Thickness(p); };
  const bool bjh = in.m_bjhMethod != 0;
  const double open = bjh ? in.m_openFraction : 0;
  // The Kelvin radius of the core. It is 0 at the appended zero pressure, where the logarithm has
  // no finite value. The open fraction divides it, for the BJH method only.
  const auto kelvin = [&](double p) { return p < 1e-30 ? 0 : -in.m_kelvinConstant / std::log(p) / (1 + open); };
  // The inverse of kelvin, taking a core diameter x: ln p = −K / (b·r) with r = x / 2 gives −2K /
  // (b·x). A core of practically no width is given a pressure just below saturation in place of a
  // division by 0.
  const auto pressureAt = [&](double x) {
    const double b = 1 + open;
    if (b * x < 1e-30) return 0.9998;
    const double e = -2 * in.m_kelvinConstant / (b * x);
    return e >= 11.51292 ? 99999 : std::exp(e);
  };
  std::vector<double> p = in.m_pressures;
  std::vector<double> q = in.m_quantities;
  // The closing point at zero pressure. Both loops stop before it, so it ends no interval: 40
  // points give 39 intervals.
  p.push_back(0);
  q.push_back(0);
  const size_t last = p.size() - 1;
  const double v = in.m_densityFactor;
  std::vector<SReferenceInterval> out;
  std::vector<double> lengths;
  if (bjh) {
    // s is the point where the open interval starts and e the one where it is tried to end.
    size_t s = 0;
    size_t e = 1;
    while (e != last) {
      // Liquid that leaves the walls of the pores already emptied. Between p[s] and p[e] the open
      // core of such a pore grows from r − t(p[s]) to r − t(p[e]), and the added ring times the
      // pore length is the volume released. The factor 1e-16 turns square ångströms into square
      // centimetres.
      double thinning = 0;
      for (size_t j = 0; j < out.size(); ++j) {
        const double r = out[j].average / 2;
        thinning += kPi * (std::pow(r - t(p[e]), 2) - std::pow(r - t(p[s]), 2)) * 1e-16 * lengths[j];
      }
      const double w = (q[s] - q[e]) * v - thinning;
      // Thinning alone would release more than was desorbed, so no new pore can have opened. The
      // interval is widened to the next point while s stays, and the desorbed amounts of the steps
      // add up until they exceed the thinning.
      if (w < 0) {
        ++e;
        continue;
      }
      const double a = kelvin(p[s]);
      const double b = kelvin(p[e]);
      // A weighted mean of the two core radii that leans to the smaller one: 10 and 20 give 200 ·
      // 30 / 500 = 12, and equal radii give themselves. The guard avoids 0 / 0 when both are 0.
      const double mean = a * a + b * b < 1e-30 ? 0 : a * b * (a + b) / (a * a + b * b);
      const double average = 2 * (t(pressureAt(2 * mean)) + mean);
      // The length follows from the core, since only the core empties in this step. The volume
      // below then uses the full diameter, so it also counts the film that is still on the wall.
      lengths.push_back(w / (kPi * mean * mean * 1e-16));
      out.push_back({average, kPi * lengths.back() * std::pow(average / 2, 2) * 1e-16});
      s = e;
      e = s + 1;
    }
    return out;
  }
  // This method keeps running sums of wall area and pore length instead of looping over the
  // earlier pores. Its averages are plain means of neighbouring boundaries, and it never merges
  // intervals.
  double areaSum = 0;
  double lengthSum = 0;
  double previous = q[0] * v;
  double boundary = 2 * (t(p[0]) + kelvin(p[0]));
  for (size_t i = 0; i + 1 < last; ++i) {
    const double next = 2 * (t(p[i + 1]) + kelvin(p[i + 1]));
    const double average = (boundary + next) / 2;
    boundary = next;
    const double dt = t(p[i]) - t(p[i + 1]);
    const double mean = (kelvin(p[i]) + kelvin(p[i + 1])) / 2;
    const double film = (average / 2 - mean) * 1e-8;
    // Scales the emptied core up to the full pore. The core radius has grown by dt at the end of
    // the step, hence mean + dt.
    const double ratio = std::pow((average / 2) / (mean + dt), 2);
    const double desorbed = previous - q[i + 1] * v;
    previous = q[i + 1] * v;
    // The term in parentheses subtracts what the thinning film of earlier pores gave off, with the
    // wall area corrected for curvature. A negative rest is set to 0, so such an interval stays in
    // the list with no volume.
    const double volume = std::max(0.0, (desorbed - (areaSum - 2 * kPi * film * lengthSum) * dt * 1e-8) * ratio);
    // For a cylinder, area = 4·volume / diameter and length = area / (π·diameter). Putting this
    // length back into the volume formula gives the same volume again.
    const double area = 4 * volume / (average * 1e-8);
    areaSum += area;
    const double length = area / (average * kPi * 1e-8);
    lengthSum += length;
    out.push_back({average, kPi * length * std::pow(average / 2, 2) * 1e-16});
  }
  return out;
}

// With a Halsey film the thinning of earlier pores enters every step: both methods peel as written.
TEST(BJHCalcTest, WithAFilmThePeelingIsTheWrittenOne) {
  const CThicknessFunction halsey(CThicknessFunction::kHalsey);
  for (uint8_t bjh : {uint8_t{1}, uint8_t{0}}) {
    SBJHInput in = Desorption(halsey, bjh);
    in.m_openFraction = bjh ? 0.25 : 0;
    const CBJHCalc calc(in);
    ASSERT_EQ(calc.m_status, CBJHCalc::kComputed) << int(bjh);
    const std::vector<SReferenceInterval> expected = ReferencePeeling(in);
    ASSERT_EQ(calc.m_intervalCount, expected.size()) << int(bjh);
    // Volume increments cover the selected intervals only. Their index matches that of
    // m_averageDiameters here because nothing falls outside the diameter limits.
    ASSERT_EQ(calc.m_selectedCount, expected.size()) << int(bjh);
    CDoubleArray volumes;
    calc.GetVolumeIncrements(volumes);
    double total = 0;
    double filmFree = 0;
    for (uint32_t i = 0; i < volumes.GetCount(); ++i) {
      EXPECT_NEAR(calc.m_averageDiameters[i], expected[i].average, 1e-9 * expected[i].average) << int(bjh) << " " << i;
      EXPECT_NEAR(volumes[i], expected[i].volume, 1e-9 * std::fabs(expected[i].volume) + 1e-15) << int(bjh) << " " << i;
      total += expected[i].volume;
    }
    EXPECT_NEAR(calc.m_totalVolume, total, 1e-9 * total) << int(bjh);
    // The film makes a difference the zero-thickness case cannot show.
    filmFree = in.m_densityFactor * (in.m_quantities.front() - in.m_quantities.back());
    // Without this check a calculation that ignored the film could still agree with a reference
    // that ignored it too.
    EXPECT_GT(std::fabs(calc.m_totalVolume - filmFree), 1e-3 * filmFree) << int(bjh);
  }
}

TEST(BJHCalcTest, WithoutFilmTotalVolumeIsTheDesorbedLiquid) {
  const CThicknessFunction t = NoFilm();
  for (uint8_t bjh : {uint8_t{1}, uint8_t{0}}) {
    const SBJHInput in = Desorption(t, bjh);
    const CBJHCalc calc(in);
    ASSERT_EQ(calc.m_status, CBJHCalc::kComputed) << int(bjh);
    // With t = 0 the core is the whole pore and thinning is 0, so the increments telescope to
    // density factor times first minus last quantity.
    const double expected = in.m_densityFactor * (in.m_quantities.front() - in.m_quantities.back());
    EXPECT_NEAR(calc.m_totalVolume, expected, 1e-9 * expected) << int(bjh);
    EXPECT_EQ(calc.m_intervalCount, 39) << int(bjh);
    CDoubleArray bounds;
    calc.GetBoundaryDiameters(bounds);
    // There is one boundary more than there are intervals, and they fall strictly because pressure
    // does.
    ASSERT_EQ(bounds.GetCount(), 40u);
    for (uint32_t i = 1; i < bounds.GetCount(); ++i) EXPECT_LT(bounds[i], bounds[i - 1]) << i;
  }
}

TEST(BJHCalcTest, AdsorptionBranchIsReversed) {
  const CThicknessFunction halsey(CThicknessFunction::kHalsey);
  const SBJHInput des = Desorption(halsey);
  SBJHInput ads = des;
  ads.m_adsorptionBranch = 1;
  std::reverse(ads.m_pressures.begin(), ads.m_pressures.end());
  std::reverse(ads.m_quantities.begin(), ads.m_quantities.end());
  const CBJHCalc a(ads);
  const CBJHCalc d(des);
  ASSERT_EQ(a.m_status, CBJHCalc::kComputed);
  // The comparison is exact: once the adsorption branch is turned round, the same numbers go
  // through the same operations.
  EXPECT_EQ(a.m_averageDiameters, d.m_averageDiameters);
  EXPECT_DOUBLE_EQ(a.m_totalVolume, d.m_totalVolume);
  EXPECT_GT(a.m_totalArea, 0);
  for (double l : a.m_poreLengths) EXPECT_GE(l, 0);
}

TEST(BJHCalcTest, RisingPointsAreDropped) {
  const CThicknessFunction t = NoFilm();
  SBJHInput in = Desorption(t);
  in.m_pressures = {0.9, 0.8, 0.7, 0.6, 0.5};
  in.m_quantities = {300, 310, 305, 200, 150};  // 310 rises; 305 lies below its neighbour 310
  const CBJHCalc calc(in);
  // Each point is compared with its direct neighbour in the input, not with the last point kept.
  // So 310 goes because it exceeds 300, while 305 stays although it exceeds 300 too. The trailing
  // 0 is the appended closing point.
  EXPECT_EQ(calc.m_pressures, (std::pmr::vector<double>{0.9, 0.7, 0.6, 0.5, 0}));
  in.m_quantities = {300, 310, 320, 200, 150};
  // 310 exceeds 300 and 320 exceeds 310, so both go.
  EXPECT_EQ(CBJHCalc(in).m_pressures, (std::pmr::vector<double>{0.9, 0.6, 0.5, 0}));
}

TEST(BJHCalcTest, StatusOfBadInput) {
  const CThicknessFunction t = NoFilm();
  SBJHInput in = Desorption(t);
  // Each case spoils one field of a copy of a working input, so the status can be traced to that
  // field. The lambdas capture nothing, which lets them convert to plain function pointers.
  struct SCase {
    const char* name;
    void (*change)(SBJHInput&);
    int32_t status;
  };
  const std::vector<SCase> cases{
      {"no evaluator", [](SBJHInput& i) { i.m_thickness = nullptr; }, CBJHCalc::kNoThickness},
      {"Kelvin constant", [](SBJHInput& i) { i.m_kelvinConstant = 0; }, CBJHCalc::kBadKelvinConstant},
      {"density factor", [](SBJHInput& i) { i.m_densityFactor = -1; }, CBJHCalc::kBadDensityFactor},
      {"one pressure", [](SBJHInput& i) { i.m_pressures.resize(1); }, CBJHCalc::kTooFewPressures},
      {"all rising", [](SBJHInput& i) { i.m_quantities = std::vector<double>(40, 5.0); }, CBJHCalc::kTooFewPoints},
      {"no interval in range", [](SBJHInput& i) { i.m_maxDiameter = 0.5; }, CBJHCalc::kNoneInRange},
  };
  for (const SCase& c : cases) {
    SBJHInput changed = in;
    c.change(changed);
    const CBJHCalc calc(changed);
    EXPECT_EQ(calc.m_status, c.status) << c.name;
    // A total of −1 marks a result that was not computed, as distinct from a true volume of 0.
    EXPECT_EQ(calc.m_totalVolume, -1) << c.name;
  }
}

TEST(BJHCalcTest, SelectionKeepsOnlyTheLargestPores) {
  const CThicknessFunction t(CThicknessFunction::kHalsey);
  SBJHInput in = Desorption(t);
  const CBJHCalc all(in);
  ASSERT_EQ(all.m_status, CBJHCalc::kComputed);
  // Pressure falls along the branch, so interval 0 has the widest pores. A lower limit just
  // beneath its average leaves it as the only one selected, and the total volume then covers that
  // interval alone.
  in.m_minDiameter = all.m_averageDiameters[0] - 1e-6;
  const CBJHCalc largest(in);
  ASSERT_EQ(largest.m_status, CBJHCalc::kComputed);
  EXPECT_EQ(largest.m_selectedCount, 1);
  EXPECT_EQ(largest.m_firstSelected, 0);
  CDoubleArray volumes;
  largest.GetVolumeIncrements(volumes);
  ASSERT_EQ(volumes.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(volumes[0], largest.m_totalVolume);
}

// Points the table does not cover are dropped before peeling; the appended zero point counts as t = 0.
TEST(BJHCalcTest, TableThicknessOutsideItsRange) {
  CThicknessFunction table(CThicknessFunction::kTable);
  // The points lie 0.024 apart from 0.99 down. The one at index 3 is 0.918 and lies above the
  // table, while index 4 is 0.894. At the other end 0.318 is still covered and 0.294 is not.
  table.SetTable(CDoubleArray{0.3, 0.6, 0.9}, CDoubleArray{5, 7, 11});
  SBJHInput in = Desorption(table);
  const CBJHCalc calc(in);
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_DOUBLE_EQ(calc.m_pressures.front(), in.m_pressures[4]);  // 0.894, the first the table covers
  EXPECT_EQ(calc.m_pressures.back(), 0);
  for (double d : calc.m_averageDiameters) EXPECT_TRUE(std::isfinite(d) && d > 0);
}

TEST(BJHCalcTest, ZeroLastQuantityAppendsNothing) {
  const CThicknessFunction t = NoFilm();
  SBJHInput in = Desorption(t);
  in.m_pressures = {0.9, 0.8, 0.7, 0.6};
  in.m_quantities = {300, 200, 100, 0};
  const CBJHCalc calc(in);
  // The input already ends at quantity 0, so its last point takes the place of the appended one
  // and ends no interval. Two intervals remain, from 300 to 100, which gives the 200 below.
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_EQ(calc.m_pressures.size(), 4u);
  EXPECT_EQ(calc.m_intervalCount, 2);
  EXPECT_NEAR(calc.m_totalVolume, 200 * in.m_densityFactor, 1e-12);
}

TEST(BJHCalcTest, KelvinOffsetAndOpenFractionAffectOnlyBJH) {
  const CThicknessFunction t(CThicknessFunction::kHarkinsJura);
  SBJHInput in = Desorption(t, 0);
  const CBJHCalc plain(in);
  in.m_correction = CBJHCalc::kKelvinOffset;
  in.m_openFraction = 0.5;
  // Correction and open fraction are set, yet the averages are exactly equal: with m_bjhMethod at
  // 0 neither enters the calculation.
  EXPECT_EQ(CBJHCalc(in).m_averageDiameters, plain.m_averageDiameters);

  in = Desorption(t, 1);
  const CBJHCalc bjh(in);
  in.m_correction = CBJHCalc::kKelvinOffset;
  const CBJHCalc shifted(in);
  // The offset goes on the radius, so a shift of 3 there shows as 6 in the diameter.
  EXPECT_NEAR(shifted.m_boundaryDiameters[0] - bjh.m_boundaryDiameters[0], 6, 1e-9);
}

TEST(BJHCalcTest, ThinningCoreVariant) {
  const CThicknessFunction t(CThicknessFunction::kHarkinsJura);
  SBJHInput in = Desorption(t);
  in.m_correction = CBJHCalc::kThinningCore;
  const CBJHCalc calc(in);
  // In this variant a pore is added only when more liquid was desorbed than the thinning gives
  // off, so the lengths cannot be negative.
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_GT(calc.m_totalVolume, 0);
  // Every boundary keeps the pressure of the point that closed it.
  for (size_t i = 1; i < calc.m_boundaryPressures.size(); ++i)
    EXPECT_LT(calc.m_boundaryPressures[i], calc.m_boundaryPressures[i - 1]) << i;
  for (double l : calc.m_poreLengths) EXPECT_GE(l, 0);
}

// Both BJH peels in the form that sums over every earlier pore at each step, in long double, on the
// calculation's own working points.
struct SQuadraticPeel {
  // There is one boundary more than there are averages, because the first is set before any pore
  // exists. Diameters are in ångströms and lengths in centimetres.
  std::vector<long double> averages;
  std::vector<long double> boundaries;
  std::vector<long double> lengths;
};

SQuadraticPeel QuadraticPeel(const SBJHInput& in, const CBJHCalc& calc) {
  using LD = long double;
  const LD pi = 3.14159265L;
  const auto& p = calc.m_pressures;
  const auto& q = calc.m_quantities;
  // A negative thickness counts as no film.
  const auto t = [&in](LD x) { return std::max<LD>(0, in.m_thickness->Thickness(static_cast<double>(x))); };
  const auto kelvin = [&](LD x) {
    return x < 1e-30L ? 0 : -in.m_kelvinConstant / std::log(x) / (1 + in.m_openFraction);
  };
  const auto pressureAt = [&](LD x) {
    const LD e = -2 * in.m_kelvinConstant / ((1 + in.m_openFraction) * x);
    return e >= 11.51292L ? 99999 : std::exp(e);
  };
  const auto mean = [](LD a, LD b) { return a * b * (a + b) / (a * a + b * b); };
  const size_t last = p.size() - 1;
  const LD v = in.m_densityFactor;
  SQuadraticPeel out;
  // The plain peel, with the same merging of intervals as in ReferencePeeling but with boundaries
  // recorded as well. A boundary is stored only when a pore is accepted, so points merged into a
  // wider interval leave none.
  if (in.m_correction != CBJHCalc::kThinningCore) {
    out.boundaries.push_back(2 * (t(p[0]) + kelvin(p[0])));
    size_t s = 0;
    size_t e = 1;
    while (e < last) {
      LD thinning = 0;
      for (size_t j = 0; j < out.lengths.size(); ++j) {
        const LD r = out.averages[j] / 2;
        thinning += pi * ((r - t(p[e])) * (r - t(p[e])) - (r - t(p[s])) * (r - t(p[s]))) * 1e-16L * out.lengths[j];
      }
      const LD w = (q[s] - q[e]) * v - thinning;
      if (w < 0) {
        ++e;
        continue;
      }
      const LD r = mean(kelvin(p[s]), kelvin(p[e]));
      out.averages.push_back(2 * (t(pressureAt(2 * r)) + r));
      out.boundaries.push_back(2 * (t(p[e]) + kelvin(p[e])));
      out.lengths.push_back(w / (pi * r * r * 1e-16L));
      s = e;
      e = s + 1;
    }
    return out;
  }
  // From here on the stored diameters are those of open cores, without film. They grow at each
  // step as the film thins, and after the last step they have reached their final size.
  out.boundaries.push_back(2 * kelvin(p[0]));
  for (size_t k = 0; k < last; ++k) {
    const LD dt = t(p[k]) - t(p[k + 1]);
    // Liquid given off if the film of each earlier pore thins by dt, which widens its core from r
    // to r + dt.
    LD h = 0;
    for (size_t j = 0; j < out.lengths.size(); ++j) {
      const LD r = out.averages[j] / 2;
      h += pi * ((r + dt) * (r + dt) - r * r) * 1e-16L * out.lengths[j];
    }
    const LD w = (q[k] - q[k + 1]) * v;
    const size_t before = out.lengths.size();
    LD grown = dt;
    // More was desorbed than the thinning explains, so a pore opens. The step to the closing point
    // opens none: with w above h neither branch runs there, and the cores simply grow by dt.
    if (w > h && k + 1 < last) {
      const LD o = 2 * mean(kelvin(p[k]), kelvin(p[k + 1]));
      // The core emptied at the pressure belonging to diameter o, between the two points. By the
      // end of the step its film has thinned from that pressure to p[k + 1], which the new
      // diameter already includes.
      const LD film = t(pressureAt(o)) - t(p[k + 1]);
      out.averages.push_back(o + 2 * film);
      out.boundaries.push_back(2 * kelvin(p[k + 1]));
      out.lengths.push_back((w - h) / (pi * (o / 2 + film) * (o / 2 + film) * 1e-16L));
    } else if (w <= h) {
      // Too little was desorbed for the full thinning, so the available liquid is spread over the
      // present walls and gives a smaller growth. Length in cm times diameter in Å times 1e-12 is
      // m², and w · 1e-6 is m³, so dividing the quotient by 1e-10 gives Å. With no pore yet the
      // area is 0 and dt stands.
      LD area = 0;
      for (size_t j = 0; j < before; ++j) area += pi * out.lengths[j] * out.averages[j] * 1e-12L;
      if (area != 0) grown = w * 1e-6L / (area * 1e-10L);
    }
    // Only what existed before this step grows. The new pore at index before is left out, as is
    // its boundary at before + 1, since both already hold for p[k + 1].
    for (size_t j = 0; j < before; ++j) out.averages[j] += 2 * grown;
    for (size_t j = 0; j <= before; ++j) out.boundaries[j] += 2 * grown;
  }
  return out;
}

// The running sums give the terms of the sums over every earlier pore, on many points and few.
TEST(BJHCalcTest, PeelsEqualTheQuadraticForm) {
  const CThicknessFunction halsey(CThicknessFunction::kHalsey);
  const CThicknessFunction harkinsJura(CThicknessFunction::kHarkinsJura);
  for (const int32_t correction : {int32_t{CBJHCalc::kNone}, int32_t{CBJHCalc::kThinningCore}}) {
    for (const CThicknessFunction* t : {&halsey, &harkinsJura}) {
      for (const int count : {40, 1000}) {
        SBJHInput in = Desorption(*t, 1, count);
        in.m_correction = correction;
        // A fraction other than 0 makes the divisor 1.25, so leaving it out of either Kelvin
        // formula would show.
        in.m_openFraction = 0.25;
        const CBJHCalc calc(in);
        ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
        const SQuadraticPeel expected = QuadraticPeel(in, calc);
        ASSERT_EQ(calc.m_averageDiameters.size(), expected.averages.size()) << correction << " " << count;
        ASSERT_EQ(calc.m_boundaryDiameters.size(), expected.boundaries.size());
        // Keeps the comparison from passing on a handful of pores when most intervals have been
        // merged away.
        ASSERT_GT(expected.averages.size(), static_cast<size_t>(count / 4));
        // The largest relative deviation. It indexes want by the length of got, so the size checks
        // have to come first, and the floor of 1e-300 prevents a division by 0.
        const auto near = [](const std::pmr::vector<double>& got, const std::vector<long double>& want) {
          long double worst = 0;
          for (size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::fabs(got[i] - want[i]) / std::max(1e-300L, std::fabs(want[i])));
          return static_cast<double>(worst);
        };
        EXPECT_LT(near(calc.m_averageDiameters, expected.averages), 1e-12) << correction << " " << count;
        EXPECT_LT(near(calc.m_boundaryDiameters, expected.boundaries), 1e-12) << correction << " " << count;
        EXPECT_LT(near(calc.m_poreLengths, expected.lengths), 1e-12) << correction << " " << count;
      }
    }
  }
}

TEST(BJHCalcTest, PoreDiameter) {
  const CThicknessFunction t(CThicknessFunction::kHalsey);
  // At p = 0.5 the Kelvin radius −K / ln p becomes K / ln 2, about 13.75.
  EXPECT_DOUBLE_EQ(BJHPoreDiameter(0.5, 9.53, t), 2 * (t.Thickness(0.5) + 9.53 / std::log(2.0)));
}

}  // namespace
