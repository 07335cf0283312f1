/*
 * Builds the preparation page for one CGasAdsAnalysisPrep record, choosing fields by the
 * template's controls and the record's capabilities. The constructor adds and locks the fields,
 * sets the vacuum limits, attaches the fields, hides unsupported controls, asks the hub for its
 * status and finally applies the heating rule. Afterwards two checkbox handlers keep dependent
 * fields in step: one for the setpoint's limits, one for the heating values and the degas grid.
 * Both read their flag from the record, not from the checkbox, so the record must already hold the
 * new value when they run.
 */
#include "conditions/editors/analysis/GasAdsAnalysisPrepEditor.h"

#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/combos/AdsorptiveComboHook.h"
#include "conditions/editors/tables/DegasTableEditor.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "foundation/numbers/UnitSelection.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/ErrorDoubleField.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace {

// A numeric field in the display unit of the list (none: the stored value as it is), ranged in
// internal units.
std::unique_ptr<CHVNumericEditField<double>> RangedField(int id, double* value, int width, int decimals, double minimum,
                                                         double maximum, const CUnitList& units, int labelId,
                                                         int unitId) {
  auto field = std::make_unique<CHVNumericEditField<double>>(id, value, width, decimals, labelId, unitId, units);
  field->SetLimits(minimum, maximum);
  return field;
}

}  // namespace

