/*
 * Converts whole isotherms one point at a time, each function filling out with one result per
 * input element. The quantity conversions come in pairs, one taking the gas in the free space off
 * the dosed amount and dividing by m, the other multiplying by m and adding that gas back. Each
 * reads its free spaces and temperatures once before the loop, so one set of values holds for the
 * whole isotherm. The pressure functions stand apart: two scale by a saturation pressure looked up
 * by key, one applies the transpiration correction.
 */
#include "calc/GasConversions.h"

#include "gas/models/FreeSpace.h"
#include "gas/models/GasCompressibilityBase.h"
#include "gas/models/GasLaw.h"
#include "gas/po/PoAndT.h"

namespace {

// Lets the pressure or key vector be shorter than the quantities: a missing element reads as 0
// instead of running past the end.
template <typename T>
T At(const std::vector<T>& values, std::size_t i) {
  return i < values.size() ? values[i] : T{};
}

// Shared loop of the division and the multiplication, which differ only in op. The assign
// overwrites out before in is read, so the two must be different vectors.
template <typename Op>
bool ScaleByPo(std::vector<double>& out, const std::vector<double>& in, const std::vector<uint32_t>& keys,
               const CPoAndT& source, Op op) {
  out.assign(in.size(), 0.0);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const uint32_t key = At(keys, i);
    const double po = source.GetPoAt(key);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values. On this return the elements from i onward are still the zeros set above.
    if (!(po > 0)) return false;
    out[i] = op(in[i], po);
  }
  return true;
}

}  // namespace

bool DivideBySaturationPressure(std::vector<double>& out, const std::vector<double>& in,
                                const std::vector<uint32_t>& keys, const CPoAndT& source) {
  return ScaleByPo(out, in, keys, source, [](double v, double po) { return v / po; });
}

bool MultiplyBySaturationPressure(std::vector<double>& out, const std::vector<double>& in,
                                  const std::vector<uint32_t>& keys, const CPoAndT& source) {
  return ScaleByPo(out, in, keys, source, [](double v, double po) { return v * po; });
}

std::size_t AdsorbedFromDosed(std::vector<double>& out, const std::vector<double>& dosed,
                              const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                              double alpha) {
  const double cold = freeSpace.GetColdFreeSpace(true);
  out.resize(dosed.size());
  for (std::size_t i = 0; i < dosed.size(); ++i) {
    const double p = At(pressures, i);
    // The free-space gas is cold * p / 760, raised by the non-ideality factor p * alpha + 1. With
    // dosed 30.38, p 380, alpha 0.0001, cold 20 and m 2, the factor is 1.038, the gas 10.38 and
    // the result (30.38 - 10.38) / 2 = 10. A missing pressure counts as 0 and takes nothing off.
    out[i] = (dosed[i] - (p * alpha + 1) * cold * p / 760) / m;
  }
  return out.size();
}

void DosedFromAdsorbed(std::vector<double>& out, const std::vector<double>& adsorbed,
                       const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace, double alpha) {
  const double cold = freeSpace.GetColdFreeSpace(true);
  out.resize(adsorbed.size());
  for (std::size_t i = 0; i < adsorbed.size(); ++i) {
    const double p = At(pressures, i);
    // Exact inverse of AdsorbedFromDosed, so the free-space term must stay the same in both: with
    // the same figures, 10 * 2 + 10.38 gives back 30.38.
    out[i] = adsorbed[i] * m + (p * alpha + 1) * cold * p / 760;
  }
}

std::size_t AdsorbedFromDosedNonIdeal(std::vector<double>& out, const std::vector<double>& dosed,
                                      const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                                      const CTemperatureInfo& temperatures, CGasCompressibilityBase& compressibility,
                                      double b) {
  const double warm = freeSpace.GetWarmFreeSpace(true);
  const double cold = freeSpace.GetColdFreeSpace(true);
  double t = temperatures.GetAmbientTemperature();
  const double t2 = temperatures.GetAnalysisTemperature();
  out.resize(dosed.size());
  for (std::size_t i = 0; i < dosed.size(); ++i) {
    const double p = At(pressures, i);
    // The switch to t2 is sticky: t lives outside the loop, so later points use t2 even where
    // their own factor at the ambient temperature would be positive. Results therefore depend on
    // the order of the points. Once the two are equal, the first test also spares the lookup.
    if (t != t2 && !(compressibility.GetCompressibilityFactor(p, t) > 0)) t = t2;
    out[i] = FreeSpaceCorrectedAdsorbed(dosed[i], warm, cold, p, t, t2, compressibility, b) / m;
  }
  return out.size();
}

