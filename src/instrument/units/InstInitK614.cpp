/*
 * Brings the configured analyzer units up one after another, from opening the link to a polling
 * instrument. CInstInitK614 opens the link and builds the protocol objects on it. When the
 * handshake reports success through Finish, it hands over to CInstInitInitK614, which sends the
 * calibration record, waits for a status block and builds the instrument. Control moves through
 * link callbacks, timers and posted calls, so no step blocks waiting for the analyzer. Completion,
 * abandonment and accepted link trouble lead to StartNextUnit, and the chain ends when StartUnit
 * gets a number above the configured count.
 */
#include "instrument/units/InstInitK614.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/settings/Defaults.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommDataLink.h"
#include "instrument/link/LinkWindow.h"
#include "instrument/model/CalData.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/InstInitStartup.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/HVIHub.h"

namespace {

constexpr int kAddressField = 100;
constexpr int kAddressButton = 179;
constexpr int kBoardButton = 178;
constexpr int kMaxAnalyzerUnits = 4;
// Status record.
constexpr uint32_t kStatusLowPressure = 312;
// Port entries repeat every 52 bytes, so the first bytes of the three ports lie at 332, 384 and
// 436; OnStatusBlock takes a nonzero one as a running port.
constexpr uint32_t kStatusPorts = 332;
constexpr uint32_t kStatusPortSize = 52;
constexpr int kPorts = 3;
// Calibration words kept from the file's read-write binding.
constexpr uint32_t kCopiedWords = 6;

// Returns the static pointer by reference, so callers both read and assign it. It is cleared only
// by the unit it still points to, because link trouble may already have let the next unit take its
// place.
CInstInitK614*& StartingUnit() {
  static CInstInitK614* unit = nullptr;
  return unit;
}

}  // namespace

CInstInitK614* CInstInitK614::GetStartingUnit() { return StartingUnit(); }

// A setting of 7 gives 4 and a negative one gives 0. Without defaults the count is 0, which keeps
// StartAnalyzerUnits from beginning an operation.
int ConfiguredAnalyzerUnits() {
  const CDefaults* defaults = CDefaults::Get();
  if (!defaults) return 0;
  int32_t count = 0;
  defaults->GetIniFileSpec().GetProfileInt(CStr(u"private"), CStr(u"Units"), count, 0);
  return std::clamp(count, 0, kMaxAnalyzerUnits);
}

// Unit numbers count from 1. With two units configured, the call for unit 3 creates nothing and
// ends the operation that StartAnalyzerUnits began.
void StartUnit(uint16_t unitNumber) {
  if (unitNumber > ConfiguredAnalyzerUnits()) {
    EndInstrumentOperation();
    return;
  }
  new CInstInitK614(unitNumber);  // owned by its instrument system from here on
}

void StartAnalyzerUnits() {
  if (ConfiguredAnalyzerUnits() == 0) return;
  BeginInstrumentOperation();
  StartUnit(1);
}

CInstInitInitK614::CInstInitInitK614(CCommDataLink* link, CDeviceK614* device, CInstInitK614* owner,
                                     CInstrumentSystemK614* system, std::shared_ptr<CInstConfigK614> config)
    : m_link(link), m_device(device), m_owner(owner), m_system(system), m_config(std::move(config)) {}

// The timer's callback and the posted question both capture this, so neither may remain pending
// once the object is gone.
CInstInitInitK614::~CInstInitInitK614() {
  m_retryTimer.Stop();
  CancelLinkCall(m_question);
}

// The count is set before the transport starts: OnInitItemDone ignores a report that finds it at
// zero.
void CInstInitInitK614::StartScriptChannel() {
  m_script = std::make_unique<CScrCommTransport>(m_link);
  m_pending = 1;
  m_script->StartInitialisation(this);
}

void CInstInitInitK614::OnInitItemDone(int32_t) {
  if (m_pending == 0 || --m_pending != 0) return;
  const CFileSpec& file = m_config->GetCalibrationFile();
  if (!file.FileExists()) {
    // The demonstration does not ask: it gets a default file, so that LoadCalibration has a record
    // to read.
    if (!m_config->IsDemo()) return AskLater([this] { AskCalibrationFile(); });
    CCalData defaults(file);  // writes the default record into the file
  }
  LoadCalibration();
}

void CInstInitInitK614::AskLater(std::function<void()> question) {
  // From the loop, not from the link callback that found the question: a modal loop opened inside the data
  // link's pump would hold every frame of the unit until it is answered (and one opened inside a tick
  // would hold the tick).
  CancelLinkCall(m_question);
  m_question = PostLinkCall([this, question = std::move(question)] {
    // Cleared before the question runs, since the call has already fired and there is nothing left
    // to cancel.
    m_question = 0;
    question();
  });
}

