/*
 * Holds the preparation options of an analysis, stores and loads them, and prints them as a report
 * section. Construction registers the descriptions and then sets the defaults. Loading and saving
 * pass the members through a CDataArchive in one shared order, and loading also branches on the
 * stored version. Capabilities of the shared state choose the definition of the vacuum setpoint
 * pressure and decide which rows the report shows.
 */
#include "conditions/GasAdsAnalysisPrep.h"

#include <istream>
#include <ostream>

#include "conditions/BackfillAdsorptiveData.h"
#include "conditions/ConditionsDescriptions.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Serves both directions. The archive carries a bare double, so a load rebuilds the number with
// the definition it already had. After a failed read the number stays as it was.
void TransferNumber(CDataArchive& archive, TFormattedNumeric<double>& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = TFormattedNumeric<double>(number.GetDefinitionPtr(), value);
}

}  // namespace

// Codes 0 to 2 index the table, so 1 gives 3456; a negative or larger code falls back to 3433.
uint32_t ElevatorOperationText(int32_t operation) {
  static constexpr uint32_t kTexts[] = {3454, 3456, 3457};
  return operation >= 0 && operation < 3 ? kTexts[operation] : 3433;
}

// Answers 0 for a code outside 0 to 2, which AddReportSection prints as an empty value.
uint32_t ElevatorOperationReportText(int32_t operation) {
  static constexpr uint32_t kTexts[] = {8256, 8257, 8258};
  return operation >= 0 && operation < 3 ? kTexts[operation] : 0;
}

// The definition given to VacuumSetpointPressure here is only a start: SetDefaults replaces it
// with the one the capability selects. backfillGas may be null, and the report then shows an empty
// gas name.
CGasAdsAnalysisPrep::CGasAdsAnalysisPrep(CCoordSubset* owner, const CPrepBackfillAdsorptiveData* backfillGas)
    : CLinkSubsetOptions(owner), VacuumSetpointPressure(&PrepVacuumTargetDef()), m_backfillGas(backfillGas) {
  RegisterConditionsDescriptions();
  CGasAdsAnalysisPrep::SetDefaults();
}

bool CGasAdsAnalysisPrep::HasCapability(uint32_t id) const { return GetSharedState().HasCapability(id) != 0; }

// Used by SetDefaults and by loads of versions below 6, so both give the setpoint the definition
// that matches capability 0x422.
const STypedNumberDef<double>& CGasAdsAnalysisPrep::VacuumPressureDefinition() const {
  return HasCapability(0x422) ? PrepVacuumTargetAltDef() : PrepVacuumTargetDef();
}

void CGasAdsAnalysisPrep::SetDefaults() {
  FastEvacuation = 0;
  EvacuationRate = 5.0;
  EvacuationPressure = 5.0;
  EvacuationTime = 0.1;
  ExtendedVacuumRange = 0;
  TimedTestEnabled = 0;
  TimedTestDuration = 120;
  VacuumSetpoint = DVacSet();
  VacuumSetpointPressure = TFormattedNumeric<double>(&VacuumPressureDefinition());
  ExtraPrepOption = 0;
  EvacuationRatePerMinute = 300.0;
  HeatingEnabled = 0;
  TargetTemperature = DKTTempTarget();
  MantleRampRate = DHeatingMantleRampRate();
  HoldPressure = DKTHoldPress();
  DegasSteps.Empty();
  // ReadMembers sets the same kind after a load, so the steps end with kind 3 on either path.
  DegasSteps.SetKind(3);
  ElevatorOperation = kElevatorOperation0;
}

// The order of the transfers is the stream layout and must match WriteMembers. Values go straight
// into the members, so a failed read leaves those already transferred changed.
bool CGasAdsAnalysisPrep::ReadMembers(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  archive.Transfer(FastEvacuation);
  archive.Transfer(EvacuationRate);
  archive.Transfer(EvacuationPressure);
  archive.Transfer(EvacuationTime);
  // An older stream lacks this word, and the member keeps the value it had before the read. The
  // per-minute rate below version 4 behaves the same way.
  if (v >= 7) archive.Transfer(ExtendedVacuumRange);
  archive.Transfer(TimedTestEnabled);
  archive.Transfer(TimedTestDuration);
  if (v >= 3)
    archive.Transfer(ExtraPrepOption);
  else
    ExtraPrepOption = 0;
  if (v >= 2)
    TransferNumber(archive, VacuumSetpoint);
  else
    VacuumSetpoint = DVacSet();
  if (v >= 6)
    TransferNumber(archive, VacuumSetpointPressure);
  else
    VacuumSetpointPressure = TFormattedNumeric<double>(&VacuumPressureDefinition());
  if (v >= 4) archive.Transfer(EvacuationRatePerMinute);
  if (v >= 5) {
    // Versions 5 to 7 hold one more 16-bit word ahead of HeatingEnabled. It must be consumed, or
    // each later member would be read two bytes too early. Version 8 goes straight to
    // HeatingEnabled.
    if (v <= 7) {
      uint16_t discarded = 0;
      archive.Transfer(discarded);
    }
    archive.Transfer(HeatingEnabled);
    TransferNumber(archive, TargetTemperature);
    TransferNumber(archive, MantleRampRate);
    TransferNumber(archive, HoldPressure);
    if (archive.IsGood()) archive.Transfer(DegasSteps);
    archive.Transfer(ElevatorOperation);
  } else {
    HeatingEnabled = 0;
    TargetTemperature = DKTTempTarget();
    MantleRampRate = DHeatingMantleRampRate();
    HoldPressure = DKTHoldPress();
    DegasSteps.Empty();
    ElevatorOperation = kElevatorOperation0;
  }
  // Stands after both branches, so the kind does not depend on the stored version.
  DegasSteps.SetKind(3);
  return archive.IsGood();
}

