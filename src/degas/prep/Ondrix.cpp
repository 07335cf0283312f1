/*
 * Turns what a unit's channel reports into port state, window texts, sample log entries and
 * messages to the user. The channel's events update one SPort per port and pass on only what
 * changed; OnPortUpdateEnd then relies on that state to finish a start, resend a table, release a
 * sample or cancel a run without a sample. The start state guards a port against being cleaned up
 * as idle while its start is still under way. Messages raised during events are queued and shown
 * later from a timer. The channel can be replaced while the ports keep their state.
 */
#include "degas/prep/Ondrix.h"

#include <algorithm>

#include "degas/prep/OndrixChain.h"
#include "degas/prep/OndrixSample.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "sample/degascond/DegasCond.h"

namespace {
constexpr uint32_t kStrNoModelUnit = 8407;
constexpr uint32_t kStrNoModelSerial = 8360;
constexpr uint32_t kStrWrongModelUnit = 8408;
constexpr uint32_t kStrWrongModelSerial = 8361;
constexpr uint32_t kStrIdle = 8377;
constexpr uint32_t kStrRamping = 8378;
constexpr uint32_t kStrSoaking = 8379;
constexpr uint32_t kStrComplete = 8380;
constexpr uint32_t kStrLogStep = 8381;
constexpr uint32_t kStrLogFinished = 8382;
constexpr uint32_t kStrLogTemperature = 8383;
constexpr uint32_t kStrLogError = 8384;
constexpr uint32_t kStrLogStopped = 8385;
constexpr uint32_t kStrLogCancelled = 8386;
constexpr uint32_t kStrBoxTemperature = 8387;
constexpr uint32_t kStrBoxError = 8388;
constexpr uint32_t kStrRateLimited = 8623;
constexpr uint32_t kStrUnfollowedPort = 8624;
const char16_t* const kModel = u"Q43";

// The maker lives in a function-local static, so it is constructed at first use whatever the order
// of static initialisation. It is empty until SetStatusViewMaker is called, which ShowStatusWindow
// tests for.
COndrix::StatusViewMaker& ViewMaker() {
  static COndrix::StatusViewMaker maker;
  return maker;
}

CStr Value(const TFormattedNumeric<double>& n) { return n.FormatValue(); }

// Keeps a rate within the limits of DOXRampRate. StepText and SendPortDegasTable both use it, so
// the ramp text shows the rate that was sent and not the one in the table.
double LimitedRate(double rate) {
  const auto& def = DOXRampRate::Definition();
  return std::clamp(rate, def.minimum, def.maximum);
}
}  // namespace

void COndrix::SetStatusViewMaker(StatusViewMaker maker) { ViewMaker() = std::move(maker); }

COndrix::COndrix(COndrixChain* chain, int32_t commandId, int32_t unitNumber, int32_t address, const CFileSpec& unitFile)
    : m_chain(chain), m_commandId(commandId), m_unitNumber(unitNumber), m_address(address), m_unitFile(unitFile) {
  // The factory lets the sample array make samples of the chain's own kind; without a chain it
  // yields null.
  m_samples = std::make_shared<COndrixSampleArray>(
      unitFile, [chain]() { return chain ? chain->NewSample() : std::shared_ptr<COndrixSample>(); });
  m_heldTimer.SetCallback([this] { ShowHeld(); });
}

COndrix::~COndrix() {
  // The timer goes first because its callback holds this object. The window and the channel, which
  // both refer back to the unit, follow.
  m_heldTimer.Stop();
  CloseStatusWindow();
  DetachChannel();
}

void COndrix::ResetPorts() {
  for (int p = 0; p < kPorts; ++p) {
    m_ports[static_cast<size_t>(p)] = SPort();
    m_ports[static_cast<size_t>(p)].statusText = CStr::CStrFromId(kStrIdle);
    m_startState[static_cast<size_t>(p)] = kStartNone;
    m_resend[static_cast<size_t>(p)] = 0;
  }
}

