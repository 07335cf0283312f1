// The running step: preparing the ports' samples, the blocks and the start script, the port actions,
// the script's end and the closing of every port.
#include "instrument/analysis/AnlysisState.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "app/settings/Defaults.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/analysis/TubeSealPrompt.h"
#include "instrument/model/CalData.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "platform/os/Clock.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "scripts/ScrScriptK614.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace {
constexpr int kOpenForRun = 4;
constexpr int kOpenForBlank = 3;
constexpr uint16_t kNoScriptBlocks = 0xFFFF;
constexpr const char16_t* kModel = u"K618";
constexpr int kPcpReferenceMode = 1;
// Values of m_kind that change this step. A blank (3) has its mass reset before the run. Kind 4 in
// mode 1 keeps port 0's sample as the reference and skips the end reports. Kind 5 measures with
// the selection's gas and deletes the port sample files in End.
constexpr int kKindBlank = 3;
constexpr int kKindPcp = 4;
constexpr int kKindFreeSpace = 5;
}  // namespace

// Takes secondDest before firstDest, while the base takes them the other way round. Both are
// CReportDest pointers, so the compiler would not notice a swap. Passing the sources to the notify
// bases does not start the notices; RegisterListeners does that later.
CAnlysisState::CAnlysisState(CWizzardStateMgr* wizard, CAnalysisHeaderFace* header,
                             std::shared_ptr<CGasAnalysisSamplesData> samples, int32_t kind, uint16_t pcpMode,
                             CReportDest* secondDest, CReportDest* firstDest, CStatusSrc* status,
                             CScrCommTransport* script, std::shared_ptr<CInstLog> log,
                             std::shared_ptr<CInstConfigK614> config, CManualSrc* manual,
                             std::shared_ptr<CDiagDataK618> diag, NSampleTubeFreeSpace::SSelection* selection)
    : CGasAnalysisState(wizard, header, std::move(config), std::move(log), firstDest, secondDest, std::move(samples)),
      CStatusSnk(status),
      CManualNotify(manual),
      CScrStateNotify(script),
      m_kind(kind),
      m_pcpMode(pcpMode),
      m_status(status),
      m_script(script),
      m_manual(manual),
      m_diag(std::move(diag)),
      m_selection(selection) {
  SetPortNamesSource(status);
  m_requestTimer.SetCallback([this] {
    // The answer was lost: the head entry is served again.
    m_outstanding = 0;
    SendNextRequest();
  });
  m_keyTimer.SetCallback([this] {
    if (m_wizardMgr) m_wizardMgr->OnKey(1);
  });
}

// Both timer callbacks hold this object's pointer, so they are stopped here. The device was given
// the same pointer with each block and must drop it as well.
CAnlysisState::~CAnlysisState() {
  if (m_sealPrompt) m_sealPrompt->CloseModelessDialog();
  m_requestTimer.Stop();
  m_keyTimer.Stop();
  if (m_samples) m_samples->ReleaseAllSamples();
  if (m_header) {
    m_header->ClearState();
    m_header->ClearSamples();
  }
  if (CDeviceK614* device = Device()) device->RemoveListener(this);
}

// CommTimeout is read first because it sets the default of the second entry: with CommTimeout 20
// and no DataRequestTimeout the result is 60. Without a defaults object it is 3 * 10 = 30, and a
// zero or negative setting also falls back to 30.
int32_t CAnlysisState::ReadDataRequestTimeout() {
  int32_t comm = kDefaultCommTimeout, seconds = 0;
  if (const CDefaults* defaults = GetDefaults()) {
    const CFileSpec ini = defaults->GetIniFileSpec();
    ini.GetProfileInt(CStr(u"private"), CStr(u"CommTimeout"), comm, kDefaultCommTimeout);
    ini.GetProfileInt(CStr(u"private"), CStr(u"DataRequestTimeout"), seconds, 3 * comm);
  } else {
    seconds = 3 * comm;
  }
  return seconds > 0 ? seconds : 3 * kDefaultCommTimeout;
}

// Negative ports are turned away before the cast, which would make -1 a huge index. Look the
// pointer up again after the samples are released and reloaded; do not keep it across that.
CGasAdsSample* CAnlysisState::PortSample(int port) const {
  if (!m_samples || port < 0) return nullptr;
  return m_samples->GetGasSamplePtr(static_cast<uint32_t>(port));
}