CGasAdsAnalysisPrepEditor::CGasAdsAnalysisPrepEditor(uint32_t templateId, CGasAdsAnalysisPrep* record,
                                                     platform::win::Hwnd parent, const CFileSpec& file,
                                                     CPrepBackfillAdsorptiveData* backfillGas)
    : CHVEditor(templateId, ContainerOfWindow(parent), record, file, {}, parent), m_record(record) {
  CGasAdsAnalysisPrep& r = *m_record;
  // Mask 5 is mask 7 without bit 2. Fast evacuation, the backfill gas and the heating checkbox use
  // 7 in either case, so kEditWhileShared does not loosen their locks.
  const uint16_t lock = HasCapability(NCapability::kEditWhileShared) ? 5 : 7;
  const bool perMinute = HasCapability(NCapability::kEvacuationRatePerMinute);
  // Null passes through, so a field whose control is absent can be handed over unchecked, as
  // happens with the timed test; returning the field lets the calls nest.
  const auto locked = [&](CHVField* field, uint16_t mask) {
    if (field) AddStateLock(field, mask);
    return field;
  };

  CHVCheckField* fast = nullptr;
  if (HasControl(kFastEvacuationId))
    fast = static_cast<CHVCheckField*>(locked(AddCheckField(&r.m_fastEvacuation, kFastEvacuationId), 7));
  // The two rates are separate record members with their own ranges, 1 to 1000 for the per-minute
  // one and 1 to 50 for the other. The one control edits whichever member the capability selects.
  if (HasControl(kEvacuationRateId)) {
    CHVField* rate = perMinute ? Add(RangedField(kEvacuationRateId, &r.m_evacuationRatePerMinute, 6, 1, 1.0, 1000.0,
                                                 GetUT_GasPressureRateMin(), 11673, 11674))
                               : Add(RangedField(kEvacuationRateId, &r.m_evacuationRate, 5, 1, 1.0, 50.0,
                                                 GetUT_GasPressureRate(), 11673, 11674));
    locked(rate, lock);
    // The rate and the pressure below describe limited evacuation, so both give way when fast
    // evacuation is checked.
    if (fast) fast->EnableWhenUnchecked(rate);
  }
  if (HasControl(11601))
    locked(Add(RangedField(11601, &r.m_evacuationTime, 6, 2, 0.0, 999.0, CUnitList(), 11602, 11610)), lock);
  if (HasControl(kEvacuationPressureId)) {
    CHVField* pressure = locked(Add(RangedField(kEvacuationPressureId, &r.m_evacuationPressure, 4, 1, 0.5, 30.0,
                                                GetUT_GasPressure(), 11676, 11677)),
                                lock);
    if (fast) fast->EnableWhenUnchecked(pressure);
  }
  // With the per-minute rate, none of the fields in this block are created, even if the template
  // has their controls. Both vacuum pointers then stay null, which ApplyVacuumLimits allows for.
  if (!perMinute) {
    if (HasControl(kVacuumSetpointId)) {
      // The same control edits one of two record members, so at most one of m_vacuumLevel and
      // m_vacuumPressure is set.
      if (HasCapability(NCapability::kVacuumLevel)) {
        m_vacuumLevel = ::AddNumericEditField(*this, kVacuumSetpointId, r.m_vacuumSetpoint, 11616, 11617);
        locked(m_vacuumLevel, lock);
      } else {
        m_vacuumPressure =
            Add(std::make_unique<CErrorDoubleField>(kVacuumSetpointId, r.m_vacuumSetpointPressure, 11616, 11617));
        locked(m_vacuumPressure, lock);
      }
    }
    if (HasControl(kExtendedRangeId)) {
      CHVCheckField* extended = AddCheckField(&r.m_extendedVacuumRange, kExtendedRangeId);
      extended->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsAnalysisPrepEditor::OnExtendedRangeChanged);
      locked(extended, lock);
    }
    CHVCheckField* timed = HasControl(11611) ? AddCheckField(&r.m_timedTestEnabled, 11611) : nullptr;
    locked(timed, lock);
    if (HasControl(11612)) {
      auto duration =
          std::make_unique<CHVNumericEditField<uint16_t>>(11612, &r.m_timedTestDuration, 7, 0, 11613, 11614);
      duration->SetLimits(1, 10000);
      CHVField* field = locked(Add(std::move(duration)), lock);
      if (timed) timed->EnableWhenChecked(field);
    }
    if (HasControl(11620)) locked(AddCheckField(&r.m_extraPrepOption, 11620), lock);
  }
  if (HasCapability(NCapability::kHeatingMantle)) {
    locked(AddStaticField(11707), 7);
    // The combo exists only if the caller passed a gas subset, the control is present and the
    // maker returns a field; otherwise m_backfillCombo stays null. Without kBlends, pure gases
    // only are requested.
    if (backfillGas && HasControl(kBackfillGasId))
      if (std::unique_ptr<CHVField> combo =
              MakeAdsorptiveCombo(kBackfillGasId, *backfillGas, !HasCapability(NCapability::kBlends)))
        m_backfillCombo = locked(Add(std::move(combo)), 7);
    CHVCheckField* heating = AddCheckField(&r.m_heatingEnabled, kHeatingId);
    heating->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsAnalysisPrepEditor::OnHeatingChanged);
    locked(heating, 7);
    if (HasControl(CDegasTableEditor::kGridId)) {
      m_steps = new CDegasTableEditor(this, CDegasTableEditor::kGridId, r.m_degasSteps);  // owned by the editor
      m_steps->AttachButtons(2162, 2164, 2163, 2160);
    }
    m_heatingFields[0] = locked(::AddNumericEditField(*this, 204, r.m_targetTemperature, 203, 205), lock);
    m_heatingFields[1] = locked(::AddNumericEditField(*this, 201, r.m_mantleRampRate, 200, 202), lock);
    m_heatingFields[2] = locked(::AddNumericEditField(*this, 228, r.m_holdPressure, 227, 229), lock);
    locked(AddStaticField(12673), lock);
    // The three buttons 12511 to 12513 cover the values 0 to 2. A stored 5 or -1 is reset to 0 in
    // the record itself before the field is bound, so opening the page can change the record.
    if (r.m_elevatorOperation < 0 || r.m_elevatorOperation > 2) r.m_elevatorOperation = 0;
    locked(AddRadioField(
               std::make_shared<CTypedFieldData<unsigned int>>(reinterpret_cast<unsigned int*>(&r.m_elevatorOperation)),
               12511, 12513),
           lock);
  }
  // The checkbox handler runs only on a change, so a record that already has the extended range
  // set needs its limits applied here.
  ApplyVacuumLimits();
  AttachFields();
  auto& windows = platform::win::System();
  // Both ends of the ID range are included, and IDs without a control are skipped. Only the
  // windows are hidden; the fields behind them stay part of the editor.
  const auto hide = [&](int first, int last) {
    for (int id = first; id <= last; ++id)
      if (platform::win::Hwnd h = windows.GetDlgItem(GetSafeHwnd(), id); h != platform::win::kNoWindow)
        windows.ShowWindow(h, platform::win::SW_HIDE);
  };
  if (!HasCapability(NCapability::kDoseOptions)) hide(11672, 11674);
  if (!HasCapability(NCapability::kVacuumSetpoint)) hide(11615, 11617);
  if (CHVIHub* hub = GetHub(); hub && !GetHubIdentity().IsEmpty()) {
    uint16_t status = 0;
    if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted) {
      // ApplyHeatingRule reads this member, so it must run after the query: earlier it would see 0
      // and, with heating on, make the grid editable under status 1.
      m_hubStatus = status;
      ApplyStateLocks(status, true);
    }
  }
  if (HasCapability(NCapability::kHeatingMantle)) ApplyHeatingRule();
}

