/*
 * Edits an analysis-conditions record with its pressure table as the main grid, and opens the
 * editors of the other parts from buttons. The constructor adds the fields, binds the handlers,
 * attaches the fields and then applies the hub's locks. On a click, a static chooser turns
 * capabilities into a dialog template and m_parts.Open is given a function that creates the child
 * editor. Pointers to the child editors let a change of the absolute-pressure flag reach them, so
 * they must not outlive those editors. A matching hub notice closes child editors and sets the
 * read-only state anew.
 */
#include "conditions/editors/analysis/PTAnalysisCondEditor.h"

#include <initializer_list>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/ConditionsPartEditors.h"
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/editors/tables/GasAdsDoseOptEditor.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CapabilityIds.h"
#include "ui/container/Container.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kPoLabelText = 8171;

}  // namespace

// The base receives the pressure table as the record to edit and the conditions as their owner, so
// both must outlive this editor.
CPTAnalysisCondEditor::CPTAnalysisCondEditor(uint32_t templateId, CGasAdsAnalysisCond* conditions, win::Hwnd parent)
    : TAnalysisCondEditorBase(conditions, NCapability::kBackfillForm, templateId, &conditions->GetPressureTable(),
                              parent, conditions->GetFileName(), conditions) {
  CGasAdsAnalysisCond& c = *m_conditions;
  AddDataContainer(c);
  AddDescription(kDescriptionId, kLockShared);
  AddAdsorptive(kAdsorptiveId, kLockAll);
  using Handler = bool (CPTAnalysisCondEditor::*)(zEvent*);
  // A handler is bound only if AddButtonField returns a field. Pointers to virtual handlers
  // dispatch virtually, so an override in a derived class receives the click.
  const auto button = [&](int id, Handler handler) {
    if (CHVButtonField* field = AddButtonField(id)) field->ClickedEvents().Bind(this, kEventClicked, handler);
  };
  button(kAdsorptivePropertiesId, &CPTAnalysisCondEditor::OnAdsorptiveProperties);
  if (HasControl(kStaticTextId)) AddStateLock(AddStaticField(kStaticTextId), kLockAll);
  if (CHVCheckField* absolute = AddCheckField(c.AbsolutePressureMember(), kAbsoluteId)) {
    AddStateLock(absolute, kLockAll);
    absolute->ChangedEvents().Bind(this, kEventValueChanged, &CPTAnalysisCondEditor::OnAbsolutePressureChanged);
  }
  if (HasControl(kExtraOptionId)) AddStateLock(AddCheckField(c.ExtraOptionMember(), kExtraOptionId), kLockAll);
  button(kPreparationId, &CPTAnalysisCondEditor::OnPreparation);
  button(kFreeSpaceId, &CPTAnalysisCondEditor::OnFreeSpace);
  button(kPoAndTemperatureId, &CPTAnalysisCondEditor::OnPoAndTemperature);
  if (HasControl(kEquilibrationId)) button(kEquilibrationId, &CPTAnalysisCondEditor::OnEquilibration);
  // The backfill and options buttons depend on capabilities, whereas the equilibration button
  // above depends on the template having the control.
  if (c.HasCapability(NCapability::kBackfill)) button(kBackfillId, &CPTAnalysisCondEditor::OnBackfill);
  if (c.HasCapability(NCapability::kPressureOptions))
    button(kOptionsId, &CPTAnalysisCondEditor::OnDoseOrPressureOptions);

  AttachFields();
  ApplyHubStateLocks(false);
  const uint16_t state = GetHubState();
  // States 1 and 2 both open the editor read-only.
  if (state == 1 || state == 2) SetReadOnly(true);
  OnUnitSelectionChanged();
  // Read last, because the locks and the read-only state set above may have changed whether the
  // combo is enabled. It is false when there is no combo.
  m_adsorptiveEnabled = m_adsorptive && m_adsorptive->IsEnabled();
}

CPTAnalysisCondEditor::~CPTAnalysisCondEditor() = default;

// Clears the pointer that this class adds before the base does its own part. A stale one would be
// used by the next change of the absolute-pressure flag or the next hub notice.
void CPTAnalysisCondEditor::OnPartEditorClosed(CHVEditor* editor) {
  if (editor == m_pressureOptions) m_pressureOptions = nullptr;
  TAnalysisCondEditorBase::OnPartEditorClosed(editor);
}

// Answers the template and, through doseOptions, which editor class goes with it. The flag matters
// because 5186 serves both: kDoseOptions alone gives 5186 with true, no matching capability gives
// 5186 with false. kPerPointDosing is tested first and overrules the others.
uint32_t CPTAnalysisCondEditor::OptionsTemplateFor(const CGasAdsAnalysisCond& c, bool& doseOptions) {
  doseOptions = false;
  if (c.HasCapability(NCapability::kPerPointDosing)) return 5520;
  if (c.HasCapability(NCapability::kDoseOptions) || c.HasCapability(NCapability::kFreeSpaceLabels)) {
    doseOptions = true;
    return c.HasCapability(NCapability::kFreeSpaceLabels) ? 5031 : 5186;
  }
  return 5186;
}

