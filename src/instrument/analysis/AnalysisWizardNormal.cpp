// The analysis wizard's steps, its beginning, end, saving and resumption, and the blank samples.
#include <cstdio>
#include <sstream>

#include "app/settings/Defaults.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/analysis/kinds/FreeSpaceSelectView.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"
#include "sample/SampleDocument.h"
#include "scripts/ScrCommTransport.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace {
constexpr uint32_t kTemplateFreeSpace = 30023;
constexpr uint32_t kTemplatePcp = 30028;
constexpr uint32_t kTemplateQuickStart = 30024;
constexpr uint32_t kTemplateBlank = 30027;
constexpr uint32_t kTemplateNormal = 30022;
constexpr int32_t kSampleDirectory = 1;

// Krypton has no case of its own and takes the normal template, as would a kind out of range.
uint32_t TemplateOfKind(int32_t kind) {
  switch (kind) {
    case CAnalysisWizard::kFreeSpace: return kTemplateFreeSpace;
    case CAnalysisWizard::kPcp: return kTemplatePcp;
    case CAnalysisWizard::kQuickStart: return kTemplateQuickStart;
    case CAnalysisWizard::kBlank: return kTemplateBlank;
    default: return kTemplateNormal;
  }
}
}  // namespace

// The base class is built first, so it reads the configuration file from the config parameter
// before m_config takes that pointer over by move. RestoreAtStart runs last because it needs the
// sources set here; the header is still null then and reaches a restored step through
// SetHeaderView.
CAnalysisWizardNormal::CAnalysisWizardNormal(CStatusSrc* status, CManualSrc* manual, CScrCommTransport* script,
                                             std::shared_ptr<CInstLog> log, std::shared_ptr<CInstConfigK614> config,
                                             std::shared_ptr<CDiagDataK618> diag, int32_t kind)
    : CAnalysisWizard(kind, config ? config->GetConfigurationFile() : CFileSpec()),
      m_status(status),
      m_manual(manual),
      m_script(script),
      m_log(std::move(log)),
      m_config(std::move(config)),
      m_diag(std::move(diag)) {
  RestoreAtStart();
}

CAnalysisWizardNormal::~CAnalysisWizardNormal() {
  // The step goes without its End (a running analysis is taken up at the next start), while the
  // samples and the record it works on are still there.
  m_state.reset();
}

// Only a stored step 3 is taken up; a wizard saved in another step starts again in state 0.
// m_loading holds SaveProgress back meanwhile, so that a half-restored wizard cannot overwrite the
// stored record.
void CAnalysisWizardNormal::RestoreAtStart() {
  m_loading = 1;
  m_record->Restore();
  if (m_record->stateId == CAnalysisWizardRecord::kRunningStep) {
    std::unique_ptr<CWizzardState> step = MakeRunningStep();
    std::istringstream progress(m_record->progress);
    step->Load(progress);
    auto* running = static_cast<CAnlysisState*>(step.get());
    SetState(std::move(step), 3, 0);
    if (running->Resume()) {
      // m_busy remembers this BeginBusy, so that End or a failed Resume gives it back exactly
      // once.
      if (m_config) m_config->BeginBusy();
      m_busy = true;
      CWizzardState::Begin();
      BeginInstrumentOperation();
    } else {
      // No script on the analyzer (a demonstration unit always restarts so): the run is over; its
      // samples are closed as at the run's end instead of staying in analysis.
      running->FinishAfterRestart();
      SetState(nullptr, 0, 0);
    }
  }
  // Cleared before SaveProgress, which would otherwise return at once and leave a finished run
  // stored as running.
  m_loading = 0;
  SaveProgress();
}

// Serves a fresh start and a restored run alike. The step is handed addresses inside the record
// (both destinations and the selection), so the record has to outlive it.
std::unique_ptr<CWizzardState> CAnalysisWizardNormal::MakeRunningStep() {
  auto step = std::make_unique<CAnlysisState>(this, m_header, m_record->samples, m_kind, m_record->pcpMode,
                                              &m_record->secondDest, &m_record->firstDest, m_status, m_script, m_log,
                                              m_config, m_manual, m_diag, &m_record->selection);
  step->SetCalibration(m_calibration);
  return step;
}