// Writes the newest layout without looking at the stored version. A member added here needs a
// version test at the same place in ReadMembers.
bool CGasAdsAnalysisPrep::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(FastEvacuation);
  archive.Transfer(EvacuationRate);
  archive.Transfer(EvacuationPressure);
  archive.Transfer(EvacuationTime);
  archive.Transfer(ExtendedVacuumRange);
  archive.Transfer(TimedTestEnabled);
  archive.Transfer(TimedTestDuration);
  archive.Transfer(ExtraPrepOption);
  TransferNumber(archive, VacuumSetpoint);
  TransferNumber(archive, VacuumSetpointPressure);
  archive.Transfer(EvacuationRatePerMinute);
  archive.Transfer(HeatingEnabled);
  TransferNumber(archive, TargetTemperature);
  TransferNumber(archive, MantleRampRate);
  TransferNumber(archive, HoldPressure);
  archive.Transfer(DegasSteps);
  archive.Transfer(ElevatorOperation);
  return archive.IsGood();
}

// Builds two tables with the degas step rows between them. Each piece is placed after the item the
// one before it returned, and the last item is the answer, so the caller can chain further
// sections.
CReportDataItemBase* CGasAdsAnalysisPrep::AddReportSection(CReportPageData* page, CReportDataItemBase* previous,
                                                           bool showTitle) const {
  const bool perMinute = HasCapability(0x406);
  const bool mantle = HasCapability(0x411);
  CReportLabelValueTable table(showTitle, page, CStr::CStrFromId(6665), 75, 775);
  // Fast evacuation counts only without capabilities 0x406 and 0x411; otherwise a stored switch is
  // ignored. When it counts, the rate and pressure rows are left out.
  const bool fast = !perMinute && !mantle && FastEvacuation != 0;
  if (mantle) table.AddTextRowById(6714, m_backfillGas ? m_backfillGas->GetGasName() : CStr());
  if (!perMinute && !mantle) table.AddYesNoRow(6666, FastEvacuation != 0);
  if (!fast) {
    // The per-minute rate takes precedence over the plain one; with neither 0x406 nor 0x40C there
    // is no rate row.
    if (perMinute)
      table.AddTextRowById(6667, DEvacRateMin(EvacuationRatePerMinute).FormatWithUnit());
    else if (HasCapability(0x40C))
      table.AddTextRowById(6667, DEvacRate(EvacuationRate).FormatWithUnit());
    if (HasCapability(0x40F)) table.AddTextRowById(6670, DEvacPress(EvacuationPressure).FormatWithUnit());
  }
  if (mantle)
    table.AddTextRowById(6717, VacuumSetpointPressure.FormatWithUnit());
  else if (HasCapability(0x40F))
    table.AddTextRowById(6716, VacuumSetpoint.FormatWithUnit());
  // The capability changes only the unit text; the stored time is printed without conversion.
  table.AddNumberRow(6671, 2, EvacuationTime, CStr::CStrFromId(perMinute ? 10279 : 10277));
  if (mantle) {
    table.AddYesNoRow(8830, ExtendedVacuumRange != 0);
    table.AddYesNoRow(8254, HeatingEnabled != 0);
    if (HeatingEnabled != 0) {
      table.AddTextRowById(8339, TargetTemperature.FormatWithUnit());
      table.AddTextRowById(8338, MantleRampRate.FormatWithUnit());
      table.AddTextRowById(8347, HoldPressure.FormatWithUnit());
    }
  }
  CReportDataItemBase* last = table.PlaceAfter(previous);
  // last must move on to the step rows before the second table is placed, or that table would be
  // positioned by the first one.
  if (mantle && HeatingEnabled != 0) last = DegasSteps.AddReportRows(page, last, CStr());
  CReportLabelValueTable second(page, CStr(), 75, 775);
  second.HideTitle();
  if (HasCapability(0x409)) {
    second.AddYesNoRow(6680, TimedTestEnabled != 0);
    if (TimedTestEnabled != 0) second.AddNumberRow(6681, 0, TimedTestDuration, CStr::CStrFromId(10278));
  }
  if (!mantle) {
    if (HasCapability(0x40D)) second.AddYesNoRow(6718, ExtraPrepOption != 0);
  } else {
    // The row appears even for an unlisted code, with an empty value.
    const uint32_t text = ElevatorOperationReportText(ElevatorOperation);
    second.AddTextRowById(8255, text ? CStr::CStrFromId(text) : CStr());
  }
  return second.PlaceAfter(last);
}
