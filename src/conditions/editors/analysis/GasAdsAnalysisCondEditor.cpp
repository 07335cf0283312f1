/*
 * Builds the analysis-conditions page from the controls its template holds, chooses the part
 * editors' templates by capability and opens those editors through m_parts, one child window per
 * template. Pointers to open part editors are kept so that a changed absolute-pressure flag can be
 * handed on and a hub notice can close them; a pointer must be cleared when its editor closes. A
 * change of collect type closes the pages of the other type, after a question if they hold edits.
 * The small sub-editor at the end loads a chosen conditions file into the record and refreshes its
 * owner.
 */
#include "conditions/editors/analysis/GasAdsAnalysisCondEditor.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/ConditionsPartEditors.h"
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"
#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/editors/tables/GasAdsDoseOptEditor.h"
#include "conditions/editors/tables/GasAdsPressTableEditor.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"
#include "gas/models/NISTRefProp.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CapabilityIds.h"
#include "ui/container/Container.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/RadioField.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {

// The Po-and-temperature forms, chosen by capability.
constexpr uint32_t kPoAndTCombinedTemplate = 5222;
constexpr uint32_t kPoAndTMeasuredTableTemplate = 5030;
constexpr uint32_t kPoAndTAllChoicesTemplate = 5219;
constexpr uint32_t kPoAndTCollectedTemplate = 5217;
constexpr uint32_t kHishDescription = 8621;
constexpr uint16_t kLockAnalysis = 4;

}  // namespace

