/*
 * Runs the sample-selection page in one of two forms, chosen by the kind. The PCP form has a mode
 * choice that makes fresh samples from a template file for the ports; the other kinds use a
 * sub-editor with one row per port, plus tube selectors for the quick start. Both work directly on
 * the wizard's record and the shared samples data. Changes to rows, field errors and refreshes all
 * end in UpdateNextButton, and CommitPcp writes the final entries into the samples.
 */
#include "instrument/analysis/select/SelectSamplesStateView.h"

#include <cstdio>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/select/GasSelectSamplesSubEditor.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/info/SampleInformation.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {
constexpr int32_t kKindQuickStart = 2;
constexpr int32_t kKindBlank = 3;
constexpr int32_t kKindPcp = 4;
constexpr uint16_t kReferenceMode = 1;
constexpr int kReferenceReportFlag = 6;
constexpr int kReferenceReportType = 111;
constexpr int kPcpTextLength = 64;
constexpr int kCommentLength = 256;
constexpr uint16_t kThirdText = 3;
}  // namespace

CAnalysisSelectSamplesStateView::CAnalysisSelectSamplesStateView(CAnalysisSelectSamplesState* state,
                                                                 CAnalysisWizardNormal* wizard, win::Hwnd parent,
                                                                 std::shared_ptr<CGasAnalysisSamplesData> samples,
                                                                 int32_t kind, uint32_t templateId)
    : CHVFormDialog(parent, templateId), m_state(state), m_wizard(wizard), m_samples(std::move(samples)), m_kind(kind) {
  SetModeless(true);
  // The volume is edited in this view's own number and returns to the record only in CommitPcp.
  if (m_wizard) m_referenceVolume.SetValue(m_wizard->Record().referenceVolume);
}

CAnalysisSelectSamplesStateView::~CAnalysisSelectSamplesStateView() = default;

// The fields are made before the base initialises the dialog, and the PCP mode is applied after
// it. The button is set last, once the first commit has run.
bool CAnalysisSelectSamplesStateView::OnInitDialog(const win::MessageCall& call) {
  if (m_kind == kKindPcp) {
    BuildPcpControls();
  } else if (m_wizard) {
    CAnalysisWizardRecord& record = m_wizard->Record();
    // The sub-editor gets pointers into the wizard's record, so the record must outlive it and
    // must not move.
    m_subEditor = new CGasSelectSamplesSubEditor(this, m_samples, &record.poPressure, &record.bathTemperature,
                                                 m_kind != kKindBlank);  // owned by this editor
    m_subEditor->SetOnRowsChanged([this] { UpdateNextButton(); });
    if (m_kind == kKindQuickStart) AddTubeEditors();
  }
  if (m_onBuild) m_onBuild();
  const bool answer = CHVFormDialog::OnInitDialog(call);
  if (m_pcpMode) OnPcpModeChanged();
  OnFirstDisplay();
  UpdateNextButton();
  return answer;
}

// One tube selector for each port's loaded sample; a choice goes to the tube of the sample the port holds then.
void CAnalysisSelectSamplesStateView::AddTubeEditors() {
  if (!m_samples || !m_subEditor) return;
  const win::Hwnd window = GetEditorWindow();
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    const int id = kFirstTubeComboId + static_cast<int>(port);
    // Control ids follow the ports, so port 2 uses the first id plus 2. A port without a sample or
    // without a control gets no selector.
    if (!m_samples->GetGasSamplePtr(port) || win::System().GetDlgItem(window, id) == win::kNoWindow) continue;
    // A weak pointer lets the selector outlast the samples data without keeping it alive; a lookup
    // after that gives no tube.
    const std::weak_ptr<CGasAnalysisSamplesData> samples = m_samples;
    auto* editor = new CNoviceSampleTubeEditor(this, id, [samples, port]() -> CSampleTube* {
      const std::shared_ptr<CGasAnalysisSamplesData> held = samples.lock();
      CGasAdsSample* sample = held ? held->GetGasSamplePtr(port) : nullptr;
      return sample ? sample->GetSampleTube() : nullptr;
    });  // owned by this editor
    m_subEditor->AddTubeEditor(port, editor);
  }
}

