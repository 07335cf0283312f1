/*
 * Keeps a TCP connection to an instrument going and carries length-prefixed frames over it. A
 * cycle starts with a broadcast datagram, waits, then connects; the timer and the socket events
 * move m_eState along, and a lost connection goes through Drop into a new cycle. Incoming bytes
 * are read straight into a claimed ring slot, which is committed once the frame is whole. Outgoing
 * frames gather in one buffer that SendPending writes on a posted flush, a write event or a timer
 * tick. Handler calls may re-enter the link or destroy it, so state is settled before them.
 */
#include "instrument/link/CommPhysicalTCP.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/link/LinkWindow.h"
#include "platform/net/Socket.h"
#include "platform/text/Text.h"
#include "platform/win/WindowSystem.h"

namespace net = platform::net;
namespace win = platform::win;

namespace {

constexpr char16_t kWindowClass[] = u"HARVEL_TCPWINDOW";
constexpr int32_t kDatagramWaitMs = 3000;
constexpr int32_t kConnectWaitMs = 10000;
constexpr int32_t kConnectedPollMs = 4000;
constexpr int32_t kRestartWaitMs = 3000;
// Failures in a row, since a successful datagram resets the count. With 3000 ms between tries, the
// fifth comes about 12 seconds after the first.
constexpr int32_t kMaxFailedDatagrams = 5;

struct SLinks {
  std::vector<CCommPhysicalTCP*> list;  // newest first
  win::Hwnd window = win::kNoWindow;
  int udp = net::kNoSocket;
};

SLinks& Links() {
  static SLinks links;
  return links;
}

win::Hwnd HiddenWindow() {
  return LinkMessageWindow(Links().window, kWindowClass, u"TCP Window", [](const win::Message& m) {
    for (CCommPhysicalTCP* link : Links().list)
      if (link->GetMessageNumber() == m.msg) {
        link->OnSocketEvent(m.wParam, m.lParam);
        // The handler may have changed the list, so the loop must not go on with its iterator.
        break;
      }
  });
}

// The datagram socket is shared by the links; after this, the next SendAddressDatagram opens a new
// one.
void CloseUdp() {
  SLinks& links = Links();
  if (links.udp == net::kNoSocket) return;
  LogSocketError(net::CloseSocket(links.udp), kSockCloseSocket);
  links.udp = net::kNoSocket;
}

// Longer texts are cut and shorter ones filled with zeros: "AB" gives 41 42 00 00.
void FirstFour(const CStr& text, uint8_t out[4]) {
  const std::string ansi = platform::text::Utf16ToAnsi(std::u16string_view(text.c_str(), text.GetLength()));
  for (size_t i = 0; i < 4; ++i) out[i] = i < ansi.size() ? static_cast<uint8_t>(ansi[i]) : 0;
}

bool ParseAddress(const CStr& text, uint32_t& address) { return net::ParseIPv4(text.ToUtf8(), address); }

}  // namespace

CCommPhysicalTCP::CCommPhysicalTCP(CCommPhysicalTCPNotify* listener) : m_listener(listener) {
  SLinks& links = Links();
  HiddenWindow();
  // The lowest number not used by a live link: with 1125 and 1127 taken, the new link gets 1126.
  // HiddenWindow tells the links apart by it, so no two in the list may share one.
  unsigned number = kFirstMessage;
  while (std::any_of(links.list.begin(), links.list.end(),
                     [number](const CCommPhysicalTCP* l) { return l->m_message == number; }))
    ++number;
  m_message = number;
  m_timer.SetCallback([this] { OnTimer(); });
  m_sendBuffer.reserve(kSendRoom + 2 * (kFrameRoom + 2));
  links.list.insert(links.list.begin(), this);
}

CCommPhysicalTCP::~CCommPhysicalTCP() {
  *m_alive = false;
  // Cleared before Close, which would otherwise call OnClosed with a link that is being destroyed.
  m_listener = nullptr;
  Close();
  SLinks& links = Links();
  links.list.erase(std::remove(links.list.begin(), links.list.end(), this), links.list.end());
  CloseUdp();
}

