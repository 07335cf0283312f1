// The analysis block of one port (request 16): the port sample's information, tube and analysis
// conditions with their adsorptive, the unit's gas inlets, two settings and the run's excluded range.
#include <algorithm>
#include <cstring>

#include "app/settings/Defaults.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/models/FreeSpace.h"
#include "gas/po/EnteredPo.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/tube/SampleTube.h"

using namespace NAnalyzer;

namespace {

constexpr double kDefaultFreeSpaceFactor = 0.003;
constexpr int32_t kDefaultPurgeInterval = 24;
constexpr int32_t kDefaultPurgeTime = 30;
constexpr double kCalculatedPo = 760.0;
constexpr double kAmbient = 298.0;
constexpr uint16_t kFreeSpaceMeasuredMode = 0;
constexpr uint16_t kFreeSpaceCalculatedMode = 4;

// Anything other than zero becomes 1, negative values and fractions included, so switches of
// different numeric types can share this helper.
void PutFlag(uint8_t* block, uint32_t offset, double value) { block[offset] = value != 0 ? 1 : 0; }
// The value is narrowed to 32 bits, so a double loses digits beyond single precision.
void PutFloat(uint8_t* block, uint32_t offset, double value) { PutF32(block + offset, static_cast<float>(value)); }

// The initial values are what the block carries when no defaults object exists.
struct SSettings {
  double freeSpaceFactor = kDefaultFreeSpaceFactor;
  int32_t purgeInterval = kDefaultPurgeInterval;
  int32_t purgeTime = kDefaultPurgeTime;
};

SSettings ReadSettings() {
  SSettings s;
  const CDefaults* defaults = GetDefaults();
  if (!defaults) return s;
  const CFileSpec ini = defaults->GetIniFileSpec();
  int32_t disabled = 0;
  ini.GetProfileInt(CStr(u"Testing"), CStr(u"DisableFSFactor"), disabled, 0);
  // A non-zero switch forces the factor to 0, and the FSFactor entry is then not read at all.
  if (disabled != 0)
    s.freeSpaceFactor = 0.0;
  else
    ini.GetProfileDouble(CStr(u"Private"), CStr(u"FSFactor"), s.freeSpaceFactor, kDefaultFreeSpaceFactor);
  ini.GetProfileInt(CStr(u"private"), CStr(u"PurgeInterval"), s.purgeInterval, kDefaultPurgeInterval);
  ini.GetProfileInt(CStr(u"private"), CStr(u"PurgeTime"), s.purgeTime, kDefaultPurgeTime);
  return s;
}

// Po option to the analyzer's Po mode; -1: the byte stays as it was.
int PoMode(uint16_t option) {
  // Options 1 and 3 have no case and give -1. Mode 0 is a real answer, for option 5, so callers
  // must test for a negative result and not for zero.
  switch (option) {
    case 0: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 0;
    case 6: return 4;
    case 7: return 5;
    default: return -1;
  }
}

// Writes two parallel arrays of 4-byte floats, so the third point goes to offset 8 in each. Slots
// past the written count keep their earlier bytes, and the count tells how many are valid.
void PutPsat(uint8_t* block, uint32_t pressures, uint32_t temperatures, uint32_t count, const CPsatVsT& table) {
  const uint32_t n = std::min(table.Count(), NBlock::kMaxListEntries);
  for (uint32_t i = 0; i < n; ++i) {
    PutFloat(block, pressures + 4 * i, table.GetPressureAt(i));
    PutFloat(block, temperatures + 4 * i, table.GetTemperatureAt(i));
  }
  Put32(block + count, n);
}

// The adsorptive's non-ideality: the factor, or the compressibility table when it fits.
void PutNonIdeality(uint8_t* block, const CAdsorptiveDataSubset& gas) {
  // The leading word tells which form follows: 1 for the single factor, 0 for the packed table.
  // Only the chosen form is written.
  if (gas.IsModeFlagSet()) {
    Put32(block + NBlock::kConstantNonIdeality, 1);
    PutFloat(block, NBlock::kNonIdealityFactor, gas.GetNonIdealityFactorValue());
    return;
  }
  Put32(block + NBlock::kConstantNonIdeality, 0);
  gas.GetCompressibilityTable().PackForInstrument(block + NBlock::kCompressibility);
}

// Expands the pressure table, leaves out the excluded range of this port and packs the rest
// without gaps, followed by the split index and the pressure options.
void PutPressureTargets(uint8_t* block, const CGasAdsAnalysisCond& cond, const SAnalysisBlockContext& context,
                        uint32_t port) {
  SExpandedTargets targets;
  cond.GetPressureTable().ExpandTargets(targets);
  uint32_t start = 0, length = 0;
  if (context.samples) context.samples->GetExcludedRange(port, start, length);
  const bool absolute = cond.IsAbsolutePressure();
  // The limit applies before the exclusion, so excluded targets use up part of it and the written
  // count can be lower.
  const size_t examined =
      std::min<size_t>(NBlock::kMaxTargets, absolute ? targets.absolute.size() : targets.relative.size());
  uint32_t written = 0;
  for (size_t i = 0; i < examined; ++i) {
    // With start 3 and length 2, targets 3 and 4 are skipped and target 5 lands in slot 3. A
    // length of 0 excludes nothing.
    if (i >= start && i < static_cast<size_t>(start) + length) continue;
    // An absolute target of 760 goes out as 0.76. The block's Po is written as 1000 for absolute
    // pressure, so their product is 760 again; the two constants must change together.
    const double value = absolute ? targets.absolute[i].GetValue() / 1000.0 : targets.relative[i].GetValue();
    PutFloat(block, NBlock::kTargets + 4 * written, value);
    ++written;
  }
  // In a free-space analysis the targets are still written, but their count is sent as 0.
  const bool freeSpaceRun = context.kind == 5;
  Put16(block + NBlock::kTargetCount, static_cast<uint16_t>(freeSpaceRun ? 0 : written));
  // With an excluded range, the split is the slot where the gap was closed; otherwise it is the
  // number of adsorption targets. Either is capped at the list size.
  const uint32_t split = length != 0 ? start : targets.adsorptionCount;
  Put16(block + NBlock::kSplitIndex, static_cast<uint16_t>(std::min<uint32_t>(split, NBlock::kMaxTargets)));

  const CGasAdsPressureOpt& p = cond.GetPressureOptions();
  // The offsets below count from the start of this group: ten fields of 4 bytes, from 0 to 36,
  // mixing integers and floats.
  uint8_t* o = block + NBlock::kPressureOptions;
  Put32(o + 0, p.m_lowPressureDoseSwitch);
  PutFloat(o, 4, p.m_lowPressureDose);
  Put32(o + 8, p.m_volumeIncrementSwitch);
  PutFloat(o, 12, p.m_maxVolumeIncrement);
  PutFloat(o, 16, p.m_relativeTolerance);
  PutFloat(o, 20, p.m_absoluteTolerance);
  Put32(o + 24, p.m_secondDoseSwitch);
  PutFloat(o, 28, p.m_secondDose);
  PutFloat(o, 32, p.m_rangeStart);
  PutFloat(o, 36, p.m_rangeEnd);
}

void PutDoseEntries(uint8_t* block, const CGasAdsAnalysisCond& cond) {
  const CGasAdsDoseOpt& d = cond.GetDoseOptions();
  // This count is asked of the dose options as a whole, before the list is capped below.
  Put32(block + NBlock::kDoseSummary, d.CountAscendingEntries());
  const uint16_t n = std::min<uint16_t>(d.GetEntryCount(), static_cast<uint16_t>(NBlock::kMaxListEntries));
  Put32(block + NBlock::kDoseCount, n);
  for (uint16_t i = 0; i < n; ++i) {
    const CGasAdsDoseOptEntry* e = d.GetEntry(i);
    // Dose type 0 sends the dose amount and any other type the alternate value. Both use the same
    // slot, so the flag written next is what tells them apart.
    const bool byAmount = e->GetDoseType() == 0;
    Put32(block + NBlock::kDoseByAmount + 4u * i, byAmount ? 1 : 0);
    PutFloat(block, NBlock::kDoseAmounts + 4u * i, byAmount ? e->GetDoseAmount().GetValue() : e->GetAlternateValue());
    PutFloat(block, NBlock::kDosePressures + 4u * i, e->GetPressure().GetValue());
  }
  // The flag is cut to 16 bits and then sign-extended, so 0xFFFF goes out as 0xFFFFFFFF and not as
  // 65535.
  Put32(block + NBlock::kDoseValue,
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(d.m_lowPressureFlag))));
  PutFloat(block, NBlock::kDoseValues, d.m_lowPressureAmount);
  PutFloat(block, NBlock::kDoseValues + 4, d.m_lowPressureLower);
  PutFloat(block, NBlock::kDoseValues + 8, d.m_lowPressureUpper);
}

