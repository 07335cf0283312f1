/*
 * Holds the preparation options, loads and saves them as versioned records, and prints them as a
 * report section. The constructor and the reader both fall back on the same default values, so a
 * record that lacks a setpoint or the heating block ends up like a fresh object there. Capability
 * ids looked up in the shared state decide which definition the pressure setpoint uses and which
 * report rows appear. Reader and writer share one field order, which must change in both together
 * with the version number.
 */
#include "conditions/parts/GasAdsAnalysisPrep.h"

#include <istream>
#include <ostream>

#include "conditions/ConditionsDescriptions.h"
#include "conditions/NumberTransfer.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

uint32_t ElevatorOperationText(int32_t operation) {
  static constexpr uint32_t kTexts[] = {3454, 3456, 3457};
  return operation >= 0 && operation < 3 ? kTexts[operation] : 3433;
}

// Answers 0 rather than a fallback text for a value outside 0 to 2; AddReportSection tests for
// that 0 and prints an empty cell instead of looking up a text.
uint32_t ElevatorOperationReportText(int32_t operation) {
  static constexpr uint32_t kTexts[] = {8256, 8257, 8258};
  return operation >= 0 && operation < 3 ? kTexts[operation] : 0;
}

// The backfill gas is kept as a plain pointer that this class does not delete, so it must outlive
// this object; null is accepted and gives an empty gas name in the report. The setpoint needs some
// definition at initialization, and SetDefaults then replaces it with the one the capabilities
// call for.
CGasAdsAnalysisPrep::CGasAdsAnalysisPrep(CCoordSubset* owner, const CPrepBackfillAdsorptiveData* backfillGas)
    : CLinkSubsetOptions(owner), m_vacuumSetpointPressure(&PrepVacuumTargetDef()), m_backfillGas(backfillGas) {
  RegisterConditionsDescriptions();
  CGasAdsAnalysisPrep::SetDefaults();
}

bool CGasAdsAnalysisPrep::HasCapability(uint32_t id) const { return GetSharedState().HasCapability(id) != 0; }

// Capability 0x422 selects the alternative definition. SetDefaults and ReadMembers both go through
// here, so a default setpoint gets the same definition on either path.
const STypedNumberDef<double>& CGasAdsAnalysisPrep::VacuumPressureDefinition() const {
  return HasCapability(0x422) ? PrepVacuumTargetAltDef() : PrepVacuumTargetDef();
}

void CGasAdsAnalysisPrep::SetDefaults() {
  m_fastEvacuation = 0;
  m_evacuationRate = 5.0;
  m_evacuationPressure = 5.0;
  m_evacuationTime = 0.1;
  m_extendedVacuumRange = 0;
  m_timedTestEnabled = 0;
  m_timedTestDuration = 120;
  m_vacuumSetpoint = DVacSet();
  // Rebuilt as a whole rather than assigned a number, so that the definition is chosen again from
  // the current capabilities.
  m_vacuumSetpointPressure = TFormattedNumeric<double>(&VacuumPressureDefinition());
  m_extraPrepOption = 0;
  m_evacuationRatePerMinute = 300.0;
  m_heatingEnabled = 0;
  m_targetTemperature = DKTTempTarget();
  m_mantleRampRate = DHeatingMantleRampRate();
  m_holdPressure = DKTHoldPress();
  m_degasSteps.Empty();
  m_degasSteps.SetKind(3);
  m_elevatorOperation = kElevatorOperation0;
}

// Reads the fields in stored order, with the stored version deciding which are present. A version
// 5 record, for example, has the rate per minute and the heating block but no pressure setpoint,
// which gets its default, and no extended range flag.
bool CGasAdsAnalysisPrep::ReadMembers(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  archive.Transfer(m_fastEvacuation);
  archive.Transfer(m_evacuationRate);
  archive.Transfer(m_evacuationPressure);
  archive.Transfer(m_evacuationTime);
  if (v >= 7) archive.Transfer(m_extendedVacuumRange);
  archive.Transfer(m_timedTestEnabled);
  archive.Transfer(m_timedTestDuration);
  if (v >= 3)
    archive.Transfer(m_extraPrepOption);
  else
    m_extraPrepOption = 0;
  if (v >= 2)
    TransferNumber(archive, m_vacuumSetpoint);
  else
    m_vacuumSetpoint = DVacSet();
  if (v >= 6)
    TransferNumber(archive, m_vacuumSetpointPressure);
  else
    m_vacuumSetpointPressure = TFormattedNumeric<double>(&VacuumPressureDefinition());
  if (v >= 4) archive.Transfer(m_evacuationRatePerMinute);
  if (v >= 5) {
    // Versions 5 to 7 carry a 16-bit value ahead of the heating flag that is no longer kept. It
    // must still be consumed, or the heating flag and everything after it would be read two bytes
    // too early.
    if (v <= 7) {
      uint16_t discarded = 0;
      archive.Transfer(discarded);
    }
    archive.Transfer(m_heatingEnabled);
    TransferNumber(archive, m_targetTemperature);
    TransferNumber(archive, m_mantleRampRate);
    TransferNumber(archive, m_holdPressure);
    // The step table is read only while the stream is still good, so a failure in an earlier field
    // does not reach the table's own reading.
    if (archive.IsGood()) archive.Transfer(m_degasSteps);
    archive.Transfer(m_elevatorOperation);
  } else {
    m_heatingEnabled = 0;
    m_targetTemperature = DKTTempTarget();
    m_mantleRampRate = DHeatingMantleRampRate();
    m_holdPressure = DKTHoldPress();
    m_degasSteps.Empty();
    m_elevatorOperation = kElevatorOperation0;
  }
  // Set after both branches, so the table has kind 3 whether its steps were read or emptied.
  m_degasSteps.SetKind(3);
  return archive.IsGood();
}

