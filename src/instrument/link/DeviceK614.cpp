/*
 * Turns calls into numbered requests and routes the numbered replies back to listeners. A request
 * with data fills a buffer from NewPayload and hands it to Send, which also arms a slot if an
 * answer is awaited; the buffer stays in m_payloads until the transport reports it sent or
 * dropped. OnMessage checks a reply's size, empties the matching slot and calls its listener,
 * while a full queue or a link reset ends the wait through DropSlot. Valve, reference and scale
 * listeners live outside the slots and stay in place after a message.
 */
#include "instrument/link/DeviceK614.h"

#include <cstring>

#include "instrument/link/AnalyzerLayouts.h"

using NAnalyzer::Get16;
using NAnalyzer::Get32;
using NAnalyzer::Put16;
using NAnalyzer::Put32;
using NAnalyzer::PutF32;

namespace {
// This is 273.15 rounded to float precision and held as a double; 300 K less this gives about
// 26.85 degrees Celsius.
constexpr double kCelsiusZero = 273.1499938964844;
}  // namespace

// The last argument starts the terminal at once on a link that is not local; the start-up channel
// passes false and waits for a link up or a reset.
CDeviceK614::CDeviceK614(CCommDataLink* link) : CCommOperationBase(link, kChannel, true) {}

CDeviceK614::~CDeviceK614() = default;

uint32_t CDeviceK614::MaxPayload(uint8_t type) {
  switch (type) {
    case 100: return NAnalyzer::kStatusSize;
    case 102: return 1;
    case 103: return NAnalyzer::NAnswer::kFreeSpaceSize;
    case 104: return NAnalyzer::NAnswer::kPoValueSize;
    case 105: return NAnalyzer::NAnswer::kPoListSize;
    case 106: return NAnalyzer::NAnswer::kPoReadingSize;
    case 107: return NAnalyzer::NAnswer::kPointListSize;
    case 108: return NAnalyzer::NAnswer::kPointSize;
    case 109: return 4;
    case 110: return 1;
    case 111:
    case 112: return 12;
    default: return 0;
  }
}

// Each reply is a fixed record, so its largest size is also its only valid one. A shorter reply
// still gets a buffer from GetReceiveBuffer but is dropped in OnMessage.
uint32_t CDeviceK614::ExactPayload(uint8_t type) { return MaxPayload(type); }

uint8_t* CDeviceK614::NewPayload(uint32_t size) {
  std::unique_ptr<uint8_t[]> buffer;
  if (size == NAnalyzer::kAnalysisBlockSize && !m_blockPool.empty()) {
    buffer = std::move(m_blockPool.back());
    m_blockPool.pop_back();
  } else if (size == NAnalyzer::kAnalysisBlockSize) {
    buffer = std::make_unique_for_overwrite<uint8_t[]>(size);  // the block is copied over it whole
  } else {
    // This form zeroes the buffer, so bytes a request leaves unwritten go out as 0, such as byte 3
    // of an indexed request or bytes 10 and 11 of request 8.
    buffer = std::make_unique<uint8_t[]>(size);
  }
  uint8_t* p = buffer.get();
  m_payloads.emplace(p, std::move(buffer));
  return p;
}

void CDeviceK614::ReleasePayload(const uint8_t* data) {
  // Not every message sent has a payload from NewPayload: requests without data pass null and
  // calibration records belong to the caller. Those are not found here and are left alone.
  auto node = m_payloads.extract(data);
  if (node.empty()) return;
  constexpr size_t kKeptBlocks = 4;
  if (m_blockPool.size() < kKeptBlocks && m_analysisPayloads.erase(data) != 0)
    m_blockPool.push_back(std::move(node.mapped()));
}

// A negative slot means no answer is tracked. The slot is armed before sending so that DropSlot
// can tell this listener if the queue is full. A slot holds one listener, so a new request on an
// armed slot replaces the earlier one.
void CDeviceK614::Send(uint8_t type, const uint8_t* payload, uint32_t size, int slot, CDeviceK614Notify* listener) {
  if (slot >= 0) {
    m_slots[static_cast<size_t>(slot)].listener = listener;
    m_slots[static_cast<size_t>(slot)].request = type;
  }
  if (!SendMessage(type, payload, size)) {
    // The queue is full: the request is lost, so its listener hears of it now.
    ReleasePayload(payload);
    if (slot >= 0) DropSlot(slot);
  }
}

