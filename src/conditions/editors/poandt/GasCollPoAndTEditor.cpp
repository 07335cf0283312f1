/*
 * Runs the Po and temperature page of a collected-data record and holds the function that opens
 * it. Opening selects a page the frame already has or makes one of two editors. The constructor
 * turns the record's two options into one radio number, and adds most fields only where the
 * template has their controls. A new selection is written back as a pair of options, then the
 * controls, the allowed choices and the locks follow, and the owner's listeners are told last.
 * Capabilities come from the record's owner, which may be absent.
 */
#include "conditions/editors/poandt/GasCollPoAndTEditor.h"

#include <initializer_list>
#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/editors/poandt/PoAndTPages.h"
#include "conditions/editors/poandt/SeparateCollPoAndTEditor.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/subsets/CapabilityIds.h"
#include "platform/win/WindowSystem.h"
#include "sample/collected/GasAdsCollectedDataFace.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace {

constexpr uint16_t kLock = 4;
constexpr int kLastSelection = 10;

}  // namespace

CGasCollPoAndTEditor::CGasCollPoAndTEditor(uint32_t templateId, CGasCollPoAndT* record, win::Hwnd parent,
                                           const CFileSpec& file, bool entryOnly)
    : CHVEditor(templateId, ContainerOfWindow(parent), record, file, {}, parent),
      m_record(record),
      m_entryOnly(entryOnly),
      m_tableTemplate(templateId == kMeasuredTableTemplateId) {
  CGasCollPoAndT& r = *m_record;
  m_selection = static_cast<uint16_t>(PoSelectionFromOptions(r.GetTemperatureOption(), r.GetPoOption()));
  if (m_entryOnly && r.GetPoOption() != kPoEntered) {
    r.SetPoOption(kPoEntered);
    r.SetTemperatureOption(kTempEntered);
    m_selection = kPoSelEntered;
  }
  // This form shows the instrument choice in place of the measured one when the capability is
  // missing. Only m_selection changes here; the OnSelectionChanged call at the end of the
  // constructor writes the matching options to the record if they differ.
  if (m_selection == kPoSelMeasured && !HasCapability(NCapability::kAllPoChoices) && !m_tableTemplate)
    m_selection = kPoSelInstrument;

  if (m_tableTemplate)
    m_selectionField = AddRadioField(&m_selection, kFirstTableSelectionId, kFirstTableSelectionId + 8);
  else
    m_selectionField = AddRadioField(&m_selection, kFirstSelectionId,
                                     kFirstSelectionId + (HasCapability(NCapability::kAllPoChoices) ? 5 : 9));
  AddStateLock(m_selectionField, kLock);
  m_selectionField->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollPoAndTEditor::OnSelectionChanged);

  // Gives an entry field the settings shared by this page: the extra flag, the lock and the
  // handler that tells the listeners. Null passes through, so the result of adding a field can be
  // wrapped directly.
  const auto committing = [this](CHVNumericEditField<double>* field) {
    if (!field) return field;
    field->SetExtraFlag(1);
    AddStateLock(field, kLock);
    field->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollPoAndTEditor::OnValueChanged);
    return field;
  };
  NPoAndTPage::AddPoUnitBox(*this, kLock);
  if (HasControl(kEnteredPoId))
    m_enteredPo = committing(AddNumericEditField(r.EnteredPoMember(), kEnteredPoId, 0, 11743));
  if (HasControl(kBathTemperatureId))
    m_bathTemperature = committing(AddNumericEditField(r.BathTemperatureMember(), kBathTemperatureId, 11746, 11747));
  if (HasControl(kPsatTableButtonId))
    if (CHVButtonField* button = AddButtonField(kPsatTableButtonId)) {
      AddStateLock(button, kLock);
      button->ClickedEvents().Bind(this, kEventClicked, &CGasCollPoAndTEditor::OnPsatTable);
    }
  // The combo holds a reference to the record's adsorptive, so it is made only when there is one,
  // and that adsorptive must outlive the page.
  if (CAdsorptiveDataSubset* kept = r.GetAdsorptive(); kept && HasControl(kAdsorptiveBoxId)) {
    m_localAdsorptive = Add(std::make_unique<CLocalAdsorptiveCombo>(kAdsorptiveBoxId, *kept));
    if (m_localAdsorptive)
      m_localAdsorptive->SelChangedEvents().Bind(this, kEventSelChanged, &CGasCollPoAndTEditor::OnAdsorptiveChosen);
  }
  if (HasControl(kGasNameId)) AddStaticField(kGasNameId, r.GetAdsorptive() ? r.GetAdsorptive()->GetGasName() : CStr());
  const bool ambient = HasCapability(NCapability::kAmbientTemperature);
  if (ambient && HasControl(kAmbientTemperatureId))
    m_ambientTemperature =
        committing(AddNumericEditField(r.AmbientTemperatureMember(), kAmbientTemperatureId, 11776, 11778));

  for (int id : {11748, 11749, 11750, 11755, 11756, 11757, 12617, 12618, 12619}) ShowControl(id, false);
  if (!ambient)
    for (int id : {11776, 11777, 11778}) ShowControl(id, false);

  AttachFields();
  // Called by hand once the fields are attached. If the record's options already match the
  // selection, this only arranges the controls: the page is not marked modified and no listener is
  // told.
  OnSelectionChanged(nullptr);
  OnUnitsChanged();
}