// A device given through SetDevice wins over the status source's. The result can be null, so
// callers test it.
CDeviceK614* CAnlysisState::Device() const {
  if (m_device) return m_device;
  return m_status ? m_status->GetDevice() : nullptr;
}

// Bit i stands for port i: ports 0 and 2 selected give 1 | 4 = 5. No port beyond the third enters
// the mask.
uint16_t CAnlysisState::SelectedMask() const {
  uint16_t mask = 0;
  for (uint32_t port = 0; m_samples && port < m_samples->GetPortCount() && port < 3; ++port)
    if (m_samples->IsPortSelected(port)) mask = static_cast<uint16_t>(mask | (1u << port));
  return mask;
}

// The raised guard makes OnSampleWritten ignore a notice of this very save, which would otherwise
// load the sample again while it is in use. It is a counter, not a flag, because Begin already
// holds it when it calls here.
void CAnlysisState::SaveSample(CGasAdsSample* sample) {
  if (!sample) return;
  ++m_reloadGuard;
  sample->SaveAsFile(CFileSpec());
  --m_reloadGuard;
}

// Only adds the entry. Callers follow with SaveSample, so several entries can share one save.
void CAnlysisState::LogToSample(CGasAdsSample* sample, const CStr& text) {
  if (sample) sample->AddLogEntry(platform::clock::WallTime(), text);
}

// The volumes lie in consecutive words, so port 2 is read from kWordPortVolume + 2. Without a
// calibration, or beyond the third port, the volume is 0.
double CAnlysisState::PortVolume(uint32_t port) const {
  if (!m_calibration || port > 2) return 0.0;
  return m_calibration->GetFloat(CCalData::kWordPortVolume + static_cast<int>(port));
}

void CAnlysisState::RegisterListeners() {
  if (m_registered) return;
  m_registered = true;
  CStatusSnk::Register();
  CScrStateNotify::Register();
  if (m_manual) CManualNotify::Register();
}

