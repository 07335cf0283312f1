/*
 * Runs the step in which the samples of an analysis are chosen, and finds free names for PCP
 * sample files. Begin prepares the port samples, CreateStateView makes the view that edits them,
 * and OnButton1 takes over the view's entries before it passes the press on to the wizard. The
 * state holds its view only weakly, so GetView can return null and its callers test for that. The
 * free-space step instead fills a selection owned by its creator and makes temporary samples from
 * it.
 */
#include "instrument/analysis/SelectSamplesState.h"

#include <cstdio>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/kinds/FreeSpaceSelectView.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/analysis/select/GasSelectSamplesSubEditor.h"
#include "instrument/analysis/select/SelectSamplesStateView.h"
#include "instrument/model/InstConfigK614.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fields/ButtonField.h"

namespace {
constexpr int kOpenForSelection = 3;
constexpr int kKindQuickStart = 2;
constexpr int kKindBlank = 3;
constexpr int kKindPcp = 4;
constexpr uint16_t kLastCounter = 9;
constexpr uint16_t kNewSample = 8;
// Indexed by mode. Each format takes an int, a string and an int, in the order FormatPcpFileName
// passes them.
constexpr const char* kPcpFormats[5] = {"%dB%.4s-%1d.smp", "%dV%.4s-%1d.smp", "%dN%.4s-%1d.smp", "%dA%.4s-%1d.smp",
                                        "%dK%.4s-%1d.smp"};
constexpr const char16_t* kTemplates[5] = {u"TMPL-NB.TPL", u"TMPL-VB.TPL", u"TMPL-NR.TPL", u"TMPL-KB.TPL",
                                           u"TMPL-KR.TPL"};

CFileSpec SettingsSubfolder(const char16_t* sub) {
  CFileSpec folder;
  if (const CDefaults* defaults = GetDefaults()) folder = defaults->GetSettingsDirectory();
  CStr path = folder.GetFolder();
  // The separator is added only where it is missing, so "x" and "x/" both lead to "x/data/pcp/".
  // Without defaults the path stays relative.
  if (!path.IsEmpty() && path.Right(1) != CStr(u"/")) path += CStr(u"/");
  folder.SetFolder(path + CStr(sub) + CStr(u"/"));
  return folder;
}
}  // namespace

CFileSpec GetPcpFolder() { return SettingsSubfolder(u"data/pcp"); }

CFileSpec GetPCPTemplateFile(int type) {
  CFileSpec file = GetPcpFolder();
  if (type >= 0 && type <= 4) file.SetFileName(CStr(kTemplates[type]));
  return file;
}

// The port counts from 0 but is written from 1: mode 0, port 0, serial "12345" and counter 2 give
// "1B1234-2.smp". Modes above 4 use the last format.
CStr FormatPcpFileName(uint16_t mode, uint32_t port, const CStr& serial, uint16_t counter) {
  char name[64];
  const std::string s = serial.ToUtf8();
  std::snprintf(name, sizeof name, kPcpFormats[mode > 4 ? 4 : mode], static_cast<int>(port + 1), s.c_str(),
                static_cast<int>(counter));
  return CStr::FromUtf8(name);
}

CAnalysisSelectSamplesState::CAnalysisSelectSamplesState(CAnalysisWizardNormal* wizard,
                                                         std::shared_ptr<CGasAnalysisSamplesData> samples, int32_t kind,
                                                         std::shared_ptr<CInstConfigK614> config, uint32_t templateId)
    : CWizzardState(wizard),
      m_wizardNormal(wizard),
      m_samples(std::move(samples)),
      m_config(std::move(config)),
      m_kind(kind),
      m_templateId(templateId) {
  // The descriptions are kept now because Begin reloads the samples. A port without a sample adds
  // an empty entry, so that the index stays the port number. The test reads m_samples because the
  // parameter has already been moved from.
  if ((kind == kKindQuickStart || kind == kKindBlank) && m_samples)
    for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
      CSampleDocument* sample = m_samples->GetSamplePtr(port);
      m_descriptions.push_back(sample ? sample->GetDescription() : CStr());
    }
}

CAnalysisSelectSamplesState::~CAnalysisSelectSamplesState() = default;