// Any earlier channel is dropped even when the new link is null, so a null link leaves the unit
// without one. With resetPorts false the phases, start states and resend counters survive, and a
// run continues to be followed over a rebuilt link.
void COndrix::AttachChannel(CSimpleCom* link, bool resetPorts) {
  DetachChannel();
  if (link == nullptr) return;
  m_channel = std::make_unique<COndrixCom>(link, m_address);
  // The ports are reset before the owner is set, so that no event of the new channel can be wiped
  // out by the reset.
  if (resetPorts) ResetPorts();
  m_channel->SetOwner(this);
  m_channel->RequestSerialNumber();
}

void COndrix::DetachChannel() {
  if (!m_channel) return;
  // The owner is cleared first so that the channel cannot call back into the unit while it is
  // being destroyed.
  m_channel->ClearOwner();
  m_channel.reset();
}

// ---- held messages

void COndrix::Hold(const CStr& text, bool box) {
  m_held.push_back({text, box});
  // While ShowHeld is running its loop picks up the new entry itself, so the timer is needed only
  // when nothing is being shown.
  if (!m_showingHeld) m_heldTimer.Start(0);
}

void COndrix::ShowHeld() {
  m_heldTimer.Stop();
  // A box runs a message loop, in which the timer may fire again; the flag keeps a second box from
  // opening over the first.
  if (m_showingHeld) return;
  m_showingHeld = true;
  // A box's loop may add more: they are shown by this loop, one after the other.
  while (!m_held.empty()) {
    // The entry is copied and removed before it is shown: the box's loop can reach Hold, whose
    // push_back may move the vector's storage and leave a reference dangling.
    const SHeld held = m_held.front();
    m_held.erase(m_held.begin());
    if (held.box)
      ShowMessageBox(held.text, nullptr, kSeverityNormal);
    else
      NotifyMessage(held.text, kSeverityNormal);
  }
  m_showingHeld = false;
}

// ---- identification

int32_t COndrix::OnIdentified(const CStr& model, const CStr& first, const CStr& serial) {
  m_first = first;
  m_model = model;
  // A reply without a serial number keeps the one learned earlier, so that messages can still name
  // it.
  if (!serial.IsEmpty()) m_serial = serial;
  CStr message;
  int32_t result = 1;
  if (model.IsEmpty()) {
    message = m_serial.IsEmpty() ? FormatId(kStrNoModelUnit, m_unitNumber)
                                 : FormatId(kStrNoModelSerial, m_unitNumber, m_serial);
    result = 0;
  } else if (model.Text().find(kModel) == std::u16string::npos) {
    message = m_serial.IsEmpty() ? FormatId(kStrWrongModelUnit, m_unitNumber)
                                 : FormatId(kStrWrongModelSerial, m_unitNumber, m_serial);
    result = 0;
  }
  m_state = result != 0 ? kIdentified : kRefused;
  const bool tcp = m_chain == nullptr || m_chain->IsTcpMode();
  // On TCP a refusal is reported only if the unit was accepted before, since identification is
  // repeated with each rebuilt link and would otherwise bring up the box again and again. On a
  // serial chain it is reported each time.
  if (result == 0 && (!tcp || m_identifiedOnce)) Hold(message, true);
  if (result != 0 && !m_identifiedOnce) {
    m_identifiedOnce = true;
    // The window opens by itself only at the first acceptance, and only if samples are already
    // assigned to ports; later reconnections leave the user's windows alone.
    if (m_samples->HasAnySample()) ShowStatusWindow();
  }
  // Only an accepted unit counts as a sign of life; a refused one lets the chain's watchdog run
  // out.
  if (m_state == kIdentified && m_chain) m_chain->Watchdog(true);
  return result;
}

void COndrix::OnCommunicationLost() { m_lost = true; }

// ---- port events

std::shared_ptr<COndrixSample> COndrix::Sample(int port) const { return m_samples->GetPortSample(port); }

