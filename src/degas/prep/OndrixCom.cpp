/*
 * Identifies one unit and then polls it, with the identification state deciding how the next reply
 * is read. RequestSerialNumber starts the sequence: the serial reply leads to an identity query,
 * and an empty model leads to one "EXE", a wait and a second query. Once the owner accepts the
 * identity, OnIdle queues status polls and RaiseStatus turns each parsed reply into owner events.
 * A failed request in these states stops the sequence until RequestSerialNumber is called again.
 */
#include "degas/prep/OndrixCom.h"

namespace {
const CStr kNoSerial = u"---";
}  // namespace

// The state is set before queuing because InterpretReply has nothing else to tell it which
// question a reply answers.
void COndrixCom::RequestSerialNumber() {
  SetIdentState(kSerialPending);
  EnqueueFramedRequest(kQuery, "GSN", kQueryTimeoutMs);
}

// The port travels as one character, so it must be 0 to 9: SetValve(3, true) builds "VAL3O".
bool COndrixCom::Command(const char* request, int port, const char* tail) {
  std::string text = request;
  text += static_cast<char>('0' + port);
  text += tail;
  return EnqueueFramedRequest(kCommand, text, kCommandDelayMs);
}

bool COndrixCom::SetPortTemperature(int port, uint32_t celsius) {
  return EnqueueFramedRequest(kCommand, NOndrix::TemperatureCommand(port, celsius), kCommandDelayMs);
}

bool COndrixCom::SendDegasTable(int port, const NOndrix::SDegasStep* steps, int count) {
  return EnqueueFramedRequest(kCommand, NOndrix::DegasTableCommand(port, steps, count), kCommandDelayMs);
}

void COndrixCom::OnIdle() {
  if (GetIdentState() == kIdentified) EnqueueFramedRequest(kQuery, "STT", kQueryTimeoutMs);
}

// The request text starts at index 2 of the frame. The size test comes first because compare
// throws when its position lies beyond the end.
void COndrixCom::AfterCommandSent(const std::string& frame) {
  // The start command's delay has run out: ask for the identity again.
  if (GetIdentState() == kStartPending && frame.size() > 2 && frame.compare(2, 3, "EXE") == 0) {
    SetIdentState(kIdentityAfterStart);
    EnqueueFramedRequest(kQuery, "QRY", kQueryTimeoutMs);
  }
}

void COndrixCom::OnRequestFailed(const SRequest& request) {
  (void)request;
  switch (GetIdentState()) {
    // A failed identification is reported through OnIdentified with an empty model and first
    // field; its return value is not used here.
    case kSerialPending:
    case kIdentityPending:
    case kIdentityAfterStart:
      SetIdentState(kStopped);
      if (m_owner != nullptr) m_owner->OnIdentified(CStr(), CStr(), GetSerialNumber());
      break;
    case kIdentified:
      SetIdentState(kStopped);
      if (m_owner != nullptr) m_owner->OnCommunicationLost();
      break;
    default: break;
  }
}

void COndrixCom::InterpretReply(const std::string& reply) {
  switch (GetIdentState()) {
    case kSerialPending: {
      std::string serial;
      // An unreadable serial number does not end identification; the placeholder is stored and the
      // identity is still queried.
      SetSerialNumber(NOndrix::ParseSerialReply(reply, GetAddress(), serial) ? CStr::FromUtf8(serial) : kNoSerial);
      SetIdentState(kIdentityPending);
      EnqueueFramedRequest(kQuery, "QRY", kQueryTimeoutMs);
      break;
    }
    case kIdentityPending:
    case kIdentityAfterStart: {
      std::string first, model;
      NOndrix::ParseIdentityReply(reply, first, model);
      // After "EXE" even an empty model is accepted, so the start command is sent at most once per
      // sequence and cannot loop.
      if (!model.empty() || GetIdentState() == kIdentityAfterStart) {
        SetIdentState(kIdentified);
        if (m_owner == nullptr ||
            m_owner->OnIdentified(CStr::FromAnsi(model), CStr::FromAnsi(first), GetSerialNumber()) == 0)
          SetIdentState(kStopped);
      } else {
        SetIdentState(kStartPending);
        EnqueueFramedRequest(kCommand, "EXE", kStartDelayMs);
      }
      break;
    }
    case kIdentified: {
      NOndrix::StatusTable table;
      // A malformed status reply is dropped whole and the state stays kIdentified, so a later idle
      // call polls again.
      if (m_owner != nullptr && NOndrix::ParseStatusReply(reply, table)) RaiseStatus(table);
      break;
    }
    default: break;
  }
}

void COndrixCom::RaiseStatus(const NOndrix::StatusTable& table) {
  for (uint16_t p = 0; p < NOndrix::kPorts; ++p) {
    // An event may clear the owner (the unit goes away): look it up each time.
    const NOndrix::SPortRecord& r = table[p];
    if (m_owner == nullptr) return;
    m_owner->OnPortState(p, r.temperature, r.setPoint, r.valve);
    if (m_owner == nullptr) return;
    // The parser yields only the four phases, so default means kPhaseComplete; likewise the
    // message default below means kMessageC.
    switch (r.phase) {
      case NOndrix::kPhaseIdle: m_owner->OnPortIdle(p); break;
      case NOndrix::kPhaseRamping: m_owner->OnPortRamping(p, r.step); break;
      case NOndrix::kPhaseSoaking: m_owner->OnPortSoaking(p, r.step, r.remaining); break;
      default: m_owner->OnPortComplete(p); break;
    }
    if (m_owner == nullptr) return;
    switch (r.message) {
      case NOndrix::kMessageNone: m_owner->OnPortNoMessage(p); break;
      case NOndrix::kMessageS: m_owner->OnPortMessageS(p, r.messageStep, r.minute); break;
      case NOndrix::kMessageF: m_owner->OnPortMessageF(p, r.minute); break;
      case NOndrix::kMessageT: m_owner->OnPortMessageT(p, r.minute, r.first, r.second); break;
      case NOndrix::kMessageE: m_owner->OnPortMessageE(p, r.minute); break;
      case NOndrix::kMessageK: m_owner->OnPortMessageK(p, r.minute); break;
      default: m_owner->OnPortMessageC(p, r.minute); break;
    }
    if (m_owner == nullptr) return;
    m_owner->OnPortUpdateEnd(p);
  }
  if (m_owner != nullptr) m_owner->OnStatusEnd();
}