void CAnalysisWizardNormal::Begin() {
  CWizzardHandler::Begin();
  SetState(CreateState(1), 1, 1);
  BeginInstrumentOperation();
  if (m_config && !m_busy) m_config->BeginBusy();
  m_busy = true;
  SaveProgress();
}

void CAnalysisWizardNormal::End() {
  if (m_loading == 0) EndInstrumentOperation();
  // The step goes before the samples are reset, and the save comes after both, so the file holds
  // neither a running step nor the old samples.
  SetState(nullptr, -1, 1);
  if (m_record->samples) m_record->samples->SetDefaults();
  CWizzardHandler::End();
  SaveProgress();
  if (m_config && m_busy) m_config->EndBusy();
  m_busy = false;
}

// Works on the step already in place and loads nothing from the record. With no step it changes
// nothing; when the step cannot go on, busy is released and the wizard returns to state 0.
bool CAnalysisWizardNormal::Resume() {
  if (!GetCurrentState()) return false;
  if (GetCurrentState()->Resume()) {
    if (m_config && !m_busy) m_config->BeginBusy();
    m_busy = true;
    CWizzardState::Begin();
    return true;
  }
  if (m_config && m_busy) m_config->EndBusy();
  m_busy = false;
  SetState(nullptr, 0, 0);
  return false;
}

// Copies the state id and, for step 3 alone, the step's own saved text into the record. Clearing
// first keeps an old run's progress from staying behind once the wizard has moved on.
void CAnalysisWizardNormal::SaveProgress() {
  if (m_loading != 0) return;
  m_record->stateId = GetStateId();
  m_record->progress.clear();
  if (GetStateId() == CAnalysisWizardRecord::kRunningStep && GetCurrentState()) {
    std::ostringstream out;
    GetCurrentState()->Save(out);
    m_record->progress = out.str();
  }
  if (!m_record->GetFileName().IsEmpty()) {
    m_record->SaveAsFile(CFileSpec());
    m_record->CommitFile();
  }
}

// Makes the step for an id and sets its buttons; the caller hands the result to SetState. Null has
// two meanings: id 2 is a valid step without a state object, whose buttons are still set, while an
// unknown id returns before they are touched.
std::unique_ptr<CWizzardState> CAnalysisWizardNormal::CreateState(int16_t id) {
  const std::shared_ptr<CGasAnalysisSamplesData>& samples = m_record->samples;
  std::unique_ptr<CWizzardState> step;
  switch (id) {
    case 1:
      // DeletePortSampleFiles works from the samples, which the next line resets.
      if (m_kind == kFreeSpace) NSampleTubeFreeSpace::DeletePortSampleFiles(*samples);
      samples->SetDefaults();
      if (m_kind == kBlank)
        for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
          if (std::shared_ptr<CGasAdsSample> blank = CreateBlankSample(port)) samples->SetPortSample(port, blank);
      if (m_kind == kQuickStart) FillQuickStartPorts();
      if (m_kind == kFreeSpace)
        step = std::make_unique<NSampleTubeFreeSpace::CSelectState>(this, &m_record->selection, samples,
                                                                    &m_record->bathTemperature, kTemplateFreeSpace);
      else
        step = std::make_unique<CAnalysisSelectSamplesState>(this, samples, m_kind, m_config, TemplateOfKind(m_kind));
      break;
    case 2: break;
    case 3:
      if (m_kind == kPcp) samples->SaveAllSamples();
      step = MakeRunningStep();
      break;
    case 4: {
      auto review = std::make_unique<CGasReviewState>(this, m_header, samples);
      review->SetPortNamesSource(m_status);
      step = std::move(review);
      break;
    }
    default: return nullptr;
  }
  UpdateButtons(id);
  return step;
}

