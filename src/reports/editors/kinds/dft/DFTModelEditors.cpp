/*
 * Two groups of option fields write a model choice and a smoothing choice straight into records
 * they hold by reference, so the records have to outlive the groups. In the model group the type
 * and geometry combos set the kind in the record, the model combo is refilled with the list
 * entries that fit, and the selected entry is copied into the record before the listener hears of
 * it. In the regularization group the combo texts come from the record's values, so an edited user
 * value refills them. A maker object builds both groups and hands them to the hosting container.
 */
#include "reports/editors/kinds/dft/DFTModelEditors.h"

#include "foundation/messages/UserMessage.h"
#include "reports/editors/kinds/dft/DFTEditorMaker.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/options/DFTRegularization.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/ComboBoxField.h"

// The type combo stays null when showType is false, and the handlers test each combo before use.
// No field is made for ids[2]; it is kept so that ShowGeometry can show or hide that control
// together with the geometry combo.
CDFTModelSpecEdit::CDFTModelSpecEdit(const CDFTModelList& list, CDFTModelSpec& spec, CHVEditorBase& host,
                                     const int (&ids)[4], CModelSpecChangeNotify* listener, bool showType, bool df3Only)
    : CSubEditor(&host),
      m_list(list),
      m_spec(spec),
      m_host(host),
      m_ids{ids[0], ids[1], ids[2], ids[3]},
      m_df3Only(df3Only),
      m_listener(listener) {
  // An empty list is reported but does not stop construction; the model combo then holds just the
  // no-fit text.
  if (list.GetCount() == 0) ShowMessageBox(list.GetEmptyListText(), nullptr, CDFTModelList::kSeverity);
  if (showType) {
    m_type = Add(MakeComboBoxField(m_ids[0]));
    if (m_type) {
      m_type->AddItem(CStr::CStrFromId(3343), 0, spec.m_type == 0);
      m_type->AddItem(CStr::CStrFromId(3342), 1, spec.m_type == 1);
      m_type->SelChangedEvents().Bind(this, kEventSelChanged, &CDFTModelSpecEdit::OnKindChanged);
    }
  }
  m_geometry = Add(MakeComboBoxField(m_ids[1]));
  if (m_geometry) {
    m_geometry->AddItem(CStr::CStrFromId(3344), 0, spec.m_geometry == 0);
    m_geometry->AddItem(CStr::CStrFromId(3345), 1, spec.m_geometry == 1);
    m_geometry->SelChangedEvents().Bind(this, kEventSelChanged, &CDFTModelSpecEdit::OnKindChanged);
  }
  m_model = Add(MakeComboBoxField(m_ids[3]));
  if (m_model) {
    FillModelList();
    m_model->SelChangedEvents().Bind(this, kEventSelChanged, &CDFTModelSpecEdit::OnModelSelected);
  }
}

// Kind 8 leaves the earlier temperature in place. That is -1 until another kind has set one, and
// FillModelList skips the temperature test for values not above 0. An empty gas name likewise
// filters nothing.
void CDFTModelSpecEdit::SetConditions(uint16_t sourceKind, double temperature, const CStr& adsorptive) {
  if (sourceKind != 8) m_temperature = temperature;
  m_adsorptive = adsorptive;
  FillModelList();
}

void CDFTModelSpecEdit::ShowGeometry(bool show) {
  m_host.ShowFieldById(m_ids[1], show);
  m_host.ShowFieldById(m_ids[2], show);
}

void CDFTModelSpecEdit::EnableChoice(bool enable) {
  if (m_geometry) m_geometry->Enable(enable);
  if (m_model) m_model->Enable(enable);
}