// The first matching capability wins, so the order of the tests counts: a record with both
// kPoTable and kPoAndTCombinedForm gets 5030, not 5222.
uint32_t CPTAnalysisCondEditor::PoAndTemperatureTemplateFor(const CGasAdsAnalysisCond& c) {
  if (c.HasCapability(NCapability::kAllPoChoices)) return c.HasCapability(NCapability::kNoCombinedPo) ? 5219 : 5217;
  if (c.HasCapability(NCapability::kPoTable)) return 5030;
  if (c.HasCapability(NCapability::kPoAndTCombinedForm)) return 5222;
  return c.HasCapability(NCapability::kSeparatePoAndT) ? 5510 : 5216;
}

bool CPTAnalysisCondEditor::OnDoseOrPressureOptions(zEvent*) {
  CGasAdsAnalysisCond& c = *m_conditions;
  bool dose = false;
  const uint32_t templateId = OptionsTemplateFor(c, dose);
  CHVEditor* editor = m_parts.Open(templateId, [&](win::Hwnd parent) -> CHVEditor* {
    if (dose)
      return new CGasAdsDoseOptEditor(templateId, &c.GetDoseOptions(), parent, c.GetFileName(), c.IsAbsolutePressure());
    return MakeConditionsPartEditor(EConditionsPart::PressureOptions, templateId, c, parent, c.GetFileName(),
                                    c.IsAbsolutePressure());
  });
  // When no editor comes back, the pointers keep their values and the click still counts as
  // handled.
  if (!editor) return true;
  if (dose)
    m_doseOptions = static_cast<CGasAdsDoseOptEditor*>(editor);
  else
    m_pressureOptions = editor;
  Remember(editor);
  return true;
}

bool CPTAnalysisCondEditor::OnPoAndTemperature(zEvent*) {
  CGasAdsAnalysisCond& c = *m_conditions;
  // An incompatible source family opens nothing and answers false, so the click counts as not
  // handled.
  if (CGasAdsAnalysisCond::IsSourceFamilyIncompatible(c)) return false;
  const uint32_t templateId = PoAndTemperatureTemplateFor(c);
  const EConditionsPart part = c.HasCapability(NCapability::kSeparatePoAndT) ? EConditionsPart::SeparatePoAndTemperature
                                                                             : EConditionsPart::PoAndTemperature;
  bool shown = false;
  CHVEditor* editor = m_parts.Open(
      templateId,
      [&](win::Hwnd parent) {
        return MakeConditionsPartEditor(part, templateId, c, parent, c.GetFileName(), c.IsAbsolutePressure());
      },
      &shown);
  if (editor) {
    m_poAndT = editor;
    Remember(editor);
  }
  // Open can report through shown that the page is on screen without returning an editor. The
  // label is renewed in that case too, using the m_poAndT kept from before.
  if (editor || shown) LabelPoEditor();
  return true;
}

// Writes the current Po unit into the label of the open Po editor. Nothing happens when no such
// editor is known or its template lacks the label.
void CPTAnalysisCondEditor::LabelPoEditor() {
  if (!m_poAndT) return;
  const win::Hwnd label = win::System().GetDlgItem(m_poAndT->GetSafeHwnd(), kPoLabelId);
  if (label == win::kNoWindow) return;
  const CStr text = FormatId(kPoLabelText, GetUT_GasPo().GetLabel(), CStr(u"p"), CStr(u"t"));
  win::System().SetWindowText(label, text.Text());
}

bool CPTAnalysisCondEditor::OnAbsolutePressureChanged(zEvent*) {
  // The checkbox edits this flag in the record directly, so the record supplies the new value for
  // the buttons and the open editors.
  const bool absolute = m_conditions->IsAbsolutePressure();
  UpdateButtons(absolute);
  if (m_equilibration) m_equilibration->SetAbsolutePressure(absolute);
  // The part kind must be chosen by the same capability test as in OnPoAndTemperature, so that the
  // flag goes to the kind of editor that was created.
  if (m_poAndT)
    SetConditionsPartEditorFlag(m_conditions->HasCapability(NCapability::kSeparatePoAndT)
                                    ? EConditionsPart::SeparatePoAndTemperature
                                    : EConditionsPart::PoAndTemperature,
                                *m_poAndT, absolute);
  if (m_doseOptions) m_doseOptions->SetAbsolutePressure(absolute);
  if (m_pressureOptions) SetConditionsPartEditorFlag(EConditionsPart::PressureOptions, *m_pressureOptions, absolute);
  return true;
}

void CPTAnalysisCondEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  // Notices for another identity are dropped entirely, without reaching the base handler.
  if (GetHubIdentity().IsEmpty() || !id.Matches(GetHubIdentity())) return;
  // These child editors are told to close on each matching notice, whatever the status.
  for (CHVEditor* editor :
       std::initializer_list<CHVEditor*>{m_equilibration, m_doseOptions, m_pressureOptions, m_poAndT})
    CConditionsEditorParts::PostClose(editor);
  if (status == kAnalysisState) {
    m_parts.ForceAnalysisOptions();
    SetReadOnly(true);
  } else {
    SetReadOnly(false);
  }
  CHVEditor::OnHubStateNotice(id, status);
}