std::shared_ptr<CModelessOwner> CAnalysisWizardNormal::CreateStateView(platform::win::Hwnd parent) {
  // Step 2 is handled first because it has no state object and would fail the check for a current
  // state.
  if (GetStateId() == 2) {
    auto* view = new NSampleTubeFreeSpace::CPrepView(parent, m_record->selection);
    auto owner = MakeModelessOwner(view);
    if (!view->Build(parent)) {
      owner.reset();
      delete view;
      return nullptr;
    }
    UpdateButtons(2);
    return owner;
  }
  if (GetStateId() < 1 || GetStateId() > 4 || !GetCurrentState()) return nullptr;
  UpdateButtons(GetStateId());
  SaveProgress();
  return GetCurrentState()->CreateStateView(parent);
}

void CAnalysisWizardNormal::OnButton0() {
  // CreateState(1) deletes the port files and resets the samples, so going back starts the
  // selection afresh.
  if (GetStateId() == 2) SetState(CreateState(1), 1, 1);
}

void CAnalysisWizardNormal::OnButton3() {
  if (m_record->samples) m_record->samples->SetDefaults();
  SaveProgress();
  OnKey(3);
}

void CAnalysisWizardNormal::OnButton1() {
  // The check guards step 1 only; later steps go straight to OnKey.
  if (GetStateId() == 1 && !CheckSamplesBeforeStart()) return;
  OnKey(1);
  // A run that could not start (a sample file that does not open) leaves no running step behind: back to
  // the selection.
  if (GetStateId() == 3 && GetCurrentState() && GetCurrentState()->GetRunMark() != CWizzardState::kRunning) {
    // CreateState(1) starts with reset samples; the save replaces a running state that may already
    // be in the file and would be taken up at the next start.
    SetState(CreateState(1), 1, 1);
    SaveProgress();
  }
}

void CAnalysisWizardNormal::SetHeaderView(CAnalysisHeaderFace* header) {
  CAnalysisWizard::SetHeaderView(header);
  // The running and the review step show their ports in the header; neither keeps one that goes.
  if (GetStateId() == 3 || GetStateId() == 4)
    if (auto* step = dynamic_cast<CGasReviewState*>(GetCurrentState())) step->SetHeader(header);
}

CFileSpec CAnalysisWizardNormal::GetBlankFolder() {
  CFileSpec folder;
  if (const CDefaults* defaults = GetDefaults()) folder = defaults->GetSettingsDirectory();
  CStr path = folder.GetFolder();
  // Adds a slash only where one is lacking: "/a/b" and "/a/b/" both give "/a/b/data/blank/". With
  // an empty folder the result is the relative "data/blank/".
  if (!path.IsEmpty() && path.Right(1) != CStr(u"/")) path += CStr(u"/");
  folder.SetFolder(path + CStr(u"data/blank/"));
  return folder;
}

// With the counter at 4, port 0 first tries BK1-0000005.smp. If that is free the counter stays at
// 4; once the file exists, the next call moves the counter to 5, tries the same name once more and
// then goes on to BK1-0000006.smp. Existing files, not the counter alone, thus keep names from
// being used twice.
CFileSpec CAnalysisWizardNormal::MakeBlankFileName(uint32_t port, const CFileSpec& folder) {
  const auto fileOf = [&](uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "BK%d-%07d.smp", static_cast<int>(port + 1), static_cast<int>(number));
    CFileSpec file = folder;
    file.SetFileName(CStr::FromUtf8(name));
    return file;
  };
  // The first try takes the counter plus one in full width (65535 gives 65536); later ones the counter.
  CFileSpec file = fileOf(static_cast<uint32_t>(GetBlankCounter(port)) + 1);
  // Every one of the 65,536 numbers is tried at most once.
  for (int tried = 0; file.FileExists(); ++tried) {
    // After 65536 steps the counter is back at its old value, so going on would only repeat names.
    if (tried >= kBlankNames) {
      ShowMessageBox(FormatId(kTextNoBlankName, static_cast<int>(port + 1), folder.GetFolder()), nullptr,
                     kSeverityNormal);
      return CFileSpec();
    }
    // The cast wraps at 16 bits: from 65535 the first try is 0065536, and the next is 0000000.
    SetBlankCounter(port, static_cast<uint16_t>(GetBlankCounter(port) + 1));
    file = fileOf(GetBlankCounter(port));
  }
  return file;
}