CGasCollPoAndTEditor::~CGasCollPoAndTEditor() = default;

// Without an owner every capability is answered with false, so the page takes the branch for a
// missing capability throughout.
bool CGasCollPoAndTEditor::HasCapability(uint32_t id) const {
  const CGasAdsCollectedDataFace* owner = m_record->GetOwner();
  return owner != nullptr && owner->HasCapability(id);
}

bool CGasCollPoAndTEditor::HasControl(int id) const { return NPoAndTPage::HasControl(GetSafeHwnd(), id); }
void CGasCollPoAndTEditor::ShowControl(int id, bool shown) { NPoAndTPage::ShowControl(GetSafeHwnd(), id, shown); }
void CGasCollPoAndTEditor::EnableControl(int id, bool enabled) {
  NPoAndTPage::EnableControl(GetSafeHwnd(), id, enabled);
}

void CGasCollPoAndTEditor::NotifyListeners() {
  if (CGasAdsCollectedDataFace* owner = m_record->GetOwner()) owner->NotifyListeners();
}

bool CGasCollPoAndTEditor::OnSelectionChanged(zEvent* /*event*/) {
  CGasCollPoAndT& r = *m_record;
  const SPoOptions options = OptionsFromPoSelection(m_selection);
  // Compared before the record is written, because the answer is needed again at the end to decide
  // whether the listeners are told.
  const bool changed = options.m_poOption != r.GetPoOption() || options.m_temperatureOption != r.GetTemperatureOption();
  if (changed) {
    r.SetPoOption(options.m_poOption);
    r.SetTemperatureOption(options.m_temperatureOption);
    SetModified(true);
  }
  const bool enteredTemperature = options.m_temperatureOption == kTempEntered;
  for (int id : {11746, 11747}) ShowControl(id, enteredTemperature);
  if (m_bathTemperature) m_bathTemperature->Show(enteredTemperature);
  const bool enteredPo = options.m_poOption == kPoEntered;
  for (int id = 11741; id <= 11744; ++id) {
    // The Po table form keeps these controls in view and greys them out, while other forms hide
    // them.
    if (HasCapability(NCapability::kPoTable))
      EnableControl(id, enteredPo);
    else
      ShowControl(id, enteredPo);
  }
  const bool psat = m_selection == kPoSelTempFromPsat || m_selection == kPoSelPsat;
  for (int id : {kPsatTableButtonId, 11752, 11753, 11740, 11751}) ShowControl(id, psat);
  // Shown with the saturation group above, but kept disabled for every selection.
  EnableControl(11751, false);
  EnableChoices();
  // The locks come after the enabling above, so that a choice enabled for its data does not
  // override the lock of the file's state.
  ApplyHubStateLocks(true);
  // Last, so that listeners find both options already stored in the record.
  if (changed) NotifyListeners();
  return true;
}