void CDeviceK614::RequestStatus(CDeviceK614Notify* listener) { Send(0, nullptr, 0, kStatusSlot, listener); }

void CDeviceK614::RequestValves(uint32_t closeMask, uint32_t openMask, CDeviceK614Notify* listener) {
  uint8_t* p = NewPayload(16);
  Put32(p, closeMask);
  Put32(p + 4, openMask);
  // The last word is 1 when nobody listens and 0 otherwise. The listener fills all four entries
  // and stays there for later messages 111, until another call or RemoveListener replaces it.
  Put32(p + 8, listener == nullptr ? 1u : 0u);
  m_valveListeners.fill(listener);
  Send(1, p, 16);
}

void CDeviceK614::RequestValves2(uint32_t valveMask, CDeviceK614Notify* listener) {
  uint8_t* p = NewPayload(8);
  Put32(p, valveMask);
  Put32(p + 4, listener == nullptr ? 1u : 0u);
  m_valveListeners2.fill(listener);
  Send(2, p, 8);
}

void CDeviceK614::RequestServo(bool on, double target, uint16_t mode) {
  uint8_t* p = NewPayload(8);
  Put16(p, on ? 1 : 0);
  Put16(p + 2, mode);
  PutF32(p + 4, static_cast<float>(target));
  Send(3, p, 8);
}

void CDeviceK614::RequestServoSwitch(bool on) {
  uint8_t* p = NewPayload(1);
  p[0] = on ? 1 : 0;
  Send(4, p, 1);
}

void CDeviceK614::RequestElevator(uint8_t command) {
  uint8_t* p = NewPayload(1);
  p[0] = command;
  Send(7, p, 1);
}

void CDeviceK614::RequestPressureScaleCalibration(uint16_t selection, double referencePressure, uint32_t timeStamp) {
  uint8_t* p = NewPayload(12);
  PutF32(p, static_cast<float>(referencePressure));
  Put32(p + 4, timeStamp);
  // The selection comes first in the call but last in the record, after the pressure at 0 and the
  // time stamp at 4.
  Put16(p + 8, selection);
  Send(8, p, 12);
}

void CDeviceK614::RequestScaleReset() { Send(9, nullptr, 0); }
void CDeviceK614::RequestCalibrationReset() { Send(10, nullptr, 0); }

void CDeviceK614::RequestTemperatureCalibration(double kelvin, uint32_t timeStamp) {
  uint8_t* p = NewPayload(8);
  PutF32(p, static_cast<float>(kelvin - kCelsiusZero));
  Put32(p + 4, timeStamp);
  Send(11, p, 8);
}

void CDeviceK614::RequestPortVolumes(double volume1, double volume2, double volume3, uint32_t timeStamp) {
  uint8_t* p = NewPayload(16);
  PutF32(p, static_cast<float>(volume1));
  PutF32(p + 4, static_cast<float>(volume2));
  PutF32(p + 8, static_cast<float>(volume3));
  Put32(p + 12, timeStamp);
  Send(12, p, 16);
}

void CDeviceK614::RequestVolumes(double system, double lowPressure, double reference, uint32_t timeStamp) {
  uint8_t* p = NewPayload(16);
  PutF32(p, static_cast<float>(system));
  PutF32(p + 4, static_cast<float>(lowPressure));
  PutF32(p + 8, static_cast<float>(reference));
  Put32(p + 12, timeStamp);
  Send(13, p, 16);
}

// The record is sent from the caller's memory without a copy, so it must stay valid and unchanged
// until the message is sent or dropped. Loading and storing share one slot, and reply 101 goes to
// whichever request armed it last.
void CDeviceK614::RequestLoadCalibration(const uint8_t* record, CDeviceK614Notify* listener) {
  Send(14, record, NAnalyzer::kCalibrationSize, kCalibrationSlot, listener);
}

void CDeviceK614::RequestStoreCalibration(const uint8_t* record, CDeviceK614Notify* listener) {
  Send(15, record, NAnalyzer::kCalibrationSize, kCalibrationSlot, listener);
}

// The block is copied, so the caller may reuse it on return. The port is read from the block
// itself and picks the slot; a port out of range sends nothing and the listener is not called.
void CDeviceK614::RequestAnalysis(const uint8_t* block, CDeviceK614Notify* listener) {
  const uint16_t port = Get16(block + NAnalyzer::NBlock::kPort);
  if (port >= NAnalyzer::kPortCount) return;
  uint8_t* p = NewPayload(NAnalyzer::kAnalysisBlockSize);
  std::memcpy(p, block, NAnalyzer::kAnalysisBlockSize);
  m_analysisPayloads.insert(p);
  Send(16, p, NAnalyzer::kAnalysisBlockSize, kAnalysisSlot + port, listener);
}

