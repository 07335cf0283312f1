/*
 * Ties the Po and temperature controls of one analysis-conditions record to its values and keeps
 * the two choices consistent. The record holds a Po option code while the radio field works on a
 * button index in m_poChoice, so two mapping functions translate between them. The constructor
 * makes fields for the controls present in the dialog template, attaches them, and ends with
 * SetEntryOnly, which runs OnPoChanged. That handler serves both user clicks and refreshes from
 * code: it settles the option, then enables the controls that depend on it and puts the state
 * locks back on top.
 */
#include "conditions/editors/poandt/SeparatePoAndTEditor.h"

#include <array>
#include <initializer_list>
#include <memory>

#include "conditions/editors/combos/AdsorptiveComboBox.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/PoAndTDC.h"
#include "foundation/numbers/TypedNumber.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/subsets/CapabilityIds.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/Field.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

// Bit masks for AddStateLock: 7 is 1 + 2 + 4, while 5 is 1 + 4 and so leaves out bit 2.
constexpr uint16_t kLock = 7;
constexpr uint16_t kLockOutsideState2 = 5;
// The Po option of each choice.
constexpr std::array<uint16_t, 8> kPoOfChoice = {kPoOption5,     kPoOption4, kPoOption6, kPoOption8,
                                                 kPoFromPsatGas, kPoOption7, kPoEntered, kPoMeasured};

// The enum value is the button offset, so kFromPsat (4) gives button 12604.
int Button(uint16_t choice) { return CSeparatePoAndTEditor::kFirstPoButtonId + choice; }

}  // namespace

// The table index is the choice value, so the order of kPoOfChoice must follow EPoOption. An index
// past the end counts as entered.
uint16_t CSeparatePoAndTEditor::PoEnumFromOption(uint32_t option) {
  return option < kPoOfChoice.size() ? kPoOfChoice[option] : uint16_t{kPoEntered};
}

// Searches the table backwards. An option that is not in the table also comes out as kEntered, so
// the mapping loses information and the result must not be written back blindly.
CSeparatePoAndTEditor::EPoOption CSeparatePoAndTEditor::OptionFromPoEnum(uint16_t po) {
  for (uint16_t choice = 0; choice < kPoOfChoice.size(); ++choice)
    if (kPoOfChoice[choice] == po && po != kPoEntered) return static_cast<EPoOption>(choice);
  return kEntered;
}

