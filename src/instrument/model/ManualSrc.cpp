/*
 * Turns manual commands into device requests and spreads the manual part of the status to a table
 * of sinks. A command goes to the device when there is one, and many also send a log text to the
 * note listeners. A new status block is compared with the kept copy, the copy is replaced, and the
 * changed items are then sent in ascending order. Replay and fan-out read the same kept copy, and
 * both tolerate a sink that removes itself from inside a callback.
 */
#include "instrument/model/ManualSrc.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "instrument/link/DeviceK614.h"

namespace {

namespace st = NAnalyzer::NStatus;
using NAnalyzer::Get32;
using NAnalyzer::GetF32;

// Items 0 to 16 are valves 1 to 17, so the first named item is 17. Pressures take 18 to 23 and gas
// names 27 to 29, as runs that are indexed from their first number.
constexpr int kItemTemperature = 17;
constexpr int kItemPressure = 18;
constexpr int kItemServo = 24;
constexpr int kItemElevator = 25;
constexpr int kItemCalibration = 26;
constexpr int kItemGasName = 27;
constexpr int kItemReportedValue = 30;
constexpr int kItemReportedFlag = 31;
constexpr int kItemUpdateEnd = 32;

enum : uint32_t {
  kTextModeOff = 30017,
  kTextModeOn = 30018,
  kTextOpen = 30019,
  kTextClose = 30020,
  kTextValve2 = 30021,
  kTextServo = 30022,
  kTextServoOn = 30023,
  kTextServoOff = 30024,
  kTextSwitchOn = 30027,
  kTextSwitchOff = 30028,
  kTextElevator = 30029,
};

}  // namespace

CManualSnk::~CManualSnk() {
  // A source that goes first clears m_registered, so this does not call into a destroyed source.
  if (m_registered && m_source) m_source->RemoveSink(this);
}

bool CManualSnk::Register() { return m_source && m_source->AddSink(this); }

void CManualSnk::Replay() {
  if (m_source) m_source->ReplayTo(this);
}

CManualNotify::~CManualNotify() {
  if (m_registered && m_source) m_source->RemoveNotify(this);
}

void CManualNotify::Register() {
  if (!m_source) return;
  m_registered = 1;
  m_source->AddNotify(this);
}

CManualSrc::CManualSrc(CDeviceK614* device, const uint8_t* status) : m_device(device) {
  if (status) std::memcpy(m_status.data(), status, kStatusSize);
}

CManualSrc::~CManualSrc() {
  for (int i = 0; i < m_count; ++i) m_sinks[static_cast<size_t>(i)]->m_registered = 0;
  for (CManualNotify* listener : m_notifies) listener->m_registered = 0;
  m_notifies.clear();
}

// Valve 1 gives 0x1 and valve 17 gives 0x10000; a number outside 1 to 17 gives 0, a request that
// names no valve.
uint32_t CManualSrc::ValveMask(int valve) { return valve >= 1 && valve <= kValveCount ? 1u << (valve - 1) : 0; }

void CManualSrc::Note(const CStr& text) {
  // Iterating over a copy keeps the loop valid when a listener changes the list from its callback.
  const std::vector<CManualNotify*> listeners = m_notifies;
  for (CManualNotify* listener : listeners) listener->OnManualNote(text);
}

void CManualSrc::CloseValve(int valve) {
  // The first mask closes and the second opens, so the two commands differ in which one is filled.
  if (m_device) m_device->RequestValves(ValveMask(valve), 0, nullptr);
  Note(FormatId(kTextClose, valve));
}

void CManualSrc::OpenValve(int valve, CDeviceK614Notify* answer) {
  if (m_device) m_device->RequestValves(0, ValveMask(valve), answer);
  Note(FormatId(kTextOpen, valve));
}

void CManualSrc::SendValveRequest2(int valve, CDeviceK614Notify* answer) {
  if (m_device) m_device->RequestValves2(ValveMask(valve), answer);
  Note(FormatId(kTextValve2, valve));
}

void CManualSrc::SetServo(bool on, double target, uint16_t mode) {
  if (m_device) m_device->RequestServo(on, target, mode);
  // The device receives the target as given; the conversion to the display unit is for the log
  // text alone.
  const CUnitList& units = DPressureAbs::Definition().units;
  Note(FormatId(kTextServo, CStr::CStrFromId(on ? kTextServoOn : kTextServoOff), units.ToDisplay(target),
                units.GetLabel(), CStr::CStrFromId(mode != 0 ? kTextModeOn : kTextModeOff)));
}

