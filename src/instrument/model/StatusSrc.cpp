/*
 * Keeps the port part of the analyzer status and tells a table of sinks which items of it changed.
 * An update marks the changed items against the kept copy, replaces the copy, and then sends each
 * marked item to the sinks, with its texts made once for all of them. Sample data set by the
 * program travels the same way but is stored beside the block. Data requests take a separate path:
 * one requester is remembered per port, and the reply or the drop of the request releases it.
 */
#include "instrument/model/StatusSrc.h"

#include <bitset>
#include <cstring>

#include "foundation/messages/UserMessage.h"
#include "instrument/model/InstConfigK614.h"

namespace {

namespace port = NAnalyzer::NPort;
using NAnalyzer::Get16;
using NAnalyzer::Get32;
using NAnalyzer::GetF32;

constexpr uint32_t kPart = NAnalyzer::NStatus::kPortPart;
// The layout offsets count from the start of the whole status block, but this class keeps the
// bytes from kPart on. Each offset is therefore reduced by kPart before it is used on m_status;
// the helpers below do the same.
constexpr uint32_t kOutgas = port::kOutgasRate - kPart;
constexpr uint32_t kParameterBytes = 16;
constexpr uint32_t kTextReset = 30232;
// Items by their first port.
enum : int {
  // A family of per-port items takes three numbers, so item 8 is the step of port 1. Items 6, 28,
  // 29, 30 and 40 stand alone and cover the unit as a whole. Notify depends on this ascending
  // order.
  kItemSample = 0,
  kItemState = 3,
  kItemActive = 6,
  kItemStep = 7,
  kItemPressures = 10,
  kItemVolume = 13,
  kItemPo = 16,
  kItemElapsed = 19,
  kItemMessage = 22,
  kItemFormat = 25,
  kItemSeal = 28,
  kItemFailed = 29,
  kItemShown = 30,
  kItemFreeSpace = 31,
  kItemPoMarks = 34,
  kItemPoints = 37,
  kItemOutgas = 40,
};

uint32_t Block(int p) { return port::Block(p) - kPart; }
uint32_t FreeSpaceMarks(int p) { return port::FreeSpaceMarks(p) - kPart; }
uint32_t PoMarks(int p) { return port::PoMarks(p) - kPart; }
uint32_t PointMarks(int p) { return port::PointMarks(p) - kPart; }

// Float fields compare as numbers: a NaN on either side is a change.
bool FloatChanged(const uint8_t* a, const uint8_t* b, uint32_t offset) {
  return !(GetF32(a + offset) == GetF32(b + offset));
}

}  // namespace

CStatusSnk::~CStatusSnk() {
  // A sink can be waiting for a data reply without being in the table, so a pending port alone is
  // reason enough to leave the source.
  if ((m_registered || m_pendingPorts) && m_source) m_source->RemoveSink(this);
}

bool CStatusSnk::Register() { return m_source && m_source->AddSink(this); }

CStatusSrc::CStatusSrc(const uint8_t* portPart, CDeviceK614* device, std::shared_ptr<CInstConfigBase> config)
    : m_device(device), m_config(std::move(config)) {
  if (portPart) std::memcpy(m_status.data(), portPart, kPortPartSize);
}

CStatusSrc::~CStatusSrc() {
  // Clearing both marks lets sinks that outlive the source be destroyed without calling back into
  // it.
  for (int i = 0; i < m_count; ++i) m_sinks[i]->m_registered = 0;
  for (CStatusSnk* requester : m_requesters)
    if (requester) requester->m_pendingPorts = 0;
  // The data requests name this object as the receiver of their answers, so the device must drop
  // it before it goes.
  if (m_device) m_device->RemoveListener(this);
}

bool CStatusSrc::AddSink(CStatusSnk* sink) {
  for (int i = 0; i < m_count; ++i)
    if (m_sinks[i] == sink) return false;
  if (m_count >= kMaxSinks) {
    LogMessage(CStr(u"A status listener was refused: the table of ten is full"), 1);
    return false;
  }
  m_sinks[m_count++] = sink;
  sink->m_registered = 1;
  // The new sink hears the current value of each item straight away. RemoveSink clears m_newcomer
  // when that sink leaves from a callback, and the loop stops before touching it again.
  m_newcomer = sink;
  for (int item = 0; item < kItemCount && m_newcomer == sink; ++item) Notify(item, sink, MakeTexts(item));
  if (m_newcomer == sink) m_newcomer = nullptr;
  return true;
}