// Rebuilds the combo from the entries that pass each filter, with the entry's index in the full
// list as item data. The record itself is not touched: if its model is filtered out, no added
// model is marked as selected, and the record changes only when OnModelSelected runs.
void CDFTModelSpecEdit::FillModelList() {
  if (!m_model) return;
  m_model->ClearItems();
  // Of two entries of one identity the first is the one the reports use, so it is the one shown.
  const int chosen = m_list.IndexOf(m_spec);
  bool added = false;
  for (size_t i = 0; i < m_list.GetCount(); ++i) {
    const CDFTModelSpec& entry = m_list[i];
    if (m_df3Only && static_cast<int32_t>(entry.m_fileKind) != 2) continue;
    if (!entry.IsSameKind(m_spec)) continue;
    if (m_temperature > 0 && !entry.IsNearTemperature(m_temperature)) continue;
    if (!m_adsorptive.IsEmpty() && !entry.IsForAdsorptive(m_adsorptive)) continue;
    m_model->AddItem(entry.m_identifier, static_cast<int32_t>(i), static_cast<int>(i) == chosen);
    added = true;
  }
  // The placeholder carries -1, which is no list index, and is selected so that the combo explains
  // why it offers no model.
  if (!added) m_model->AddItem(CStr::CStrFromId(NDFTModelTexts::kNoModelFits), -1, true);
}

bool CDFTModelSpecEdit::OnModelSelected(zEvent* event) {
  const int selection = m_model ? m_model->GetSelection() : -1;
  if (selection < 0) {
    // With nothing selected the identifier is emptied, so the record does not go on naming a model
    // that the combo no longer offers.
    m_spec.m_identifier = CStr();
  } else {
    const CStr name = m_model->GetItemText(selection);
    for (size_t i = 0; i < m_list.GetCount(); ++i) {
      const CDFTModelSpec& entry = m_list[i];
      // The name alone does not settle the entry; it must also be of the record's current type and
      // geometry, which OnKindChanged stores before it calls here.
      if (!entry.IsSameKind(m_spec) || entry.m_identifier != name) continue;
      m_spec.m_gas = entry.m_gas;
      m_spec.m_identifier = entry.m_identifier;
      m_spec.m_text3 = entry.m_text3;
      m_spec.m_text4 = entry.m_text4;
      m_spec.m_bathTemperature = entry.m_bathTemperature;
    }
  }
  if (m_listener) m_listener->OnNotifyChanged(event);
  return true;
}

// The order matters: the new kind goes into the record first because FillModelList filters by it,
// and the refilled combo is then read by OnModelSelected, which updates the model and tells the
// listener. A combo without a selection leaves its part of the kind unchanged.
bool CDFTModelSpecEdit::OnKindChanged(zEvent* event) {
  if (m_type && m_type->GetSelection() >= 0) m_spec.m_type = m_type->GetSelection();
  if (m_geometry && m_geometry->GetSelection() >= 0) m_spec.m_geometry = m_geometry->GetSelection();
  FillModelList();
  OnModelSelected(event);
  if (m_model) m_model->UpdateControl();
  m_host.SetModified(true);
  return true;
}

CDFTRegularizationEdit::CDFTRegularizationEdit(CDFTRegularization& record, CHVEditorBase& host,
                                               CModelSpecChangeNotify* listener, bool showFlag)
    : CSubEditor(&host), m_record(record), m_host(host), m_listener(listener) {
  m_choice = Add(MakeComboBoxField(kChoice));
  if (m_choice) {
    FillChoices();
    m_choice->SelChangedEvents().Bind(this, kEventSelChanged, &CDFTRegularizationEdit::OnChoiceChanged);
  }
  // The field edits the user entry of the record in place, so FillChoices can read the new value
  // from there. It is enabled only while the user entry is the chosen one.
  m_userValue = AddNumericEditField(record.ValueEntry(CDFTRegularization::kUser), kUserValue);
  if (m_userValue) {
    m_userValue->ChangedEvents().Bind(this, kEventValueChanged, &CDFTRegularizationEdit::OnUserValueChanged);
    m_userValue->Enable(record.GetType() == CDFTRegularization::kUser);
    // With a listener the value commits at each keystroke, so a host that recalculates need not
    // wait for the field to be left.
    if (listener) m_userValue->SetCommitOnKeystroke(true);
  }
  // The flag field is added even when it is to be hidden, and is then hidden explicitly.
  if (CHVCheckField* flag = AddCheckField(kFlag, record.FlagMember())) {
    if (showFlag && listener) flag->ClickedEvents().Bind(this, kEventClicked, &CDFTRegularizationEdit::OnFlagClicked);
    flag->Show(showFlag);
  }
}