std::shared_ptr<CGasAdsSample> CAnalysisWizardNormal::CreateBlankSample(uint32_t port) {
  const CFileSpec folder = GetBlankFolder();
  if (!folder.FolderExists()) {
    CFileSpec data;
    if (const CDefaults* defaults = GetDefaults()) data = defaults->GetSettingsDirectory();
    data.SetFolder(data.GetFolder() + CStr(u"data/"));
    data.CreateFolder();
    folder.CreateFolder();
  }
  if (!folder.FolderExists()) return nullptr;
  const CFileSpec file = MakeBlankFileName(port, folder);
  if (file.IsEmpty()) return nullptr;
  if (!file.CanWrite(true)) {
    ShowMessageBox(FormatId(kTextNotWritable, file.GetFullPath()), nullptr, kSeverityNormal);
    return nullptr;
  }
  auto sample = std::make_shared<CGasAdsSample>(file, kHVIEditing);
  if (CSampleInformationBase* info = sample->GetSampleInfo()) {
    info->SetLineText(1, file.GetName());
    info->ResetMassForBlank();
  }
  CompleteSampleFamily(*sample);
  return sample;
}

std::shared_ptr<CGasAdsSample> CAnalysisWizardNormal::CreateQuickStartSample() {
  CFileSpec file;
  file.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfo(kSampleDirectory)));
  // The name starts as a pattern; SetFileSpecDefaultsForType is to replace it with a real name,
  // and a star still present afterwards means there is none.
  file.SetFileName(CStr(u"*.SMP"));
  if (!file.FolderExists() || !file.CanWrite(false)) {
    ShowMessageBox(FormatId(file.FolderExists() ? kTextNotWritable : kTextFolderMissing, file.GetFolder()), nullptr,
                   kSeverityNormal);
    return nullptr;
  }
  CSampleDocument::SetFileSpecDefaultsForType(file, 0);
  // Without the default sample no name is made.
  if (file.GetFileName().ToUtf8().find('*') != std::string::npos) return nullptr;
  auto sample = std::make_shared<CGasAdsSample>(file, kHVIEditing);
  if (!sample->IsLoaded()) return nullptr;
  // Reached only once the new sample has loaded, so a failed attempt skips this call.
  if (CSampleDocument* counter = CSampleDocument::GetDefaultDocument(0)) counter->NextSampleId(true);
  sample->UseDefaultMethod();
  sample->SetSampleId(CStr());
  CompleteSampleFamily(*sample);
  return sample;
}

void CAnalysisWizardNormal::FillQuickStartPorts() {
  const std::shared_ptr<CGasAnalysisSamplesData>& samples = m_record->samples;
  for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
    if (std::shared_ptr<CGasAdsSample> sample = CreateQuickStartSample()) samples->SetPortSample(port, sample);
  // The run-wide Po and bath temperature start from the first port's conditions.
  auto* first = dynamic_cast<CGasAdsSample*>(samples->GetSamplePtr(0));
  // A missing first sample or conditions of another type end in a null pointer, and the record
  // keeps its former pressure and temperature.
  if (auto* cond = first ? dynamic_cast<CGasAdsAnalysisCond*>(first->GetAnalysisConditions()) : nullptr) {
    m_record->poPressure = cond->GetPoAndT().GetPoPressure().GetValue();
    m_record->bathTemperature = cond->GetPoAndT().m_bathTemperature.GetValue();
  }
}

void CAnalysisWizardNormal::CompleteSampleFamily(CSampleDocument& sample) {
  // Only an empty family is filled, so calling this again or on a sample with its own family
  // changes nothing; without a subset file nothing is done.
  if (CSubsetFile* file = sample.GetSubsetFile())
    if (file->GetAttribute(kAttrFamily).IsEmpty()) file->SetAttribute(kAttrFamily, file->GetAttribute(kAttrProduct));
}