// Works in two passes over the ports. The first opens, marks and saves each sample; the second
// sends the blocks. A file that does not open is therefore found before anything has gone to the
// analyzer. The start script is not sent here but by the last block's acknowledgement.
void CAnlysisState::Begin() {
  const uint32_t n = m_samples ? m_samples->GetPortCount() : 0;
  if (m_kind == kKindBlank) {
    // A blank's files are first opened in their own mode to reset and save the mass, then released
    // and opened again below in the mode for the run.
    m_samples->ReleaseAllSamples();
    m_samples->ReloadAllSamples(kOpenForBlank);
    for (uint32_t port = 0; port < n; ++port)
      if (CGasAdsSample* sample = PortSample(static_cast<int>(port))) {
        if (sample->GetSampleInfo()) sample->GetSampleInfo()->ResetMassForBlank();
        SaveSample(sample);
      }
  }
  // The files chosen: one that no longer opens stops the start (the samples data forgets it).
  std::vector<CFileSpec> chosen;
  // Copied before the reload, because afterwards the samples data could no longer name the file
  // that failed.
  for (uint32_t port = 0; port < n; ++port) chosen.push_back(m_samples->GetSampleFile(port));
  if (m_samples) {
    m_samples->ReleaseAllSamples();
    m_samples->ReloadAllSamples(kOpenForRun);
  }
  CWizzardState::Begin();
  SaveProgress();
  ++m_reloadGuard;
  for (uint32_t port = 0; port < n; ++port) {
    SetPortState(port, kNotStarted);
    CGasAdsSample* sample = PortSample(static_cast<int>(port));
    if (!sample) {
      const CFileSpec file = chosen[port];
      // No sample and no file means the port is simply unused. No sample but a chosen file means
      // the file did not open.
      if (file.IsEmpty()) continue;
      // This path returns before the decrement after the loop, so the guard is lowered here. Left
      // raised, it would keep OnSampleWritten from reacting to later edits.
      --m_reloadGuard;
      const CStr text = FormatId(kTextCannotOpen, file.GetFullPath());
      if (!PostErrorDialog(text)) PopupMessage(text, kSeverityNormal);
      // Nothing was sent: the step is not running, and the wizard takes the user back to the selection.
      CWizzardState::End();
      if (m_wizardMgr) m_wizardMgr->OnKey(0);
      return;
    }
    auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions());
    if (m_kind == kKindBlank && sample->GetSampleInfo()) sample->GetSampleInfo()->ResetMassForBlank();
    if (cond) NamePortSample(port);
    // Must be read before the next line overwrites it. FinishPort puts this status back when the
    // port ends without a single point.
    m_savedState[port] = sample->GetStatus();
    sample->SetStatus(kSampleAnalysing);
    if (CGasAdsCollectedData* data = sample->GetCollectedData(); data && cond) {
      // A free-space analysis measures with the gas of its selection.
      std::unique_ptr<CAdsorptiveDataSubset> freeSpaceGas;
      if (m_kind == kKindFreeSpace && m_selection && !m_selection->gasFile.IsEmpty())
        freeSpaceGas = OpenAdsorptiveFile(m_selection->gasFile);
      // When no free-space gas was loaded, the adsorptive of the sample's own conditions is used.
      // The loaded gas is destroyed at the end of this block.
      data->SetAnalysisConditions(cond->GetPoAndT(), cond->GetFreeSpace(),
                                  freeSpaceGas ? freeSpaceGas.get() : &cond->GetAnalysisAdsorptive(), PortVolume(port));
      data->SetStart(platform::clock::WallTime());
      data->ClearEnd();
      // Ports are counted from 0 in the code but stored from 1, so index 2 is stored as 3. The log
      // texts count the same way.
      data->SetPortNumber(static_cast<uint16_t>(port + 1));
      if (m_config) {
        data->SetApplicationName(m_config->GetProgramTitle());
        data->SetSerialNumber(m_config->GetSerialNumber());
        data->SetUnitNumber(static_cast<uint16_t>(m_config->GetUnitNumber()));
      }
      data->SetModelId(CStr(kModel));
    }
    SaveSample(sample);
    if (CGasAdsCollectedData* data = sample->GetCollectedData()) data->NotifyListeners();
    if (m_status) m_status->ResetPortMessage(static_cast<int>(port));
  }
  // The locked pointer shares ownership, so the reference sample stays alive even if the samples
  // data releases its own.
  if (m_kind == kKindPcp && m_pcpMode == kPcpReferenceMode) m_referenceSample = m_samples->GetPortGasSample(0).lock();
  --m_reloadGuard;
  SaveProgress();
  if (m_header) ShowHeaderState();
  RegisterListeners();

  m_blocksPending = 0;
  std::vector<uint8_t> block(kBlockSize);
  const SAnalysisBlockContext context{m_config.get(), m_samples.get(), m_kind, m_selection};
  for (uint32_t port = 0; port < n; ++port) {
    CGasAdsSample* sample = PortSample(static_cast<int>(port));
    if (!sample) continue;
    // Counted before the request goes out, so that an acknowledgement always finds its block in
    // the count.
    ++m_blocksPending;
    // Each port's block starts from zeros: no field of an earlier port's block is carried over.
    std::fill(block.begin(), block.end(), 0);
    BuildAnalysisBlock(sample, context, port, block.data());
    if (CDeviceK614* device = Device()) device->RequestAnalysis(block.data(), this);
    const CStr comment = sample->GetSampleInfo() ? sample->GetSampleInfo()->GetComments() : CStr();
    // The text picked here serves as the format for the line below, which fills in the unit, the
    // shortened path and the port number.
    const CStr start = comment.IsEmpty() ? CStr().LoadString(kTextStart) : FormatId(kTextStartComment, comment);
    const CStr unit = FormatId(kTextStartUnit, m_config ? m_config->GetSerialNumber() : CStr());
    const CStr text = FormatStr(start, unit, m_samples->GetSampleFile(port).GetCompactPath(kShownPathChars),
                                static_cast<int>(port + 1));
    LogToSample(sample, text);
    if (m_log) m_log->LogAnalysisEvent(CDateTime(), text, false);
    double first = 0, second = 0;
    if (m_calibration) {
      first = m_calibration->GetFloat(CCalData::kWordManVolume);
      second = m_calibration->GetFloat(CCalData::kWordManKrVolume);
    }
    auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions());
    // For an adsorptive of type 1 the log gives the sum of both volumes, otherwise the first
    // alone: 40 and 15 are logged as 55 or as 40. Without a calibration both are 0.
    const bool krypton = cond && cond->GetAnalysisAdsorptive().GetType() == 1;
    LogToSample(sample, krypton ? FormatId(kTextVolumeKrypton, first + second) : FormatId(kTextVolume, first));
    SaveSample(sample);
    if (m_diag) m_diag->OnAnalysisStarted();
  }
}