// Stores the readings and tells the window only of those that differ. The port number is unsigned,
// so the upper bound is the only check needed.
void COndrix::OnPortState(uint16_t port, uint16_t temperature, uint16_t setPoint, uint16_t valve) {
  if (port >= kPorts) return;
  SPort& p = m_ports[port];
  if (p.temperature != temperature) {
    p.temperature = temperature;
    if (m_window) m_window->ShowPortTemperature(port, temperature);
  }
  if (p.setPoint != setPoint) {
    p.setPoint = setPoint;
    if (m_window) m_window->ShowPortSetPoint(port, setPoint);
  }
  if (p.valve != valve) {
    p.valve = valve;
    if (m_window) m_window->ShowPortValve(port, valve != 0);
  }
  // Renewed for unchanged readings too: it is the arrival of a reply that shows the link is alive.
  if (m_chain) m_chain->Watchdog(true);
}

void COndrix::ShowPortText(int port) {
  if (m_window) m_window->ShowPortStatusText(port, m_ports[static_cast<size_t>(port)].statusText);
}

// Ends a run: the sample is released and the port goes back to its defaults.
void COndrix::OnPortIdle(uint16_t port) {
  if (port >= kPorts) return;
  SPort& p = m_ports[port];
  // A port being started still reports idle until the unit takes up the table, so its sample must
  // not be removed yet. A port already idle and without a sample has nothing to clean up.
  if (m_startState[port] != kStartNone || (p.phase == NOndrix::kPhaseIdle && !Sample(port))) return;
  if (Sample(port)) RemoveSample(port);
  // The temperature and valve readings stay valid without a run and are carried over. The phase,
  // step, set point and last message start afresh, so a message of the next run is not mistaken
  // for a repeat.
  const uint16_t temperature = p.temperature, valve = p.valve;
  p = SPort();
  p.temperature = temperature;
  p.valve = valve;
  p.statusText = CStr::CStrFromId(kStrIdle);
  // Lets the next unfollowed run on this port be logged again.
  m_cancelLogged[port] = false;
  ShowPortText(port);
}

// Builds the ramp or soak text from the table of the port's sample. Steps count from 0 in the
// replies and from 1 in the text: step 0 of a three-step table gives 1 and 3. Without a sample,
// conditions or a matching entry the text is empty.
CStr COndrix::StepText(uint16_t port, uint32_t id, uint16_t step, bool soaking, uint16_t remaining) const {
  const std::shared_ptr<COndrixSample> sample = Sample(port);
  const CDegasCond* cond = sample ? sample->GetDegasCond() : nullptr;
  const CDegasTableEntry* entry = cond ? cond->GetDegasTable().GetEntry(step) : nullptr;
  if (entry == nullptr) return CStr();
  // At most kMaxSentSteps are sent to the unit, so a table of 8 entries is shown as having 5
  // steps.
  const int count = std::min<int>(cond->GetDegasTable().GetCount(), kMaxSentSteps);
  const DSoakTemp soak(entry->m_soakTemperature.GetValue());
  if (soaking) return FormatId(id, step + 1, count, Value(soak), soak.GetUnitLabel(), remaining);
  const DOXRampRate rate(LimitedRate(entry->m_preparationUnitRate.GetValue()));
  return FormatId(id, step + 1, count, Value(soak), soak.GetUnitLabel(), Value(rate), rate.GetUnitLabel());
}

void COndrix::OnPortRamping(uint16_t port, uint16_t step) {
  if (port >= kPorts) return;
  SPort& p = m_ports[port];
  // Replies repeat the same state, so the text is built and shown only when the phase or the step
  // changes.
  if (p.phase == NOndrix::kPhaseRamping && p.step == step) return;
  p.phase = NOndrix::kPhaseRamping;
  p.step = step;
  p.statusText = StepText(port, kStrRamping, step, false, 0);
  ShowPortText(port);
}

void COndrix::OnPortSoaking(uint16_t port, uint16_t step, uint16_t remaining) {
  if (port >= kPorts) return;
  SPort& p = m_ports[port];
  // The remaining time is compared as well, so the text follows the countdown within a step.
  if (p.phase == NOndrix::kPhaseSoaking && p.step == step && p.remaining == remaining) return;
  p.phase = NOndrix::kPhaseSoaking;
  p.step = step;
  p.remaining = remaining;
  p.statusText = StepText(port, kStrSoaking, step, true, remaining);
  ShowPortText(port);
}

