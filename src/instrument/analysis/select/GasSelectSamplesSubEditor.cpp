/*
 * Keeps the sample rows in step with two values shared by the whole run, Po and bath temperature.
 * Values flow in when a row is updated from its sample: they go to the wizard's doubles, then to
 * the typed numbers, then to the fields. They flow out on Commit, from the fields to the doubles
 * and on to the conditions of the ports. Until a sample with gas conditions has been read,
 * m_valuesKnown is false, the fields stay blank and nothing is taken from them. Either field may
 * be absent, so each use tests its pointer.
 */
#include "instrument/analysis/select/GasSelectSamplesSubEditor.h"

#include <algorithm>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/tube/SampleTube.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/ComboBoxField.h"

namespace {

constexpr uint16_t kGasDocumentType = 300;

CGasAdsAnalysisCond* ConditionsOf(CGasAdsSample* sample) {
  return sample ? dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions()) : nullptr;
}

bool HostHas(const CHVEditorBase* host, int id) {
  const platform::win::Hwnd window = host ? host->GetEditorWindow() : platform::win::kNoWindow;
  return window != platform::win::kNoWindow &&
         platform::win::System().GetDlgItem(window, id) != platform::win::kNoWindow;
}

// Takes the text by value, so the trimming does not reach the caller's string.
bool IsBlank(CStr text) {
  text.Trim();
  return text.IsEmpty();
}

// A run-wide value's field: empty, and content with being empty, until its value is known.
class CRunWideField : public CHVNumericEditField<double> {
 public:
  // The flag is held by reference: the field follows the sub-editor's m_valuesKnown as it changes,
  // without being told.
  CRunWideField(int controlId, Number& number, int labelId, int unitId, const bool& known)
      : CHVNumericEditField<double>(controlId, number, labelId, unitId), m_known(known) {}

  void UpdateControl() override {
    if (m_known) {
      CHVNumericEditField<double>::UpdateControl();
      return;
    }
    // This path skips the base update, so the text, unit label and error state are all set here by
    // hand.
    SetText(CStr());
    if (const CStr unit = GetNumber().GetUnitLabel(); !IsBlank(unit)) SetUnitText(unit);
    SetErrorCode(kFieldValid);
    SetErrorMessage(kFieldValid);
    ShowError();
    Invalidate(true);
  }
  int Validate() override {
    // Only a blank text is excused before the value is known; anything typed still passes the
    // normal check.
    return !m_known && IsBlank(GetText()) ? kFieldValid : CHVNumericEditField<double>::Validate();
  }

 private:
  const bool& m_known;
};

// The gas-pressure units that the Po selector offers, as the user's pressure selection lists them.
const std::vector<NBaseUnit::SConversion>& PressureConversions() {
  return GetUT_GasPressure().GetUnits().front()->conversions;
}

// The one unit of the id (the first of the list for an unknown id), fixed whatever the user's selection.
CUnitList FixedPressureUnit(int32_t unitId) {
  // Copies the name and labelling of the user's pressure unit but keeps a single conversion, so a
  // field using this list has no other unit to show.
  const NBaseUnit::SSimpleUnit& pressure = *GetUT_GasPressure().GetUnits().front();
  auto unit = std::make_shared<NBaseUnit::SSimpleUnit>();
  unit->name = pressure.name;
  unit->labelledInCompounds = pressure.labelledInCompounds;
  unit->conversions = {pressure.GetConversionFor(unitId)};
  return CUnitList(std::shared_ptr<const NBaseUnit::SSimpleUnit>(std::move(unit)));
}

}  // namespace

