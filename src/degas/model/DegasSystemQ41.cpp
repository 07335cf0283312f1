/*
 * Carries each port from a request to its release. A request marks its ports busy, flags them as
 * awaiting the unit, begins one instrument operation for each, and sends them together in one
 * record on the operation channel. Status codes come back through OnPortStatus: 1 or 2 closes the
 * degas, and 0 releases the port and ends its instrument operation. The busy mark links the two
 * halves: it keeps a port out of a second request and makes sure its operation is ended once.
 */
#include "degas/model/DegasSystemQ41.h"

#include <cerrno>
#include <utility>

#include "degas/link/ComKTROp.h"
#include "degas/model/DegasSamplesData.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/files/FileManager.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "sample/degascond/DegasCond.h"

namespace win = platform::win;

namespace {

// The error that kept a file of the unit on disk from being read at all; 0 when it was read or is new.
int UnreadError(const CCoordSubset& subset) {
  if (subset.IsLoaded() || !subset.GetFileName().FileExists()) return 0;
  const CFileManager* manager = GetFileManager();
  const int error = manager ? manager->GetLastError() : 0;
  // Falls back to EIO so that an existing file that was not loaded always gives a nonzero error,
  // which the caller takes as unread.
  return error != 0 ? error : EIO;
}

}  // namespace

CDegasSystemQ41::SUnitParts CDegasSystemQ41::PartsOf(const CInstrumentKTR& instrument) {
  // Only the configuration is shared; the other three are plain pointers, so the instrument must
  // outlive the model, whose destructor still uses the manual source.
  return {instrument.GetConfig(), instrument.GetOperationFE(), instrument.GetOperationSource(),
          instrument.GetManualSource()};
}

CDegasSystemQ41::CDegasSystemQ41(SUnitParts parts, std::shared_ptr<CInstLog> log)
    : m_parts(std::move(parts)), m_log(std::move(log)) {
  const CInstConfigQ41& config = *m_parts.config;
  m_quickStart = std::make_shared<NKTR::CQuickStartData>(config.GetConfigurationFile());
  // Taken before the state file is opened, since that could replace the file manager's last error.
  const int quickStartError = UnreadError(*m_quickStart);
  m_samples = std::make_shared<NKTR::CDegasSamplesData>(config.GetSettingsFile());
  RefuseDamagedPorts(quickStartError, UnreadError(*m_samples));
  // Degas operations still running from an earlier session.
  for (int port = 0; port < kKTRPortCount; ++port) {
    // Ports taken up here are not flagged as awaiting the unit, so a first idle report releases
    // them at once: the degas ended while the host was away.
    const CPortState& state = m_samples->GetPortState(port);
    if (state.IsFree()) continue;
    if (m_parts.operationSource) m_parts.operationSource->SetPortSample(port, state.GetSampleLog());
    m_parts.config->SetPortBusy(port);
    BeginInstrumentOperation();
  }
  // The sources are attached last, so that a status or a front panel request finds the refused and
  // busy ports already marked.
  if (m_parts.manualSource) Connect(m_parts.manualSource);
  if (m_parts.operationSource) Attach(m_parts.operationSource);
}

CDegasSystemQ41::~CDegasSystemQ41() {
  // Both sources are let go before the subsets, because their callbacks use the samples data and
  // the quick-start conditions.
  Detach();
  if (m_parts.manualSource) m_parts.manualSource->Remove(this);
  m_samples.reset();
  m_quickStart.reset();
}

