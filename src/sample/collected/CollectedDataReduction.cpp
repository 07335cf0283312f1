// The reduction of collected points: relative pressures, the pressure used for the reduction, the
// quantity adsorbed per gram and the mass-spectrum composition; the isotherm record of a report run
// and the one-time upgrades of older records.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calc/pores/NumNNLS.h"
#include "conditions/IsothermSmooth.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "foundation/text/Format.h"
#include "gas/models/GasLaw.h"
#include "gas/models/NISTRefProp.h"
#include "gas/models/NISTRefPropCompressibility.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/collected/PeakAndValley.h"

namespace {

constexpr uint32_t kCapabilitySimpleModel = 0x407;
constexpr uint32_t kCapabilityReferenceData = 0x2010;
constexpr uint32_t kCapabilityTemperatureCorrected = 0x2011;
constexpr uint32_t kReferenceModelText = 8621;
constexpr uint32_t kFluidLibraryMissingText = 6637;
// A transpiration factor at or above this ends the correction.
constexpr double kTranspirationLimit = 0.99;
// Point times are held in minutes and Po is looked up in milliseconds: 2 minutes become 120000. In
// 32 bits this reaches 71582 minutes.
constexpr uint32_t kMsPerMinute = 60000;
constexpr int kMaxComponents = 5;
// Upper bound on the points FillIsothermRecord takes off the end of a record.
constexpr uint32_t kMaxRemovals = 100000;

}  // namespace

// Keeps the pointer without taking ownership, so the adsorptive must outlive its use here. Records
// stored with versions 1 to 9 take their compressibility from the adsorptive; version 0 and
// versions from 10 on keep what they hold.
void CGasAdsCollectedData::SetAdsorptive(CAdsorptiveDataSubset* adsorptive) {
  m_adsorptive = adsorptive;
  if (adsorptive != nullptr && GetStoredVersion() != 0 && GetStoredVersion() < 10) {
    m_compressibility.CopyFromTable(adsorptive->GetCompressibilityTable());
    m_compressibilityText = adsorptive->GetCompressibilityText();
  }
}

// Copies the conditions into this record but does not link the adsorptive; SetAdsorptive does
// that. Without one, the non-ideality is passed as not entered and 0.0, and the compressibility
// stays as it was.
void CGasAdsCollectedData::SetAnalysisConditions(const CPoAndTDC& poAndT, const CGasAdsFreespace& freeSpace,
                                                 const CAdsorptiveDataSubset* adsorptive, double portVolume) {
  m_poAndT.InitFromConditions(poAndT);
  const bool enteredNonIdeality = adsorptive != nullptr && adsorptive->IsModeFlagSet();
  const double nonIdeality = adsorptive != nullptr ? adsorptive->GetNonIdealityFactorValue() : 0.0;
  m_freeSpace.InitFromConditions(freeSpace.m_type, freeSpace.GetColdVolume(), freeSpace.GetWarmVolume(),
                                 enteredNonIdeality, nonIdeality, portVolume);
  if (adsorptive != nullptr) {
    m_compressibilityText = adsorptive->GetCompressibilityText();
    m_compressibility.CopyFromTable(adsorptive->GetCompressibilityTable());
  }
  // This turns the switch on for that Po option and leaves it untouched for the others, so an
  // earlier setting survives.
  if (poAndT.m_poOption == kPoOption4) m_pressureTable.SetPoPointSwitch(true);
}

// The free space of the record's method; mass 1.0 and density 0 without sample information. Without
// a Po source there are no temperatures to calculate with: the method's free spaces are taken.
std::shared_ptr<CFreeSpace> CGasAdsCollectedData::MakeFreeSpaceCalculator() const {
  const double factor = GetEffectiveFreeSpaceFactor();
  const auto po = GetPoSource();
  if (!po) return m_freeSpace.MakeFreeSpaceCalculator(factor);
  const double mass = m_sampleInfo != nullptr ? m_sampleInfo->GetSampleMass() : 1.0;
  const double density = m_sampleInfo != nullptr ? m_sampleInfo->GetSampleDensity() : 0.0;
  return m_freeSpace.MakeFreeSpaceSource(mass, density, factor, *po);
}

