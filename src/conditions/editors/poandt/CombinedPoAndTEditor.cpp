/*
 * Runs a page on which one radio number stands for a pair of options, one for Po and one for the
 * temperature. The constructor derives that number from the record, asks the hub for the file's
 * state, adds and locks the fields, and then calls the handlers itself so that the window matches
 * the record. Later, a change of selection writes both options back and shows the controls the
 * choice needs. The entry-only flag and the hub state limit what can be chosen or edited.
 */
#include "conditions/editors/poandt/CombinedPoAndTEditor.h"

#include <initializer_list>

#include "conditions/editors/combos/AdsorptiveComboBox.h"
#include "conditions/editors/poandt/PoAndTPages.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace {

constexpr uint16_t kLastSelection = 9;
constexpr uint16_t kLastTableSelection = 8;

}  // namespace

CCombinedPoAndTEditor::CCombinedPoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, win::Hwnd parent,
                                             const CFileSpec& file, bool entryOnly)
    : CPoAndTEditor(templateId, conditions, parent, file), m_entryOnly(entryOnly) {
  // Done before the radio field is made over m_selection, so that the field starts on the number
  // that matches the record.
  TakeSelection();
  CPoAndTDC& c = *m_conditions;
  // A file the hub refused keeps the page empty; without a hub or a file nothing is locked.
  if (CHVIHub* hub = GetHub(); hub && !file.IsEmpty()) {
    if (GetHubIdentity().IsEmpty()) return;
    uint16_t status = 0;
    // Unless the hub grants the request, m_hubState keeps its initial 8, which IsReadOnly does not
    // count as read-only.
    if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted) m_hubState = status;
  }

  // One lock value is shared by the fields added below. The table form keeps 7; on the other form
  // the capability lowers it to 5 for all of them alike.
  uint16_t lock = 7;
  if (HasCapability(NCapability::kPoTable)) {
    m_selectionField =
        AddRadioField(&m_selection, kFirstTableSelectionId, kFirstTableSelectionId + kLastTableSelection);
  } else {
    m_selectionField = AddRadioField(&m_selection, kFirstSelectionId, kFirstSelectionId + kLastSelection);
    if (HasCapability(NCapability::kEditWhileShared)) lock = 5;
  }
  AddStateLock(m_selectionField, lock);
  m_selectionField->ChangedEvents().Bind(this, kEventValueChanged, &CCombinedPoAndTEditor::OnSelectionChanged);

  // Adds a field only if the dialog template has its control. The result may be null, so the
  // pointers stored from it are tested before they are used.
  const auto add = [&](TFormattedNumeric<double>& number, int id, int label, int unit) {
    CHVNumericEditField<double>* field = win::System().GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow
                                             ? AddNumericEditField(number, id, label, unit)
                                             : nullptr;
    AddStateLock(field, lock);
    return field;
  };
  m_enteredPo = add(c.m_enteredPo, kEnteredPoId, 0, 11743);
  if (m_enteredPo && HasCapability(NCapability::kPoTable))
    m_selectionField->EnableWhenChecked(m_enteredPo, kFirstTableSelectionId + kPoSelEntered);
  m_temperaturePo = add(c.m_temperatureCalculationPo, kTemperaturePoId, 12617, 12619);
  if (m_temperaturePo) m_temperaturePo->SetExtraFlag(1);
  NPoAndTPage::AddPoUnitBox(*this, lock);
  m_interval = add(c.m_measurementInterval, kIntervalId, 11749, 11750);
  m_bathTemperature = add(c.m_bathTemperature, kBathTemperatureId, 11746, 11747);
  m_ambientTemperature = add(c.m_ambientTemperature, kAmbientTemperatureId, 11776, 11778);
  if (!HasCapability(NCapability::kAmbientTemperature))
    for (int id : {11776, kAmbientTemperatureId, 11778}) ShowControl(id, false);
  AddGasNameAndPsatButton(lock);
  AddAdsorptiveSelector(lock);
  SaveAdsorptive();

  AttachFields();
  if (m_adsorptiveSelector) OnAdsorptiveChanged(nullptr);
  OnSelectionChanged(nullptr);
  ApplyStateLocks(m_hubState, true);
  // Takes the selection a second time, but is needed here for the caption of the entered choice,
  // which depends on the mode.
  SetEntryOnly(m_entryOnly);
  if (IsReadOnly()) {
    m_selectionField->Enable(false);
    if (m_enteredPo) m_enteredPo->Enable(false);
    if (m_bathTemperature) m_bathTemperature->Enable(false);
    for (int id : {11740, 11751, kGasNameId}) EnableControl(id, false);
    // Covers buttons 0 to 9 and the text beside each, since the texts are separate controls with
    // their own ids.
    for (int v = 0; v <= kLastSelection; ++v) {
      EnableControl(kFirstSelectionId + v, false);
      EnableControl(kFirstSelectionTextId + v, false);
    }
  }
  OnSelectionChanged(nullptr);
  OnUnitsChanged();
}

CCombinedPoAndTEditor::~CCombinedPoAndTEditor() = default;

