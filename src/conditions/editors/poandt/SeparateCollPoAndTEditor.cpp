/*
 * Edits the collected data's Po option and temperature option through two radio groups. The Po
 * buttons work on m_poChoice, which is mapped to and from the record's own option, while the
 * temperature buttons write straight into the record. Button clicks end in OnPoChanged and typed
 * numbers in OnValueEdited; both run CheckDerivedValues, which can fall back to entered values,
 * and then tell the collected data's listeners. Typed values may also be passed on to the analysis
 * conditions.
 */
#include "conditions/editors/poandt/SeparateCollPoAndTEditor.h"

#include <initializer_list>
#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/editors/poandt/SeparatePoAndTEditor.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/po/PoFromPsat.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CapabilityIds.h"
#include "sample/collected/GasAdsCollectedDataFace.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/Field.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

constexpr uint16_t kLock = 4;
constexpr uint32_t kPoAtTimeCaption = 8268;
constexpr int32_t kWarning = 2;
constexpr uint16_t kStatePassToConditions = 2;
constexpr uint32_t kMsPerMinute = 60000;

using Separate = CSeparatePoAndTEditor;

// Choices are offsets from the first Po button, so the buttons' control ids have to stay
// consecutive and in the order of the choices.
int Button(uint16_t choice) { return CSeparateCollPoAndTEditor::kFirstPoButtonId + choice; }

}  // namespace

CSeparateCollPoAndTEditor::CSeparateCollPoAndTEditor(uint32_t templateId, CGasCollPoAndT* record, CPoAndTDC* conditions,
                                                     win::Hwnd parent, const CFileSpec& file, bool entryOnly)
    : CHVEditor(templateId, ContainerOfWindow(parent), record, file, {}, parent),
      m_record(record),
      m_conditions(conditions),
      m_poChoice(Separate::OptionFromPoEnum(record->GetPoOption())),
      m_entryOnly(entryOnly) {
  CGasCollPoAndT& r = *m_record;
  // The group spans offsets 0 to 7 with the capability and 0 to 6 without it.
  m_poField = AddRadioField(&m_poChoice, kFirstPoButtonId, Button(HasCapability(NCapability::kAllPoChoices) ? 7 : 6));
  AddStateLock(m_poField, kLock);
  m_poField->ChangedEvents().Bind(this, kEventValueChanged, &CSeparateCollPoAndTEditor::OnPoChanged);
  m_temperatureField =
      AddRadioField(&r.TemperatureOptionMember(), kFirstTemperatureButtonId, kFirstTemperatureButtonId + 1);
  AddStateLock(m_temperatureField, kLock);
  m_temperatureField->ChangedEvents().Bind(this, kEventValueChanged, &CSeparateCollPoAndTEditor::OnPoChanged);
  if (HasControl(kPoAtTimeId)) {
    AddValueField(r.PoAtTimeMember(), kPoAtTimeId, true);
    m_poField->SetChoiceText(Button(Separate::kOption4), CStr::CStrFromId(kPoAtTimeCaption));
  }
  if (HasControl(Separate::kTemperaturePoId))
    for (int id : {12617, 12618, 12619}) NPoAndTPage::ShowControl(GetSafeHwnd(), id, false);
  if (HasControl(Separate::kAdsorptiveTextId))
    m_poField->EnableWhenChecked(AddStaticField(Separate::kAdsorptiveTextId), Button(Separate::kFromPsat));
  AddAdsorptiveControls();
  if (HasControl(kEnteredPoId)) {
    m_enteredPo = AddValueField(r.EnteredPoMember(), kEnteredPoId, false);
    if (m_enteredPo) m_poField->EnableWhenChecked(m_enteredPo, Button(Separate::kEntered));
  }
  if (HasControl(kBathTemperatureId))
    m_bathTemperature = AddValueField(r.BathTemperatureMember(), kBathTemperatureId, false);
  AttachFields();
  OnUnitsChanged();
  // Comes last because it runs OnPoChanged, which uses both radio fields, the adsorptive box and
  // the bath temperature field.
  SetEntryOnly(m_entryOnly);
}

CSeparateCollPoAndTEditor::~CSeparateCollPoAndTEditor() = default;