// Gives 0.0 when there is no Po source, so a caller must test for a value above 0 before dividing
// by it.
double CGasAdsCollectedData::GetPo() const {
  const auto po = GetPoSource();
  return po ? po->GetPo() : 0.0;
}

double CGasAdsCollectedData::GetAnalysisTemperature() const {
  const auto po = GetPoSource();
  return po ? po->GetAnalysisTemperature() : 0.0;
}

// Both results are assigned in every case, 0.0 when no calculator can be made, so the caller's
// variables need no reset.
void CGasAdsCollectedData::GetFreeSpaceValues(bool additional, double& warm, double& cold) const {
  const auto space = MakeFreeSpaceCalculator();
  warm = space ? space->GetWarmFreeSpace(additional) : 0.0;
  cold = space ? space->GetColdFreeSpace(additional) : 0.0;
}

// The simple model reads the factor from the linked adsorptive, so changing the adsorptive changes
// later reductions. Other records use the factor kept with their free space.
double CGasAdsCollectedData::GetNonIdealityFactor() const {
  if (HasCapability(kCapabilitySimpleModel)) return m_adsorptive ? m_adsorptive->GetNonIdealityFactorValue() : 0.0;
  return m_freeSpace.GetNonIdealityFactor();
}

// The second test matters when the reference text itself comes back empty: an empty model
// identifier would then match it.
bool CGasAdsCollectedData::HasReferenceModelId() const {
  return GetModelId() == CStr::CStrFromId(kReferenceModelText) && !GetModelId().IsEmpty();
}

bool CGasAdsCollectedData::IsReferenceData() const {
  return HasCapability(kCapabilityReferenceData) || HasReferenceModelId();
}

CStr CGasAdsCollectedData::GetCompressibilitySourceText() const {
  if (!m_linkedModel) return CStr::CStrFromId(kFluidLibraryMissingText);
  return FormatStr(CStr(u"%1%  (%2%)"), m_linkedFluid, CStr(u"NIST REFPROP 8.0"));
}

// When the library cannot be used, a model linked earlier is dropped too, so no caller goes on
// with it after a false result.
bool CGasAdsCollectedData::MakeLinkedCompressibility() {
  if (!IsFluidLibraryUsable()) {
    SetLinkedCompressibility(nullptr);
    return false;
  }
  return MakeLinkedCompressibility(GetRefProp());
}

// Takes ownership of the model. The address comparison makes sure that the adsorptive is detached
// only from this record's model and keeps one it was given elsewhere.
void CGasAdsCollectedData::SetLinkedCompressibility(std::unique_ptr<CGasCompressibilityBase> model, const CStr& fluid) {
  // The adsorptive must not keep using a model that goes away.
  if (m_adsorptive != nullptr && m_linkedModel && m_adsorptive->GetLinkedCompressibility() == m_linkedModel.get())
    m_adsorptive->UseLinkedCompressibility(nullptr, 0.0);
  // The old model is destroyed by this assignment, which is why the adsorptive has to be detached
  // before it.
  m_linkedModel = std::move(model);
  m_linkedFluid = fluid;
}

// Drops the present model first, so a false result for a missing adsorptive also means that no
// model is linked any more.
bool CGasAdsCollectedData::MakeLinkedCompressibility(CNISTRefProp& binding) {
  SetLinkedCompressibility(nullptr);
  if (m_adsorptive == nullptr) return false;
  auto model = std::make_unique<CNISTRefPropCompressibility>(m_adsorptive->GetGasName(), binding);
  // Read before the move in the next statement, after which model is null.
  const CStr fluid = model->GetFluid();
  SetLinkedCompressibility(std::move(model), fluid);
  // The adsorptive gets a plain pointer while this record stays the owner, so this can only follow
  // the transfer into m_linkedModel.
  m_adsorptive->UseLinkedCompressibility(m_linkedModel.get(), GetAnalysisTemperature());
  return true;
}