void CStatusSrc::RemoveSink(CStatusSnk* sink) {
  for (int i = 0; i < m_count; ++i) {
    if (m_sinks[i] != sink) continue;
    for (int j = i; j + 1 < m_count; ++j) m_sinks[j] = m_sinks[j + 1];
    m_sinks[--m_count] = nullptr;
    // A fan-out that is under way must not skip the sink that moved into the gap. If slot 2 is
    // removed while index 2 is being served, the index becomes 1 and the increment returns it to
    // 2.
    if (m_notifyIndex >= i) --m_notifyIndex;
    break;
  }
  if (m_newcomer == sink) m_newcomer = nullptr;
  // This runs even when the sink was not found in the table, because a plain requester has to lose
  // its slots too. A later reply for that port then finds nobody to call.
  for (CStatusSnk*& requester : m_requesters)
    if (requester == sink) requester = nullptr;
  sink->m_registered = 0;
  sink->m_pendingPorts = 0;
}

void CStatusSrc::BroadcastStatusBlock(const uint8_t* block) {
  // The block is passed on as received; nothing is compared or kept here.
  for (int i = 0; i < m_count && m_sinks[i]; ++i) m_sinks[i]->OnStatusBlock(block);
}

CStatusSrc::SItemTexts CStatusSrc::MakeTexts(int item) const {
  // Items other than messages and formats return empty texts, so callers can ask for any item
  // without checking its kind.
  SItemTexts texts;
  if (item >= kItemMessage && item < kItemMessage + 3) {
    const uint8_t* block = m_status.data() + Block(item - kItemMessage);
    const uint8_t code = block[port::kMessage];
    // Code 0 means no text: the message stays empty and sinks receive that empty string.
    if (code != 0) {
      float values[4];
      // The four floats fill the same 16 bytes that UpdateStatus compares as the message
      // parameters, so a change in one of them makes the text anew.
      for (int i = 0; i < 4; ++i) values[i] = GetF32(block + port::kMessageParameters + 4 * i);
      texts.message = CInstConfigK614::FormatStatusText(kTextFirstMessage + code, 4, values);
    }
  } else if (item >= kItemFormat && item < kItemFormat + 3) {
    // Both format texts are filled for the value 1; other values leave the two empty.
    if (m_status[Block(item - kItemFormat) + port::kMessageFormat] == 1) {
      texts.first = CStr::CStrFromId(kTextFormat1);
      texts.second = CStr::CStrFromId(kTextFormat2);
    }
  }
  return texts;
}