// m_poNumber is given the address of m_poDefinition, so the definition must be declared before it
// and stay in place. Replacing the units in the definition later changes how the number is shown,
// while the stored value remains in internal units.
CGasSelectSamplesSubEditor::CGasSelectSamplesSubEditor(CHVEditorBase* host,
                                                       std::shared_ptr<CGasAnalysisSamplesData> samples, double* po,
                                                       double* bathTemperature, bool rowFlag)
    : CAnalysisSamplesSubEditor(host, samples, rowFlag, kGasDocumentType),
      m_samples(std::move(samples)),
      m_po(po),
      m_bathTemperature(bathTemperature),
      m_poUnitId(GetUnitSelection_GasPressure()->GetSelectedId()),
      m_poDefinition(DPoPress::Definition()),
      m_poNumber(&m_poDefinition, po ? *po : 0.0),
      m_bathNumber(bathTemperature ? *bathTemperature : 0.0) {
  m_tubeEditors.resize(m_samples ? m_samples->GetPortCount() : 0, nullptr);
  if (m_po && HostHas(host, kPoFieldId)) {
    // The field gets a fixed unit only if the window has the selector; otherwise the definition
    // keeps the units it came with.
    if (HostHas(host, kPoUnitSelectorId)) m_poDefinition.units = FixedPressureUnit(m_poUnitId);
    m_poField = Add(std::make_unique<CRunWideField>(kPoFieldId, m_poNumber, 0, kPoUnitId, m_valuesKnown));
    if (HostHas(host, kPoUnitSelectorId)) AddPoUnitSelector();
  }
  if (m_bathTemperature && HostHas(host, kBathFieldId))
    m_bathField =
        Add(std::make_unique<CRunWideField>(kBathFieldId, m_bathNumber, kBathLabelId, kBathUnitId, m_valuesKnown));
  // The base refreshed its rows before the fields were there.
  Refresh();
}

CGasSelectSamplesSubEditor::~CGasSelectSamplesSubEditor() = default;

void CGasSelectSamplesSubEditor::AddPoUnitSelector() {
  m_poUnitSelector = Add(std::make_unique<CHVComboBoxTypedField<int32_t>>(kPoUnitSelectorId, &m_poUnitId));
  if (!m_poUnitSelector) return;
  const int32_t shown = PressureConversions().front().unitId;
  const bool offered = std::any_of(PressureConversions().begin(), PressureConversions().end(),
                                   [this](const NBaseUnit::SConversion& c) { return c.unitId == m_poUnitId; });
  // A selected unit that is not in the list falls back to the first one, so the combo has a choice
  // to mark as current.
  if (!offered) m_poUnitId = shown;
  m_poShownUnitId = m_poUnitId;
  for (const NBaseUnit::SConversion& c : PressureConversions())
    m_poUnitSelector->SetChoice(CStr::CStrFromId(c.labelId), c.unitId, c.unitId == m_poUnitId);
  m_poUnitSelector->SelChangedEvents().Bind(this, kEventSelChanged, &CGasSelectSamplesSubEditor::OnPoUnitChosen);
}

bool CGasSelectSamplesSubEditor::OnPoUnitChosen(zEvent* /*event*/) {
  if (!m_poField || !m_poUnitSelector) return true;
  // A text the field refuses keeps the value it had; the field then shows that value in the new unit.
  if (m_valuesKnown && m_poField->Validate() == kFieldValid && m_poField->CommitChange()) *m_po = m_poNumber.GetValue();
  // The combo has already taken the choice into the unit id; the field still shows the unit it had.
  m_poUnitSelector->CommitChange();
  // Choosing the unit already shown leaves the field as it is.
  if (m_poUnitId == m_poShownUnitId) return true;
  m_poShownUnitId = m_poUnitId;
  m_poDefinition.units = FixedPressureUnit(m_poUnitId);
  m_poField->OnUnitSelectionChanged();
  return true;
}

// Each sample with gas conditions overwrites the run-wide values, so the port updated last decides
// them. A port without such conditions leaves them unchanged.
void CGasSelectSamplesSubEditor::UpdateRowFromSample(uint32_t port) {
  CAnalysisSamplesSubEditor::UpdateRowFromSample(port);
  CGasAdsSample* sample = m_samples ? m_samples->GetGasSamplePtr(port) : nullptr;
  if (CGasAdsAnalysisCond* cond = ConditionsOf(sample)) {
    const CPoAndTDC& po = cond->GetPoAndT();
    // Set before the fields update, since CRunWideField would otherwise blank them.
    m_valuesKnown = true;
    if (m_poField) {
      *m_po = po.GetPoPressure().GetValue();
      m_poNumber.SetValue(*m_po);
      m_poField->UpdateControl();
    }
    if (m_bathField) {
      *m_bathTemperature = po.m_bathTemperature.GetValue();
      m_bathNumber.SetValue(*m_bathTemperature);
      m_bathField->UpdateControl();
    }
  }
  // The selector names the tube that the sample holds.
  if (sample && port < m_tubeEditors.size() && m_tubeEditors[port]) {
    const CSampleTube* tube = sample->GetSampleTube();
    m_tubeEditors[port]->SetTubeFileText(tube ? tube->GetDescription() : CStr());
  }
  EnableRunWideFields();
  // The guard keeps a callback that itself updates rows from being called again from within.
  if (m_onRowsChanged && !m_notifying) {
    m_notifying = true;
    m_onRowsChanged();
    m_notifying = false;
  }
}