void CAnalysisSelectSamplesState::Begin() {
  // PCP samples are not reloaded here; OnButton1 saves and reloads them instead.
  if (m_kind != kKindPcp && m_samples) {
    m_samples->ReloadAllSamples(kOpenForSelection);
    // Puts back the descriptions kept by the constructor. The list is empty for kinds other than 2
    // and 3, and an empty entry leaves the sample's own description alone.
    for (uint32_t port = 0; port < m_descriptions.size(); ++port)
      if (CSampleDocument* sample = m_samples->GetSamplePtr(port))
        if (!m_descriptions[port].IsEmpty()) sample->SetDescription(m_descriptions[port]);
  }
  CWizzardState::Begin();
}

void CAnalysisSelectSamplesState::End() {
  // The PCP entries are taken over before the base class ends the step.
  if (m_kind == kKindPcp)
    if (CAnalysisSelectSamplesStateView* view = GetView()) view->CommitPcp();
  CWizzardState::End();
}

std::shared_ptr<CModelessOwner> CAnalysisSelectSamplesState::CreateStateView(platform::win::Hwnd parent) {
  auto* view = new CAnalysisSelectSamplesStateView(this, m_wizardNormal, parent, m_samples, m_kind, m_templateId);
  // Set before CreateDialog is called, so that the report destinations button is in place when the
  // view is built.
  view->SetOnBuild([this, view] {
    view->AddField(std::make_unique<CHVButtonField>(CAnalysisSelectSamplesStateView::kReportDestinationsId, this,
                                                    &CAnalysisSelectSamplesState::OnReportDestinations));
  });
  auto owner = MakeModelessOwner(view);
  if (!owner->CreateDialog(parent)) {
    // The owner forgets the windowless dialog before it goes.
    owner.reset();
    delete view;
    return nullptr;
  }
  // Only a weak reference is kept: the caller's owner decides how long the dialog lives, and
  // GetView returns null once it has gone.
  m_view = owner;
  return owner;
}

CAnalysisSelectSamplesStateView* CAnalysisSelectSamplesState::GetView() const {
  const std::shared_ptr<CModelessOwner> owner = m_view.lock();
  return owner ? dynamic_cast<CAnalysisSelectSamplesStateView*>(owner->GetDialog()) : nullptr;
}

bool CAnalysisSelectSamplesState::OnReportDestinations(zEvent* /*event*/) {
  if (m_wizardNormal) m_wizardNormal->OpenReportDestinations();
  return true;
}

void CAnalysisSelectSamplesState::OnButton1() {
  // PCP samples are written out before they are released, so the reload reads back what was
  // edited.
  if (m_kind == kKindPcp && m_samples) {
    m_samples->SaveAllSamples();
    m_samples->ReleaseAllSamples();
    m_samples->ReloadAllSamples(kOpenForSelection);
  }
  if (CAnalysisSelectSamplesStateView* view = GetView()) {
    if (CGasSelectSamplesSubEditor* rows = view->GetSubEditor()) {
      // Rows that fail validation, or that cannot be finished, keep the operator in this step:
      // nothing is committed and the wizard does not get the press.
      if (!rows->ValidateRows()) return;
      if (!rows->Finish()) return;
    }
    view->CommitPcp();
  }
  if ((m_kind == kKindBlank || m_kind == kKindQuickStart) && m_samples) {
    // The new samples get their files when the run starts: the run opens them from there.
    m_samples->SaveAllSamples();
  }
  if (m_wizardNormal) m_wizardNormal->OnButton1();
}

void CAnalysisSelectSamplesState::OnButton3() {
  if (m_wizardNormal) m_wizardNormal->OnButton3();
}