void CInstInitInitK614::AskCalibrationFile() {
  const bool load = m_owner->Ask(FormatId(kTextNoCalibrationFile, m_owner->GetUnitName())).IsYesOrOk();
  if (m_owner->IsLeaving()) return;
  // No: the analyzer keeps its own calibration.
  if (!load) return Await(kStatus);
  LoadCalibration();
}

// Reads the file through two bindings: GetRecord fills m_calibration first, then the first 4 * 6 =
// 24 bytes are overwritten from the second binding. Swapping the two steps would lose those words.
void CInstInitInitK614::LoadCalibration() {
  const CFileSpec& file = m_config->GetCalibrationFile();
  CCalData(file, kHVIAttributesOnly).GetRecord(m_calibration.data());
  const CCalData bound(file);
  std::copy_n(bound.GetRecordData(), 4 * kCopiedWords, m_calibration.begin());
  Await(kLoadCalibration);
}

void CInstInitInitK614::OnCalibrationAccepted() {
  if (m_awaited != kLoadCalibration) return;
  Answered();
  Await(kStatus);
}

// Sends the request at once and counts misses from zero. m_awaited has to be set before
// SendAwaited, which picks the request by it.
void CInstInitInitK614::Await(uint8_t request) {
  m_awaited = request;
  m_ticks = 0;
  m_missed = 0;
  SendAwaited();
  m_retryTimer.SetCallback([this] { OnRetryTick(); });
  m_retryTimer.Start(CInstrument::kPollMs);
}

void CInstInitInitK614::SendAwaited() {
  m_outstanding = true;
  if (m_awaited == kLoadCalibration)
    m_device->RequestLoadCalibration(m_calibration.data(), this);
  else
    m_device->RequestStatus(this);
}

// A dropped request goes out again at the next tick, while an unanswered one is repeated only
// after kTicksPerMiss ticks, which count as one miss. Once the owner takes the trouble, the timer
// is not started again.
void CInstInitInitK614::OnRetryTick() {
  if (m_awaited == kNoRequest) return;
  if (!m_outstanding) SendAwaited();
  if (++m_ticks >= CInstrument::kTicksPerMiss) {
    ++m_missed;
    m_ticks = 0;
    SendAwaited();
    if (m_owner->OnLinkTrouble(m_missed)) return;
  }
  m_retryTimer.Start(CInstrument::kPollMs);
}

void CInstInitInitK614::Answered() {
  m_awaited = kNoRequest;
  m_outstanding = false;
  m_retryTimer.Stop();
}

void CInstInitInitK614::OnRequestDropped(uint8_t request, int) {
  if (request == m_awaited) m_outstanding = false;
}

// The transducer setting follows each status block, but m_done lets only the first one build the
// instrument.
void CInstInitInitK614::OnStatusBlock(const uint8_t* block) {
  m_config->SetLowPressureTransducer(NAnalyzer::Get32(block + kStatusLowPressure) != 0);
  if (m_done) return;
  m_done = true;
  Answered();
  // Unit numbers start at 1 and registry positions at 0, so unit 3 goes to position 2. The device
  // and the script channel then move into the instrument; later steps reach the device through the
  // system.
  CUnitRegistry::AddSystemAtBase(0, m_owner->GetUnitNumber() - 1, m_system);
  m_system->SetInstrument(
      std::make_unique<CInstrument>(m_owner, m_owner->TakeDevice(), block, std::move(m_script), m_config));
  bool running = false;
  for (int port = 0; port < kPorts; ++port) running = running || block[kStatusPorts + kStatusPortSize * port] != 0;
  if (running && m_config->GetBusyWord() == 0) return AskLater([this] { AskStopPorts(); });
  StartInstrument();
}

// Refusing gives the unit up. Agreeing sends the stop request and goes on to polling without
// waiting for a reply.
void CInstInitInitK614::AskStopPorts() {
  const bool stop = m_owner->Ask(FormatId(kTextPortRunning, m_owner->GetUnitName())).IsYesOrOk();
  if (m_owner->IsLeaving()) return;
  if (!stop) return m_owner->Abandon();
  m_owner->SetStatusTextId(kStatusStoppingPorts);
  if (CInstrument* instrument = m_system->GetInstrument()) instrument->GetDevice()->RequestStopPorts(kStopPortsMask);
  StartInstrument();
}

void CInstInitInitK614::StartInstrument() {
  if (CInstrument* instrument = m_system->GetInstrument()) instrument->StartPolling();
  m_owner->CompleteStartup(true);
}