// Hides both groups of controls first and then shows what the selection needs, so a case lists
// only its own controls and nothing remains from the previous choice. The event is not used, which
// lets the constructor and SetEntryOnly call this with null.
bool CCombinedPoAndTEditor::OnSelectionChanged(zEvent* /*event*/) {
  if (!m_selectionField) return false;
  CPoAndTDC& c = *m_conditions;
  for (int id = 11740; id <= 11757; ++id) ShowControl(id, false);
  for (int id = 12617; id <= 12619; ++id) ShowControl(id, false);
  m_selectionField->Enable(!IsReadOnly() && !m_entryOnly);
  // A number outside 0 to 9 leaves the record's options as they are and the groups hidden. A
  // negative number would end here too: TakeSelection casts to 16 unsigned bits, so -1 would
  // become 65535.
  if (m_selection > kLastSelection) return true;

  const SPoOptions options = OptionsFromPoSelection(m_selection);
  c.m_poOption = options.m_poOption;
  c.m_temperatureOption = options.m_temperatureOption;
  const auto show = [this](std::initializer_list<int> ids) {
    for (int id : ids) ShowControl(id, true);
  };
  const auto enteredPo = [&] { show({11742, 11744, kEnteredPoId, 11743}); };
  const auto bath = [&] { show({11746, kBathTemperatureId, 11747}); };
  const auto interval = [&] { show({11749, kIntervalId, 11750}); };
  // With this capability the measured choice shows the entered Po in place of the interval, and
  // the instrument choice shows it in addition to the bath temperature.
  const bool enteredAtIntervals = HasCapability(NCapability::kPoAtIntervals);
  switch (m_selection) {
    case kPoSelTempFromPsat: show({11751, 11753, kGasNameId, 11754, 11755, 11756, 11740}); break;
    case kPoSelTempFromMeasured: interval(); break;
    case kPoSelTempFromEntered:
      enteredPo();
      show({11757});
      break;
    case kPoSelFromTemperature:
      bath();
      show({11757});
      break;
    case kPoSelMeasured:
      if (enteredAtIntervals)
        enteredPo();
      else
        interval();
      bath();
      break;
    case kPoSelEntered:
    case kPoSelAtTime:
      enteredPo();
      bath();
      break;
    case kPoSelInstrument:
      bath();
      if (enteredAtIntervals) enteredPo();
      break;
    // Selections without a case of their own need the bath temperature alone.
    default: bath(); break;
  }
  if (options.m_temperatureOption == kTempCalculated) {
    show({12618, 12617, 12619});
    if (m_temperaturePo && c.UsesPoForTemperature()) m_temperaturePo->Show(true);
  }
  if (m_temperaturePo) m_temperaturePo->Enable(options.m_temperatureOption == kTempCalculated && !IsReadOnly());
  // Has to follow the switch: entry-only mode fixes the selection at kPoSelEntered, whose case has
  // just shown these four controls.
  if (m_entryOnly)
    for (int id : {11742, 11744, kEnteredPoId, 11743}) ShowControl(id, false);
  return true;
}

// Entry-only mode overwrites the options in the record. Leaving the mode therefore derives the
// selection from the entered pair, not from the options held before it.
void CCombinedPoAndTEditor::TakeSelection() {
  CPoAndTDC& c = *m_conditions;
  if (m_entryOnly) {
    c.m_poOption = kPoEntered;
    c.m_temperatureOption = kTempEntered;
    m_selection = kPoSelEntered;
  } else {
    m_selection = static_cast<uint16_t>(CPoAndTDC::PoSelectionFromOptions(c.m_temperatureOption, c.m_poOption));
  }
}

// The flag is stored even when the constructor returned early and there is no radio field.
// Otherwise the order matters: the selection is taken from the flag, the radio field is updated
// from the selection, and the handler then arranges the controls for both.
void CCombinedPoAndTEditor::SetEntryOnly(bool entryOnly) {
  m_entryOnly = entryOnly;
  if (!m_selectionField) return;
  TakeSelection();
  m_selectionField->UpdateControl();
  OnSelectionChanged(nullptr);
  win::Hwnd text = win::System().GetDlgItem(GetSafeHwnd(), kFirstSelectionTextId + kPoSelEntered);
  if (text != win::kNoWindow) {
    // Set in both directions, so that leaving entry-only mode brings the ordinary caption back.
    const CStr caption =
        m_entryOnly ? CStr::CStrFromId(kEntryOnlyText) : CPoAndTDC::PoSelectionText(kPoSelEntered, false);
    win::System().SetWindowText(text, caption.Text());
  }
}

void CCombinedPoAndTEditor::OnUnitsChanged() {
  CPoAndTEditor::OnUnitsChanged();
  for (uint16_t v = 0; v <= kPoSelPsat; ++v) {
    win::Hwnd text = win::System().GetDlgItem(GetSafeHwnd(), kFirstSelectionTextId + v);
    if (text == win::kNoWindow) continue;
    // Repeats the choice made in SetEntryOnly; without it a change of units would put the ordinary
    // caption back while the page is in entry-only mode.
    const CStr caption =
        v == kPoSelEntered && m_entryOnly ? CStr::CStrFromId(kEntryOnlyText) : CPoAndTDC::PoSelectionText(v, false);
    win::System().SetWindowText(text, caption.Text());
  }
}