// The order matters: the templates are chosen, the fields added with their locks and then
// attached, and only then is the hub asked and the enabled state settled, because each step acts
// on what the earlier ones made.
CGasAdsAnalysisCondEditor::CGasAdsAnalysisCondEditor(uint32_t templateId, CGasAdsAnalysisCond* conditions,
                                                     win::Hwnd parent)
    : TAnalysisCondEditorBase(conditions, NCapability::kPerPointDosing, templateId, ContainerOfWindow(parent),
                              conditions, conditions->GetFileName(), win::Rect(), parent) {
  CGasAdsAnalysisCond& c = *m_conditions;
  // With high pressure the dose options use 5200 and the pressure options keep 5186; without it
  // the dose options keep 5210 and the pressure options use 5031.
  if (c.HasCapability(NCapability::kHighPressure))
    m_doseOptionsTemplate = 5200;
  else
    m_pressureOptionsTemplate = 5031;

  if (HasControl(kCollectToTableId)) {
    // The radio pair can show only two types, so a stored value such as 3 is turned into
    // collect-to-table before the field is bound to it.
    if (c.GetCollectType() >= 2) c.SetCollectType(CGasAdsAnalysisCond::kCollectToTable);
    m_collectType = AddRadioField(c.CollectTypeMember(), kCollectToTableId, kCollectByDosingId);
    AddStateLock(m_collectType, kLockAll);
    m_collectType->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsAnalysisCondEditor::OnCollectTypeChanged);
  }
  if (HasControl(kAbsoluteId)) {
    m_absolute = AddCheckField(c.AbsolutePressureMember(), kAbsoluteId);
    AddStateLock(m_absolute, kLockAll);
    m_absolute->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsAnalysisCondEditor::OnAbsolutePressureChanged);
  }
  if (HasControl(kExtraOptionId)) {
    m_extraOption = AddCheckField(c.ExtraOptionMember(), kExtraOptionId);
    AddStateLock(m_extraOption, kLockAll);
  }
  using Handler = bool (CGasAdsAnalysisCondEditor::*)(zEvent*);
  // Answers null when no field was made. A mask of 0 adds no state lock, as for the
  // adsorptive-properties button.
  const auto button = [&](int id, Handler handler, uint16_t mask) {
    CHVButtonField* field = AddButtonField(id);
    if (!field) return field;
    field->ClickedEvents().Bind(this, kEventClicked, handler);
    if (mask) AddStateLock(field, mask);
    return field;
  };
  CHVButtonField* table = button(kPressureTableId, &CGasAdsAnalysisCondEditor::OnPressureTable, kLockAnalysis);
  CHVButtonField* options = button(kPressureOptionsId, &CGasAdsAnalysisCondEditor::OnPressureOptions, kLockAnalysis);
  // The dose button is added only when the form offers the collect type. Each link names the
  // opposite choice: checking dosing disables the table and pressure-options buttons, checking
  // table disables the dose button.
  if (m_collectType) {
    CHVButtonField* dose = button(kDoseOptionsId, &CGasAdsAnalysisCondEditor::OnDoseOptions, kLockAnalysis);
    m_collectType->EnableWhenNotChecked(table, kCollectByDosingId);
    m_collectType->EnableWhenNotChecked(options, kCollectByDosingId);
    m_collectType->EnableWhenNotChecked(dose, kCollectToTableId);
  }
  button(kPreparationId, &CGasAdsAnalysisCondEditor::OnPreparation, kLockAnalysis);
  button(kFreeSpaceId, &CGasAdsAnalysisCondEditor::OnFreeSpace, kLockAnalysis);
  button(kPoAndTemperatureId, &CGasAdsAnalysisCondEditor::OnPoAndTemperature, kLockAnalysis);
  button(kEquilibrationId, &CGasAdsAnalysisCondEditor::OnEquilibration, kLockAnalysis);
  if (HasControl(kBackfillId)) button(kBackfillId, &CGasAdsAnalysisCondEditor::OnBackfill, kLockAnalysis);

  AddDescription(kDescriptionId, kLockShared);
  AddAdsorptive(kAdsorptiveId, kLockAll);
  button(kAdsorptivePropertiesId, &CGasAdsAnalysisCondEditor::OnAdsorptiveProperties, 0);

  AttachFields();
  OnUnitSelectionChanged();

  uint16_t state = 0;
  if (CHVIHub* hub = GetHub(); hub && !GetHubIdentity().IsEmpty()) {
    // A status that was not granted is reset to 0, so the steps below do not act on a value the
    // call may have left behind.
    if (hub->AskStatus(this, GetHubIdentity(), state) == kHVIGranted)
      ApplyStateLocks(state, false);
    else
      state = 0;
  }
  // Brings the buttons into line with the stored type when the page opens. It follows
  // ApplyStateLocks so that the unused type's buttons end up disabled, and is skipped in the
  // analysis state, where the locks decide.
  if (m_collectType && state != kAnalysisState) {
    if (c.GetCollectType() == CGasAdsAnalysisCond::kCollectToTable)
      EnableFieldById(kDoseOptionsId, false);
    else
      for (int id : {kPressureTableId, kPressureOptionsId}) EnableFieldById(id, false);
  }
  if (state == kAnalysisState) {
    const CStr& description = *c.DescriptionMember();
    // Both texts, string 8621 and the fluid library's version, must occur in the description
    // before the two fields are disabled; one alone changes nothing.
    if (description.FindText(CStr::CStrFromId(kHishDescription)) >= 0 &&
        description.FindText(GetFluidLibraryVersionText()) >= 0) {
      if (m_description) m_description->Enable(false);
      if (m_adsorptive) m_adsorptive->Enable(false);
    }
  }
  // Read last so that the locks above are counted; false when the page has no adsorptive field.
  m_adsorptiveEnabled = m_adsorptive && m_adsorptive->IsEnabled();
}

CGasAdsAnalysisCondEditor::~CGasAdsAnalysisCondEditor() = default;

bool CGasAdsAnalysisCondEditor::HasControl(int id) const {
  return win::System().GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow;
}

void CGasAdsAnalysisCondEditor::OnPartEditorClosed(CHVEditor* editor) {
  // Without this, a later change of the absolute-pressure flag or a hub notice would call into an
  // editor that is gone.
  if (editor == m_pressureTable) m_pressureTable = nullptr;
  TAnalysisCondEditorBase::OnPartEditorClosed(editor);
}