void CCommPhysicalTCP::Configure(const CStr& model, const CStr& serial, const CStr& address, uint16_t port,
                                 const CStr& localInterface) {
  FirstFour(model, m_model);
  FirstFour(serial, m_serial);
  m_address = address.Left(31);
  m_port = port;
  m_localInterface = localInterface.Left(31);
}

void CCommPhysicalTCP::StartConnect() { SendAddressDatagram(); }

bool CCommPhysicalTCP::BuildDatagram(uint8_t out[12]) const {
  uint32_t address = 0;
  if (!ParseAddress(m_address, address) || address == 0) return false;
  std::memcpy(out, m_model, 4);
  std::memcpy(out + 4, m_serial, 4);
  // Most significant byte first: 0xC0A80114 is written as C0 A8 01 14.
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<uint8_t>(address >> (24 - 8 * i));
  return true;
}

void CCommPhysicalTCP::ReportConnectFailed(int32_t code) {
  if (m_listener != nullptr) m_listener->OnConnectFailed(this, code);
}

void CCommPhysicalTCP::SendAddressDatagram() {
  uint8_t datagram[12];
  if (!BuildDatagram(datagram)) {
    ReportConnectFailed(kFailAddress);
    return;
  }
  SLinks& links = Links();
  // Opened when first needed and then kept, because the fixed local port is bound once for all
  // links.
  if (links.udp == net::kNoSocket) {
    int error = 0;
    const int udp = net::UdpSocket(error);
    if (udp == net::kNoSocket) {
      LogSocketError(error, kSockSocket);
      ReportConnectFailed(kFailSocket);
      return;
    }
    uint32_t local = 0;
    // An empty or unreadable interface text binds to address 0, which means any local interface.
    if (!ParseAddress(m_localInterface, local)) local = 0;
    if ((error = net::SetBroadcast(udp)) != 0 || (error = net::Bind(udp, local, kDatagramLocalPort)) != 0) {
      LogSocketError(error, error == 0 ? kSockSetSockOpt : kSockBind);
      net::CloseSocket(udp);
      ReportConnectFailed(kFailSocket);
      return;
    }
    links.udp = udp;
  }
  int error = 0;
  if (net::SendTo(links.udp, datagram, sizeof datagram, 0xFFFFFFFFu, kDatagramPort, error) == 12) {
    m_eState = kDatagramSent;
    m_failedDatagrams = 0;
  } else {
    LogSocketError(error, kSockSendTo);
    m_eState = kDatagramRetry;
    if (++m_failedDatagrams >= kMaxFailedDatagrams) {
      m_eState = kConnecting;
      m_failedDatagrams = 0;
      ReportConnectFailed(kFailSocket);
      return;
    }
  }
  // Both outcomes wait equally long; the state tells OnTimer whether to connect (kDatagramSent) or
  // to send the datagram again (kDatagramRetry).
  m_timer.Start(kDatagramWaitMs);
}

void CCommPhysicalTCP::OnTimer() {
  switch (m_eState) {
    case kDatagramSent: {
      uint32_t address = 0;
      if (ParseAddress(m_address, address)) {
        // With the entry gone, the connection has to resolve the instrument's hardware address
        // afresh instead of using a remembered one.
        const int error = net::DeleteNeighbourEntry(address);
        // Without the right to change the table (an ordinary user) the entry simply stays.
        if (error != 0 && error != 1 /* EPERM */ && error != 13 /* EACCES */)
          LogMessage(GetSystemErrorText(error), kSeverityNormal);
      }
      Connect();
      break;
    }
    case kConnecting:
      Close();
      SendAddressDatagram();
      break;
    case kConnected:
      Receive();
      SendPending();
      // Receive or SendPending may have dropped the connection and started the datagram wait; the
      // check keeps the poll interval from replacing it.
      if (m_eState == kConnected) m_timer.Start(kConnectedPollMs);
      break;
    case kRestart:
      Close();
      SendAddressDatagram();
      break;
    case kDatagramRetry: SendAddressDatagram(); break;
    default: break;
  }
}