// A damaged file, or one not read at all, is never written. The state file keeps the port states of every degas, so
// none starts while it is damaged; a damaged quick-start file refuses the ports whose conditions it could not give.
void CDegasSystemQ41::RefuseDamagedPorts(int quickStartError, int samplesError) {
  CStr text;
  const std::pair<const NKTR::CPortConditionsSubset*, int> files[] = {{m_samples.get(), samplesError},
                                                                      {m_quickStart.get(), quickStartError}};
  for (const auto& [file, error] : files) {
    if (!file->IsDamaged() && error == 0) continue;
    CStr ports;
    for (int port = 0; port < kKTRPortCount; ++port) {
      // Only a quick-start file that was read is judged port by port; the state file, or a file
      // not read at all, refuses all six. If just the conditions of port indices 0 and 2 failed,
      // the message lists "1, 3". Refusals are not lifted while the model exists.
      if (file != m_samples.get() && error == 0 && !file->IsPortDamaged(port)) continue;
      m_refused[static_cast<size_t>(port)] = true;
      if (!ports.IsEmpty()) ports.Append(CStr(u", "));
      ports.Append(FormatStr(CStr(u"%1%"), port + 1));
    }
    if (!text.IsEmpty()) text.Append(CStr(u"\r\n"));
    text.Append(FormatId(kTextDamagedFile, file->GetFileName().GetFullPath(),
                         error != 0 ? ErrorNumberText(error) : file->GetDamagedPart(), ports,
                         m_parts.config->GetTitle()));
  }
  if (!text.IsEmpty()) PopupMessage(text, 2);
}

bool CDegasSystemQ41::CanStartOperation() const { return m_parts.config->HasFreePort() && !m_wizardOpen; }

void CDegasSystemQ41::Log(const CStr& text) const {
  if (m_log) m_log->LogAnalysisEvent(CDateTime(platform::clock::WallTime()), text, true);
}

void CDegasSystemQ41::StartDegasOnPorts(const PortConditions& conditions, bool fromFrontPanel) {
  SKTRDegasProgram program{};
  int n = 0;
  for (int p = 0; p < kKTRPortCount; ++p) {
    const CDegasCond* given = conditions[static_cast<size_t>(p)];
    if (!given || m_parts.config->IsPortBusy(p) || m_refused[static_cast<size_t>(p)]) continue;
    ++program.count;
    // The record is filled without gaps, and slot n holds both port and program. Starting ports 1
    // and 4 gives ports[0] = 1, ports[1] = 4 and a count of 2.
    program.ports[n] = p;
    const CStr title = fromFrontPanel ? FormatId(kTextFrontPanelTitle, p + 1) : CStr();
    const CStr logText = FormatId(kTextStartedLog, m_parts.config->GetTitle(), p + 1);
    m_samples->AssignPort(p, title, *given, logText, program.programs[n]);
    const CPortState& state = m_samples->GetPortState(p);
    // Must follow AssignPort, which replaces the port state and with it the log; one fetched
    // earlier would have expired.
    if (m_parts.operationSource) m_parts.operationSource->SetPortSample(p, state.GetSampleLog());
    m_parts.config->SetPortBusy(p);
    m_awaitingUnit[static_cast<size_t>(p)] = true;
    BeginInstrumentOperation();
    if (m_parts.operationSource) m_parts.operationSource->SetPortText(p, state.GetTitle());
    Log(logText);
    ++n;
  }
  // Sent after AssignPort has saved every port, so a restart from here on can find the operations.
  if (m_parts.operation) m_parts.operation->StartDegas(program);
  OpenStatusWindow();
}

// Marking a port busy at once also drops duplicates: {2, 2} adds one entry, so the list cannot
// overflow. Refused ports are taken too, since the refusal concerns only the files a degas needs.
void CDegasSystemQ41::TakeFreePorts(const std::vector<int>& ports, int32_t (&list)[kKTRPortCount], int32_t& count) {
  for (int port : ports) {
    if (port < 0 || port >= kKTRPortCount || m_parts.config->IsPortBusy(port)) continue;
    list[count++] = port;
    m_parts.config->SetPortBusy(port);
    m_awaitingUnit[static_cast<size_t>(port)] = true;
    BeginInstrumentOperation();
  }
}

// Unlike a degas, this leaves no port state in the state file, so a restart does not take it up
// again, and the later release shows no message.
void CDegasSystemQ41::EvacuatePorts(const std::vector<int>& ports, const SEvacBackfillValues& values) {
  SKTREvacuate record{};
  record.evacRate = static_cast<float>(values.evacRate);
  record.unresEvac = static_cast<float>(values.unrestrictedEvac);
  record.vacuumLevel = static_cast<float>(values.vacuumLevel);
  TakeFreePorts(ports, record.ports, record.count);
  if (m_parts.operation) m_parts.operation->StartEvacuate(record);
  OpenStatusWindow();
}