// Free-space mode 4: the empty tube's free spaces less the sample's volume at the analysis temperature.
void PutCalculatedFreeSpace(uint8_t* block, CGasAdsSample& sample, const CGasAdsAnalysisCond& cond, double mass) {
  const CPoAndTDC& po = cond.GetPoAndT();
  const CAdsorptiveDataSubset& gas = cond.GetAnalysisAdsorptive();
  // The stored bath temperature serves unless the option is 1; then it is looked up from the Po
  // pressure in the adsorptive's table. That look-up gives an end temperature outside the table
  // and 0 for an empty one.
  double temperature = po.m_bathTemperature.GetValue();
  if (po.m_temperatureOption == 1)
    temperature = gas.GetPsatTable().GetTemperatureForPressure(po.GetPoPressure().GetValue());
  // This constructor takes the analysis temperature before the ambient one, the reverse of its
  // base class; both are doubles, so a swap would compile.
  const CEnteredPo source(kCalculatedPo, temperature, kAmbient);
  // Without a tube both free spaces stay 0, and without sample information the density below does
  // too.
  double warm = 0, cold = 0;
  if (const CSampleTube* tube = sample.GetSampleTube()) {
    warm = tube->GetCalibratedWarmFreeSpace();
    cold = tube->GetCalibratedColdFreeSpace();
  }
  double density = 0;
  if (const CGasAdsSmpInfo* info = sample.GetGasAdsSmpInfo()) density = info->GetMass().density.GetValue();
  const CCalculatedFreeSpace fs(source, warm, cold, mass, density, 0.0, 0.0);
  // These two writes replace the entered free spaces the caller has already put in the same
  // fields.
  PutFloat(block, NBlock::kWarmFreeSpace, fs.GetWarmFreeSpace(true));
  PutFloat(block, NBlock::kColdFreeSpace, fs.GetColdFreeSpace(true));
}

}  // namespace