// Only the number of acknowledgements matters, not their order or port: with three blocks out, the
// third one starts the run. One that arrives at count 0 is ignored, since the unsigned count would
// wrap to 65535.
void CAnlysisState::OnAnalysisReceived(uint8_t /*port*/) {
  if (m_blocksPending == 0) return;
  if (--m_blocksPending == 0) SendStartScript();
}

// The mask is built from the ports that hold a sample, not from the header's selection: samples on
// ports 0 and 1 give 3.
void CAnlysisState::SendStartScript() {
  uint16_t mask = 0;
  for (int port = 0; port < 3; ++port)
    if (PortSample(port)) mask = static_cast<uint16_t>(mask | (1u << port));
  // Start the ports, step mark 0, wait until they are idle.
  // The transport sends from the script's buffer: it lives until the next start or the step's end.
  m_startScript = std::make_unique<CScrScriptK614>(CScrScriptK614::kStartScriptCapacity);
  m_startScript->EmitStartPorts(mask);
  m_startScript->EmitStepMark(0);
  m_startScript->EmitCheckPortsIdle(mask);
  if (m_script) m_script->SendScript(m_startScript->GetData(), m_startScript->GetSize(), kNoScriptBlocks);
}

// The lost block is still part of m_blocksPending, so the count is not raised again; if it were,
// it would never reach 0 and the start script would not go out. Once every block is acknowledged,
// a drop is ignored.
void CAnlysisState::OnRequestDropped(uint8_t request, int port) {
  // A block lost at a link drop is built and sent again, so that the run can start.
  if (request != 16 || port < 0 || port > 2 || m_blocksPending == 0) return;
  CGasAdsSample* sample = PortSample(port);
  if (!sample) return;
  std::vector<uint8_t> block(kBlockSize, 0);
  BuildAnalysisBlock(sample, SAnalysisBlockContext{m_config.get(), m_samples.get(), m_kind, m_selection},
                     static_cast<uint32_t>(port), block.data());
  if (CDeviceK614* device = Device()) device->RequestAnalysis(block.data(), this);
}

// States 3 and 4 only mark the ports as finished or stopped and let the request queue go on. State
// 0 is the script's end: it closes the samples and moves the wizard on, provided the step is
// running and every port with a sample could be closed.
void CAnlysisState::OnRunState(uint8_t state) {
  if (!m_samples) return;
  const uint32_t n = m_samples->GetPortCount();
  if (state == 0) {
    if (GetRunMark() != CWizzardState::kRunning) return;
    bool allClosed = true;
    for (uint32_t port = 0; port < n; ++port) {
      if (!PortSample(static_cast<int>(port))) continue;
      // A port that has not started is left alone and keeps allClosed false. With port 0 finished
      // and port 1 not started, port 0 is closed but the step stays where it is.
      if (GetPortState(port) != kNotStarted) {
        // Has to come before the state becomes kClosed, because FinishPort reads the state to
        // choose between the stopped and the finished text.
        FinishPort(port);
        SetPortState(port, kClosed);
      }
      allClosed = allClosed && GetPortState(port) == kClosed;
    }
    if (!allClosed) return;
    // Samples finished in the loop above are passed over, since FinishPort acts only on a sample
    // still in analysis.
    for (uint32_t port = 0; port < n; ++port) FinishPort(port);
    m_keyTimer.Start(0);
    return;
  }
  if (state == 3 || state == 4) {
    // A port the user stopped stays stopped when the others finish.
    for (uint32_t port = 0; port < n; ++port)
      if (PortSample(static_cast<int>(port)) && GetPortState(port) != kStopped)
        SetPortState(port, state == 3 ? kFinished : kStopped);
    SendNextRequest();
  }
}