void COndrix::OnPortComplete(uint16_t port) {
  if (port >= kPorts) return;
  SPort& p = m_ports[port];
  if (p.phase == NOndrix::kPhaseComplete) return;
  p.phase = NOndrix::kPhaseComplete;
  p.statusText = CStr::CStrFromId(kStrComplete);
  ShowPortText(port);
}

void COndrix::OnPortNoMessage(uint16_t port) {
  // Forgetting the code lets the same message be logged again when it next appears, even with the
  // same minute.
  if (port < kPorts) m_ports[port].message = NOndrix::kMessageNone;
}

// Tells whether this message was the last one recorded for the port, and records it in either
// case, so it must be called once per report. Code and minute must match; the step counts only for
// kMessageS, so steps 1 and 2 reached in the same minute are two messages.
bool COndrix::MessageSeen(uint16_t port, int32_t code, uint16_t minute, uint16_t step) {
  SPort& p = m_ports[port];
  const bool seen = p.message == code && p.minute == minute && (code != NOndrix::kMessageS || p.messageStep == step);
  p.message = code;
  p.minute = minute;
  p.messageStep = step;
  return seen;
}

void COndrix::LogAt(uint16_t port, uint16_t minute, const CStr& text) {
  // Without a sample there is no log to write to, and the entry is dropped.
  if (std::shared_ptr<COndrixSample> sample = Sample(port)) sample->LogAtMinute(minute, text);
}

void COndrix::OnPortMessageS(uint16_t port, uint16_t step, uint16_t minute) {
  if (port >= kPorts) return;
  if (!MessageSeen(port, NOndrix::kMessageS, minute, step)) {
    const std::shared_ptr<COndrixSample> sample = Sample(port);
    const CDegasCond* cond = sample ? sample->GetDegasCond() : nullptr;
    const CDegasTableEntry* entry = cond ? cond->GetDegasTable().GetEntry(step) : nullptr;
    if (entry != nullptr) {
      const int count = std::min<int>(cond->GetDegasTable().GetCount(), kMaxSentSteps);
      const DSoakTemp soak(entry->m_soakTemperature.GetValue());
      const DOXRampRate rate(entry->m_preparationUnitRate.GetValue());
      LogAt(port, minute,
            FormatId(kStrLogStep, step + 1, count, Value(soak), soak.GetUnitLabel(), Value(rate), rate.GetUnitLabel(),
                     entry->m_soakTime.GetValue()));
    }
  }
  // The clear request goes out for repeats too, because a message that comes again has not been
  // cleared in the unit yet. The handlers below do the same.
  if (m_channel) m_channel->ClearPortMessage(port);
}

void COndrix::OnPortMessageF(uint16_t port, uint16_t minute) {
  if (port >= kPorts) return;
  if (!MessageSeen(port, NOndrix::kMessageF, minute)) LogAt(port, minute, CStr::CStrFromId(kStrLogFinished));
  if (m_channel) m_channel->ClearPortMessage(port);
}

void COndrix::OnPortMessageT(uint16_t port, uint16_t minute, uint16_t t1, uint16_t t2) {
  if (port >= kPorts) return;
  if (!MessageSeen(port, NOndrix::kMessageT, minute)) {
    const DKVTempTarget a(t1), b(t2);
    LogAt(port, minute, FormatId(kStrLogTemperature, port + 1, Value(a), a.GetUnitLabel(), Value(b), b.GetUnitLabel()));
    // The log entry goes to the sample at once, while the box waits in the queue. The box also
    // names the unit, which the sample's own log leaves out.
    Hold(FormatId(kStrBoxTemperature, m_unitNumber, port + 1, Value(a), a.GetUnitLabel(), Value(b), b.GetUnitLabel()),
         true);
  }
  if (m_channel) m_channel->ClearPortMessage(port);
}

void COndrix::OnPortMessageE(uint16_t port, uint16_t minute) {
  if (port >= kPorts) return;
  if (!MessageSeen(port, NOndrix::kMessageE, minute)) {
    LogAt(port, minute, CStr::CStrFromId(kStrLogError));
    Hold(FormatId(kStrBoxError, m_unitNumber), true);
  }
  if (m_channel) m_channel->ClearPortMessage(port);
}