void CStatusSrc::Notify(int item, CStatusSnk* sink, const SItemTexts& texts) const {
  const uint8_t* s = m_status.data();
  // The unit-wide items report one byte field for the three ports in a single call.
  auto flags = [&](uint32_t field) {
    return std::array<uint8_t, 3>{s[Block(0) + field], s[Block(1) + field], s[Block(2) + field]};
  };
  // This is used by the sample items alone, where item 2 gives port 2; the later branches subtract
  // the first item of their family.
  const int p = item < kItemActive ? item % 3 : 0;
  auto portOf = [&](int first) { return item - first; };
  // The chain tests upper bounds, so each branch relies on the ones before it. Item 14 fails the
  // tests up to kItemVolume, passes the one below kItemPo, and becomes port 14 - 13 = 1. A new
  // item has to be placed in numeric order.
  if (item < kItemState) {
    sink->OnPortSample(p, m_sampleValue[p], m_sampleText[p], m_secondText[p], m_sampleFlag[p]);
  } else if (item < kItemActive) {
    const uint8_t* b = s + Block(portOf(kItemState));
    sink->OnPortState(portOf(kItemState), b[port::kRunState], b[port::kFailed] != 0, Get32(b + port::kProgress));
  } else if (item == kItemActive) {
    const auto f = flags(port::kActive);
    sink->OnPortsActive(f[0], f[1], f[2]);
  } else if (item < kItemPressures) {
    const uint8_t* b = s + Block(portOf(kItemStep));
    sink->OnPortStep(portOf(kItemStep), b[port::kStepShown], Get16(b + port::kStepA), Get16(b + port::kStepB));
  } else if (item < kItemVolume) {
    const uint8_t* b = s + Block(portOf(kItemPressures));
    sink->OnPortPressures(portOf(kItemPressures), b[port::kPressureValid], GetF32(b + port::kPressure),
                          GetF32(b + port::kRelativePressure));
  } else if (item < kItemPo) {
    const uint8_t* b = s + Block(portOf(kItemVolume));
    sink->OnPortVolume(portOf(kItemVolume), b[port::kQuantityValid], GetF32(b + port::kQuantity));
  } else if (item < kItemElapsed) {
    const uint8_t* b = s + Block(portOf(kItemPo));
    sink->OnPortPo(portOf(kItemPo), b[port::kPoValid], GetF32(b + port::kPo));
  } else if (item < kItemMessage) {
    const uint8_t* b = s + Block(portOf(kItemElapsed));
    // The field holds seconds and is split for display: 125 is reported as 2 minutes and 5
    // seconds.
    const uint16_t seconds = Get16(b + port::kElapsed);
    sink->OnPortElapsedTime(portOf(kItemElapsed), b[port::kStepShown], seconds / 60, seconds % 60);
  } else if (item < kItemFormat) {
    sink->OnPortMessage(portOf(kItemMessage), s[Block(portOf(kItemMessage)) + port::kStepShown], texts.message);
  } else if (item < kItemSeal) {
    sink->OnPortMessageFormat(portOf(kItemFormat), texts.first, texts.second);
  } else if (item == kItemSeal) {
    const auto f = flags(port::kSealPrompt);
    sink->OnSealPrompt(f[0], f[1], f[2]);
  } else if (item == kItemFailed) {
    const auto f = flags(port::kFailed);
    sink->OnPortsFailed(f[0], f[1], f[2]);
  } else if (item == kItemShown) {
    const auto f = flags(port::kStepShown);
    sink->OnPortsStepShown(f[0], f[1], f[2]);
  } else if (item < kItemPoMarks) {
    // Two 16-bit marks lie side by side here. The four bytes together are what UpdateStatus
    // compares as one 32-bit word.
    const uint32_t at = FreeSpaceMarks(portOf(kItemFreeSpace));
    sink->OnFreeSpaceReady(portOf(kItemFreeSpace), Get16(s + at), Get16(s + at + 2));
  } else if (item < kItemPoints) {
    const uint32_t at = PoMarks(portOf(kItemPoMarks));
    sink->OnPoReady(portOf(kItemPoMarks), s[at], s[at + 1], Get16(s + at + 2));
  } else if (item < kItemOutgas) {
    const uint32_t at = PointMarks(portOf(kItemPoints));
    sink->OnPointsReady(portOf(kItemPoints), Get16(s + at), Get16(s + at + 2));
  } else {
    sink->OnOutgasRate(GetF32(s + kOutgas));
  }
}

void CStatusSrc::UpdateStatus(const uint8_t* portPart) {
  if (!portPart) return;
  std::bitset<kItemCount> changed;
  const uint8_t* old = m_status.data();
  for (int p = 0; p < NAnalyzer::kPortCount; ++p) {
    const uint8_t* a = old + Block(p);
    const uint8_t* b = portPart + Block(p);
    auto byteChanged = [&](uint32_t field) { return a[field] != b[field]; };
    // The failed byte is part of two items, the state of its port and the unit-wide failed item,
    // so one change marks both. The shown byte likewise marks the step, the elapsed time and the
    // unit-wide shown item.
    const bool failed = byteChanged(port::kFailed);
    const bool shown = byteChanged(port::kStepShown);
    const bool parameters =
        std::memcmp(a + port::kMessageParameters, b + port::kMessageParameters, kParameterBytes) != 0;
    if (failed || byteChanged(port::kRunState) || Get32(a + port::kProgress) != Get32(b + port::kProgress))
      changed.set(kItemState + p);
    if (byteChanged(port::kActive)) changed.set(kItemActive);
    if (shown || Get16(a + port::kStepA) != Get16(b + port::kStepA) ||
        Get16(a + port::kStepB) != Get16(b + port::kStepB))
      changed.set(kItemStep + p);
    if (byteChanged(port::kPressureValid) || FloatChanged(a, b, port::kPressure)) changed.set(kItemPressures + p);
    if (byteChanged(port::kQuantityValid) || FloatChanged(a, b, port::kQuantity)) changed.set(kItemVolume + p);
    if (byteChanged(port::kPoValid) || FloatChanged(a, b, port::kPo)) changed.set(kItemPo + p);
    if (shown || Get16(a + port::kElapsed) != Get16(b + port::kElapsed)) changed.set(kItemElapsed + p);
    // The parameters mark the text as well as the code does: the same message with a new number in
    // it must be formatted and sent again.
    if (byteChanged(port::kMessage) || parameters) changed.set(kItemMessage + p);
    if (byteChanged(port::kMessageFormat) || parameters) changed.set(kItemFormat + p);
    if (byteChanged(port::kSealPrompt)) changed.set(kItemSeal);
    if (failed) changed.set(kItemFailed);
    if (shown) changed.set(kItemShown);
    if (Get32(old + FreeSpaceMarks(p)) != Get32(portPart + FreeSpaceMarks(p))) changed.set(kItemFreeSpace + p);
    if (Get32(old + PoMarks(p)) != Get32(portPart + PoMarks(p))) changed.set(kItemPoMarks + p);
    if (Get32(old + PointMarks(p)) != Get32(portPart + PointMarks(p))) changed.set(kItemPoints + p);
  }
  const float storedRate = GetF32(old + kOutgas);
  // A kept rate of 0 suppresses the item: going from 0 to 5 is stored without a call, while going
  // from 5 to 7 is announced.
  if (storedRate != 0 && FloatChanged(old, portPart, kOutgas)) changed.set(kItemOutgas);
  // Notify and MakeTexts read m_status, so the new bytes must be in place before the first call.
  // The comparison above needs the old ones, which fixes the order.
  std::memcpy(m_status.data(), portPart, kPortPartSize);
  if (changed.none()) return;
  for (int item = 0; item < kItemCount; ++item) {
    if (!changed.test(item)) continue;
    // The texts are made outside the sink loop, so the formatting is done once per item however
    // many sinks there are.
    const SItemTexts texts = MakeTexts(item);
    // The loop runs on the member index because RemoveSink corrects it when a sink leaves during
    // its own callback.
    for (m_notifyIndex = 0; m_notifyIndex < m_count; ++m_notifyIndex) Notify(item, m_sinks[m_notifyIndex], texts);
  }
}