void CDegasSystemQ41::BackfillPorts(const std::vector<int>& ports, const SEvacBackfillValues& values) {
  SKTRBackfill record{};
  record.servoTarget = static_cast<float>(values.backfillPressure);
  TakeFreePorts(ports, record.ports, record.count);
  if (m_parts.operation) m_parts.operation->StartBackfill(record);
  OpenStatusWindow();
}

void CDegasSystemQ41::OnPortStatus(int port, int32_t code, const CStr&) {
  if (port < 0 || port >= kKTRPortCount) return;
  // Idle reports of a port the unit has not taken up yet (repeated records, changed values) do not end the
  // operation just requested.
  bool& awaiting = m_awaitingUnit[static_cast<size_t>(port)];
  // Any nonzero code shows that the unit has taken the port up. After a request, an idle 0 is
  // ignored, 21 lifts the flag, 1 or 2 closes the degas, and the next 0 releases the port.
  if (code != 0) awaiting = false;
  if (code == 0 && awaiting) return;
  const CStr unit = m_parts.config->GetTitle();
  if (code == 1 || code == 2) {
    // The port stays busy and keeps its state after this; only code 0 frees it for another
    // request.
    m_samples->FinishPort(port, code == 2);
    if (m_parts.operation) m_parts.operation->ClearPort(port);
    if (m_parts.operationSource) m_parts.operationSource->ClearPortSample(port);
    Log(FormatId(code == 2 ? kTextEndedLog : kTextFinishedLog, unit, port + 1));
  } else if (code == 0) {
    m_samples->ReleasePort(port, unit);
    // Idle may be reported repeatedly. The busy mark lets only the first report end the instrument
    // operation begun with the request.
    if (m_parts.config->IsPortBusy(port)) {
      EndInstrumentOperation();
      m_parts.config->ClearPortBusy(port);
    }
    if (m_parts.operationSource) m_parts.operationSource->SetPortText(port, CStr());
  }
}

bool CDegasSystemQ41::IsPortInUse(int port) const {
  // Both are needed: an evacuating or backfilling port is busy without a port state. The index is
  // not checked here, so callers check it first.
  return !m_samples->GetPortState(port).IsFree() || m_parts.config->IsPortBusy(port);
}

void CDegasSystemQ41::OnPortListA(const std::vector<int>& ports) {
  PortConditions conditions{};
  bool any = false;
  for (int port : ports) {
    if (port < 0 || port >= kKTRPortCount || IsPortInUse(port) || IsPortRefused(port)) continue;
    conditions[static_cast<size_t>(port)] = m_quickStart->GetConditions(port);
    any = true;
  }
  // With no port left to start, neither a request nor the status window follows. The valve set
  // below still gets the whole list, including ports passed over.
  if (any) StartDegasOnPorts(conditions, true);
  if (m_parts.manualSource) m_parts.manualSource->SetValveSet(ports, true, false);
}

// Only asks the unit to stop ports that hold a degas; their states close later through the status
// codes. Evacuating or backfilling ports have no state and are passed over.
void CDegasSystemQ41::OnPortListB(const std::vector<int>& ports) {
  for (int port : ports)
    if (port >= 0 && port < kKTRPortCount && !m_samples->GetPortState(port).IsFree() && m_parts.operation)
      m_parts.operation->StopPort(port);
  if (m_parts.manualSource) m_parts.manualSource->SetValveSet(ports, false, true);
}

void CDegasSystemQ41::OpenStatusWindow() const {
  const win::Hwnd main = win::System().GetMainWindow();
  if (main == win::kNoWindow) return;
  const auto id = static_cast<win::WParam>(m_parts.config->GetFirstCommandId() + kStatusCommandOffset);
  // Posted, not sent, so the caller goes on without waiting for the window. With a first command
  // id of 100 the command is 102.
  win::System().PostMessage(main, win::WM_COMMAND, id, 0);
}

CDegasCond* CDegasSystemQ41::GetQuickStartConditions(int port) const { return m_quickStart->GetConditions(port); }