// Builds one of two layouts. With the adsorptive editor capability the box follows the From Psat
// button, and an editor button is added if the kept adsorptive is of the full data class. Without
// it the box is disabled, and the gas name and the Psat table button follow From Psat instead. It
// needs m_poField, so it runs after the radio group is made.
void CSeparateCollPoAndTEditor::AddAdsorptiveControls() {
  CAdsorptiveDataSubset* kept = m_record->GetAdsorptive();
  if (kept && HasControl(kAdsorptiveBoxId)) {
    m_localAdsorptive =
        Add(std::make_unique<CLocalAdsorptiveCombo>(kAdsorptiveBoxId, *kept, !HasCapability(NCapability::kBlends)));
    if (m_localAdsorptive)
      m_localAdsorptive->SelChangedEvents().Bind(this, kEventSelChanged,
                                                 &CSeparateCollPoAndTEditor::OnAdsorptiveChosen);
  }
  const auto button = [this](int id, bool (CSeparateCollPoAndTEditor::*handler)(zEvent*)) {
    CHVButtonField* field = HasControl(id) ? AddButtonField(id) : nullptr;
    if (!field) return;
    field->ClickedEvents().Bind(this, kEventClicked, handler);
    m_poField->EnableWhenChecked(field, Button(Separate::kFromPsat));
  };
  if (HasCapability(NCapability::kAdsorptiveEditor)) {
    if (m_localAdsorptive) m_poField->EnableWhenChecked(m_localAdsorptive, Button(Separate::kFromPsat));
    if (dynamic_cast<CGasAdsAdsorptiveData*>(kept))
      button(kAdsorptiveEditorButtonId, &CSeparateCollPoAndTEditor::OnAdsorptiveEditor);
    return;
  }
  if (m_localAdsorptive) m_localAdsorptive->Enable(false);
  if (HasControl(kGasNameId))
    m_poField->EnableWhenChecked(AddStaticField(kGasNameId, kept ? kept->GetGasName() : CStr()),
                                 Button(Separate::kFromPsat));
  button(kPsatTableButtonId, &CSeparateCollPoAndTEditor::OnPsatTable);
  for (int id : {NPoAndTPage::kPsatPressureRangeId, NPoAndTPage::kPsatTemperatureRangeId})
    NPoAndTPage::ShowControl(GetSafeHwnd(), id, false);
}

CHVNumericEditField<double>* CSeparateCollPoAndTEditor::AddValueField(TFormattedNumeric<double>& number, int controlId,
                                                                      bool hidden) {
  // The 126xx label stands before its edit control, the others after it; the unit comes last.
  const int label = controlId > 12000 ? controlId - 1 : controlId + 1;
  // Control 12618 gets label 12617 and unit 12619; control 11745 gets label 11746 and unit 11747.
  CHVNumericEditField<double>* field =
      AddNumericEditField(number, controlId, label, controlId + (label > controlId ? 2 : 1));
  if (!field) return nullptr;
  AddStateLock(field, kLock);
  // A hidden field gets no change handler; its label and unit are separate controls and are hidden
  // by their ids.
  if (hidden) {
    field->Show(false);
    for (int id : {label, controlId + (label > controlId ? 2 : 1)}) NPoAndTPage::ShowControl(GetSafeHwnd(), id, false);
  } else {
    field->ChangedEvents().Bind(this, kEventValueChanged, &CSeparateCollPoAndTEditor::OnValueEdited);
  }
  return field;
}

// A record without an owner counts as having no capability, which gives the page the shorter Po
// group and the gas-name layout.
bool CSeparateCollPoAndTEditor::HasCapability(uint32_t id) const {
  const CGasAdsCollectedDataFace* owner = m_record->GetOwner();
  return owner != nullptr && owner->HasCapability(id);
}

bool CSeparateCollPoAndTEditor::HasControl(int id) const { return NPoAndTPage::HasControl(GetSafeHwnd(), id); }

void CSeparateCollPoAndTEditor::NotifyListeners() {
  if (CGasAdsCollectedDataFace* owner = m_record->GetOwner()) owner->NotifyListeners();
}

