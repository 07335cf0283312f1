/*
 * Runs both ends of the operation channel from two tables that give the payload size for each
 * message type. On the program's end, Request puts the requester in m_ring and sends. OnMessage
 * later takes the oldest requester and calls the handler that fits the answer type. On the unit's
 * end, OnMessage turns each request into one handler call. At both ends KeepsPayload and OnMessage
 * must use the same table, since the first decides whether a payload gets a buffer and the second
 * refuses a fixed-size message without one.
 */
#include "degas/link/ComKTROp.h"

#include <cstring>

uint32_t CComKTROpTypes::AnswerSize(uint8_t type) {
  switch (type) {
    case kUnitReply: return sizeof(SKTRUnitReply);
    case kCalibration: return sizeof(SKTRCalRecord);
    case kCalibrationStored:
    case kStartupConfirmed: return kAnyLength;
    case kSettingResult:
    case kVacuumReading:
    case kPressureReading: return 4;
    case kStatus: return sizeof(SKTRStatus);
    default: return 0;
  }
}

uint32_t CComKTROpTypes::RequestSize(uint8_t type) {
  switch (type) {
    case kGetCalibration:
    case kHoldPort:
    case kStopPort:
    case kClearPort:
    case kContinuePort: return 4;
    case kSetCalibration: return sizeof(SKTRCalRecord);
    case kSetPressureScale:
    case kSetVacuumLevel:
    case kReserved: return sizeof(SKTRCalValue);
    case kStartDegas: return sizeof(SKTRDegasProgram);
    case kStartEvacuate: return sizeof(SKTREvacuate);
    case kStartBackfill: return sizeof(SKTRBackfill);
    // Catches the requests without a fixed payload, such as kReadVacuum, but also numbers past
    // kLastRequest: type 40 gives kAnyLength too. Callers must therefore test the type range
    // themselves.
    default: return kAnyLength;
  }
}

// ---- the program's end

CComKTROpFENotify::CComKTROpFENotify(CComKTROpFE* frontEnd) {
  // Passing this from the constructor works because the CKTRRequester base, whose ring list Attach
  // fills, is already built.
  if (frontEnd != nullptr) frontEnd->Attach(this);
}

CComKTROpFE::~CComKTROpFE() = default;

bool CComKTROpFE::GetCalibration(int32_t selector, CComKTROpFENotify* requester) {
  return Request(kGetCalibration, &selector, sizeof selector, requester);
}

bool CComKTROpFE::SetCalibration(const SKTRCalRecord& record, CComKTROpFENotify* requester) {
  return Request(kSetCalibration, &record, sizeof record, requester);
}

bool CComKTROpFE::SetPressureScale(const SKTRCalValue& value, CComKTROpFENotify* requester) {
  return Request(kSetPressureScale, &value, sizeof value, requester);
}

bool CComKTROpFE::SetVacuumLevel(const SKTRCalValue& value, CComKTROpFENotify* requester) {
  return Request(kSetVacuumLevel, &value, sizeof value, requester);
}

bool CComKTROpFE::Request(uint8_t type, const void* payload, uint32_t size, CComKTROpFENotify* requester) {
  // A null requester still takes a place in the ring. Its answer then uses up that place instead
  // of going to the next requester in line.
  return SendRequest(m_ring, type, payload, size, requester);
}

bool CComKTROpFE::KeepsPayload(uint8_t type, uint32_t size) const {
  const uint32_t expected = AnswerSize(type);
  // Answers 102 and 103 get no buffer even if they bring bytes, because their handlers take no
  // payload. For kSettingResult 4 bytes are kept, while 6 are not.
  return expected != 0 && expected != kAnyLength && size == expected;
}

void CComKTROpFE::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  const uint32_t expected = AnswerSize(type);
  if (expected == 0) return;
  if (expected != kAnyLength && (buffer == nullptr || size != expected)) return;  // no requester taken
  // The cast holds because Request, the only way into m_ring's queue, takes nothing but
  // CComKTROpFENotify. The entry is gone before the handler runs, so a handler may send its next
  // request, which queues behind those still waiting.
  auto* r = static_cast<CComKTROpFENotify*>(m_ring.Take());
  // An entry whose requester has gone, or was null from the start, ends here: its answer is used
  // up without a call.
  if (r == nullptr) return;
  switch (type) {
    case kUnitReply: r->OnUnitReply(KTRRead<SKTRUnitReply>(buffer)); break;
    case kCalibration: r->OnCalibration(KTRRead<SKTRCalRecord>(buffer)); break;
    case kCalibrationStored: r->OnCalibrationStored(); break;
    case kStartupConfirmed: r->OnStartupConfirmed(); break;
    case kSettingResult: r->OnSettingResult(KTRRead<int32_t>(buffer)); break;
    case kVacuumReading: r->OnVacuumReading(KTRRead<float>(buffer)); break;
    case kPressureReading: r->OnPressureReading(KTRRead<float>(buffer)); break;
    case kStatus: r->OnStatus(KTRRead<SKTRStatus>(buffer)); break;
    default: break;
  }
}

void CComKTROpFE::OnReset() {
  // The base resets first because DropAll calls requesters, and these may send again at once.
  // DropAll stays last because a requester may also destroy the ring, after which no member may be
  // touched.
  CComKTROpBase::OnReset();
  // No answer comes to a request of the old link: the next answer belongs to the next request.
  m_ring.DropAll();
}

// ---- the unit's end

bool CComKTROpDemoBase::KeepsPayload(uint8_t type, uint32_t size) const {
  const uint32_t expected = RequestSize(type);
  return type <= kLastRequest && expected != kAnyLength && size == expected;
}

void CComKTROpDemoBase::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  if (type > kLastRequest) return;
  const uint32_t expected = RequestSize(type);
  // Requests without a fixed payload pass with any size, since their handlers take no argument.
  // For the others this test guarantees a buffer of exactly the expected size before a record is
  // read from it.
  if (expected != kAnyLength && (buffer == nullptr || size != expected)) return;
  switch (type) {
    case kQueryUnit: OnQueryUnit(); break;
    case kGetCalibration: OnGetCalibration(KTRRead<int32_t>(buffer)); break;
    case kSetCalibration: OnSetCalibration(KTRRead<SKTRCalRecord>(buffer)); break;
    case kConfirmStartup: OnConfirmStartup(); break;
    case kSetPressureScale: OnSetPressureScale(KTRRead<SKTRCalValue>(buffer)); break;
    case kSetVacuumLevel: OnSetVacuumLevel(KTRRead<SKTRCalValue>(buffer)); break;
    // The only handler that gets the raw buffer. It is not null here, because RequestSize gives
    // kReserved a fixed size.
    case kReserved: OnReservedRequest(buffer); break;
    case kReadVacuum: OnReadVacuum(); break;
    case kReadPressure: OnReadPressure(); break;
    case kGetStatus: OnGetStatus(); break;
    case kStartDegas: OnStartDegas(KTRRead<SKTRDegasProgram>(buffer)); break;
    case kStartEvacuate: OnStartEvacuate(KTRRead<SKTREvacuate>(buffer)); break;
    case kStartBackfill: OnStartBackfill(KTRRead<SKTRBackfill>(buffer)); break;
    case kHoldPort: OnHoldPort(KTRRead<int32_t>(buffer)); break;
    case kStopPort: OnStopPort(KTRRead<int32_t>(buffer)); break;
    case kClearPort: OnClearPort(KTRRead<int32_t>(buffer)); break;
    case kContinuePort: OnContinuePort(KTRRead<int32_t>(buffer)); break;
    default: break;
  }
}