void CManualSrc::SwitchServo(bool on) {
  if (m_device) m_device->RequestServoSwitch(on);
  Note(CStr::CStrFromId(on ? kTextSwitchOn : kTextSwitchOff));
}

void CManualSrc::MoveElevator(uint8_t command) {
  if (m_device) m_device->RequestElevator(command);
  // The text is picked by offset, so the ids from kTextElevator on must follow the command values:
  // command 2 uses 30031.
  Note(CStr::CStrFromId(kTextElevator + command));
}

void CManualSrc::SendRequest8(uint16_t selection, double referencePressure, uint32_t timeStamp) {
  if (m_device) m_device->RequestPressureScaleCalibration(selection, referencePressure, timeStamp);
}
void CManualSrc::SendRequest9() {
  if (m_device) m_device->RequestScaleReset();
}
void CManualSrc::SendRequest10() {
  if (m_device) m_device->RequestCalibrationReset();
}
void CManualSrc::SendRequest11(double temperature, uint32_t timeStamp) {
  if (m_device) m_device->RequestTemperatureCalibration(temperature, timeStamp);
}
void CManualSrc::SendRequest12(double volume1, double volume2, double volume3, uint32_t timeStamp) {
  if (m_device) m_device->RequestPortVolumes(volume1, volume2, volume3, timeStamp);
}
void CManualSrc::SendRequest13(double a, double b, double c, uint32_t timeStamp) {
  if (m_device) m_device->RequestVolumes(a, b, c, timeStamp);
}
void CManualSrc::SendRequest27() {
  if (m_device) m_device->RequestReferencePressure();
}

void CManualSrc::OnStatus(const uint8_t* block) {
  if (!block) return;
  std::bitset<kItemCount> changed;
  const uint8_t* old = m_status.data();
  // The exclusive or leaves the valves that differ: 0x5 against 0x6 gives 0x3, so valves 1 and 2
  // are reported and valve 3 is not.
  const uint32_t valves = Get32(old + st::kValveWord) ^ Get32(block + st::kValveWord);
  for (int item = 0; item < kValveCount; ++item)
    if (valves & (1u << item)) changed.set(static_cast<size_t>(item));
  // Written as a negated equality so that a NaN on either side counts as a change; a plain
  // inequality of magnitudes would miss it.
  auto floatChanged = [&](uint32_t at) { return !(GetF32(old + at) == GetF32(block + at)); };
  if (floatChanged(st::kManifoldTemperature)) changed.set(kItemTemperature);
  for (int i = 0; i < 6; ++i)
    if (floatChanged(st::kPressures + 4 * static_cast<uint32_t>(i)))
      changed.set(static_cast<size_t>(kItemPressure + i));
  if (std::memcmp(old + st::kServoTarget, block + st::kServoTarget, 8) != 0) changed.set(kItemServo);
  if (Get32(old + st::kElevator) != Get32(block + st::kElevator)) changed.set(kItemElevator);
  if (std::memcmp(old + st::kCalibration, block + st::kCalibration, NAnalyzer::kCalibrationSize) != 0)
    changed.set(kItemCalibration);
  // The copy is replaced before the fan-out because NotifySink reads the values from m_status.
  // Done later, sinks would hear the old values.
  std::memcpy(m_status.data(), block, kStatusSize);
  if (changed.none()) return;
  for (int item = 0; item < kItemCount; ++item)
    if (changed.test(static_cast<size_t>(item))) NotifyAll(item);
  // Closes the batch, so a sink can gather the items and act once; a block without changes sends
  // nothing at all.
  NotifyAll(kItemUpdateEnd);
}

void CManualSrc::SetReportedValue(uint32_t value) {
  m_reportedValue = value;
  NotifyAll(kItemReportedValue);
}

void CManualSrc::SetReportedFlag(uint32_t flag) {
  m_reportedFlag = flag;
  NotifyAll(kItemReportedFlag);
}

void CManualSrc::SetGasName(int index, const CStr& text) {
  // The index is not checked here; the three public setters pass 0, 1 and 2.
  m_gasNames[static_cast<size_t>(index)] = text;
  NotifyAll(kItemGasName + index);
  NotifyAll(kItemUpdateEnd);
}

