/*
 * Keeps three masses of a sample record consistent by one rule, gross = tare + sample, while their
 * fields are edited. A change of the sample mass rewrites the gross mass; a change of either tube
 * mass derives the sample mass as gross minus tare. Both paths then go through Synchronise, which
 * compares private copies of mass and density with the record and redraws when they look
 * different. Fields exist only for controls the dialog has, so the field pointers may be null.
 */
#include "sample/editors/MassFieldsSubEditor.h"

#include <memory>

#include "platform/win/WindowSystem.h"
#include "sample/info/SampleMass.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace {

namespace win = platform::win;

bool HasControl(const CHVEditorBase* editor, int id) {
  const win::Hwnd window = editor ? editor->GetEditorWindow() : win::kNoWindow;
  return window != win::kNoWindow && win::System().GetDlgItem(window, id) != win::kNoWindow;
}

}  // namespace

CMassFieldsSubEditor::CMassFieldsSubEditor(CHVEditorBase* editor, CSampleMass& mass)
    : CSubEditor(editor), m_mass(mass), m_massEcho(mass.sampleMass.GetValue()), m_densityEcho(mass.density.GetValue()) {
  Build(0);
}

// Both copies start at their type's defaults here, so the Synchronise at the end of Build takes
// over the record's values wherever they display differently.
CMassFieldsSubEditor::CMassFieldsSubEditor(CHVEditorBase* editor, CSampleMass& mass, int idOffset)
    : CSubEditor(editor), m_mass(mass) {
  Build(idOffset);
}

void CMassFieldsSubEditor::Build(int offset) {
  CHVEditorBase* editor = GetOwner();
  // The radio pair is looked up without the offset, unlike the value fields. It has to be made
  // before them, because add passes m_massType to the masses that one of its buttons enables.
  if (HasControl(editor, kEnteredId)) {
    // The member is a 32-bit enumeration; the group stores the index of the chosen button.
    auto data = std::make_shared<CTypedFieldData<unsigned int>>(reinterpret_cast<unsigned int*>(&m_mass.massType));
    m_massType = AddRadioField(std::move(data), kEnteredId, kFromTubeMassesId);
  }
  // With offset 1 the sample mass is control 4003, its label 4033 and its unit 4063. The value ids
  // lie six apart, so offsets 0 to 5 keep them distinct; offset 6 would turn 4002 into the tare's
  // 4008. A missing label or unit is passed as 0, a missing value control gives no field.
  const auto add = [&](int id, TFormattedNumeric<double>& number, int enablingButton) {
    const int shifted = id + offset;
    if (!HasControl(editor, shifted)) return static_cast<CHVNumericEditField<double>*>(nullptr);
    const int label = HasControl(editor, shifted + kLabelOffset) ? shifted + kLabelOffset : 0;
    const int unit = HasControl(editor, shifted + kUnitOffset) ? shifted + kUnitOffset : 0;
    return ::AddNumericEditField(*this, shifted, number, label, unit, enablingButton != 0 ? m_massType : nullptr,
                                 enablingButton);
  };
  m_sampleMass = add(kSampleMassId, m_mass.sampleMass, kEnteredId);
  m_tare = add(kTareMassId, m_mass.tareMass, kFromTubeMassesId);
  m_gross = add(kGrossMassId, m_mass.grossMass, kFromTubeMassesId);
  m_echo = add(kEchoId, m_massEcho, 0);
  m_density = add(kDensityId, m_mass.density, 0);
  if (m_echo) m_echo->Enable(false);
  // The echo stays out of this array, so EnableMassFields cannot switch it on again.
  m_valueFields[0] = m_sampleMass;
  m_valueFields[1] = m_tare;
  m_valueFields[2] = m_gross;
  m_valueFields[3] = m_density;
  if (m_sampleMass) m_sampleMass->ChangedEvents().Bind(this, kEventValueChanged, &CMassFieldsSubEditor::OnMassChanged);
  for (CHVNumericEditField<double>* tube : {m_tare, m_gross})
    if (tube) tube->ChangedEvents().Bind(this, kEventValueChanged, &CMassFieldsSubEditor::OnTubeMassChanged);
  if (m_density) m_density->ChangedEvents().Bind(this, kEventValueChanged, &CMassFieldsSubEditor::OnDensityChanged);
  // Building already writes to the record: a stored gross mass that differs from tare + sample is
  // replaced before its control is drawn.
  RecomputeGross();
  if (m_gross) m_gross->UpdateControl();
  Synchronise();
}