// The linked model is used only if the record bears the reference model identifier and such a
// model exists; otherwise the record's own table serves. The pointer stays the property of this
// record and ends with the model it refers to.
CGasCompressibilityBase* CGasAdsCollectedData::GetCompressibilitySource() {
  if (HasReferenceModelId() && m_linkedModel) return m_linkedModel.get();
  return &m_compressibility.GetTable();
}

// Tries the record's own compressibility first and builds a temporary library model only if that
// gives no positive factor. Where the fallback is not available, the first result is returned as
// it is, so callers can receive a value that is not above 0.
double CGasAdsCollectedData::GetDensityConversionFactor(double temperature, CNISTRefProp* binding) {
  if (m_adsorptive == nullptr) return 0.0;
  const double factor = m_adsorptive->GetDensityConversionFactor(temperature, *GetCompressibilitySource());
  if (factor > 0.0 || !IsFluidLibraryUsable()) return factor;
  // An adsorptive with the mode flag set and no library attached keeps its own result; the library
  // is not consulted for it.
  if (m_adsorptive->IsModeFlagSet() && !m_adsorptive->IsFluidLibraryAttached()) return factor;
  CNISTRefPropCompressibility model(m_adsorptive->GetGasName(), binding ? *binding : GetRefProp());
  // An empty fluid means the gas name led to no library fluid, so the model cannot help.
  if (model.GetFluid().IsEmpty()) return factor;
  return m_adsorptive->GetDensityConversionFactor(temperature, model);
}

// Turns dosed quantities into quantities adsorbed per gram by subtracting the gas that fills the
// free space. pressures must have at least as many entries as dosed, since both are read at the
// same index. DosedFromAdsorbed goes the other way for two of these formulas.
std::vector<double> CGasAdsCollectedData::ComputeAdsorbedPerGram(const std::vector<double>& dosed,
                                                                 const std::vector<double>& pressures,
                                                                 const std::vector<uint32_t>& /*times*/,
                                                                 const CPoAndT& po, const CFreeSpace& space) {
  const double mass = GetSampleMass();
  // A mass not above 0 gives no quantity per gram rather than a division by it.
  if (!(mass > 0.0)) return {};
  const double a = GetNonIdealityFactor();
  const double correction = GetEffectiveNonIdealityCorrection();
  const double warm = space.GetWarmFreeSpace(true);
  const double cold = space.GetColdFreeSpace(true);
  std::vector<double> adsorbed(dosed.size());
  for (size_t i = 0; i < dosed.size(); ++i) {
    const double q = dosed[i];
    const double p = pressures[i];
    double total;
    // The order of the tests decides the formula: method 3 comes before any capability, and the
    // simple model before the temperature-corrected form. Reordering them would change the results
    // of records that meet more than one condition.
    if (m_freeSpace.GetMethodCode() == 3) {
      total = AdsorbedFromDosedSimple(q, cold, p, a);
    } else if (HasCapability(kCapabilitySimpleModel)) {
      // With q 50, cold 20, a 0 and p equal to the standard pressure, the total is 50 - 20 = 30; a
      // mass of 0.5 then gives 60 per gram.
      total = q - cold * p * (1.0 + a * p) / NGasLaw::kStandardPressure;
    } else if (HasCapability(kCapabilityTemperatureCorrected) && m_freeSpace.GetTemperatureCorrectionSwitch()) {
      total = AdsorbedFromDosedFactor(q, warm, cold, p, po.GetAnalysisTemperature(), a, correction,
                                      space.GetFreeSpaceFactor());
    } else {
      CGasCompressibilityBase* model = GetCompressibilitySource();
      // Passed as 0.0 unless the free-space correction is switched on and an adsorptive is linked
      // to supply the density factor.
      double liquid = 0.0;
      if (m_compressibility.IsCorrectFreeSpaceSet() && m_adsorptive != nullptr)
        liquid = NGasLaw::kMolarVolume * GetDensityConversionFactor(po.GetAnalysisTemperature());
      total =
          AdsorbedFromDosedZ(q, warm, cold, p, po.GetAmbientTemperature(), po.GetAnalysisTemperature(), *model, liquid);
    }
    // The formulas above work on the whole sample, so the division by the mass comes last and is
    // common to them.
    adsorbed[i] = total / mass;
  }
  return adsorbed;
}