void CStatusSrc::RefreshAll() {
  // Sends the items whether they changed or not, from the kept copy and without asking the device.
  for (int item = 0; item < kItemCount; ++item) {
    const SItemTexts texts = MakeTexts(item);
    for (m_notifyIndex = 0; m_notifyIndex < m_count; ++m_notifyIndex) Notify(item, m_sinks[m_notifyIndex], texts);
  }
}

void CStatusSrc::SetPortSample(int port, uint16_t value, const CStr& sampleText, const CStr& secondText, uint8_t flag,
                               double mass) {
  if (port < 0 || port >= NAnalyzer::kPortCount) return;
  // The sample data is kept, not just sent, so that a sink added later receives it in its first
  // replay.
  m_sampleValue[port] = value;
  m_sampleText[port] = sampleText;
  m_secondText[port] = secondText;
  m_sampleFlag[port] = flag;
  // A mass counts when the port has a nonzero value and the mass is positive. Value 0 with mass
  // 0.5 stores 0.0, and so does a negative or NaN mass.
  m_sampleMass[port] = value != 0 && mass > 0.0 ? mass : 0.0;
  const SItemTexts none;
  for (m_notifyIndex = 0; m_notifyIndex < m_count; ++m_notifyIndex)
    Notify(kItemSample + port, m_sinks[m_notifyIndex], none);
}

double CStatusSrc::GetPortSampleMass(int port) const {
  return port >= 0 && port < NAnalyzer::kPortCount ? m_sampleMass[static_cast<size_t>(port)] : 0.0;
}

void CStatusSrc::ResetPortMessage(int port) {
  if (port < 0 || port >= NAnalyzer::kPortCount) return;
  // The reset code replaces the kept one, so the next block with a different code counts as a
  // change and brings its message back, even if the analyzer's own code stayed the same.
  m_status[Block(port) + port::kMessage] = kResetMessageCode;
  const CStr text = CStr::CStrFromId(kTextReset);
  for (int i = 0; i < m_count && m_sinks[i]; ++i) m_sinks[i]->OnPortMessage(port, 0, text);
}

bool CStatusSrc::SetRequester(int port, CStatusSnk* sink) {
  if (port < 0 || port >= NAnalyzer::kPortCount || !m_device) return false;
  // A port has one slot shared by all kinds of data request, and a later request takes it over.
  // The old bit is cleared before the new one is set, so a sink that asks twice ends with its bit
  // set; for port 2 that bit is 0x4.
  if (CStatusSnk* earlier = m_requesters[port]) earlier->m_pendingPorts &= static_cast<uint8_t>(~(1u << port));
  m_requesters[port] = sink;
  if (sink) sink->m_pendingPorts |= static_cast<uint8_t>(1u << port);
  return true;
}