void CDeviceK614::SendPortRequest(uint8_t type, uint8_t port, int firstSlot, CDeviceK614Notify* listener) {
  if (port >= NAnalyzer::kPortCount) return;
  uint8_t* p = NewPayload(1);
  p[0] = port;
  Send(type, p, 1, firstSlot + port, listener);
}

void CDeviceK614::SendIndexedRequest(uint8_t type, uint8_t port, int16_t index, int firstSlot,
                                     CDeviceK614Notify* listener) {
  if (port >= NAnalyzer::kPortCount) return;
  uint8_t* p = NewPayload(4);
  // The index takes bytes 0 and 1 and the port byte 2, unlike the one-byte port requests, where
  // the port is byte 0.
  Put16(p, static_cast<uint16_t>(index));
  p[2] = port;
  Send(type, p, 4, firstSlot + port, listener);
}

void CDeviceK614::RequestFreeSpaceRecord(uint8_t port, CDeviceK614Notify* l) { SendPortRequest(17, port, kSlotA, l); }
// Requests 18, 19 and 20 share one slot per port, as 21 and 22 do in the next group. Replies 104
// to 106 all take that slot, so wait for one answer before asking the same port again within a
// group.
void CDeviceK614::RequestPoValueRecord(uint8_t port, CDeviceK614Notify* l) { SendPortRequest(18, port, kSlotB, l); }
void CDeviceK614::RequestPoReadingList(uint8_t port, CDeviceK614Notify* l) { SendPortRequest(19, port, kSlotB, l); }
void CDeviceK614::RequestPoReadingRecord(uint8_t port, int16_t index, CDeviceK614Notify* l) {
  SendIndexedRequest(20, port, index, kSlotB, l);
}
void CDeviceK614::RequestPointList(uint8_t port, CDeviceK614Notify* l) { SendPortRequest(21, port, kSlotC, l); }
void CDeviceK614::RequestPointRecord(uint8_t port, int16_t index, CDeviceK614Notify* l) {
  SendIndexedRequest(22, port, index, kSlotC, l);
}

void CDeviceK614::SendMask(uint8_t type, uint16_t mask) {
  uint8_t* p = NewPayload(2);
  Put16(p, mask);
  Send(type, p, 2);
}

void CDeviceK614::RequestReferencePressure() { Send(27, nullptr, 0); }

// Listeners are held as raw pointers, so one must be removed before it is destroyed. A reply to
// its open request then finds an empty slot and is ignored.
void CDeviceK614::RemoveListener(CDeviceK614Notify* listener) {
  for (SSlot& slot : m_slots)
    if (slot.listener == listener) slot.listener = nullptr;
  for (auto* list : {&m_valveListeners, &m_valveListeners2})
    for (CDeviceK614Notify*& l : *list)
      if (l == listener) l = nullptr;
  if (m_referenceListener == listener) m_referenceListener = nullptr;
  if (m_scaleListener == listener) m_scaleListener = nullptr;
}

// The slot is emptied before the caller invokes the listener, so the listener can arm the same
// slot again from inside its callback.
CDeviceK614Notify* CDeviceK614::TakeSlot(int slot) {
  CDeviceK614Notify* listener = m_slots[static_cast<size_t>(slot)].listener;
  m_slots[static_cast<size_t>(slot)].listener = nullptr;
  return listener;
}

void CDeviceK614::DropSlot(int slot) {
  const uint8_t request = m_slots[static_cast<size_t>(slot)].request;
  CDeviceK614Notify* listener = TakeSlot(slot);
  if (listener == nullptr) return;
  int port = -1;
  // The slots in this range are counted in groups of kPortCount, so the remainder is the port.
  // That holds only while each group starts a multiple of kPortCount after kAnalysisSlot. Other
  // slots report port -1.
  if (slot >= kAnalysisSlot && slot < kSlot113) port = (slot - kAnalysisSlot) % NAnalyzer::kPortCount;
  listener->OnRequestDropped(request, port);
}