namespace {
// One smoother is shared by all records. As a static within a function it is built on first use,
// so it is ready even for a call made during static initialisation.
IsothermSmoother& InstalledSmoother() {
  static IsothermSmoother smoother = CGasAdsCollectedData::SmoothWithIsothermSmooth;
  return smoother;
}
}  // namespace

// Replaces the pressures with smoothed ones and leaves the quantities alone. The points are
// written only after success, so a false result leaves them as passed in.
bool CGasAdsCollectedData::SmoothWithIsothermSmooth(double po, std::vector<std::pair<double, double>>& points) {
  // The list is walked with a 16-bit index, so a longer series is refused instead of letting the
  // index wrap.
  if (points.size() > UINT16_MAX) return false;
  CHVPointList list;
  for (const auto& [pressure, quantity] : points) list.Add(CHVPoint(pressure, quantity));
  CIsothermSmooth smooth;
  if (smooth.Smooth(po, list) != 1 || list.GetCount() != points.size()) return false;
  for (uint16_t i = 0; i < list.GetCount(); ++i) points[i].first = list.GetAt(i).GetCoordinate(0);
  return true;
}

// An empty function brings back the default smoothing, so the installed smoother stays callable.
void CGasAdsCollectedData::SetIsothermSmoother(IsothermSmoother smoother) {
  InstalledSmoother() = smoother ? std::move(smoother) : IsothermSmoother(SmoothWithIsothermSmooth);
}

bool CGasAdsCollectedData::SmoothPressures(std::vector<double>& pressures, const std::vector<double>& adsorbed,
                                           double po) {
  const IsothermSmoother& smoother = InstalledSmoother();
  if (!smoother) return false;
  std::vector<std::pair<double, double>> points;
  // The shorter array decides. If the quantities are empty, as they are for a mass not above 0,
  // there are no points to smooth.
  const size_t n = std::min(pressures.size(), adsorbed.size());
  for (size_t i = 0; i < n; ++i) points.emplace_back(pressures[i], adsorbed[i]);
  if (!smoother(po, points)) return false;
  // Only a smoothing that went through changes the pressures used for the reduction.
  pressures.resize(points.size());
  // The result has the length the smoother returned, which may differ from the input;
  // CopyPointsToArrays therefore checks its index against it.
  for (size_t i = 0; i < points.size(); ++i) pressures[i] = points[i].first;
  return true;
}