void CGasCollPoAndTEditor::EnableChoices() {
  const CGasCollPoAndT& r = *m_record;
  const bool tableC = !r.GetTableC().IsEmpty();
  if (HasCapability(NCapability::kPoTable)) {
    // The buttons of this form stand for selections 0..8 from their first id.
    const int first = m_tableTemplate ? kFirstTableSelectionId : kFirstSelectionId;
    // The measured choice needs a positive value of table A at 0, or any content in table C. With
    // table C empty, a value of 760 enables it and a value of 0 does not.
    const bool measured = r.GetTableA().InterpolateAt(0) > 0.0 || tableC;
    m_selectionField->EnableChoice(first + kPoSelMeasured, !m_entryOnly && measured);
    // Table A does not count here: the instrument choice depends on table C alone.
    m_selectionField->EnableChoice(first + kPoSelInstrument, !m_entryOnly && tableC);
    m_selectionField->EnableChoice(first + kPoSelEntered, true);
    if (m_entryOnly) m_selectionField->SetChoiceText(first + kPoSelEntered, CStr::CStrFromId(kEntryOnlyText));
    return;
  }
  // Stops before kPoSelPsat, whose button is left as it is.
  for (uint16_t s = 0; s < kPoSelPsat; ++s) {
    const int button = kFirstSelectionId + s;
    if (!HasControl(button)) continue;
    // Lifts only the entry-only restriction; the record must still have data for the selection. In
    // entry-only mode kPoSelEntered is enabled if HasDataForSelection agrees, while kPoSelMeasured
    // stays off even with data.
    const bool always =
        s == kPoSelTempFromPsat || s == kPoSelTempFromEntered || s == kPoSelFromTemperature || s == kPoSelEntered;
    const bool enabled = (always || !m_entryOnly) && r.HasDataForSelection(s);
    m_selectionField->EnableChoice(button, enabled);
    EnableControl(kFirstSelectionTextId + s, enabled);
  }
}

bool CGasCollPoAndTEditor::OnValueChanged(zEvent* /*event*/) {
  NotifyListeners();
  return true;
}

// Bound only when the combo was made, so the pointer is not tested. OnFileChosen returns false on
// every path, so its result cannot tell whether a file was loaded, and the listeners are told in
// either case.
bool CGasCollPoAndTEditor::OnAdsorptiveChosen(zEvent* event) {
  m_localAdsorptive->OnFileChosen(event);
  NotifyListeners();
  return true;
}

bool CGasCollPoAndTEditor::OnPsatTable(zEvent* /*event*/) {
  return m_psatPage.OpenPsatTableEditor(*this, m_record->GetPsatTable(), NPoAndTPage::SelectedText(m_localAdsorptive),
                                        GetFileSpec());
}

void CGasCollPoAndTEditor::ReloadContainers() {
  // The base class reloads first, so that listeners are told after the reload.
  CHVEditor::ReloadContainers();
  NotifyListeners();
}

void CGasCollPoAndTEditor::OnUnitsChanged() {
  NPoAndTPage::ShowPoTitle(*this);
  for (uint16_t v = 0; v <= kLastSelection; ++v) {
    win::Hwnd text = win::System().GetDlgItem(GetSafeHwnd(), kFirstSelectionTextId + v);
    // Templates differ in the choices they offer, so a number without a text control is skipped
    // and the loop goes on.
    if (text == win::kNoWindow) continue;
    const CStr caption =
        v == kPoSelEntered && m_entryOnly ? CStr::CStrFromId(kEntryOnlyText) : CPoAndTDC::PoSelectionText(v, true);
    win::System().SetWindowText(text, caption.Text());
  }
}

// Looks for a page with the same template id in the frame first, so a second request selects that
// page instead of opening another. The file, mode and conditions passed with that request are then
// not applied to it. Without a frame the main window becomes the parent, and there is no page to
// select.
bool CGasCollPoAndT::OpenEditor(int templateId, CContainer* frame, const CFileSpec& file, bool entryOnly,
                                CPoAndTDC* conditions) {
  const auto id = static_cast<uint32_t>(templateId);
  if (frame) {
    const std::vector<CHVEditorBase*>& pages = frame->GetPages();
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->GetTemplateId() == id) {
        frame->SelectPage(static_cast<int>(i), true);
        return true;
      }
  }
  // A template without a valid size ends the call before an editor is made.
  if (!GetDialogTemplateSize(id).IsValid()) return false;
  const win::Hwnd parent = frame ? frame->GetSafeHwnd() : win::System().GetMainWindow();
  // The new editor is not kept in a variable; it gets the parent window, and its page is reached
  // through the frame's list below.
  if (HasCapability(NCapability::kSeparatePoAndT))
    new CSeparateCollPoAndTEditor(id, this, conditions, parent, file, entryOnly);
  else
    new CGasCollPoAndTEditor(id, this, parent, file, entryOnly);
  // Takes the newest page to be the last in the list: with three pages, index 2 is selected.
  if (frame && !frame->GetPages().empty()) frame->SelectPage(static_cast<int>(frame->GetPages().size()) - 1, true);
  return true;
}