CGasAdsAnalysisPrepEditor::~CGasAdsAnalysisPrepEditor() = default;

bool CGasAdsAnalysisPrepEditor::HasCapability(uint32_t id) const { return m_record->HasCapability(id); }

bool CGasAdsAnalysisPrepEditor::HasControl(int id) const {
  return platform::win::System().GetDlgItem(GetSafeHwnd(), id) != platform::win::kNoWindow;
}

// The flag moves only the maximum; the minimum comes from the setpoint's definition in both cases.
void CGasAdsAnalysisPrepEditor::ApplyVacuumLimits() {
  const bool extended = m_record->m_extendedVacuumRange != 0;
  if (m_vacuumPressure) {
    const auto& definition = m_record->m_vacuumSetpointPressure.GetDefinition();
    m_vacuumPressure->SetLimits(definition.minimum,
                                extended ? CGasAdsAnalysisPrep::kExtendedVacuumMaximum : definition.maximum);
  }
  // The vacuum-level form takes the same rule where the page offers the extended range.
  if (m_vacuumLevel && HasControl(kExtendedRangeId)) {
    const auto& definition = m_record->m_vacuumSetpoint.GetDefinition();
    m_vacuumLevel->SetLimits(definition.minimum,
                             extended ? CGasAdsAnalysisPrep::kExtendedVacuumMaximum : definition.maximum);
  }
}

bool CGasAdsAnalysisPrepEditor::OnExtendedRangeChanged(zEvent* /*event*/) {
  ApplyVacuumLimits();
  SetModified(true);
  // The new limits can leave the existing setpoint out of range, so the status line reports that
  // at once and is emptied otherwise. The vacuum-level form writes no message here.
  if (m_vacuumPressure)
    SetStatusText(m_vacuumPressure->IsValueOutOfLimits() ? CStr::CStrFromId(kOutOfRangeText) : CStr());
  return true;
}

void CGasAdsAnalysisPrepEditor::ApplyHeatingRule() {
  const bool heating = m_record->m_heatingEnabled != 0;
  for (CHVField* field : m_heatingFields)
    if (field) field->Enable(heating);
  // The grid needs both heating on and a hub status other than 1 to be editable.
  if (m_steps) m_steps->SetReadOnly(!heating || m_hubStatus == 1);
}

bool CGasAdsAnalysisPrepEditor::OnHeatingChanged(zEvent* /*event*/) {
  ApplyHeatingRule();
  return true;
}