// Reduces the points from value 0, the measured pressure, and value 2, the quantity dosed. It
// writes value 1 (relative pressure), 3 (pressure used) and 4 (adsorbed per gram), then the
// composition. The two inputs are not written, so a repeated call starts from the same data and
// corrections do not pile up.
int CGasAdsCollectedData::CopyPointsToArrays(bool thermalTranspiration) {
  CPressureTable& table = m_pressureTable.GetPointTable();
  const uint32_t n = table.GetCount();
  std::vector<double> p(n);
  std::vector<double> q(n);
  std::vector<uint32_t> t(n);
  for (uint32_t i = 0; i < n; ++i) {
    p[i] = table.GetPoint(i).GetValue(0);
    q[i] = table.GetPoint(i).GetValue(2);
    t[i] = table.GetPoint(i).GetMinutes() * kMsPerMinute;
  }
  const auto po = GetPoSource();
  // Without a Po source the points and their composition stay as stored, and the status is still
  // kReduced.
  if (!po) return kReduced;

  std::vector<double> x = p;
  if (thermalTranspiration && m_reportOptions != nullptr) {
    const double diameter = m_reportOptions->GetTranspirationDiameter();
    const double hardSphere = m_adsorptive ? m_adsorptive->GetHardSphereDiameter() : 0.0;
    for (uint32_t i = 0; i < n; ++i) {
      // Starts at 1.0, so a correction that reports no factor ends the loop below and leaves the
      // pressure alone.
      double factor = 1.0;
      // With factors 0.90, 0.97 and 0.995 the first two points get corrected pressures and the
      // loop ends at the third, whatever later factors would be.
      const double corrected = ThermalTranspirationCorrection(p[i], diameter, hardSphere, po->GetAnalysisTemperature(),
                                                              po->GetAmbientTemperature(), &factor);
      if (factor >= kTranspirationLimit) break;  // this point and the later ones keep P
      x[i] = corrected;
    }
  }

  int status = kReduced;
  std::vector<double> r;
  for (uint32_t i = 0; i < n; ++i) {
    const double value = po->GetPoAt(t[i]);
    // Written as a negated comparison so that a Po that is not a number is caught along with zero
    // and negative ones, before the division.
    if (!(value > 0.0)) {
      status = kPoNotPositive;
      break;
    }
    r.push_back(x[i] / value);
  }
  // Checked after Po, so a negative calculated temperature replaces a kPoNotPositive status found
  // before.
  if (m_poAndT.GetTemperatureOption() == kTempCalculated && po->GetAnalysisTemperature() < 0.0)
    status = kNegativeTemperature;
  // If Po fails at the third of five points, r holds two values and the table is marked as lacking
  // valid relative pressures, which switches the listing to absolute.
  table.SetValidRelativePressures(r.size() == n);

  const auto space = MakeFreeSpaceCalculator();
  // The quantities use the measured pressures p, not the transpiration-corrected x.
  const std::vector<double> a = space ? ComputeAdsorbedPerGram(q, p, t, *po, *space) : std::vector<double>();
  // Runs after r was formed, so the relative pressures are those before smoothing; only value 3
  // takes the smoothed ones. A failed smoothing is reported only if no earlier problem was found,
  // and x then stays unsmoothed.
  if (m_reportOptions != nullptr && m_reportOptions->GetSmoothing() && !SmoothPressures(x, a, po->GetPo()) &&
      status == kReduced)
    status = kSmoothingFailed;
  // Bounded by the relative pressures: points from the first bad Po onwards keep all their former
  // values. A missing adsorbed quantity likewise leaves value 4 as it was.
  for (uint32_t i = 0; i < r.size(); ++i) {
    CPressureData& point = *table.PointAt(i);
    point.SetValue(1, r[i]);
    if (i < x.size()) point.SetValue(3, x[i]);
    if (i < a.size()) point.SetValue(4, a[i]);
  }
  ComputeComposition();
  return status;
}

int CGasAdsCollectedData::RecomputePoints() {
  return CopyPointsToArrays(m_reportOptions != nullptr && m_reportOptions->GetThermalTranspiration());
}

// Recomputes first, then replaces the contents of the three arrays. The pressures are value 3, the
// ones used for the reduction, and not the measured ones.
uint32_t CGasAdsCollectedData::CopyColumnsToArrays(std::vector<double>& pressures, std::vector<double>& relative,
                                                   std::vector<double>& adsorbed, bool thermalTranspiration) {
  CopyPointsToArrays(thermalTranspiration);
  pressures.clear();
  relative.clear();
  adsorbed.clear();
  for (const CPressureData& point : m_pressureTable.GetPointTable().Points()) {
    pressures.push_back(point.GetValue(3));
    relative.push_back(point.GetValue(1));
    adsorbed.push_back(point.GetValue(4));
  }
  return GetPointCount();
}