void CDeviceK614::OnReset() {
  // The base goes first: it empties the queue and releases the queued payloads through
  // OnMessageDropped. In the other order, a request made from OnRequestDropped would be thrown
  // away with the old queue.
  CCommOperationBase::OnReset();
  // No answer comes to a request of the old link: each armed slot is emptied and told once.
  for (int slot = 0; slot < kSlotCount; ++slot) DropSlot(slot);
}

void CDeviceK614::OnMessageSent(uint8_t /*type*/, const uint8_t* data, uint32_t /*size*/) { ReleasePayload(data); }

void CDeviceK614::OnMessageDropped(uint8_t /*type*/, const uint8_t* data, uint32_t /*size*/) { ReleasePayload(data); }

uint8_t* CDeviceK614::GetReceiveBuffer(uint8_t type, uint32_t size) {
  // The size comes from the analyzer: nothing larger than the message's own record is allocated.
  if (size == 0 || size > MaxPayload(type)) return nullptr;
  // The transport frees this buffer after OnMessage returns, so a listener must copy what it wants
  // to keep.
  return NewReceiveBuffer(size);
}

void CDeviceK614::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  const uint32_t expected = ExactPayload(type);
  // A reply without data must be empty and has no buffer. An unknown type also expects 0 bytes, so
  // an empty message of type 50 counts as complete here and only the type range below stops it.
  const bool complete = expected == 0 ? size == 0 : (buffer != nullptr && size == expected);
  if (type < 100 || type > 113 || !complete) return;  // a short, long or unknown record is dropped
  auto portSlot = [buffer](int first, bool wide) {
    // Reply 103 starts with a 32-bit port, the others using this with a signed 16-bit one. A port
    // of 0xFFFF reads as -1, which yields no slot and so no listener.
    const int port = wide ? static_cast<int>(Get32(buffer)) : static_cast<int16_t>(Get16(buffer));
    return port >= 0 && port < NAnalyzer::kPortCount ? first + port : -1;
  };
  auto take = [this](int slot) { return slot < 0 ? nullptr : TakeSlot(slot); };
  CDeviceK614Notify* l = nullptr;
  switch (type) {
    case 100:
      if ((l = take(kStatusSlot))) l->OnStatusBlock(buffer);
      break;
    case 101:
      if ((l = take(kCalibrationSlot))) l->OnCalibrationAccepted();
      break;
    case 102:
      if (buffer[0] < NAnalyzer::kPortCount && (l = take(kAnalysisSlot + buffer[0]))) l->OnAnalysisReceived(buffer[0]);
      break;
    case 103:
      if ((l = take(portSlot(kSlotA, true)))) l->OnReply103(buffer);
      break;
    case 104:
      if ((l = take(portSlot(kSlotB, false)))) l->OnReply104(buffer);
      break;
    case 105:
      if ((l = take(portSlot(kSlotB, false)))) l->OnReply105(buffer);
      break;
    case 106:
      if ((l = take(portSlot(kSlotB, false)))) l->OnReply106(buffer);
      break;
    case 107:
      if ((l = take(portSlot(kSlotC, false)))) l->OnReply107(buffer);
      break;
    case 108:
      if ((l = take(portSlot(kSlotC, false)))) l->OnReply108(buffer);
      break;
    case 109:
      if (m_referenceListener != nullptr) m_referenceListener->OnReferencePressure(NAnalyzer::GetF32(buffer));
      break;
    case 110:
      if (m_scaleListener != nullptr) m_scaleListener->OnScaleResult(buffer[0] != 0 ? 1 : 0);
      break;
    case 111:
    case 112: {
      const uint32_t bits = Get32(buffer + 8);
      const auto code = static_cast<int16_t>(Get16(buffer));
      const uint16_t value1 = Get16(buffer + 2);
      const uint32_t value2 = Get32(buffer + 4);
      const auto listeners = type == 111 ? m_valveListeners : m_valveListeners2;
      for (int i = 0; i < 4; ++i) {
        // Bits 9 to 12 select listeners 0 to 3: bits of 0x600, which is 0x200 plus 0x400, call
        // listeners 0 and 1.
        if (!(bits & (0x200u << i)) || listeners[static_cast<size_t>(i)] == nullptr) continue;
        if (type == 111)
          listeners[static_cast<size_t>(i)]->OnValveQuestion(code, value1, value2);
        else
          listeners[static_cast<size_t>(i)]->OnValveQuestion2(code, value1, value2);
      }
      break;
    }
    case 113:
      if ((l = take(kSlot113))) l->OnReply113();
      break;
    default: break;
  }
}