void CMassFieldsSubEditor::RecomputeGross() {
  m_mass.grossMass.SetValue(m_mass.tareMass.GetValue() + m_mass.sampleMass.GetValue());
}

// The gross mass is recomputed before the fields are redrawn, so a record changed from outside
// shows a matching sum.
void CMassFieldsSubEditor::Refresh() {
  RecomputeGross();
  for (CHVNumericEditField<double>* field : m_valueFields)
    if (field) field->UpdateControl();
  if (m_echo) m_echo->UpdateControl();
  Synchronise();
}

// Fields whose control has no window are passed over as well; a field with an error keeps its text
// uncommitted and does not stop the others.
void CMassFieldsSubEditor::Commit() {
  for (CHVNumericEditField<double>* field : m_valueFields)
    if (field && field->GetControl() != win::kNoWindow && !field->HasError()) field->CommitChange();
}

void CMassFieldsSubEditor::EnableMassFields(bool enable) {
  for (CHVNumericEditField<double>* field : m_valueFields)
    if (field) field->Enable(enable);
}

// Visibility and enabling go together: showing the fields also enables them, hiding also disables
// them. The echo is not touched.
void CMassFieldsSubEditor::ShowMassFields(bool show) {
  for (CHVNumericEditField<double>* field : m_valueFields)
    if (field) field->Show(show);
  EnableMassFields(show);
}

bool CMassFieldsSubEditor::OnMassChanged(zEvent* /*event*/) {
  RecomputeGross();
  if (m_gross) m_gross->UpdateControl();
  Synchronise();
  return true;
}

// With tare 10 and gross 12.5 the sample mass becomes 2.5. With tare 13 the difference is -0.5 and
// the change is refused; a difference of exactly 0 is refused too.
bool CMassFieldsSubEditor::OnTubeMassChanged(zEvent* event) {
  CHVNumericEditField<double>* tubeFields[] = {m_tare, m_gross};
  const double computed = m_mass.grossMass.GetValue() - m_mass.tareMass.GetValue();
  if (computed <= 0) {
    // A filled tube no heavier than the empty one gives no mass: the field just changed shows the
    // fault and the sample mass keeps its value.
    CHVNumericEditField<double>* changed = event && m_tare && event->id == m_tare->GetControlId() ? m_tare : m_gross;
    if (changed) changed->UpdateValidation(false, kFieldInconsistent, true);
    return true;
  }
  // Both fields are examined, since the user may cure the conflict in the other field than the one
  // marked. Errors of another kind stay as they are.
  for (CHVNumericEditField<double>* field : tubeFields)
    if (field && field->GetErrorCode() == kFieldInconsistent) field->UpdateValidation(true, kFieldValid, true);
  m_mass.sampleMass.SetValue(computed);
  for (CHVNumericEditField<double>* field : tubeFields)
    if (field) field->UpdateControl();
  Synchronise();
  return true;
}

bool CMassFieldsSubEditor::OnDensityChanged(zEvent* /*event*/) {
  Synchronise();
  return false;
}

// The comparison is made on displayed values, so a difference too small to show causes no redraw.
// A change of density alone also redraws the sample mass. The copy must be set before m_echo is
// updated, because that field is bound to it.
void CMassFieldsSubEditor::Synchronise() {
  const bool massSame = m_massEcho.DisplaysSame(m_mass.sampleMass.GetValue());
  const bool densitySame = !m_mass.density.DisplaysDifferently(m_densityEcho.GetValue());
  if (massSame && densitySame) return;
  if (m_sampleMass) m_sampleMass->UpdateControl();
  m_massEcho.SetValue(m_mass.sampleMass.GetValue());
  if (m_echo) m_echo->UpdateControl();
  m_densityEcho.SetValue(m_mass.density.GetValue());
}