// Fits each point's mass spectrum as a sum of component spectra with no negative share, then
// stores the shares in percent and the chi-square of the fit.
void CGasAdsCollectedData::ComputeComposition() {
  CPressureTable& table = m_pressureTable.GetPointTable();
  // Done before the checks below, so the table's components follow the adsorptive even when there
  // are no spectra to fit.
  if (m_adsorptive != nullptr) table.SetComponents(m_adsorptive->GetMassSpecList());
  const uint32_t masses = m_massList.GetCount();
  // The spectra need one row for each point and one column for each mass; with any other shape no
  // composition is calculated and the stored one stays.
  if (masses == 0 || m_massSpectra.IsEmpty() || m_massSpectra.GetRowCount() != table.GetCount() ||
      m_massSpectra.GetColumnCount() != masses)
    return;
  const CMassSpecList& components = table.GetComponents();
  const uint32_t k = components.GetCount();
  if (k == 0) return;
  // One row per mass and one column per component, so that the product with the shares gives a
  // spectrum.
  CDoubleMatrix reference(masses, k);
  for (uint32_t j = 0; j < masses; ++j)
    for (uint32_t c = 0; c < k; ++c)
      reference.SetAt(j, c, components.GetAt(static_cast<int32_t>(c)).RelativeIntensity(m_massList[j]));
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    const std::vector<double>& measured = m_massSpectra.GetRow(i).Values();
    CNumNNLS nnls(&reference, &m_massSpectra.GetRow(i));
    nnls.Run();
    std::vector<double> x = nnls.GetSolution().Values();
    // A solution of unexpected length is replaced by zeros, so the loops below can index k
    // entries.
    if (x.size() != k) x.assign(k, 0.0);
    // Worked out before the shares are scaled to percent, because the scaled ones would no longer
    // reproduce the measured intensities.
    double chi = 0.0;
    for (uint32_t j = 0; j < masses; ++j) {
      double fitted = 0.0;
      for (uint32_t c = 0; c < k; ++c) fitted += reference.GetAt(j, c) * x[c];
      chi += (fitted - measured[j]) * (fitted - measured[j]) / measured[j];
    }
    // Shares of 1 and 3 become 25 and 75. If the sum is 0 they stay 0, which avoids dividing by
    // it.
    double sum = 0.0;
    for (double v : x) sum += v;
    if (sum != 0.0)
      for (double& v : x) v *= 100.0 / sum;
    CPressureData& point = *table.PointAt(i);
    // Only five component columns exist: later components land in column 10, which the chi-square
    // then takes.
    for (uint32_t c = 0; c < k; ++c) point.SetValue(5 + static_cast<int>(std::min<uint32_t>(c, kMaxComponents)), x[c]);
    point.SetValue(10, chi);
  }
}

// Adds the gas in the free space back to quantities adsorbed by the whole sample, not per gram.
// The flag chooses between the compressibility form and the factor form; pressures must be at
// least as long as adsorbed.
std::vector<double> CGasAdsCollectedData::DosedFromAdsorbed(const std::vector<double>& adsorbed,
                                                            const std::vector<double>& pressures, const CPoAndT& po,
                                                            const CFreeSpace& space, bool compressibility) {
  const double a = GetNonIdealityFactor();
  const double warm = space.GetWarmFreeSpace(true);
  const double cold = space.GetColdFreeSpace(true);
  std::vector<double> dosed(adsorbed.size());
  for (size_t i = 0; i < adsorbed.size(); ++i) {
    if (compressibility)
      dosed[i] = DosedFromAdsorbedZ(adsorbed[i], warm, cold, pressures[i], po.GetAmbientTemperature(),
                                    po.GetAnalysisTemperature(), *GetCompressibilitySource());
    else
      dosed[i] = DosedFromAdsorbedFactor(adsorbed[i], warm, cold, pressures[i], po.GetAnalysisTemperature(), a,
                                         GetEffectiveNonIdealityCorrection(), space.GetFreeSpaceFactor());
  }
  return dosed;
}