bool CManualSrc::AddSink(CManualSnk* sink) {
  // A null sink or one already in the table is refused, which keeps each sink to one slot and one
  // call per item.
  if (!sink || std::find(m_sinks.begin(), m_sinks.begin() + m_count, sink) != m_sinks.begin() + m_count) return false;
  if (m_count >= kMaxSinks) {
    LogMessage(CStr(u"A manual-control listener was refused: the table of twenty is full"), 1);
    return false;
  }
  // The sink is entered and marked before its replay, so it can already leave the table from one
  // of the replayed callbacks.
  m_sinks[static_cast<size_t>(m_count++)] = sink;
  sink->m_registered = 1;
  ReplayTo(sink);
  return true;
}

void CManualSrc::ReplayTo(CManualSnk* sink) {
  // RemoveSink clears m_replayTarget when this sink leaves, which ends the loop before another
  // call reaches it.
  m_replayTarget = sink;
  for (int item = 0; item < kItemCount && m_replayTarget; ++item) NotifySink(m_replayTarget, item);
  m_replayTarget = nullptr;
}

void CManualSrc::RemoveSink(CManualSnk* sink) {
  int found = m_count;
  for (int i = 0; i < m_count; ++i)
    if (m_sinks[static_cast<size_t>(i)] == sink) {
      found = i;
      break;
    }
  if (found < m_count) {
    // Closing the gap keeps the remaining sinks in order and the used slots contiguous, as the
    // loops up to m_count need.
    for (int j = found; j + 1 < m_count; ++j) m_sinks[static_cast<size_t>(j)] = m_sinks[static_cast<size_t>(j + 1)];
    m_sinks[static_cast<size_t>(--m_count)] = nullptr;
    // Steps a running fan-out back over the closed gap. With A, B, C and B leaving at index 1, C
    // moves to slot 1, the index drops to 0 and the loop's increment reaches C next.
    if (m_fanOutIndex >= found) --m_fanOutIndex;
  }
  if (m_replayTarget == sink) m_replayTarget = nullptr;
  if (sink) sink->m_registered = 0;
}

void CManualSrc::AddNotify(CManualNotify* listener) { m_notifies.push_back(listener); }

void CManualSrc::RemoveNotify(CManualNotify* listener) {
  auto it = std::find(m_notifies.begin(), m_notifies.end(), listener);
  if (it != m_notifies.end()) m_notifies.erase(it);
}

void CManualSrc::NotifyAll(int item) {
  // The index is a member rather than a local so that RemoveSink can correct it during the loop.
  for (m_fanOutIndex = 0; m_fanOutIndex < m_count; ++m_fanOutIndex)
    NotifySink(m_sinks[static_cast<size_t>(m_fanOutIndex)], item);
}

void CManualSrc::NotifySink(CManualSnk* sink, int item) const {
  if (!sink || item < 0 || item >= kItemCount) return;
  const uint8_t* s = m_status.data();
  if (item < kValveCount) {
    // The item number is also the bit number, while sinks count valves from 1: item 4 reads bit 4
    // and reports valve 5.
    sink->OnValve(item + 1, (Get32(s + st::kValveWord) >> item) & 1);
  } else if (item == kItemTemperature) {
    sink->OnManifoldTemperature(GetF32(s + st::kManifoldTemperature), GetF32(s + st::kTemperature2));
  } else if (item < kItemServo) {
    // Item 17 was taken above, so 18 to 23 arrive here: item 20 gives index 2 and reads 8 bytes
    // into both pressure arrays.
    const uint32_t i = static_cast<uint32_t>(item - kItemPressure);
    sink->OnPressure(static_cast<int>(i), GetF32(s + st::kPressures + 4 * i), GetF32(s + st::kPressures2 + 4 * i));
  } else if (item == kItemServo) {
    sink->OnServo(s + st::kServoTarget);
  } else if (item == kItemElevator) {
    sink->OnElevator(s + st::kElevator);
  } else if (item == kItemCalibration) {
    sink->OnCalibrationBlock(s + st::kCalibration);
  } else if (item == kItemGasName) {
    sink->OnGasName1(m_gasNames[0]);
  } else if (item == kItemGasName + 1) {
    sink->OnGasName2(m_gasNames[1]);
  } else if (item == kItemGasName + 2) {
    sink->OnGasName3(m_gasNames[2]);
  } else if (item == kItemReportedValue) {
    sink->OnReportedValue(m_reportedValue);
  } else if (item == kItemReportedFlag) {
    sink->OnReportedFlag(m_reportedFlag);
  } else {
    sink->OnUpdateEnd();
  }
}