void CGasSelectSamplesSubEditor::EnableRunWideFields() {
  // One Po cannot serve different gases, so the fields and the selector are open only while the
  // loaded samples agree.
  const bool on = m_poEnabled && AllSamplesSameGas();
  if (m_poField) m_poField->Enable(on);
  if (m_poUnitSelector) m_poUnitSelector->Enable(on);
  if (m_bathField) m_bathField->Enable(on);
}

void CGasSelectSamplesSubEditor::CommitRunWideFields() {
  // A blank field before any sample has nothing to give.
  if (!m_valuesKnown) return;
  // CommitChange moves the text into the typed number; if it reports false, the wizard's value
  // stays as it was.
  if (m_poField && m_poField->CommitChange()) *m_po = m_poNumber.GetValue();
  if (m_bathField && m_bathField->CommitChange()) *m_bathTemperature = m_bathNumber.GetValue();
}

// The run-wide fields commit first because the loop copies their doubles into the ports. With
// mixed gases, each port keeps its own Po, but the bath temperature is still written to all ports
// with gas conditions.
void CGasSelectSamplesSubEditor::Commit() {
  CommitRunWideFields();
  if (!m_samples) return;
  const bool sameGas = AllSamplesSameGas();
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    CGasAdsSample* sample = m_samples->GetGasSamplePtr(port);
    if (!sample) continue;
    ApplyRowToSample(port);
    CGasAdsAnalysisCond* cond = ConditionsOf(sample);
    if (!cond) continue;
    if (m_poField && sameGas) cond->GetPoAndT().SetPoPressure(*m_po);
    if (m_bathField) cond->GetPoAndT().m_bathTemperature = DBathTemp(*m_bathTemperature);
  }
}

void CGasSelectSamplesSubEditor::EnableRow(uint32_t port, bool active, bool busy) {
  CAnalysisSamplesSubEditor::EnableRow(port, active, busy);
  if (port < m_tubeEditors.size() && m_tubeEditors[port]) m_tubeEditors[port]->EnableTubeSelector(active && !busy);
}

// Stops at the first refused value, so one error is shown at a time. Disabled fields are passed
// over, so a Po that is locked because the gases differ cannot block the step.
bool CGasSelectSamplesSubEditor::ValidateRows() {
  for (CHVNumericEditField<double>* field : {m_poField, m_bathField}) {
    if (!field || !field->IsEnabled()) continue;
    if (field->Validate() != kFieldValid) {
      field->ShowError();
      return false;
    }
  }
  return true;
}

void CGasSelectSamplesSubEditor::AddTubeEditor(uint32_t port, CNoviceSampleTubeEditor* editor) {
  // Grows the list for a port beyond the initial count; the gaps are null, which the users of the
  // list test for.
  if (port >= m_tubeEditors.size()) m_tubeEditors.resize(port + 1, nullptr);
  m_tubeEditors[port] = editor;
}

// Compares each gas with the first one found; ports without gas conditions do not count.
// "Nitrogen" and "NITROGEN" agree, "Nitrogen" and "Argon" do not, and a single sample agrees with
// itself.
bool CGasSelectSamplesSubEditor::AllSamplesSameGas() const {
  if (!m_samples) return true;
  const CStr* first = nullptr;
  CStr firstName;
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    const CGasAdsAnalysisCond* cond = ConditionsOf(m_samples->GetGasSamplePtr(port));
    if (!cond) continue;
    const CStr name = cond->GetAnalysisAdsorptive().GetGasName();
    if (!first) {
      firstName = name;
      first = &firstName;
    } else if (name.CompareNoCase(firstName) != 0) {
      return false;
    }
  }
  return true;
}