// Legacy records bring adsorbed quantities per gram, while the reduction starts from dosed ones,
// so value 2 is derived here. The mass is the record's own: 5 per gram with 2 grams goes in as 10.
// Without a Po source or free space, value 2 is left alone.
void CGasAdsCollectedData::DeriveDosedQuantities(double sampleMass) {
  const auto po = GetPoSource();
  const auto space = MakeFreeSpaceCalculator();
  if (!po || !space) return;
  CPressureTable& table = m_pressureTable.GetPointTable();
  std::vector<double> adsorbed;
  std::vector<double> pressures;
  for (const CPressureData& point : table.Points()) {
    adsorbed.push_back(point.GetValue(4) * sampleMass);
    pressures.push_back(point.GetValue(3));
  }
  const std::vector<double> dosed = DosedFromAdsorbed(adsorbed, pressures, *po, *space, false);
  for (uint32_t i = 0; i < dosed.size(); ++i) table.PointAt(i)->SetValue(2, dosed[i]);
}

// Rewrites value 2 from itself, so it must run once per stored record: a second run would shift
// the quantities again. Records outside the simple model, or without Po source, free space or a
// positive mass, are left as they are.
void CGasAdsCollectedData::UpgradeBelowVersion5() {
  if (!HasCapability(kCapabilitySimpleModel)) return;
  const auto po = GetPoSource();
  const auto space = MakeFreeSpaceCalculator();
  if (!po || !space) return;
  const double mass = GetSampleMass();
  if (!(mass > 0.0)) return;
  const double a = GetNonIdealityFactor();
  const double cold = space->GetColdFreeSpace(true);
  CPressureTable& table = m_pressureTable.GetPointTable();
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    CPressureData& point = *table.PointAt(i);
    const double p3 = point.GetValue(3);
    const double q = AdsorbedFromDosedFactor(point.GetValue(2), space->GetWarmFreeSpace(true), cold, p3,
                                             po->GetAnalysisTemperature(), a, 0.0, space->GetFreeSpaceFactor()) /
                     mass;
    // Kept as the quantity dosed, so that every recompute under the simple model gives q back.
    point.SetValue(2, q * mass + cold * p3 * (1.0 + a * p3) / NGasLaw::kStandardPressure);
  }
}

// Applies to the simple model with conditions method 5 alone. Like the upgrade above it adds to
// value 2 in place, so running it twice would count the warm term twice.
void CGasAdsCollectedData::UpgradeBelowVersion7(uint16_t conditionsMethod) {
  if (!HasCapability(kCapabilitySimpleModel) || conditionsMethod != 5) return;
  const auto po = GetPoSource();
  if (!po) return;
  const auto space = MakeFreeSpaceCalculator();
  const double warm = space->GetWarmFreeSpace(true);
  const double b = m_adsorptive ? m_adsorptive->GetNonIdealityFactorValue() : 0.0;
  CPressureTable& table = m_pressureTable.GetPointTable();
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    CPressureData& point = *table.PointAt(i);
    const double p3 = point.GetValue(3);
    // With warm 10, p3 760 and b 0, the quantity dosed grows by 9.986842105263158.
    point.SetValue(2, point.GetValue(2) + warm * p3 * (1.0 + b * p3) / 760.0 * 0.9986842105263158);
  }
}