void CAnalysisSelectSamplesStateView::BuildPcpControls() {
  if (!m_wizard) return;
  CAnalysisWizardRecord& record = m_wizard->Record();
  // The radio field writes to the record's mode, which OnPcpModeChanged reads after committing it.
  m_pcpMode = Add(std::make_unique<CHVRadioField>(kFirstPcpModeId, kLastPcpModeId, &record.pcpMode));
  if (m_pcpMode)
    m_pcpMode->ChangedEvents().Bind(this, kEventValueChanged, &CAnalysisSelectSamplesStateView::OnPcpModeEvent);
  m_pcpText = Add(std::make_unique<CHVTextEditField>(kPcpTextId, &record.pcpText, kPcpTextLength, kPcpTextLabelId, 0));
  m_pcpVolume = Add(MakeNumericEditField(kPcpVolumeId, m_referenceVolume, kPcpVolumeLabelId, kPcpVolumeUnitId));
  m_pcpComment = Add(std::make_unique<CHVTextEditField>(kPcpCommentId, &m_comment, kCommentLength));
}

bool CAnalysisSelectSamplesStateView::OnPcpModeEvent(zEvent* /*event*/) {
  // Ignores events that arise while a mode change is still being carried out.
  if (!m_changingMode) OnPcpModeChanged();
  return true;
}

void CAnalysisSelectSamplesStateView::ShowControl(int id, bool show) {
  const win::Hwnd item = win::System().GetDlgItem(GetEditorWindow(), id);
  if (item != win::kNoWindow) win::System().ShowWindow(item, show ? win::SW_SHOW : win::SW_HIDE);
}

// Replaces the samples of all ports to suit the chosen mode. The radio field is disabled and
// m_changingMode set until the end, so that a second change cannot start halfway.
void CAnalysisSelectSamplesStateView::OnPcpModeChanged() {
  if (!m_pcpMode || !m_wizard || !m_samples) return;
  m_changingMode = true;
  m_pcpMode->Enable(false);
  // The commit has to come before the record's mode is read below, or the previous mode would be
  // applied.
  m_pcpMode->CommitChange();
  // The old samples go even if the template turns out to be missing, so that case leaves the page
  // without samples.
  m_samples->ReleaseAllSamples();
  const uint16_t mode = m_wizard->Record().pcpMode;
  const bool reference = mode == kReferenceMode;
  if (m_pcpText) m_pcpText->Show(reference);
  if (m_pcpVolume) m_pcpVolume->Show(reference);
  for (int id : {kPcpTextLabelId, kPcpVolumeLabelId, kPcpVolumeUnitId}) ShowControl(id, reference);
  ShowControl(kReportDestinationsId, !reference);
  const CFileSpec templateFile = GetPCPTemplateFile(mode);
  if (templateFile.FileExists()) {
    win::WindowSystem& s = win::System();
    const int cursor = s.SetCursor(win::kWaitCursor);
    for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
      // The reference mode uses ports 0 and 1 only. With three ports, port 2 is emptied, while in
      // another mode it gets a sample too.
      if (reference && port >= 2) {
        m_samples->ReleaseSample(port);
        m_samples->SetPortSample(port, nullptr);
        m_samples->ClearSampleFile(port);
        continue;
      }
      const CFileSpec file = m_state ? m_state->MakePcpFileName(port) : CFileSpec();
      // No file name, as when there is no state, means that the port stays without a sample.
      if (file.IsEmpty()) continue;
      auto sample = std::make_shared<CGasAdsSample>(file, kHVIEditing);
      m_samples->SetPortSample(port, sample);
      sample->CopyPartsFromFile(templateFile, true);
      // The copied parts may bring the template's own description and comments, which must not
      // pass for those of the new sample.
      sample->SetDescription(CStr());
      if (CSampleInformationBase* info = sample->GetSampleInfo()) info->SetComments(CStr());
    }
    s.SetCursor(cursor);
    RefreshFields();
  } else {
    ShowMessageBox(FormatId(kTextNoTemplate, templateFile.GetFileName()), nullptr, kSeverityNormal);
    m_wizard->EnableButton(1, 0);
  }
  m_pcpMode->Enable(true);
  m_changingMode = false;
  // Skipped without a template, so the button disabled above stays that way.
  if (templateFile.FileExists()) UpdateNextButton();
}