void COndrix::OnPortMessageK(uint16_t port, uint16_t minute) {
  if (port >= kPorts) return;
  if (!MessageSeen(port, NOndrix::kMessageK, minute)) LogAt(port, minute, FormatId(kStrLogStopped, port));
  if (m_channel) m_channel->ClearPortMessage(port);
}

void COndrix::OnPortMessageC(uint16_t port, uint16_t minute) {
  if (port >= kPorts) return;
  if (!MessageSeen(port, NOndrix::kMessageC, minute)) LogAt(port, minute, FormatId(kStrLogCancelled, port + 1));
  if (m_channel) m_channel->ClearPortMessage(port);
}

// Settles a port once its phase and message are known. The order matters: a start that has been
// taken up is closed first, so that the resend check below no longer sees it as pending.
void COndrix::OnPortUpdateEnd(uint16_t port) {
  if (port >= kPorts) return;
  const SPort& p = m_ports[port];
  if (p.phase == NOndrix::kPhaseIdle && p.message == NOndrix::kMessageNone && m_startState[port] == kStartNone &&
      Sample(port)) {
    RemoveSample(port);
  } else if (m_startState[port] == kStartSent && p.phase != NOndrix::kPhaseIdle) {
    // Leaving the idle phase shows that the unit took the table, so the copy kept for resending is
    // no longer needed.
    m_startState[port] = kStartNone;
    m_startConditions[port].reset();
  }
  // Each update with the start still pending adds one. With kResendAfter at 20 the 21st update
  // sends the table again, and sending sets the counter back to 0.
  if (m_startState[port] == kStartSent && ++m_resend[port] > kResendAfter) SendPortDegasTable(port);
  // A run the host does not follow: cancelled, unless the unit file could not be read (which ports
  // belong to this program is then not known).
  if (p.phase != NOndrix::kPhaseIdle && !Sample(port) && !m_samples->ReadFailed()) {
    // Requested at every update while the run goes on, since a single request may be dropped; only
    // the log entry is limited to one per run.
    CancelPort(port);
    if (!m_cancelLogged[port]) {
      m_cancelLogged[port] = true;
      LogMessage(FormatId(kStrUnfollowedPort, m_unitNumber, port + 1), kSeverityNormal);
    }
  }
}

// ---- commands

bool COndrix::CancelPort(int port) { return m_channel && m_channel->CancelPort(port); }
bool COndrix::SendSkip(int port) { return m_channel && m_channel->SendSkip(port); }
bool COndrix::SetValve(int port, bool open) { return m_channel && m_channel->SetValve(port, open); }
bool COndrix::SetPortTemperature(int port, uint32_t setPoint) {
  return m_channel && m_channel->SetPortTemperature(port, setPoint);
}

void COndrix::LogToSample(int port, const CStr& text) {
  if (std::shared_ptr<COndrixSample> sample = Sample(port)) sample->LogNow(text);
}

SOndrixPortInfo COndrix::GetPortInfo(int port) const {
  SOndrixPortInfo info;
  // A port out of range gives an empty record instead of reading past the array.
  if (port < 0 || port >= kPorts) return info;
  if (std::shared_ptr<COndrixSample> sample = Sample(port)) {
    CFileSpec file;
    sample->GetFileSpec(file);
    if (!file.GetFullPath().IsEmpty()) info.sampleFile = file.GetCompactPath(kShownPathChars);
  }
  const SPort& p = m_ports[static_cast<size_t>(port)];
  info.statusText = p.statusText;
  info.temperature = p.temperature;
  info.setPoint = p.setPoint;
  info.valve = p.valve;
  return info;
}