CStatusSnk* CStatusSrc::TakeRequester(int port) {
  if (port < 0 || port >= NAnalyzer::kPortCount) return nullptr;  // an answer for no port of the unit
  CStatusSnk* sink = m_requesters[port];
  // The slot is emptied before the caller runs the sink's callback, so the sink can place its next
  // request for the port from there.
  m_requesters[port] = nullptr;
  if (sink) sink->m_pendingPorts &= static_cast<uint8_t>(~(1u << port));
  return sink;
}

void CStatusSrc::RequestFreeSpace(int port, CStatusSnk* sink) {
  // The requester is entered before the request goes out, so an answer finds its receiver. A bad
  // port or a missing device sends nothing and leaves the slots as they were.
  if (SetRequester(port, sink)) m_device->RequestFreeSpaceRecord(static_cast<uint8_t>(port), this);
}
void CStatusSrc::RequestPoValue(int port, CStatusSnk* sink) {
  if (SetRequester(port, sink)) m_device->RequestPoValueRecord(static_cast<uint8_t>(port), this);
}
void CStatusSrc::RequestPoReadings(int port, CStatusSnk* sink) {
  if (SetRequester(port, sink)) m_device->RequestPoReadingList(static_cast<uint8_t>(port), this);
}
void CStatusSrc::RequestPoReading(int port, int16_t index, CStatusSnk* sink) {
  if (SetRequester(port, sink)) m_device->RequestPoReadingRecord(static_cast<uint8_t>(port), index, this);
}
void CStatusSrc::RequestPoints(int port, CStatusSnk* sink) {
  if (SetRequester(port, sink)) m_device->RequestPointList(static_cast<uint8_t>(port), this);
}
void CStatusSrc::RequestPoint(int port, int16_t index, CStatusSnk* sink) {
  if (SetRequester(port, sink)) m_device->RequestPointRecord(static_cast<uint8_t>(port), index, this);
}

void CStatusSrc::ForwardPortMask23(uint16_t mask) {
  // The four forwarders pass the port mask on unchanged and do nothing without a device.
  if (m_device) m_device->RequestSealContinue(mask);
}
void CStatusSrc::ForwardPortMask24(uint16_t mask) {
  if (m_device) m_device->RequestSetPortsFailed(mask);
}
void CStatusSrc::ForwardPortMask25(uint16_t mask) {
  if (m_device) m_device->RequestClearPortsFailed(mask);
}
void CStatusSrc::ForwardPortMask26(uint16_t mask) {
  if (m_device) m_device->RequestStopPorts(mask);
}

void CStatusSrc::StopServoAndCloseValves() {
  if (!m_device) return;
  m_device->RequestServoSwitch(false);
  // 0x1FFFF has its low 17 bits set, one for each of valves 1 to 17, and stands in the closing
  // mask; the opening mask is empty. The servo is switched off first.
  m_device->RequestValves(0x1FFFF, 0, nullptr);
}

void CStatusSrc::OnReply103(const uint8_t* record) {
  // The record starts with its port, here as a 32-bit field; the replies below carry it as a
  // signed 16-bit one. There 0xFFFF becomes -1, which TakeRequester turns into no receiver.
  if (CStatusSnk* sink = TakeRequester(static_cast<int>(Get32(record)))) sink->OnFreeSpaceReply(record);
}
void CStatusSrc::OnReply104(const uint8_t* record) {
  if (CStatusSnk* sink = TakeRequester(static_cast<int16_t>(Get16(record)))) sink->OnPoValueReply(record);
}
void CStatusSrc::OnReply105(const uint8_t* record) {
  if (CStatusSnk* sink = TakeRequester(static_cast<int16_t>(Get16(record)))) sink->OnPoReadingsReply(record);
}
void CStatusSrc::OnReply106(const uint8_t* record) {
  if (CStatusSnk* sink = TakeRequester(static_cast<int16_t>(Get16(record)))) sink->OnPoReadingReply(record);
}
void CStatusSrc::OnReply107(const uint8_t* record) {
  if (CStatusSnk* sink = TakeRequester(static_cast<int16_t>(Get16(record)))) sink->OnPointsReply(record);
}
void CStatusSrc::OnReply108(const uint8_t* record) {
  if (CStatusSnk* sink = TakeRequester(static_cast<int16_t>(Get16(record)))) sink->OnPointReply(record);
}

void CStatusSrc::OnRequestDropped(uint8_t request, int port) {
  // The answer of a dropped data request never comes: its requester is free to ask again.
  if (request < 17 || request > 22) return;
  // Taking the requester frees the port first, so the sink may repeat its request from this
  // callback.
  if (CStatusSnk* sink = TakeRequester(port)) sink->OnDataRequestDropped(port);
}
