#include "instrument/analysis/select/GasSelectSamplesSubEditor.h"

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/tube/SampleTube.h"
#include "ui/fields/NumericEditField.h"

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

}  // namespace

CGasSelectSamplesSubEditor::CGasSelectSamplesSubEditor(CHVEditorBase* host,
                                                       std::shared_ptr<CGasAnalysisSamplesData> samples, double* po,
                                                       double* bathTemperature, bool rowFlag)
    : CAnalysisSamplesSubEditor(host, samples, rowFlag, kGasDocumentType),
      m_samples(std::move(samples)),
      m_po(po),
      m_bathTemperature(bathTemperature),
      m_poNumber(po ? *po : 0.0),
      m_bathNumber(bathTemperature ? *bathTemperature : 0.0) {
  m_tubeEditors.resize(m_samples ? m_samples->GetPortCount() : 0, nullptr);
  if (m_po && HostHas(host, kPoFieldId)) m_poField = Add(MakeNumericEditField(kPoFieldId, m_poNumber, 0, kPoUnitId));
  if (m_bathTemperature && HostHas(host, kBathFieldId))
    m_bathField = Add(MakeNumericEditField(kBathFieldId, m_bathNumber, kBathLabelId, kBathUnitId));
  // The base refreshed its rows before the fields were there.
  Refresh();
}

CGasSelectSamplesSubEditor::~CGasSelectSamplesSubEditor() = default;

void CGasSelectSamplesSubEditor::UpdateRowFromSample(uint32_t port) {
  CAnalysisSamplesSubEditor::UpdateRowFromSample(port);
  CGasAdsSample* sample = m_samples ? m_samples->GetGasSamplePtr(port) : nullptr;
  if (CGasAdsAnalysisCond* cond = ConditionsOf(sample)) {
    const CPoAndTDC& po = cond->GetPoAndT();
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
  if (m_onRowsChanged && !m_notifying) {
    m_notifying = true;
    m_onRowsChanged();
    m_notifying = false;
  }
}

void CGasSelectSamplesSubEditor::EnableRunWideFields() {
  const bool on = m_poEnabled && AllSamplesSameGas();
  if (m_poField) m_poField->Enable(on);
  if (m_bathField) m_bathField->Enable(on);
}

void CGasSelectSamplesSubEditor::CommitRunWideFields() {
  if (m_poField && m_poField->CommitChange()) *m_po = m_poNumber.GetValue();
  if (m_bathField && m_bathField->CommitChange()) *m_bathTemperature = m_bathNumber.GetValue();
}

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
  if (port >= m_tubeEditors.size()) m_tubeEditors.resize(port + 1, nullptr);
  m_tubeEditors[port] = editor;
}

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