void CDFTRegularizationEdit::FillChoices() {
  if (!m_choice) return;
  m_choice->ClearItems();
  for (size_t i = 0; i < CDFTRegularization::kCount; ++i) {
    CStr text = m_record.GetValues()[i].FormatValue();
    if (i == CDFTRegularization::kUser) text = text.Concat(u" (user)");
    m_choice->AddItem(text, static_cast<int32_t>(i), i == m_record.GetType());
  }
}

bool CDFTRegularizationEdit::OnChoiceChanged(zEvent* event) {
  const int selection = m_choice ? m_choice->GetSelection() : -1;
  // Only the fifteen entries are choices.
  if (selection < 0 || selection >= static_cast<int>(CDFTRegularization::kCount)) return false;
  // Choosing the current entry again neither marks the host modified nor notifies. Going from 3 to
  // 14 stores 14, enables the user field and notifies; a second 14 ends here.
  if (selection == m_record.GetType()) return false;
  m_record.SetType(static_cast<uint16_t>(selection));
  if (m_userValue) m_userValue->Enable(selection == CDFTRegularization::kUser);
  m_host.SetModified(true);
  if (m_listener) m_listener->OnNotifyReg(event);
  return true;
}

// The user entry's text in the combo contains the value, so the list is rebuilt; the selection
// survives because FillChoices takes it from the record's type.
bool CDFTRegularizationEdit::OnUserValueChanged(zEvent* event) {
  FillChoices();
  if (m_choice) m_choice->UpdateControl();
  if (m_listener) m_listener->OnNotifyUserReg(event);
  return false;
}

// The flag is reported as a model change, not as a regularization change.
bool CDFTRegularizationEdit::OnFlagClicked(zEvent* event) {
  if (m_listener) m_listener->OnNotifyChanged(event);
  return false;
}

void CDFTRegularizationEdit::SelectType(int index) {
  if (!m_choice || index < 0 || index >= static_cast<int>(CDFTRegularization::kCount)) return;
  m_choice->SetSelection(index, true);
  // The handler is called directly with no event, so listeners must accept a null event from
  // OnNotifyReg.
  OnChoiceChanged(nullptr);
}

namespace {

class CDFTEditorMakerImpl : public CDFTEditorMaker {
 public:
  CDFTModelSpecEdit* MakeModelSpecEditor(CDFTModelSpec& spec, CHVEditorBase& container, const int (&ids)[4],
                                         CModelSpecChangeNotify* listener, bool showType, bool df3Only) override {
    auto* editor =
        new CDFTModelSpecEdit(CDFTModelList::GetInstance(), spec, container, ids, listener, showType, df3Only);
    container.AdoptSubEditor(editor);
    return editor;
  }
  CDFTRegularizationEdit* MakeRegularizationEditor(CDFTRegularization& record, CHVEditorBase& container,
                                                   CModelSpecChangeNotify* listener, bool showFlag) override {
    auto* editor = new CDFTRegularizationEdit(record, container, listener, showFlag);
    container.AdoptSubEditor(editor);
    return editor;
  }
};

}  // namespace

// The static maker is built on the first call and lives until the program ends, so the installed
// pointer stays valid and a repeated call installs the same object.
void InstallDFTEditorMaker() {
  static CDFTEditorMakerImpl maker;
  CDFTEditorMaker::Install(&maker);
}
