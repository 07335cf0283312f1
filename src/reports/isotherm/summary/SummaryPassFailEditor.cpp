/*
 * Builds and runs the dialog for one pass/fail entry, with most fields bound directly to the
 * entry's members. The two limits are edited in working copies, because their typed number changes
 * with the kind. Attaching the fields, or choosing another kind, rebinds both copies and the
 * entry's limits to the typed number of the current kind. CanOk copies the edited limits back into
 * the entry.
 */
#include "reports/isotherm/summary/SummaryPassFailEditor.h"

#include <memory>

#include "foundation/numbers/UnitSelection.h"
#include "reports/isotherm/summary/SummaryPassFail.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace {

// The two kinds that own a pressure field; the constructor enables each field only while the radio
// button of its kind is checked.
constexpr int kAdsPressureKind = 7;
constexpr int kDesPressureKind = 8;

// The word of the shared pore-dimension unit selection.
CStr PoreDimensionWord() {
  switch (GetUnitSelection_BJHPoreDim()->GetSelectedId()) {
    case 30: return CStr::CStrFromId(6178);
    case 31: return CStr::CStrFromId(6179);
    case 29: return CStr::CStrFromId(6180);
    default: return CStr();
  }
}

}  // namespace

CSummaryPassFailEditor::CSummaryPassFailEditor(CHVEditorBase* parent, CSummaryPassFail& entry, uint32_t templateId,
                                               int entryIndex)
    : CMessageFormDlg(parent ? parent->GetEditorWindow() : platform::win::kNoWindow, templateId),
      m_parent(parent),
      m_entry(entry),
      m_entryIndex(entryIndex),
      m_upper(entry.m_upperLimit),
      m_lower(entry.m_lowerLimit) {
  // A kind outside the table has no radio button, so the entry itself is set to kind 0 before the
  // group is bound to it.
  if (m_entry.m_kind >= kPassFailKindCount) m_entry.m_kind = 0;
  // The button id is 11501 plus the kind: kind 0 is 11501, kind 30 is 11531.
  m_kindField = AddRadioField(&m_entry.m_kind, kFirstKindId, kFirstKindId + kPassFailKindCount - 1);
  for (auto [id, member, kind] : {std::tuple{kAdsPressureId, &m_entry.m_adsPoreVolumePressure, kAdsPressureKind},
                                  std::tuple{kDesPressureId, &m_entry.m_desPoreVolumePressure, kDesPressureKind}}) {
    auto field = std::make_unique<CHVNumericEditField<double>>(id, member, 11, 9, 0, id + 1, GetUT_RelativePressure());
    // Keeps the relative pressure strictly between 0 and 1.
    field->SetLimits(1e-9, 0.9998);
    if (CHVNumericEditField<double>* added = Add(std::move(field)))
      m_kindField->EnableWhenChecked(added, kFirstKindId + kind);
  }
  CHVCheckField* upperOn = AddCheckField(&m_entry.m_upperLimitOn, kUpperOnId);
  m_upperField = AddNumericEditField(m_upper, kUpperLimitId, 0, 11563);
  CHVField* upperMessage = AddTextEditField(kUpperMessageId, &m_entry.m_upperFailMessage, 80);
  CHVCheckField* lowerOn = AddCheckField(&m_entry.m_lowerLimitOn, kLowerOnId);
  m_lowerField = AddNumericEditField(m_lower, kLowerLimitId, 0, 11565);
  CHVField* lowerMessage = AddTextEditField(kLowerMessageId, &m_entry.m_lowerFailMessage, 80);
  // A limit and its message can be edited only while the limit's switch is on.
  if (upperOn) {
    upperOn->EnableWhenChecked(m_upperField);
    upperOn->EnableWhenChecked(upperMessage);
  }
  if (lowerOn) {
    lowerOn->EnableWhenChecked(m_lowerField);
    lowerOn->EnableWhenChecked(lowerMessage);
  }
  for (int id : kUnitWordIds) AddStaticField(id, PoreDimensionWord());
  m_kindField->ChangedEvents().Bind(this, kEventValueChanged, &CSummaryPassFailEditor::OnKindChanged);
}

bool CSummaryPassFailEditor::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  // The second call of RebindLimits' two uses: opening the dialog changes only the typed number,
  // and the values survive.
  RebindLimits(false);
  return attached;
}

void CSummaryPassFailEditor::UpdateLimitTypes() { RebindLimits(true); }

// Takes the kind from the entry, so the new kind must be stored there before this runs. With
// resetValues a limit of 5 becomes the new kind's default; without it the 5 stays and only its
// definition is replaced.
void CSummaryPassFailEditor::RebindLimits(bool resetValues) {
  for (auto [working, stored, field] : {std::tuple{&m_upper, &m_entry.m_upperLimit, m_upperField},
                                        std::tuple{&m_lower, &m_entry.m_lowerLimit, m_lowerField}}) {
    const TFormattedNumeric<double> limit = GetLimitValueForKind(m_entry);
    *working = resetValues ? limit : TFormattedNumeric<double>(limit.GetDefinitionPtr(), working->GetValue());
    *stored = *working;
    if (field) field->UpdateControl();
  }
}

bool CSummaryPassFailEditor::OnKindChanged(zEvent* /*event*/) {
  UpdateLimitTypes();
  return false;
}

bool CSummaryPassFailEditor::CanOk() {
  m_entry.m_upperLimit = m_upper;
  m_entry.m_lowerLimit = m_lower;
  // The parent may be null, in which case there is no one to tell.
  if (IsModified() && m_parent) m_parent->SetModified(true);
  return true;
}