uint32_t CGasAdsAnalysisCondEditor::GetPoAndTemperatureTemplate() const {
  const CGasAdsAnalysisCond& c = *m_conditions;
  // The first match wins: a record with both kPoAtIntervals and kNoCombinedPo gets 5030, not 5219.
  if (c.HasCapability(NCapability::kPoAndTCombinedForm)) return kPoAndTCombinedTemplate;
  if (c.HasCapability(NCapability::kPoAtIntervals)) return kPoAndTMeasuredTableTemplate;
  return c.HasCapability(NCapability::kNoCombinedPo) ? kPoAndTAllChoicesTemplate : kPoAndTCollectedTemplate;
}

bool CGasAdsAnalysisCondEditor::OnPressureOptions(zEvent*) {
  CGasAdsAnalysisCond& c = *m_conditions;
  const uint32_t templateId = m_pressureOptionsTemplate;
  m_parts.Open(templateId, [&](win::Hwnd parent) {
    return MakeConditionsPartEditor(EConditionsPart::PressureOptions, templateId, c, parent, c.GetFileName(),
                                    c.IsAbsolutePressure());
  });
  return true;
}

bool CGasAdsAnalysisCondEditor::OnPressureTable(zEvent*) {
  CGasAdsAnalysisCond& c = *m_conditions;
  const uint32_t templateId = m_pressureTableTemplate;
  CHVEditor* editor = m_parts.Open(templateId, [&](win::Hwnd parent) -> CHVEditor* {
    return new CGasAdsPressTableEditor(templateId, &c.GetPressureTable(), parent, c.GetFileName(), &c);
  });
  // Open answers null when it only showed a page already open, so the kept pointer is replaced
  // only by a new editor. The cast holds because the maker above creates exactly this type.
  if (editor) {
    m_pressureTable = static_cast<CGasAdsPressTableEditor*>(editor);
    Remember(editor);
  }
  return true;
}

bool CGasAdsAnalysisCondEditor::OnDoseOptions(zEvent*) {
  CGasAdsAnalysisCond& c = *m_conditions;
  const uint32_t templateId = m_doseOptionsTemplate;
  CHVEditor* editor = m_parts.Open(templateId, [&](win::Hwnd parent) -> CHVEditor* {
    return new CGasAdsDoseOptEditor(templateId, &c.GetDoseOptions(), parent, c.GetFileName(), c.IsAbsolutePressure());
  });
  if (editor) {
    m_doseOptions = static_cast<CGasAdsDoseOptEditor*>(editor);
    Remember(editor);
  }
  return true;
}

bool CGasAdsAnalysisCondEditor::OnPoAndTemperature(zEvent*) {
  CGasAdsAnalysisCond& c = *m_conditions;
  // Checked before any window is opened; false tells the caller the click was not handled.
  if (CGasAdsAnalysisCond::IsSourceFamilyIncompatible(c)) return false;
  const uint32_t templateId = GetPoAndTemperatureTemplate();
  CHVEditor* editor = m_parts.Open(templateId, [&](win::Hwnd parent) {
    return MakeConditionsPartEditor(EConditionsPart::PoAndTemperature, templateId, c, parent, c.GetFileName(),
                                    c.IsAbsolutePressure());
  });
  if (editor) {
    m_poAndT = editor;
    Remember(editor);
  }
  return true;
}