// Sends the port's degas table, at the start and again from OnPortUpdateEnd. It does nothing
// without a channel or conditions, and the resend counter then stays as it was.
void COndrix::SendPortDegasTable(int port) {
  if (port < 0 || port >= kPorts || !m_channel) return;
  const std::shared_ptr<COndrixSample> sample = Sample(port);
  const CDegasCond* cond = sample ? sample->GetDegasCond() : nullptr;
  // The conditions kept from the start stand in only when the port has a sample that cannot supply
  // its own.
  if (cond == nullptr && sample) cond = m_startConditions[static_cast<size_t>(port)].get();
  if (cond == nullptr) return;
  const CDegasTable& table = cond->GetDegasTable();
  NOndrix::SDegasStep steps[kMaxSentSteps];
  int count = 0;
  bool noticed = false;
  for (uint16_t i = 0; i < table.GetCount() && count < kMaxSentSteps; ++i) {
    const CDegasTableEntry* entry = table.GetEntry(i);
    const DOXRampRate own(entry->m_preparationUnitRate.GetValue());
    const DOXRampRate limited(LimitedRate(own.GetValue()));
    // Compared as displayed, so a difference the user could not see raises no notice. One notice
    // covers the whole table, for the first step affected.
    if (!noticed && limited.DisplaysDifferently(own.GetValue())) {
      noticed = true;
      Hold(FormatId(kStrRateLimited, Value(own), own.GetUnitLabel(), Value(limited), limited.GetUnitLabel()), false);
    }
    NOndrix::SDegasStep& s = steps[count++];
    s.rate = static_cast<int32_t>(DOXRampRate::Definition().units.ToDisplay(limited.GetValue()));
    // Converting a double of -1 or less to an unsigned type is undefined, so zero and negative
    // values are sent as 0. A soak of 299.5 is sent as 299.
    const double soak = entry->m_soakTemperature.GetValue();
    // Cut to whole degrees; a value stored a hair below a whole degree (300 as 299.99999...) stays that degree.
    s.temperature = soak > 0 ? static_cast<uint32_t>(soak + 1e-6) : 0;
    s.time = entry->m_soakTime.GetValue();
  }
  m_channel->SendDegasTable(port, steps, count);
  m_resend[static_cast<size_t>(port)] = 0;
}

// Replaces the conditions kept for resending; they are held until the unit leaves the idle phase.
void COndrix::SetStartConditions(int port, std::shared_ptr<CDegasCond> conditions) {
  if (port >= 0 && port < kPorts) m_startConditions[static_cast<size_t>(port)] = std::move(conditions);
}

void COndrix::RemoveSample(int port) {
  const std::shared_ptr<COndrixSample> sample = Sample(port);
  if (!sample) return;
  // The run is finished while the array still holds the sample, and the array is stored only after
  // the release, so that the port is stored as free. The local pointer keeps the sample alive
  // throughout.
  sample->FinishRun();
  m_samples->ReleasePortSample(port);
  m_samples->Store();
  if (m_window) m_window->ShowPortSampleText(port, CStr());
}

// ---- window and menu

void COndrix::ShowStatusWindow() {
  if (!m_channel) return;
  if (m_window) {
    m_window->BringUp();
    return;
  }
  if (ViewMaker()) m_window = ViewMaker()(*this);
}

void COndrix::CloseStatusWindow() {
  COndrixStatusView* window = m_window;
  // Cleared before closing, so that nothing more is sent to the window and a call to
  // ForgetStatusWindow from within Close finds nothing to do.
  m_window = nullptr;
  if (window) window->Close();
}

void COndrix::ForgetStatusWindow(const COndrixStatusView* view) {
  // Only the current window may clear the pointer; a late call from an earlier one leaves its
  // successor in place.
  if (m_window == view) m_window = nullptr;
}

bool COndrix::IsCommandEnabled(int offset) const {
  if (!m_channel || m_state != kIdentified) return false;
  // Offset 1 is the start command, which needs at least one idle port; the status and information
  // commands need only an identified unit with a channel.
  if (offset != 1) return true;
  for (const SPort& p : m_ports)
    if (p.phase == NOndrix::kPhaseIdle) return true;
  return false;
}

CFileSpec COndrix::GetPortConditionsFile(int port) const {
  CFileSpec file = m_unitFile;
  // For a unit file named OndrixUnit3, port 0 gives OndrixUnit3-1.DEG in the same folder.
  file.SetName(m_unitFile.GetName() + CStr(u"-") + CStr::FromUtf8(std::to_string(port + 1)));
  file.SetExtension(u".DEG");
  return file;
}