CInstInitK614::CInstInitK614(uint16_t unitNumber)
    : m_system(new CInstrumentSystemK614(this, unitNumber)), m_unit(unitNumber) {
  StartingUnit() = this;
  m_config = std::make_shared<CInstConfigK614>(unitNumber);
  // The unit's files (log, calibration) live in the hardware folder.
  const CStr hardware = m_config->GetDataFolder();
  std::error_code error;
  if (!hardware.IsEmpty()) std::filesystem::create_directories(std::filesystem::path(hardware.ToUtf8()), error);
  m_system->SetModelConfiguration(m_config);
  m_timer.SetCallback([this] { OnConnectionTimer(); });
  OpenStatusDialog(FormatId(kTextStatusTitle, GetUnitName()));
  SetStatusTextId(CInstInitStartup::kStatusStarting);
  if (m_config->IsDemo()) {
    m_physical = std::make_unique<CDemoPhysicalK614>();
    BeginProtocol();
    return;
  }
  m_physical = m_system->CreateTcpLink(CStr(CInstrumentSystemK614::kDefaultModel), this);
  m_connection = kWaiting;
  m_timer.Start(kConnectWaitMs);
}

CInstInitK614::~CInstInitK614() {
  if (StartingUnit() == this) StartingUnit() = nullptr;
  // Users go before what they use: m_init holds raw pointers to the device and the data link, the
  // device and the handshake were built on the data link, and that on the physical link.
  m_init.reset();
  m_startup.reset();
  m_device.reset();
  m_dataLink.reset();
  m_physical.reset();
  m_timer.Stop();
  ReleaseStatusDialog();
}

CStr CInstInitK614::GetUnitName() const { return m_system ? m_system->GetUnitName() : CStr(); }

// Builds upwards from the physical link, which must already exist. Start can fail before it
// returns and come back through Finish(false); for a demonstration unit that happens inside the
// constructor.
void CInstInitK614::BeginProtocol() {
  m_dataLink = std::make_unique<CCommDataLink>(m_physical.get());
  m_device = std::make_unique<CDeviceK614>(m_dataLink.get());
  m_startup = std::make_unique<CInstInitStartup>(m_dataLink.get(), this, m_config);
  m_startup->SetControlIds(kAddressField, kAddressButton, kBoardButton);
  m_startup->Start(false);
}

void CInstInitK614::OnConnected(CCommPhysicalTCP* link) {
  m_connection = kConnected;
  m_timer.Stop();
  link->DetachListener();
  SetStatusTextId(CInstInitStartup::kStatusStarting);
  BeginProtocol();
}

void CInstInitK614::OnConnectFailed(CCommPhysicalTCP* link, int32_t) {
  link->DetachListener();
  Abandon();
}

// Deletes nothing itself, as its callers are still running in this unit's objects. It marks the
// state, which makes repeated calls return, and leaves the removal to OnConnectionTimer 10 ms
// later.
void CInstInitK614::Abandon() {
  if (m_connection == kAbandoned || IsLeaving()) return;
  ShowError(kTextAbandoned);
  m_connection = kAbandoned;
  m_timer.Start(10);
}

void CInstInitK614::OnConnectionTimer() {
  if (m_connection == kWaiting) {
    SetStatusTextId(CInstInitStartup::kStatusStarting);
    return;
  }
  if (m_connection != kAbandoned) return;
  // Deleting the system deletes this owner: the next unit starts from a posted task.
  CUnitRegistry::RemoveSystem(m_system, false);
  StartNextUnit();
}

// Link trouble and completion can both arrive here, so the flag lets a unit start its successor
// once. The task captures the number instead of this and stays valid after the unit is deleted.
void CInstInitK614::StartNextUnit() {
  if (m_nextStarted) return;
  m_nextStarted = true;
  const uint16_t next = m_unit + 1;
  PostUnitTask([next] { StartUnit(next); });
}

bool CInstInitK614::OnLinkTrouble(uint32_t missed) {
  if (!CCommInstInitBase::OnLinkTrouble(missed)) return false;
  StartNextUnit();
  return true;
}

// The handshake reports here, and only its first result counts.
void CInstInitK614::Finish(bool success) {
  if (m_finished) return;
  m_finished = true;
  if (!success) return Abandon();
  m_init = std::make_unique<CInstInitInitK614>(m_dataLink.get(), m_device.get(), this, m_system, m_config);
  m_init->StartScriptChannel();
}

void CInstInitK614::CompleteStartup(bool success) {
  if (!success) return Abandon();
  m_system->StartScriptLogMonitor();
  m_started = true;
  if (StartingUnit() == this) StartingUnit() = nullptr;
  ReleaseStatusDialog();
  if (auto log = m_system->GetInstLog()) log->LogSystemEvent(CDateTime(), FormatId(kTextStarted, GetUnitName()), false);
  StartNextUnit();
}