void CSeparateCollPoAndTEditor::ReloadContainers() {
  CHVEditor::ReloadContainers();
  // The box rereads its adsorptive before the listeners are told, so the page already agrees with
  // the record when they react.
  if (m_localAdsorptive) m_localAdsorptive->ReloadFromRecord();
  NotifyListeners();
}

void CSeparateCollPoAndTEditor::SetEntryOnly(bool entryOnly) {
  m_entryOnly = entryOnly;
  CGasCollPoAndT& r = *m_record;
  // Only the entered option and kPoOption7 survive entry-only mode. The replaced option is not
  // remembered, so leaving the mode does not bring it back.
  if (m_entryOnly && r.GetPoOption() != kPoEntered && r.GetPoOption() != kPoOption7) r.SetPoOption(kPoEntered);
  // The choice has to be taken from the record before the call below, which would otherwise see a
  // mismatch and write the old choice over the record.
  m_poChoice = Separate::OptionFromPoEnum(r.GetPoOption());
  OnPoChanged(nullptr);
}

// Serves both radio groups and, with a null event, the refresh from SetEntryOnly. The record is
// updated first; CheckDerivedValues may then turn either option back to entered, so everything
// enabled further down is decided from the values that remain after it.
bool CSeparateCollPoAndTEditor::OnPoChanged(zEvent* event) {
  CRedrawLock redraw(GetSafeHwnd(), true);
  CGasCollPoAndT& r = *m_record;
  // An option without a button of its own (3) stays until the user confirms a choice.
  if (event || Separate::OptionFromPoEnum(r.GetPoOption()) != m_poChoice)
    r.SetPoOption(Separate::PoEnumFromOption(m_poChoice));
  // This choice goes only with an entered temperature; the second temperature button is disabled
  // for it further down.
  if (m_poChoice == Separate::kFromTemperature) r.SetTemperatureOption(kTempEntered);
  CheckDerivedValues();
  // The values behind both groups may have been changed in code rather than by a click, so the
  // buttons are set from them again.
  m_poField->UpdateControl();
  m_temperatureField->UpdateControl();
  for (int id : {11748, 11749, 11750}) NPoAndTPage::ShowControl(GetSafeHwnd(), id, false);

  // Remembers whether the suspension took effect, so that notices are resumed only in that case.
  const bool notices = m_localAdsorptive && m_localAdsorptive->SuspendNotices();
  const bool tableC = !r.GetTableC().IsEmpty();
  const std::initializer_list<std::pair<uint16_t, bool>> offered = {{Separate::kFromTemperatureAndGas, tableC},
                                                                    {Separate::kOption4, r.HasPoAtTime()},
                                                                    {Separate::kOption6, tableC},
                                                                    {Separate::kOption8, !r.GetTableE().IsEmpty()},
                                                                    {Separate::kFromPsat, !r.GetTableD().IsEmpty()},
                                                                    {Separate::kMeasured, !r.GetTableA().IsEmpty()},
                                                                    {Separate::kFromTemperature, true},
                                                                    {Separate::kEntered, true}};
  for (const auto& [choice, present] : offered)
    m_poField->EnableChoice(Button(choice), present || choice == m_poChoice);
  if (notices) m_localAdsorptive->ResumeNotices();
  m_temperatureField->EnableChoice(kFirstTemperatureButtonId + 1, m_poChoice != Separate::kFromTemperature);
  m_temperatureField->EnableChoice(kFirstTemperatureButtonId, true);
  if (m_bathTemperature) m_bathTemperature->Enable(r.GetTemperatureOption() == kTempEntered);
  // Follows the enabling above, so the hub's locks are applied on top of it.
  ApplyHubStateLocks(true);
  NotifyListeners();
  return true;
}