void DosedFromAdsorbedNonIdeal(std::vector<double>& out, const std::vector<double>& adsorbed,
                               const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                               const CTemperatureInfo& temperatures, CGasCompressibilityBase& compressibility) {
  const double warm = freeSpace.GetWarmFreeSpace(true);
  const double cold = freeSpace.GetColdFreeSpace(true);
  double t = temperatures.GetAmbientTemperature();
  const double t2 = temperatures.GetAnalysisTemperature();
  out.resize(adsorbed.size());
  for (std::size_t i = 0; i < adsorbed.size(); ++i) {
    const double p = At(pressures, i);
    // Same switch as in AdsorbedFromDosedNonIdeal; both directions must change temperature at the
    // same point for one to undo the other.
    if (t != t2 && !(compressibility.GetCompressibilityFactor(p, t) > 0)) t = t2;
    // The quantity is brought back to the whole sample before the free-space gas is added, because
    // that gas does not scale with m.
    out[i] = FreeSpaceCorrectedDosed(adsorbed[i] * m, warm, cold, p, t, t2, compressibility);
  }
}

// Only the analysis temperature is used here, so there is no compressibility lookup and no change
// of temperature along the isotherm; each point is independent of the others.
std::size_t AdsorbedFromDosedTwoZone(std::vector<double>& out, const std::vector<double>& dosed,
                                     const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                                     const CTemperatureInfo& temperatures, double b, double c) {
  const double warm = freeSpace.GetWarmFreeSpace(true);
  const double cold = freeSpace.GetColdFreeSpace(true);
  const double t = temperatures.GetAnalysisTemperature();
  out.resize(dosed.size());
  for (std::size_t i = 0; i < dosed.size(); ++i)
    out[i] = TwoZoneAdsorbed(dosed[i], warm, cold, At(pressures, i), t, b, c, freeSpace.GetFreeSpaceFactor()) / m;
  return out.size();
}

void DosedFromAdsorbedTwoZone(std::vector<double>& out, const std::vector<double>& adsorbed,
                              const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                              const CTemperatureInfo& temperatures, double b, double c) {
  const double warm = freeSpace.GetWarmFreeSpace(true);
  const double cold = freeSpace.GetColdFreeSpace(true);
  const double t = temperatures.GetAnalysisTemperature();
  out.resize(adsorbed.size());
  for (std::size_t i = 0; i < adsorbed.size(); ++i)
    out[i] = TwoZoneDosed(adsorbed[i] * m, warm, cold, At(pressures, i), t, b, c, freeSpace.GetFreeSpaceFactor());
}

void TranspirationCorrected(std::vector<double>& out, const std::vector<double>& pressures, double a, double b,
                            const CTemperatureInfo& temperatures, double threshold) {
  const double t1 = temperatures.GetAnalysisTemperature();
  const double t2 = temperatures.GetAmbientTemperature();
  // Starting from a copy of the measured pressures means that points the loop never reaches need
  // no further handling.
  out.assign(pressures.begin(), pressures.end());
  double factor = 0;
  // The factor of the previous point decides whether to go on. It starts at 0, so a threshold of 0
  // or less leaves the whole vector uncorrected.
  for (std::size_t i = 0; i < pressures.size() && factor < threshold; ++i) {
    const double corrected = ThermalTranspirationFactor(pressures[i], a, b, t1, t2, &factor);
    // The factor has just been renewed for this point, so it is tested again: the point that
    // reaches the threshold keeps its measured pressure.
    if (factor < threshold) out[i] = corrected;
  }
}