// Writes the version 8 layout without conditions: the order matches ReadMembers, and the 16-bit
// value of versions 5 to 7 is left out.
bool CGasAdsAnalysisPrep::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_fastEvacuation);
  archive.Transfer(m_evacuationRate);
  archive.Transfer(m_evacuationPressure);
  archive.Transfer(m_evacuationTime);
  archive.Transfer(m_extendedVacuumRange);
  archive.Transfer(m_timedTestEnabled);
  archive.Transfer(m_timedTestDuration);
  archive.Transfer(m_extraPrepOption);
  TransferNumber(archive, m_vacuumSetpoint);
  TransferNumber(archive, m_vacuumSetpointPressure);
  archive.Transfer(m_evacuationRatePerMinute);
  archive.Transfer(m_heatingEnabled);
  TransferNumber(archive, m_targetTemperature);
  TransferNumber(archive, m_mantleRampRate);
  TransferNumber(archive, m_holdPressure);
  archive.Transfer(m_degasSteps);
  archive.Transfer(m_elevatorOperation);
  return archive.IsGood();
}

CReportDataItemBase* CGasAdsAnalysisPrep::AddReportSection(CReportPageData* page, CReportDataItemBase* previous,
                                                           bool showTitle) const {
  const bool perMinute = HasCapability(0x406);
  const bool mantle = HasCapability(0x411);
  CReportLabelValueTable table(showTitle, page, CStr::CStrFromId(6665), 75, 775);
  // Fast evacuation counts only without both capabilities. With the flag set and neither present,
  // the report shows the yes/no row and drops the rate and pressure rows, while the evacuation
  // time row still follows.
  const bool fast = !perMinute && !mantle && m_fastEvacuation != 0;
  if (mantle) table.AddTextRowById(6714, m_backfillGas ? m_backfillGas->GetGasName() : CStr());
  if (!perMinute && !mantle) table.AddYesNoRow(6666, m_fastEvacuation != 0);
  if (!fast) {
    if (perMinute)
      table.AddTextRowById(6667, DEvacRateMin(m_evacuationRatePerMinute).FormatWithUnit());
    else if (HasCapability(0x40C))
      table.AddTextRowById(6667, DEvacRate(m_evacuationRate).FormatWithUnit());
    if (HasCapability(0x40F)) table.AddTextRowById(6670, DEvacPress(m_evacuationPressure).FormatWithUnit());
  }
  // The mantle capability reports the setpoint in its pressure form; other products report the
  // second form, and only with capability 0x40F.
  if (mantle)
    table.AddTextRowById(6717, m_vacuumSetpointPressure.FormatWithUnit());
  else if (HasCapability(0x40F))
    table.AddTextRowById(6716, m_vacuumSetpoint.FormatWithUnit());
  table.AddNumberRow(6671, 2, m_evacuationTime, CStr::CStrFromId(perMinute ? 10279 : 10277));
  if (mantle) {
    table.AddYesNoRow(8830, m_extendedVacuumRange != 0);
    table.AddYesNoRow(8254, m_heatingEnabled != 0);
    if (m_heatingEnabled != 0) {
      table.AddTextRowById(8339, m_targetTemperature.FormatWithUnit());
      table.AddTextRowById(8338, m_mantleRampRate.FormatWithUnit());
      table.AddTextRowById(8347, m_holdPressure.FormatWithUnit());
    }
  }
  // Each placed block becomes the anchor of the next: first table, then the degas steps when
  // heating is on, then the untitled second table, whose last item is returned.
  CReportDataItemBase* last = table.PlaceAfter(previous);
  if (mantle && m_heatingEnabled != 0) last = m_degasSteps.AddReportRows(page, last, CStr());
  CReportLabelValueTable second(page, CStr(), 75, 775);
  second.HideTitle();
  if (HasCapability(0x409)) {
    second.AddYesNoRow(6680, m_timedTestEnabled != 0);
    if (m_timedTestEnabled != 0) second.AddNumberRow(6681, 0, m_timedTestDuration, CStr::CStrFromId(10278));
  }
  if (!mantle) {
    if (HasCapability(0x40D)) second.AddYesNoRow(6718, m_extraPrepOption != 0);
  } else {
    // An elevator operation outside the list gives 0, and the row is kept with an empty value.
    const uint32_t text = ElevatorOperationReportText(m_elevatorOperation);
    second.AddTextRowById(8255, text ? CStr::CStrFromId(text) : CStr());
  }
  return second.PlaceAfter(last);
}