bool CGasAdsAnalysisCondEditor::OnCollectTypeChanged(zEvent*) {
  // The record already holds the new type, so the old one is inferred as the other of the two, for
  // Cancel to restore. A change to dosing, for example, looks for open pages on 5182 and on 5031,
  // or 5186 with high pressure.
  const uint16_t value = m_conditions->GetCollectType();
  std::vector<uint32_t> templates;
  uint16_t previous = 0;
  if (value == CGasAdsAnalysisCond::kCollectToTable) {
    templates = {m_doseOptionsTemplate};
    previous = CGasAdsAnalysisCond::kCollectByDosing;
  } else if (value == CGasAdsAnalysisCond::kCollectByDosing) {
    templates = {m_pressureOptionsTemplate, m_pressureTableTemplate};
    previous = CGasAdsAnalysisCond::kCollectToTable;
  } else {
    return true;
  }
  CContainer* container = GetContainer();
  if (!container) return true;
  std::vector<uint32_t> open;
  bool modified = false;
  for (uint32_t t : templates) {
    const int index = container->FindChildIndex(t);
    if (index < 0) continue;
    // Pages are only collected here and closed after the question, so that Cancel leaves them all
    // open.
    open.push_back(t);
    modified = modified || container->GetChild(index)->IsModified();
  }
  if (open.empty()) return true;
  if (modified) {
    const SMessageReply reply = AskYesNoCancelId(kCollectTypeQuestion, nullptr, 2);
    if (SMessageReply::IsCancel(reply)) {
      m_conditions->SetCollectType(previous);
      // The type was changed in the record, not through the radio buttons, so they must be redrawn
      // from it.
      m_collectType->UpdateControl();
      return true;
    }
    // On No the open pages are reloaded before they are closed; on Yes they are closed with their
    // edits as they stand.
    if (SMessageReply::IsNo(reply))
      for (uint32_t t : open)
        if (CHVEditorBase* page = m_parts.FindOpenEditor(t)) page->ReloadContainers();
  }
  for (uint32_t t : open) m_parts.Close(t);
  return true;
}

bool CGasAdsAnalysisCondEditor::OnAbsolutePressureChanged(zEvent*) {
  const bool absolute = m_conditions->IsAbsolutePressure();
  if (m_pressureTable) m_pressureTable->UpdateButtons(absolute);
  if (m_equilibration) m_equilibration->SetAbsolutePressure(absolute);
  if (m_doseOptions) m_doseOptions->SetAbsolutePressure(absolute);
  if (m_poAndT) SetConditionsPartEditorFlag(EConditionsPart::PoAndTemperature, *m_poAndT, absolute);
  // Only turning the flag on touches the Po source; turning it off does not bring an earlier
  // source back.
  if (absolute) m_conditions->GetPoAndT().ResetPoSourceIfFlag(true);
  return true;
}

void CGasAdsAnalysisCondEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  // Notices about other files, or any notice while this page has no identity, are ignored.
  if (GetHubIdentity().IsEmpty() || !id.Matches(GetHubIdentity())) return;
  // The close below is only posted, so the table stays alive for a while; read-only keeps it from
  // being edited until the message is handled.
  if (m_pressureTable) m_pressureTable->SetReadOnly(true);
  for (CHVEditor* editor : std::initializer_list<CHVEditor*>{m_pressureTable, m_equilibration, m_doseOptions, m_poAndT})
    CConditionsEditorParts::PostClose(editor);
  CHVEditor::OnHubStateNotice(id, status);
  if (status == kAnalysisState)
    m_parts.ForceAnalysisOptions();
  else if (m_collectType)
    m_collectType->Enable(true);
}

CAnlCondNoviceSubEditor::CAnlCondNoviceSubEditor(CHVEditorBase* owner, CGasAdsAnalysisCond* conditions, int controlId)
    : CSubEditor(owner), m_conditions(conditions) {
  // Without a record no combo is made and no handler is bound.
  if (!m_conditions) return;
  m_combo = AddConditionsFileCombo(*this, controlId, *m_conditions);
  if (!m_combo) return;
  AddStateLock(m_combo, CGasAdsAnalysisCondEditor::kLockShared);
  m_combo->SelChangedEvents().Bind(this, kEventSelChanged, &CAnlCondNoviceSubEditor::OnConditionsFileChosen);
}

bool CAnlCondNoviceSubEditor::OnConditionsFileChosen(zEvent*) {
  // The combo exists only when the record does, so testing it covers both pointers. After a failed
  // load the owner is neither refreshed nor marked modified.
  if (!m_combo || !CConditionsEditorParts::LoadChosenFile(*m_conditions, *m_combo)) return true;
  if (CHVEditorBase* owner = GetOwner()) {
    owner->RefreshFields();
    owner->SetModified(true);
  }
  return true;
}