void CCommPhysicalTCP::Connect() {
  uint32_t address = 0;
  ParseAddress(m_address, address);
  int error = 0;
  m_socket = net::TcpSocket(error);
  if (m_socket == net::kNoSocket) {
    LogSocketError(error, kSockSocket);
    ReportConnectFailed(kFailSocket);
    return;
  }
  // Events are selected before the connection is started, so that its outcome is reported to the
  // window.
  m_token = net::AsyncSelect(m_socket, HiddenWindow(), m_message, net::kAllEvents);
  error = net::Connect(m_socket, address, m_port);
  // Would-block is the normal answer here, as the result arrives later as a connect event. Another
  // error is only logged, and the time-out then starts a new cycle.
  if (error != net::WouldBlockCode()) LogSocketError(error, kSockConnect);
  m_eState = kConnecting;
  m_timer.Start(kConnectWaitMs);
}

void CCommPhysicalTCP::OnSocketEvent(uintptr_t token, intptr_t lParam) {
  if (m_socket == net::kNoSocket || token != m_token) return;  // an event of a socket already closed
  const unsigned event = win::LoWord(static_cast<uintptr_t>(lParam));
  const int32_t error = static_cast<int32_t>(win::HiWord(static_cast<uintptr_t>(lParam)));
  // Handled before SetReceiveError: a flush carries error 0 and would wipe out an error stored by
  // a socket event.
  if (event == kFlushEvent) {
    m_flushPosted = false;
    SendPending();
    return;
  }
  // A nonzero code also stops ReadFrames, whose loop runs only while the stored error is 0.
  SetReceiveError(error);
  switch (event) {
    case net::kEventRead: Receive(); break;
    case net::kEventWrite: SendPending(); break;
    case net::kEventConnect:
      if (m_eState != kConnecting) break;
      if (error != 0) {
        // Refused: a new cycle after the connection time-out would only wait; start it at once.
        SetReceiveError(0);
        Close();
        SendAddressDatagram();
        break;
      }
      m_timer.Stop();
      CloseUdp();
      m_timer.Start(kConnectedPollMs);
      m_eState = kConnected;
      // Buffer and counters start empty before anyone is told, since the calls below may send at
      // once and SendFrame accepts frames only in kConnected.
      m_sendBuffer.clear();
      m_uiStart = 0;
      m_completionOwed = false;
      m_lengthRead = 0;
      LogSocketError(net::SetNoDelay(m_socket), kSockSetSockOpt);
      if (m_listener != nullptr) m_listener->OnConnected(this);
      NotifyLinkUp();
      break;
    case net::kEventClose:
      // In kRestart the close is left to the timer, which is already set to begin the new cycle.
      if (m_eState == kConnecting || m_eState == kConnected) Drop();
      break;
    default: break;
  }
}

void CCommPhysicalTCP::Drop() {
  m_timer.Stop();
  // A stored error left here would keep ReadFrames from reading on the next connection.
  SetReceiveError(0);
  Close();
  SendAddressDatagram();
}

void CCommPhysicalTCP::OnSlotFreed() { Receive(); }

void CCommPhysicalTCP::Receive() {
  const size_t depth = ModalLoopDepth();
  // A nested call is let through only from a deeper modal loop. If the outer reading began at
  // depth 0, a slot freed at depth 0 returns here and the outer loop carries on, while a call at
  // depth 1 reads.
  if (m_eState != kConnected || (m_inReceive && depth <= m_receiveDepth)) return;
  // Under a modal loop opened from the handling of a frame this reading handed on, the stream is read on
  // there: every position is the link's, so the reading below goes on where this one stops.
  const bool outer = m_inReceive;
  const size_t outerDepth = m_receiveDepth;
  // This copy keeps the flag readable even if a frame's handler destroys the link during
  // ReadFrames; after that no member may be touched.
  const std::shared_ptr<bool> alive = m_alive;
  m_inReceive = true;
  m_receiveDepth = depth;
  ReadFrames(*alive);
  if (!*alive) return;
  m_inReceive = outer;
  m_receiveDepth = outerDepth;
}