CSeparatePoAndTEditor::CSeparatePoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, win::Hwnd parent,
                                             const CFileSpec& file, bool entryOnly)
    : CPoAndTEditor(templateId, conditions, parent, file), m_entryOnly(entryOnly) {
  CPoAndTDC& c = *m_conditions;
  // The radio field is bound to this copy and not to the record, because a button index is not an
  // option code.
  m_poChoice = OptionFromPoEnum(c.m_poOption);
  // The last button is 12607 (measured) with the capability and 12606 (entered) without it.
  m_poField = AddRadioField(&m_poChoice, kFirstPoButtonId, Button(HasCapability(NCapability::kAllPoChoices) ? 7 : 6));
  AddStateLock(m_poField, kLock);
  m_poField->ChangedEvents().Bind(this, kEventValueChanged, &CSeparatePoAndTEditor::OnPoChanged);
  if (HasCapability(NCapability::kNoCombinedPo)) {
    m_poField->ShowChoice(Button(kFromTemperatureAndGas), false);
    if (c.m_poOption == kPoOption5) {
      // The hidden choice must not stay selected, so option and index move to measured together.
      // The record now differs from what was passed in, hence the modified mark.
      c.m_poOption = kPoMeasured;
      m_poChoice = kMeasured;
      SetModified(true);
    }
  }
  if (HasControl(kIntervalId)) {
    m_interval = AddValueField(c.m_measurementInterval, kIntervalId, kLock, false);
    m_poField->EnableWhenChecked(m_interval, Button(kMeasured));
  }
  // Bound straight to the record's option, so the temperature choice needs no translation. Its
  // change runs the same handler as Po, since each choice limits the other.
  m_temperatureField = AddRadioField(&c.m_temperatureOption, kFirstTemperatureButtonId, kFirstTemperatureButtonId + 1);
  m_lock = HasCapability(NCapability::kEditWhileShared) ? kLockOutsideState2 : kLock;
  AddStateLock(m_temperatureField, m_lock);
  m_temperatureField->ChangedEvents().Bind(this, kEventValueChanged, &CSeparatePoAndTEditor::OnPoChanged);
  // Controls missing from the template leave their field pointers null, which is why the handlers
  // test them before use.
  if (HasControl(kOption4PoId)) {
    m_option4Po = AddValueField(c.m_option4Po, kOption4PoId, m_lock, true);
    m_poField->EnableWhenChecked(m_option4Po, Button(kOption4));
  }
  if (HasControl(kTemperaturePoId))
    m_temperaturePo = AddValueField(c.m_temperatureCalculationPo, kTemperaturePoId, m_lock, true);
  AddAdsorptiveControls();
  if (HasControl(kEnteredPoId)) {
    m_enteredPo = AddValueField(c.m_enteredPo, kEnteredPoId, m_lock, true);
    m_poField->EnableWhenChecked(m_enteredPo, Button(kEntered));
  }
  // Not tied to a Po button: OnPoChanged enables it from the temperature option instead.
  if (HasControl(kBathTemperatureId))
    m_bathTemperature = AddValueField(c.m_bathTemperature, kBathTemperatureId, m_lock, true);
  if (HasControl(kAmbientTemperatureId)) {
    m_ambientTemperature = AddValueField(c.m_ambientTemperature, kAmbientTemperatureId, m_lock, false);
    if (!HasCapability(NCapability::kAmbientTemperature)) {
      m_ambientTemperature->Show(false);
      // Hiding the edit field leaves its neighbours, the label 11776 and the unit 11778, to be
      // hidden by id.
      for (int id : {11776, 11778}) ShowControl(id, false);
    }
  }
  // The fields must all exist before they are attached. SetEntryOnly comes last because
  // OnPoChanged uses both radio fields and the optional value fields.
  AttachFields();
  OnUnitsChanged();
  SetEntryOnly(m_entryOnly);
}

CSeparatePoAndTEditor::~CSeparatePoAndTEditor() = default;

void CSeparatePoAndTEditor::AddAdsorptiveControls() {
  CPoAndTDC& c = *m_conditions;
  // A template with the Psat table button gets the shared selector; otherwise the local box is
  // made, and only if the record has a Po adsorptive to bind it to.
  if (HasControl(kPsatTableButtonId)) {
    if (CAdsorptiveComboBox* box = AddAdsorptiveSelector(kLock)) m_poField->EnableWhenChecked(box, Button(kFromPsat));
    AddGasNameAndPsatButton(m_lock);
    SaveAdsorptive();
  } else if (CPsatAdsorptiveData* gas = c.GetPsatAdsorptive(); gas && HasControl(kAdsorptiveBoxId)) {
    m_localAdsorptive =
        Add(std::make_unique<CLocalAdsorptiveCombo>(kAdsorptiveBoxId, *gas, !HasCapability(NCapability::kBlends)));
    if (m_localAdsorptive) {
      AddStateLock(m_localAdsorptive, m_lock);
      m_poField->EnableWhenChecked(m_localAdsorptive, Button(kFromPsat));
    }
  }
  if (HasControl(kAdsorptiveTextId)) AddStaticField(kAdsorptiveTextId);
  // OnAdsorptiveEditor opens the Po adsorptive, so the button is wired only where there is one.
  if (HasControl(kAdsorptiveEditorButtonId) && c.GetPsatAdsorptive()) {
    if (CHVButtonField* button = AddButtonField(kAdsorptiveEditorButtonId)) {
      AddStateLock(button, m_lock);
      button->ClickedEvents().Bind(this, kEventClicked, &CSeparatePoAndTEditor::OnAdsorptiveEditor);
      m_poField->EnableWhenChecked(button, Button(kFromPsat));
    }
  }
}

