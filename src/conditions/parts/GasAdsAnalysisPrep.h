// The preparation options of the analysis conditions: evacuation, vacuum setpoint, timed test, and on
// products with a heating mantle the heating, its degas steps, the elevator and the backfill gas.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "conditions/parts/DegasTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CPrepBackfillAdsorptiveData;
class CReportDataItemBase;
class CReportPageData;

class CGasAdsAnalysisPrep : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum EElevatorOperation : int32_t { kElevatorOperation0 = 0, kElevatorOperation1 = 1, kElevatorOperation2 = 2 };
  static constexpr uint8_t kVersion = 8;
  // The pressure-form setpoint's maximum while the extended range is on.
  static constexpr double kExtendedVacuumMaximum = 30.0;

  CGasAdsAnalysisPrep(CCoordSubset* owner, const CPrepBackfillAdsorptiveData* backfillGas);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  bool ReadRecord(std::istream& in) override { return ReadMembers(in); }
  bool WriteRecord(std::ostream& out) override { return WriteMembers(out); }

  // The preparation section of the conditions report; answers the last item.
  CReportDataItemBase* AddReportSection(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const {
    return AddReportSection(page, previous, showTitle);
  }
  const CPrepBackfillAdsorptiveData* GetBackfillGas() const { return m_backfillGas; }
  bool HasCapability(uint32_t id) const;

  int16_t m_fastEvacuation = 0;
  double m_evacuationRate = 5.0;
  double m_evacuationPressure = 5.0;
  double m_evacuationTime = 0.1;
  int16_t m_extendedVacuumRange = 0;
  int16_t m_timedTestEnabled = 0;
  uint16_t m_timedTestDuration = 120;
  DVacSet m_vacuumSetpoint;
  TFormattedNumeric<double> m_vacuumSetpointPressure;
  int16_t m_extraPrepOption = 0;
  double m_evacuationRatePerMinute = 300.0;
  int16_t m_heatingEnabled = 0;
  DKTTempTarget m_targetTemperature;
  DHeatingMantleRampRate m_mantleRampRate;
  DKTHoldPress m_holdPressure;
  CDegasTable m_degasSteps{3};
  int32_t m_elevatorOperation = kElevatorOperation0;

 private:
  const STypedNumberDef<double>& VacuumPressureDefinition() const;

  const CPrepBackfillAdsorptiveData* m_backfillGas;
};

// Display and report texts of an elevator operation: 3433 and 0 (empty) outside the list.
uint32_t ElevatorOperationText(int32_t operation);
uint32_t ElevatorOperationReportText(int32_t operation);