void CCommPhysicalTCP::ReadFrames(const bool& alive) {
  while (m_eState == kConnected && GetReceiveError() == 0) {
    uint32_t waiting = 0;
    if (int error = net::BytesWaiting(m_socket, waiting)) {
      LogSocketError(error, kSockIoctlSocket);
      break;
    }
    if (waiting == 0) break;
    int error = 0;
    long n = 0;
    // The length word may arrive one byte at a time, so m_lengthRead carries the position from one
    // call to the next.
    if (m_lengthRead < 2) {
      n = net::Recv(m_socket, m_lengthWord + m_lengthRead, 2u - m_lengthRead, error);
      if (n > 0) {
        m_lengthRead = static_cast<uint16_t>(m_lengthRead + n);
        if (m_lengthRead == 2) {
          // Low byte first, and the length counts its own two bytes: 0C 00 means 12, a body of 10.
          m_frameLength = static_cast<uint16_t>(m_lengthWord[0] | (m_lengthWord[1] << 8));
          if (m_frameLength < 2 || m_frameLength > kFrameRoom) {
            // A length that the ring cannot hold: the stream is out of step, so the connection goes.
            LogMessage(FormatStr(CStr(u"Instrument frame length %1% refused"), static_cast<int32_t>(m_frameLength)),
                       kSeverityNormal);
            return Drop();
          }
          m_slot = nullptr;
        }
      }
    } else {
      // The slot stays claimed across calls until the body is complete, so a frame that arrives in
      // parts continues where it stopped.
      if (m_slot == nullptr) m_slot = BeginWrite();
      if (m_slot == nullptr) break;  // every slot full: go on when the data link releases one
      const uint16_t bodyRead = static_cast<uint16_t>(m_lengthRead - 2);
      // Asks for no more than the rest of this frame, which leaves the next length word in the
      // stream.
      n = net::Recv(m_socket, m_slot + bodyRead, static_cast<size_t>(m_frameLength - m_lengthRead), error);
      if (n > 0) m_lengthRead = static_cast<uint16_t>(m_lengthRead + n);
    }
    if (n == 0) {
      return Drop();
    }
    if (n < 0) {
      if (error == net::WouldBlockCode()) break;
      dm_iRecvError = error;
      LogSocketError(error, kSockRecv);
      return Drop();
    }
    if (m_lengthRead >= 2 && m_lengthRead == m_frameLength) {
      const uint16_t body = static_cast<uint16_t>(m_frameLength - 2);
      m_lengthRead = 0;
      if (m_slot == nullptr) m_slot = BeginWrite();
      if (m_slot == nullptr) {
        m_lengthRead = m_frameLength;  // an empty body waits for a slot as well
        break;
      }
      // CommitWrite runs the handler, which may read on under a modal loop. The slot and the count
      // are therefore already reset, so that such a reading begins at a frame boundary.
      m_slot = nullptr;
      CommitWrite(body);
      if (!alive) return;
    }
  }
}

void CCommPhysicalTCP::SendFrame(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
                                 const uint8_t* piece2, uint16_t length2) {
  if (m_eState != kConnected) return;
  const uint32_t total = 2u + headerLength + length1 + length2;
  if (total > kFrameRoom) return;
  // Whole frames only: a frame is never cut, whatever the data link aborts later.
  m_sendBuffer.push_back(static_cast<uint8_t>(total));
  // The length goes out low byte first and includes itself: a header of 10 and a piece of 300 make
  // 312, sent as 38 01.
  m_sendBuffer.push_back(static_cast<uint8_t>(total >> 8));
  for (auto [p, n] : {std::pair{header, headerLength}, std::pair{piece1, length1}, std::pair{piece2, length2}})
    if (n != 0) m_sendBuffer.insert(m_sendBuffer.end(), p, p + n);
  // Posted before the completion, so that frames the handler sends from within NotifySendComplete
  // join the same flush.
  PostFlush();
  if (Unsent() <= kSendRoom)
    NotifySendComplete();
  else
    m_completionOwed = true;
}

