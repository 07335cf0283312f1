// The preparation page of the analysis-conditions editors: evacuation (limited rate and pressure, or
// fast), evacuation time, vacuum setpoint with its extended range, timed test and the further option;
// on products with a heating mantle the heating values and the elevator operation. Which fields exist
// follows the template's controls and the product's capabilities.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CDegasTableEditor;
class CErrorDoubleField;
class CGasAdsAnalysisPrep;
class CPrepBackfillAdsorptiveData;
class CHVCheckField;
class CHVField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CGasAdsAnalysisPrepEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5034;
  static constexpr uint32_t kMantleTemplateId = 5482;
  static constexpr int kFastEvacuationId = 11671;
  static constexpr int kEvacuationRateId = 11672;
  static constexpr int kEvacuationPressureId = 11675;
  static constexpr int kVacuumSetpointId = 11615;
  static constexpr int kExtendedRangeId = 11618;
  static constexpr int kHeatingId = 12509;
  static constexpr int kBackfillGasId = 12507;
  static constexpr uint32_t kOutOfRangeText = 1713;

  // The preparation-backfill gas subset serves the adsorptive chooser of the heating-mantle form.
  CGasAdsAnalysisPrepEditor(uint32_t templateId, CGasAdsAnalysisPrep* record, platform::win::Hwnd parent,
                            const CFileSpec& file, CPrepBackfillAdsorptiveData* backfillGas = nullptr);
  ~CGasAdsAnalysisPrepEditor() override;

  bool OnExtendedRangeChanged(zEvent* event);
  bool OnHeatingChanged(zEvent* event);
  CErrorDoubleField* GetVacuumSetpointField() const { return m_vacuumPressure; }
  CHVNumericEditField<double>* GetVacuumLevelField() const { return m_vacuumLevel; }
  CDegasTableEditor* GetDegasGrid() const { return m_steps; }
  CHVField* GetBackfillGasCombo() const { return m_backfillCombo; }

 private:
  bool HasCapability(uint32_t id) const;
  bool HasControl(int id) const;
  // The pressure-form setpoint's limits: its definition's, with 30 as maximum in the extended range.
  void ApplyVacuumLimits();
  // The heating values are editable exactly while heating is on.
  void ApplyHeatingRule();

  CGasAdsAnalysisPrep* m_record;
  CErrorDoubleField* m_vacuumPressure = nullptr;
  CHVNumericEditField<double>* m_vacuumLevel = nullptr;
  CHVField* m_heatingFields[3] = {};
  CDegasTableEditor* m_steps = nullptr;
  CHVField* m_backfillCombo = nullptr;
  uint16_t m_hubStatus = 0;
};