// Reduces the points, then fills the record with the gas properties, the points and the branch
// counts. A missing adsorptive gives an empty gas name and zeros instead of a failure.
SFillResult CGasAdsCollectedData::FillIsothermRecord(SIsothermRecord& record) {
  SFillResult result;
  // Has to come before the points are taken over below, or the record would get values from an
  // earlier reduction. The record's own transpiration flag counts only when there are no report
  // options.
  result.m_status = m_reportOptions ? RecomputePoints() : CopyPointsToArrays(record.m_thermalTranspiration);
  const uint32_t adsorption = m_pressureTable.GetAdsorptionCount();
  record.m_adsorptionCount = adsorption;
  record.m_analysisTemperature = GetAnalysisTemperature();
  record.m_gasName = m_adsorptive ? m_adsorptive->GetGasName() : CStr();
  record.m_densityConversionFactor = GetDensityConversionFactor(record.m_analysisTemperature);
  record.m_crossSectionalArea = m_adsorptive ? m_adsorptive->GetCrossSectionalAreaValue() : 0.0;
  record.m_hardSphereDiameter = m_adsorptive ? m_adsorptive->GetHardSphereDiameter() : 0.0;
  record.m_modelLetter = GetModelLetter();
  record.m_points = m_pressureTable.GetPointTable().Points();

  const auto n = static_cast<uint32_t>(record.m_points.size());
  uint32_t kept = n;
  // Points are cut only if the turn agrees with the stored count. With 10 points, an adsorption
  // count of 5, the peak at index 4 and the valley at index 7, kept becomes 8 and the last two
  // points go.
  if (adsorption < n) {
    std::vector<double> relative;
    for (const CPressureData& point : record.m_points) relative.push_back(point.GetValue(1));
    const SPeakAndValley turn = FindPeakAndValley(relative, 0, true);
    if (turn.m_found && adsorption == turn.m_peak + 1 && turn.m_peak < turn.m_valley)
      kept = static_cast<uint32_t>(turn.m_valley + 1);
  }
  // The counts are unsigned, so an adsorption count above kept must give 0 here and not wrap
  // round. In the example above this is 8 - 5 = 3.
  const uint32_t desorption = kept >= adsorption ? kept - adsorption : 0;
  // A Po point word of 0 adds one to the desorption count, making it 4 in that example.
  record.m_desorptionCount = desorption + (GetPoPointWord() == 0 ? 1 : 0);
  for (uint32_t removals = 0; record.m_points.size() > kept && removals < kMaxRemovals; ++removals)
    record.m_points.pop_back();
  // Taken from the record after the removals and not from kept, so it is right even if the removal
  // bound stops the loop early.
  result.m_pointCount = static_cast<uint32_t>(record.m_points.size());
  return result;
}

// Builds the points from typed or read columns. Returns -1 without a Po source or free space and
// the number of points otherwise. When the columns differ in length, the surplus of the longer one
// is ignored.
int CGasAdsCollectedData::ImportTextPoints(bool relative, const std::vector<double>& pressures,
                                           const std::vector<double>& quantities) {
  const auto po = GetPoSource();
  const auto space = MakeFreeSpaceCalculator();
  if (!po || !space) return -1;
  const size_t n = std::min(pressures.size(), quantities.size());
  std::vector<double> absolute(n);
  std::vector<double> rel(n);
  for (size_t i = 0; i < n; ++i) {
    // The text has no times, so the Po at time 0 serves all points. With a Po of 760, a relative
    // pressure of 0.5 becomes 380 absolute.
    const double value = po->GetPoAt(0);
    if (relative) {
      rel[i] = pressures[i];
      absolute[i] = pressures[i] * value;
    } else {
      absolute[i] = pressures[i];
      if (!(value > 0.0)) {
        rel.resize(i);
        break;
      }
      rel[i] = pressures[i] / value;
    }
  }
  // Brings rel back to n entries, with 0 where no ratio could be formed, so that it is as long as
  // the other arrays handed on.
  rel.resize(n, 0.0);
  std::vector<double> whole(n);
  // The quantities come per gram, while DosedFromAdsorbed expects those of the whole sample.
  for (size_t i = 0; i < n; ++i) whole[i] = quantities[i] * GetSampleMass();
  // The same test by which ComputeAdsorbedPerGram picks its factor formula; keep the two in step,
  // or imported quantities would be reduced with a different formula than they were derived with.
  const bool factorModel =
      HasCapability(kCapabilityTemperatureCorrected) && m_freeSpace.GetTemperatureCorrectionSwitch();
  const std::vector<double> dosed = DosedFromAdsorbed(whole, absolute, *po, *space, !factorModel);
  const SPeakAndValley turn = FindPeakAndValley(rel, 0, true);
  // The peak of the relative pressures is passed on as the turning point, and 0 when no turn is
  // found.
  m_pressureTable.SetPointsFromArrays(absolute, rel, std::vector<double>(quantities.begin(), quantities.begin() + n),
                                      dosed, turn.m_found ? static_cast<uint32_t>(turn.m_peak) : 0);
  return static_cast<int>(GetPointCount());
}