CFileSpec CAnalysisSelectSamplesState::MakePcpFileName(uint32_t port) {
  const CFileSpec folder = GetPcpFolder();
  // The folder is tested again below only to choose between the "missing" and the "not writable"
  // message.
  if (!folder.FolderExists() || !folder.CanWrite(false)) {
    ShowMessageBox(FormatId(folder.FolderExists() ? CAnalysisWizardNormal::kTextNotWritable
                                                  : CAnalysisWizardNormal::kTextFolderMissing,
                            folder.GetFolder()),
                   nullptr, kSeverityNormal);
    return CFileSpec();
  }
  // Without a wizard the mode and the counter are 0; without a configuration the serial part of
  // the name is empty.
  const uint16_t mode = m_wizardNormal ? m_wizardNormal->Record().pcpMode : 0;
  const CStr serial = m_config ? m_config->GetSerialNumber() : CStr();
  const auto fileOf = [&](uint16_t counter) {
    CFileSpec file = folder;
    file.SetFileName(FormatPcpFileName(mode, port, serial, counter));
    return file;
  };
  // Counters below the stored one are not tried. If it is 3, files 3 and 4 hold finished samples
  // and 5 does not exist, then 5 is chosen. A stored counter above 9 skips the loop and leads
  // straight to the question below.
  for (uint16_t c = m_wizardNormal ? m_wizardNormal->GetPcpFileCounter(mode) : 0; c <= kLastCounter; ++c) {
    const CFileSpec file = fileOf(c);
    bool free = !file.FileExists();
    if (!free) {
      CGasAdsSample existing(file, kHVIReading);
      // An existing file may be used again only if it still holds a new sample. One that does not
      // load counts as taken.
      free = existing.IsLoaded() && existing.GetStatus() == kNewSample;
    }
    if (free) {
      // The counter found is stored, not the one after it, so the same file is found again while
      // its sample is new. It is kept per mode and not per port: a search for one port sets where
      // the next port's search starts.
      if (m_wizardNormal) m_wizardNormal->SetPcpFileCounter(mode, c);
      return file;
    }
  }
  // Every counter is taken: the file of counter 0, which may hold a complete sample, is replaced only
  // when the user agrees.
  const CFileSpec first = fileOf(0);
  if (!SMessageReply::IsYesOrOk(
          AskYesNo(FormatId(kTextAllPcpNamesTaken, first.GetFullPath()), nullptr, kSeverityNormal)))
    return CFileSpec();
  // The counter goes back to 0 only after the user agrees; a refusal leaves it unchanged.
  if (m_wizardNormal) m_wizardNormal->SetPcpFileCounter(mode, 0);
  return first;
}

namespace NSampleTubeFreeSpace {

// The selection and the bath temperature are plain pointers to the creator's data, which must
// outlive this state.
CSelectState::CSelectState(CAnalysisWizardNormal* wizard, SSelection* selection,
                           std::shared_ptr<CGasAnalysisSamplesData> samples, double* bathTemperature,
                           uint32_t templateId)
    : CWizzardState(wizard),
      m_wizardNormal(wizard),
      m_selection(selection),
      m_samples(std::move(samples)),
      m_bathTemperature(bathTemperature),
      m_templateId(templateId) {}

void CSelectState::Begin() {
  // The temporary samples of an earlier pass.
  if (m_samples) DeletePortSampleFiles(*m_samples);
  CWizzardState::Begin();
}

// The order matters: the rows are prepared, then collected into m_selection, and CreatePortSamples
// reads the selection from there. Rows that cannot be prepared stop the step before any sample is
// made.
void CSelectState::OnButton1() {
  if (!m_samples || !m_selection) return;
  if (CSelectView* view = GetView()) {
    if (!view->PrepareRows()) return;
    view->CollectSelection();
  }
  CFileSpec folder;
  if (const CDefaults* defaults = GetDefaults()) folder = defaults->GetDefaultSampleFileSpec();
  CreatePortSamples(*m_selection, m_bathTemperature ? *m_bathTemperature : 0.0, *m_samples, folder);
  m_samples->SaveAllSamples();
  // Ports are marked while their samples are still loaded, because the loaded sample is what tells
  // a used port from an unused one. The release that follows would take that away.
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port)
    if (m_samples->GetSamplePtr(port)) m_samples->SetPortSelected(port, 1);
  m_samples->ReleaseAllSamples();
  // Opened again in the same mode that the other selection step uses before its run.
  m_samples->ReloadAllSamples(kOpenForSelection);
  if (m_wizardNormal) m_wizardNormal->OnButton1();
}

void CSelectState::OnButton3() {
  // Only the tubes are cleared; the method and gas files stay in the selection.
  if (m_selection)
    for (CFileSpec& tube : m_selection->tubeFiles) tube.Clear();
  if (m_wizardNormal) m_wizardNormal->OnKey(3);
}

}  // namespace NSampleTubeFreeSpace