// The status test makes repeated calls harmless: the first call takes the sample out of analysis
// and later ones return at once. With at least one point the sample becomes complete and gets an
// end time; with none it returns to its status from before the run.
void CAnlysisState::FinishPort(uint32_t port) {
  CGasAdsSample* sample = PortSample(static_cast<int>(port));
  if (!sample || sample->GetStatus() != kSampleAnalysing) return;
  CGasAdsCollectedData* data = sample->GetCollectedData();
  if (data && data->GetPointCount() > 0) {
    sample->SetStatus(kSampleComplete);
    data->SetEnd(platform::clock::WallTime());
    if (m_diag) m_diag->OnAnalysisCompleted();
    const CGasCollFreespace& fs = data->GetFreeSpace();
    // The notice appears only for method codes 0 and 1, and only if neither the warm nor the cold
    // value was measured. One of the two is enough to suppress it.
    if (fs.GetMethodCode() <= 1 && !fs.IsWarmMeasured() && !fs.IsColdMeasured()) {
      const CStr text = CStr().LoadString(kTextNoFreeSpace);
      NotifyMessage(text, kSeverityNormal);
      if (m_log) m_log->LogAnalysisEvent(CDateTime(), text, false);
      LogToSample(sample, text);
    }
  } else {
    // Only three statuses are saved, so a port beyond them has none to restore and is set to
    // complete.
    sample->SetStatus(port < 3 ? m_savedState[port] : static_cast<uint16_t>(kSampleComplete));
  }
  const CStr text =
      FormatId(GetPortState(port) == kStopped ? kTextStopped : kTextFinished,
               m_samples->GetSampleFile(port).GetCompactPath(kShownPathChars), static_cast<int>(port + 1));
  if (m_log) m_log->LogAnalysisEvent(CDateTime(), text, false);
  LogToSample(sample, text);
  SaveSample(sample);
  if (data) data->NotifyListeners();
  if (!(m_kind == kKindPcp && m_pcpMode == kPcpReferenceMode)) ProduceEndReports(port);
}

// Relies on Load having restored the saved statuses, which FinishPort needs for a sample without
// points. Samples that are not in analysis are left as they are.
void CAnlysisState::FinishAfterRestart() {
  if (!m_samples) return;
  m_samples->ReleaseAllSamples();
  m_samples->ReloadAllSamples(kOpenForRun);
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) FinishPort(port);
  m_samples->ReleaseAllSamples();
}

// Takes up a run that is already under way, so it sends neither blocks nor a start script. It
// returns false when the script is not running or when no sample could be reloaded; in the first
// case nothing has been changed yet.
bool CAnlysisState::Resume() {
  if (!m_script || m_script->GetRunState() == 0 || !m_samples) return false;
  // A count left over from an interrupted save or load would block OnSampleWritten, so it starts
  // again from 0.
  m_reloadGuard = 0;
  m_samples->ReleaseAllSamples();
  if (m_samples->ReloadAllSamples(kOpenForRun) == 0) return false;
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    CGasAdsSample* sample = PortSample(static_cast<int>(port));
    if (!sample) continue;
    NamePortSample(port);
    SetPortState(port, kRunning);
  }
  if (m_kind == kKindPcp && m_pcpMode == kPcpReferenceMode) m_referenceSample = m_samples->GetPortGasSample(0).lock();
  CWizzardState::Resume();
  RegisterListeners();
  return true;
}

// The prompt and the request timer go first, so neither can call into a step that is ending. The
// free-space files are deleted while the samples data can still name them, before the base ends
// the step.
void CAnlysisState::End() {
  if (m_sealPrompt) m_sealPrompt->CloseModelessDialog();
  m_sealPrompt.reset();
  m_requestTimer.Stop();
  if (m_kind == kKindFreeSpace && m_samples) NSampleTubeFreeSpace::DeletePortSampleFiles(*m_samples);
  CGasReviewState::End();
}

// Appends two raw bytes per port, at most six, after the base's part. Load must read the same
// order and sizes, so change both together.
void CAnlysisState::Save(std::ostream& out) const {
  CGasReviewState::Save(out);
  const uint32_t n = m_samples ? std::min<uint32_t>(m_samples->GetPortCount(), 3) : 0;
  for (uint32_t port = 0; port < n; ++port) out.write(reinterpret_cast<const char*>(&m_savedState[port]), 2);
}

void CAnlysisState::Load(std::istream& in) {
  CGasReviewState::Load(in);
  // Counted after the base has loaded its part, as Save counts after writing it. If the stream
  // ends early, the remaining statuses keep their previous values.
  const uint32_t n = m_samples ? std::min<uint32_t>(m_samples->GetPortCount(), 3) : 0;
  for (uint32_t port = 0; port < n && in.good(); ++port) in.read(reinterpret_cast<char*>(&m_savedState[port]), 2);
}