CHVNumericEditField<double>* CSeparatePoAndTEditor::AddValueField(TFormattedNumeric<double>& number, int controlId,
                                                                  uint16_t lock, bool commitEachChange) {
  // The label follows the edit control, except beside the ambient temperature and the 126xx fields;
  // the unit comes after both.
  const int label = controlId == kAmbientTemperatureId || controlId > 12000 ? controlId - 1 : controlId + 1;
  // Entered Po 11741 takes label 11742 and unit 11743; ambient temperature 11777 takes label 11776
  // and unit 11778.
  CHVNumericEditField<double>* field =
      AddNumericEditField(number, controlId, label, controlId + 1 == label ? controlId + 2 : controlId + 1);
  if (!field) return nullptr;
  if (commitEachChange) field->SetExtraFlag(1);
  AddStateLock(field, lock);
  return field;
}

// The option is settled first and the index derived from it, so OnPoChanged finds them in
// agreement and writes nothing back. Leaving entry-only mode does not bring back an option
// replaced earlier.
void CSeparatePoAndTEditor::SetEntryOnly(bool entryOnly) {
  m_entryOnly = entryOnly;
  CPoAndTDC& c = *m_conditions;
  if (m_entryOnly && c.m_poOption != kPoEntered && c.m_poOption != kPoOption7) c.m_poOption = kPoEntered;
  m_poChoice = OptionFromPoEnum(c.m_poOption);
  OnPoChanged(nullptr);
}

// A null event marks a run from code. An option outside the table shows as kEntered and maps to
// kEntered again, so such a run leaves it in the record.
bool CSeparatePoAndTEditor::OnPoChanged(zEvent* event) {
  CRedrawLock redraw(GetSafeHwnd(), true);
  CPoAndTDC& c = *m_conditions;
  // An option without a button of its own (3) stays until the user confirms a choice.
  if (event || OptionFromPoEnum(c.m_poOption) != m_poChoice) c.m_poOption = PoEnumFromOption(m_poChoice);
  // Po taken from the temperature needs an entered temperature; one calculated from Po would make
  // the two depend on each other.
  if (m_poChoice == kFromTemperature) c.m_temperatureOption = kTempEntered;
  m_poField->UpdateControl();
  m_temperatureField->UpdateControl();

  // The local box is tied to the kFromPsat button, so its notices are held while choices are
  // switched, and resumed only if the suspension took hold.
  const bool notices = m_localAdsorptive && m_localAdsorptive->SuspendNotices();
  for (uint16_t choice : {kFromTemperatureAndGas, kFromPsat, kMeasured, kOption4, kOption6, kOption8})
    m_poField->EnableChoice(Button(choice), !m_entryOnly);
  m_poField->EnableChoice(Button(kFromTemperature), true);
  m_poField->EnableChoice(Button(kEntered), true);
  if (notices) m_localAdsorptive->ResumeNotices();
  // The calculated temperature is closed off for the same choice that forced the entered one
  // above.
  m_temperatureField->EnableChoice(kFirstTemperatureButtonId + 1, m_poChoice != kFromTemperature);
  m_temperatureField->EnableChoice(kFirstTemperatureButtonId, true);

  if (m_bathTemperature) m_bathTemperature->Enable(c.m_temperatureOption == kTempEntered);
  if (m_temperaturePo) m_temperaturePo->Enable(c.UsesPoForTemperature());
  // Must follow the Enable calls, which know nothing of the locks and could open a locked control.
  ApplyHubStateLocks(true);
  return true;
}

bool CSeparatePoAndTEditor::OnAdsorptiveEditor(zEvent* /*event*/) {
  CPsatAdsorptiveData* gas = m_conditions->GetPsatAdsorptive();
  return gas && m_adsorptiveEditor.Open(*this, *gas, m_localAdsorptive);
}

void CSeparatePoAndTEditor::OnUnitsChanged() {
  CPoAndTEditor::OnUnitsChanged();
  NPoAndTPage::ShowCurrentPoUnitInCaptions(GetSafeHwnd());
}