void CCommPhysicalTCP::PostFlush() {
  if (m_flushPosted) return;
  m_flushPosted = true;
  // The token ties the flush to this connection; if the socket is closed meanwhile, OnSocketEvent
  // ignores it.
  win::System().PostMessage(HiddenWindow(), m_message, m_token, win::MakeLParam(static_cast<int>(kFlushEvent), 0));
}

void CCommPhysicalTCP::AbortSend() {
  // The frames taken stay whole in the buffer and go out; only an owed completion is forgotten.
  m_completionOwed = false;
}

void CCommPhysicalTCP::SendPending() {
  // A restart still writes what was taken before it (the data link's reset request among it).
  if (m_eState != kConnected && m_eState != kRestart) return;
  while (m_uiStart < m_sendBuffer.size()) {
    int error = 0;
    const long n = net::Send(m_socket, m_sendBuffer.data() + m_uiStart, m_sendBuffer.size() - m_uiStart, error);
    if (n < 0) {
      if (error == net::WouldBlockCode()) break;  // the write event resumes
      dm_iSendError = error;
      LogSocketError(error, kSockSend);
      Drop();
      return;
    }
    // A send may take only part of the bytes; the rest goes from here on the next round or the
    // next call.
    m_uiStart += static_cast<uint32_t>(n);
  }
  if (m_uiStart == m_sendBuffer.size()) {
    m_sendBuffer.clear();
    m_uiStart = 0;
  } else if (m_uiStart > kSendRoom) {
    // The sent part is cut off only once it exceeds kSendRoom, which spares moving the remaining
    // bytes after each partial send.
    m_sendBuffer.erase(m_sendBuffer.begin(), m_sendBuffer.begin() + m_uiStart);
    m_uiStart = 0;
  }
  if (m_completionOwed && Unsent() <= kSendRoom) {
    // Cleared before the call, because the handler may send another frame at once and that frame
    // may owe a completion again.
    m_completionOwed = false;
    NotifySendComplete();
  }
}

void CCommPhysicalTCP::OnResetRequested() {
  // This state ends reading and refuses new frames, while SendPending still writes those already
  // taken. After kRestartWaitMs the timer closes the socket and begins a new cycle.
  m_eState = kRestart;
  m_timer.Start(kRestartWaitMs);
  SendPending();
}

void CCommPhysicalTCP::Close() {
  m_sendBuffer.clear();
  m_uiStart = 0;
  m_completionOwed = false;
  // A flush still queued carries the old token and will be ignored, so the next connection must be
  // free to post its own.
  m_flushPosted = false;
  m_lengthRead = 0;
  m_slot = nullptr;
  const bool wasOpen = m_socket != net::kNoSocket;
  if (wasOpen) {
    // An empty event mask ends the selection before the socket number is given back to the system.
    net::AsyncSelect(m_socket, HiddenWindow(), m_message, 0);
    LogSocketError(net::CloseSocket(m_socket), kSockCloseSocket);
    m_socket = net::kNoSocket;
  }
  m_token = 0;
  m_eState = kClosed;
  // Listener and handler are told last, when the link is already fully closed, and also when no
  // socket was open.
  if (m_listener != nullptr) m_listener->OnClosed(this);
  NotifyLinkDown();
}

void CCommPhysicalTCP::DumpState(std::string& text) const {
  // m_uiSize is the whole buffer, sent bytes included; the unsent part is m_uiSize less m_uiStart.
  text = "m_eState = " + std::to_string(m_eState) + "\r\nm_uiStart = " + std::to_string(m_uiStart) +
         "\r\nm_uiSize = " + std::to_string(m_sendBuffer.size()) +
         "\r\ndm_iSendError = " + std::to_string(dm_iSendError) +
         "\r\ndm_iRecvError = " + std::to_string(dm_iRecvError) + "\r\n";
}