// A raised guard means this step is itself saving or loading, so the notice is ignored. The loop
// does not stop at the first match: each of the three ports that shows the written file is loaded
// again.
void CAnlysisState::OnSampleWritten(const CFileSpec& /*file*/, const CFileSpec& target) {
  if (m_reloadGuard != 0 || !m_samples) return;
  for (uint32_t port = 0; port < m_samples->GetPortCount() && port < 3; ++port) {
    CGasAdsSample* sample = PortSample(static_cast<int>(port));
    if (!sample || !m_samples->GetSampleFile(port).IsSamePath(target)) continue;
    // Keeps a notice set off by this load from entering the method a second time.
    ++m_reloadGuard;
    CGasAdsCollectedData* data = sample->GetCollectedData();
    if (data) data->BeginUpdate();
    sample->LoadFromFile(CFileSpec(), kOpenForRun);
    if (data) {
      data->CopyPointsToArrays(false);
      data->EndUpdate();
    }
    --m_reloadGuard;
  }
}

void CAnlysisState::OnButton2() {
  if (m_header) m_header->OpenPrompt(0);
}

void CAnlysisState::StopPorts() {
  // Read once up front, because the demo branch below clears the selection it comes from.
  const uint16_t mask = SelectedMask();
  if (m_status) m_status->ForwardPortMask26(mask);
  if (CVesmoralPrompt* prompt = GetSealPrompt()) prompt->PortsHandled(mask);
  // With a real analyzer only the request goes out, and the port states change when the analyzer
  // reports them. A demo has no such report, so the stop is entered here directly.
  if (m_config && m_config->IsDemo()) {
    for (uint32_t port = 0; port < 3; ++port) {
      if (!(mask & (1u << port))) continue;
      SetPortState(port, kStopped);
      m_samples->SetPortSelected(port, 0);
    }
    // The run ends once no port is left running and the data asked for is in; the other ports run on.
    SendNextRequest();
  }
}

// Actions 1, 2 and 3 go to the forwards 24, 25 and 23, so the numbers do not follow the order of
// the actions.
void CAnlysisState::PortAction1() {
  if (m_status) m_status->ForwardPortMask24(SelectedMask());
}

void CAnlysisState::PortAction2() {
  if (m_status) m_status->ForwardPortMask25(SelectedMask());
}

void CAnlysisState::PortAction3() {
  if (m_status) m_status->ForwardPortMask23(SelectedMask());
}

// The note goes to every port that holds a sample, whether selected or not, and is saved at once.
void CAnlysisState::OnManualNote(const CStr& text) {
  for (int port = 0; port < 3; ++port)
    if (CGasAdsSample* sample = PortSample(port)) {
      LogToSample(sample, text);
      SaveSample(sample);
    }
}

// Null when there is no prompt or when its owner no longer has a dialog of this type, so callers
// must test the result.
CVesmoralPrompt* CAnlysisState::GetSealPrompt() const {
  return m_sealPrompt ? dynamic_cast<CVesmoralPrompt*>(m_sealPrompt->GetDialog()) : nullptr;
}

uint16_t CAnlysisState::GetSealWaiting() const {
  const CVesmoralPrompt* prompt = GetSealPrompt();
  return prompt ? prompt->GetWaitingPorts() : 0;
}

void CAnlysisState::OnSealPrompt(uint8_t s0, uint8_t s1, uint8_t s2) {
  // A report without any waiting port does not close a prompt that is already open.
  if (s0 == 0 && s1 == 0 && s2 == 0) return;
  // Bit i again stands for port i: s0 and s2 set give 1 | 4 = 5.
  const uint16_t waiting = static_cast<uint16_t>((s0 ? 1 : 0) | (s1 ? 2 : 0) | (s2 ? 4 : 0));
  const platform::win::Hwnd parent = m_header ? m_header->GetWindow() : platform::win::kNoWindow;
  // A new request replaces the open prompt.
  if (m_sealPrompt) m_sealPrompt->CloseModelessDialog();
  m_sealPrompt.reset();
  // A raw pointer until its window is known to exist: without one it is deleted here, otherwise
  // the modeless owner takes it over.
  auto* prompt = new CVesmoralPrompt(parent, this, m_config ? m_config->GetDisplayName() : CStr(), waiting);
  // A prompt whose window was not made is still ours.
  if (prompt->GetEditorWindow() == platform::win::kNoWindow) {
    delete prompt;
    return;
  }
  m_sealPrompt = MakeModelessOwner(prompt);
}

void CAnlysisState::OnSealContinue(uint16_t portBits) {
  // Only the bits of the three ports are passed on: 10 becomes 2.
  if (CDeviceK614* device = Device()) device->RequestSealContinue(static_cast<uint16_t>(portBits & 7));
}

// This answer does not stop any port itself. It opens the header's prompt, just as the second
// button does.
void CAnlysisState::OnSealStop() { OnButton2(); }