// Leaves the block untouched when the sample, suitable conditions or the configuration are
// missing. The block is not cleared here, so fields skipped by a branch keep what the caller had
// in them. Some fields are written twice, which makes the order of the steps below matter.
void CAnlysisState::BuildAnalysisBlock(CGasAdsSample* sample, const SAnalysisBlockContext& context, uint32_t port,
                                       uint8_t* block) {
  if (!sample) return;
  // The cast gives null both for absent conditions and for conditions of another kind, so one test
  // covers the two.
  const auto* condPtr = dynamic_cast<const CGasAdsAnalysisCond*>(sample->GetAnalysisConditions());
  if (!condPtr || !context.config) return;
  const CGasAdsAnalysisCond& cond = *condPtr;
  const CInstConfigK614& config = *context.config;
  const CAdsorptiveDataSubset& gas = cond.GetAnalysisAdsorptive();
  const SSettings settings = ReadSettings();
  // Looks up the inlet valve by gas name and keeps 16 bits; fields that are one byte wide narrow
  // it again.
  const auto valve = [&config](const CStr& name) { return static_cast<uint16_t>(config.GetInletValve(name)); };

  Put16(block + NBlock::kPort, static_cast<uint16_t>(port));
  Put16(block + NBlock::kGasValve, valve(gas.GetGasName()));
  // Kept beyond this field because the calculated free space further down needs it; it stays 0
  // without sample information.
  double mass = 0;
  if (const CGasAdsSmpInfo* info = sample->GetGasAdsSmpInfo()) mass = info->GetSampleMass().GetValue();
  PutFloat(block, NBlock::kSampleMass, mass);
  // The same limit is written twice, here and again beside the adsorptive's saturation table near
  // the end.
  const double manifold = gas.GetMaxManifoldPressure(0).GetValue();
  PutFloat(block, NBlock::kManifoldPressure, manifold);

  const CGasAdsAnalysisPrep& prep = cond.GetPreparation();
  PutFloat(block, NBlock::kPrepValue1, prep.m_evacuationRate);
  PutFloat(block, NBlock::kPrepValue2, prep.m_evacuationPressure);
  PutFloat(block, NBlock::kVacuumSetpoint, prep.m_vacuumSetpoint.GetValue());
  PutFloat(block, NBlock::kPrepValue3, prep.m_evacuationTime);
  PutFlag(block, NBlock::kPrepFlag1, prep.m_fastEvacuation);
  PutFlag(block, NBlock::kPrepFlag2, prep.m_timedTestEnabled);
  Put16(block + NBlock::kPrepNumber, prep.m_timedTestDuration);

  // The free-space gas: helium, or in a free-space analysis the selection's gas when it is connected.
  block[NBlock::kFreeSpaceValve] = static_cast<uint8_t>(valve(CStr(u"He")));
  // Helium's valve has already been written, so it stays in place unless the selected gas both
  // loads and is connected.
  if (context.kind == 5 && context.selection && !context.selection->gasFile.IsEmpty()) {
    CAdsorptiveDataSubset freeSpaceGas(context.selection->gasFile, 2, 320, CStr(u"N2"));
    if (freeSpaceGas.IsLoaded() && config.IsGasConnected(freeSpaceGas.GetGasName())) {
      block[NBlock::kFreeSpaceValve] = static_cast<uint8_t>(valve(freeSpaceGas.GetGasName()));
      // Written here because the adsorptive's own non-ideality is left out at the end for this
      // kind of analysis. If the selected gas is not usable, these fields stay as they were.
      PutNonIdeality(block, freeSpaceGas);
    }
  }
  const CGasAdsFreespace& fs = cond.GetFreeSpace();
  block[NBlock::kFreeSpaceMeasured] = fs.m_type == kFreeSpaceMeasuredMode ? 1 : 0;
  PutFlag(block, NBlock::kFreeSpaceFlag1, fs.m_evacuateSwitch);
  PutFlag(block, NBlock::kFreeSpaceFlag2, fs.m_outgasSwitch);
  Put16(block + NBlock::kConstant5, 5);
  // Passing through a signed 16-bit type first keeps the bit pattern of a negative duration: -1 is
  // sent as 0xFFFF.
  Put16(block + NBlock::kOutgasDuration, static_cast<uint16_t>(static_cast<int16_t>(fs.m_outgasDuration)));
  PutFloat(block, NBlock::kFreeSpaceFactor, settings.freeSpaceFactor);
  // The entered values go in first for every mode, and only the calculated mode overwrites them,
  // so that call must come after these lines.
  PutFloat(block, NBlock::kWarmFreeSpace, fs.m_warm);
  PutFloat(block, NBlock::kColdFreeSpace, fs.m_cold);
  if (fs.m_type == kFreeSpaceCalculatedMode) PutCalculatedFreeSpace(block, *sample, cond, mass);
  PutFloat(block, NBlock::kEvacuationTime, fs.m_evacuationTime);
  Put32(block + NBlock::kPurgeInterval, static_cast<uint32_t>(settings.purgeInterval));
  Put32(block + NBlock::kPurgeTime, static_cast<uint32_t>(settings.purgeTime));

  const CPoAndTDC& po = cond.GetPoAndT();
  // An option without an analyzer mode leaves the byte already in the block.
  if (const int mode = PoMode(po.m_poOption); mode >= 0) block[NBlock::kPoMode] = static_cast<uint8_t>(mode);
  block[NBlock::kPoValve] = static_cast<uint8_t>(valve(po.m_gasName));
  // The fixed 1000 pairs with the absolute targets, which are divided by the same number.
  PutFloat(block, NBlock::kPo, cond.IsAbsolutePressure() ? 1000.0 : po.GetPoPressure().GetValue());
  PutFloat(block, NBlock::kBathTemperature, po.m_bathTemperature.GetValue());
  // This is the table held with the Po conditions; the adsorptive's own table goes to separate
  // fields below.
  PutPsat(block, NBlock::kPsatPressures, NBlock::kPsatTemperatures, NBlock::kPsatCount, po.m_psatTable);
  PutFloat(block, NBlock::kPoOptionValue, po.m_maxManifoldPressure);

  const CGasAdsAnalysisEquil& equil = cond.GetEquilibration();
  Put16(block + NBlock::kEquilCount, equil.GetEntryCount());
  Put16(block + NBlock::kEquilNumber, equil.GetHighPressureDelay());
  const uint16_t entries = std::min<uint16_t>(equil.GetEntryCount(), static_cast<uint16_t>(NBlock::kMaxListEntries));
  // The two arrays have different strides: intervals take 2 bytes and pressure limits 4, so entry
  // 3 sits at offsets 6 and 12.
  for (uint16_t i = 0; i < entries; ++i) {
    Put16(block + NBlock::kEquilNumbers + 2u * i, equil.GetInterval(i));
    PutFloat(block, NBlock::kEquilValues + 4u * i, equil.GetPressureLimit(i));
  }

  const CGasAdsAnalysisBackf& backfill = cond.GetBackfill();
  block[NBlock::kBackfillValve] = static_cast<uint8_t>(valve(backfill.m_backfillGasName));
  PutFlag(block, NBlock::kBackfillFlag1, backfill.m_backfillSample);
  PutFlag(block, NBlock::kBackfillFlag2, backfill.m_terminationBackfill);
  PutFlag(block, NBlock::kSealPromptEnabled, prep.m_extraPrepOption);
  // Collect type 0 means a pressure table and anything else a dose list. Only one of the two
  // groups is filled, and the byte below tells the reader which.
  const bool byTable = cond.GetCollectType() == 0;
  block[NBlock::kPressureTargets] = byTable ? 1 : 0;
  block[NBlock::kFreeSpaceAnalysis] = context.kind == 5 ? 1 : 0;
  if (byTable)
    PutPressureTargets(block, cond, context, port);
  else
    PutDoseEntries(block, cond);

  PutFloat(block, NBlock::kGasManifoldPressure, manifold);
  PutPsat(block, NBlock::kGasPsatPressures, NBlock::kGasPsatTemperatures, NBlock::kGasPsatCount, gas.GetPsatTable());
  Put32(block + NBlock::kGasMode, gas.GetType() == 1 ? 1 : 0);
  // A free-space analysis must not reach this write, or the adsorptive would replace the values of
  // the free-space gas set earlier.
  if (context.kind != 5) PutNonIdeality(block, gas);
}