void CAnalysisSelectSamplesStateView::UpdateNextButton() {
  if (!m_wizard || !m_samples) return;
  // Next needs at least one loaded sample and no field showing an error.
  const bool ready = !HasVisibleError() && m_samples->CountLoadedSamples() > 0;
  m_wizard->EnableButton(1, ready ? 1 : 0);
}

void CAnalysisSelectSamplesStateView::OnFieldError(CHVField* field) {
  CHVFormDialog::OnFieldError(field);
  UpdateNextButton();
}

void CAnalysisSelectSamplesStateView::OnFieldErrorCleared(CHVField* field) {
  CHVFormDialog::OnFieldErrorCleared(field);
  UpdateNextButton();
}

void CAnalysisSelectSamplesStateView::RefreshFields() {
  CHVFormDialog::RefreshFields();
  UpdateNextButton();
}

// Commits once on opening, so the samples and the record hold the displayed values even if the
// user touches nothing.
void CAnalysisSelectSamplesStateView::OnFirstDisplay() {
  ShowFieldMessage(CStr());
  if (m_subEditor) m_subEditor->Commit();
  for (CHVField* field : std::initializer_list<CHVField*>{m_pcpText, m_pcpVolume, m_pcpComment})
    if (field) field->CommitChange();
}

// With the text "123" and a volume that formats as "10.0", this gives "S/N 123  10.0 cm3".
CStr CAnalysisSelectSamplesStateView::PcpReferenceText() const {
  const CStr text = m_wizard ? m_wizard->Record().pcpText : CStr();
  return CStr::FromUtf8("S/N ") + text + CStr::FromUtf8("  ") + m_referenceVolume.FormatValue() +
         CStr::FromUtf8(" cm3");
}

void CAnalysisSelectSamplesStateView::CommitPcp() {
  if (m_subEditor) m_subEditor->Commit();
  // The other kinds are finished once their sub-editor has committed.
  if (m_kind != kKindPcp || !m_wizard || !m_samples) return;
  for (CHVField* field : std::initializer_list<CHVField*>{m_pcpText, m_pcpVolume, m_pcpComment})
    if (field) field->CommitChange();
  CAnalysisWizardRecord& record = m_wizard->Record();
  record.referenceVolume = m_referenceVolume.GetValue();
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    CGasAdsSample* sample = m_samples->GetGasSamplePtr(port);
    CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
    if (!info) continue;
    // Cleared in every mode, so that a reference text from earlier does not remain in a sample of
    // another mode.
    info->SetLineText(kThirdText, CStr());
    if (record.pcpMode == kReferenceMode) {
      info->SetLineText(kThirdText, PcpReferenceText());
      // Only the sample at port 0 gets the reference report, though the text goes to each loaded
      // one.
      if (port == 0) SetPcpReferenceReport(*sample);
    }
    // An empty comment leaves the sample's comments as they are.
    if (!m_comment.IsEmpty()) info->SetComments(m_comment);
  }
}

// The reference sample's report of its reference isotherm is chosen among its reports.
void CAnalysisSelectSamplesStateView::SetPcpReferenceReport(CGasAdsSample& sample) {
  // With the option key at 0, the sample's report selection is left alone.
  if (COptionKeyNotify::GetOptionKey(kReferenceReportFlag) == 0) return;
  if (auto* options = dynamic_cast<CReportOptionsFace*>(sample.GetReportOptions()))
    options->SelectReport(kReferenceReportType);
}