// Tests whether the derived Po and temperature can be used and falls back to entered ones with a
// warning if not. Nothing is tested when neither is derived or when the record yields no source.
void CSeparateCollPoAndTEditor::CheckDerivedValues() {
  CGasCollPoAndT& r = *m_record;
  if (r.GetPoOption() != kPoFromPsatGas && r.GetTemperatureOption() != kTempCalculated) return;
  const std::shared_ptr<CPoAndT> source = r.MakePoSource();
  if (!source) return;
  if (r.GetPoOption() == kPoFromPsatGas)
    if (CGasAdsCollectedDataFace* owner = r.GetOwner()) {
      const CPressureTable& points = owner->GetCollectedPoints();
      for (uint32_t i = 0; i < points.GetCount(); ++i) {
        // The source is asked in milliseconds: a point at 90 minutes is looked up at 5,400,000.
        const uint32_t ms = points.GetEntry(i).GetMinutes() * kMsPerMinute;
        // One point without a positive Po is enough to give up the option for the whole record.
        if (source->GetPoAt(ms) > 0.0) continue;
        m_poChoice = Separate::kEntered;
        r.SetPoOption(Separate::PoEnumFromOption(m_poChoice));
        m_poField->UpdateControl();
        const auto* psat = dynamic_cast<const CPoFromPsat*>(source.get());
        // The warning names the bath temperature at the failing point if the source can tell it,
        // otherwise the source's analysis temperature.
        const DBathTemp temperature(psat ? psat->GetBathTemperatureAt(ms) : source->GetAnalysisTemperature());
        ShowMessageBox(FormatId(kNoPsatPoText, GetUT_GasPo().GetLabel(), temperature.FormatWithUnit()), nullptr,
                       kWarning);
        // Leaving here gives a single warning, and the temperature test is skipped because the
        // source was made for the option just abandoned.
        return;
      }
    }
  // A calculated temperature of zero or below counts as none.
  if (r.GetTemperatureOption() == kTempCalculated && source->GetAnalysisTemperature() <= 0.0) {
    r.SetTemperatureOption(kTempEntered);
    m_temperatureField->UpdateControl();
    ShowMessageBox(FormatId(kNoTemperatureText, DPoPress(source->GetPo()).FormatWithUnit()), nullptr, kWarning);
  }
}

// Besides the check and the notice, copies typed values into the analysis conditions, but only if
// there are conditions, the capability is present and the hub grants the status request with the
// pass-on state. It answers false on every path.
bool CSeparateCollPoAndTEditor::OnValueEdited(zEvent* /*event*/) {
  CheckDerivedValues();
  NotifyListeners();
  if (!m_conditions || !HasCapability(NCapability::kEditWhileShared)) return false;
  CHVIHub* hub = GetHub();
  uint16_t state = 0;
  if (!hub || GetHubIdentity().IsEmpty() || hub->AskStatus(this, GetHubIdentity(), state) != kHVIGranted ||
      state != kStatePassToConditions)
    return false;
  const CGasCollPoAndT& r = *m_record;
  // m_poChoice is read after CheckDerivedValues, which may have switched it to Entered. Each value
  // is copied only while its entered option is in force, so a number that is not in use does not
  // reach the conditions.
  if (m_poChoice == Separate::kEntered) m_conditions->SetEnteredPo(r.GetEnteredPo());
  if (r.GetTemperatureOption() == kTempEntered) m_conditions->m_bathTemperature = r.GetBathTemperature();
  return false;
}

bool CSeparateCollPoAndTEditor::OnAdsorptiveChosen(zEvent* event) {
  // This handler is bound only when the box exists, so the pointer is not tested. The box handles
  // the file first, and the listeners are told afterwards.
  m_localAdsorptive->OnFileChosen(event);
  NotifyListeners();
  return true;
}

bool CSeparateCollPoAndTEditor::OnPsatTable(zEvent* /*event*/) {
  return m_psatPage.OpenPsatTableEditor(*this, m_record->GetPsatTable(), NPoAndTPage::SelectedText(m_localAdsorptive),
                                        GetFileSpec());
}

bool CSeparateCollPoAndTEditor::OnAdsorptiveEditor(zEvent* /*event*/) {
  // The adsorptive is fetched and its class tested at each click, rather than relying on what was
  // found when the button was added.
  auto* kept = dynamic_cast<CGasAdsAdsorptiveData*>(m_record->GetAdsorptive());
  return kept && m_adsorptiveEditor.Open(*this, *kept, m_localAdsorptive);
}

// Can run any number of times: the title is built anew, and captions change only where the other
// unit's label still stands.
void CSeparateCollPoAndTEditor::OnUnitsChanged() {
  NPoAndTPage::ShowPoTitle(*this);
  NPoAndTPage::ShowCurrentPoUnitInCaptions(GetSafeHwnd());
}
