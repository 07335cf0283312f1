/*
 * Keeps a TCP connection to an IPv4 address going and moves byte blocks over it, with one hidden
 * window shared by the terminals. Each terminal claims its own message number, by which the window
 * finds the terminal a socket event is for. Start opens the socket, but Receive and SendQueued do
 * nothing until the connect event sets m_connected. Socket events and the poll timer both drive
 * those two. A lost connection goes through Close and back to Start, at once or after the retry
 * delay.
 */
#include "instrument/link/TCPTermFE.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "instrument/link/LinkWindow.h"
#include "platform/net/Socket.h"
#include "platform/win/WindowSystem.h"

namespace net = platform::net;
namespace win = platform::win;

namespace {

constexpr char16_t kWindowClass[] = u"HARVEL_TCPTERM";
constexpr int32_t kConnectPollMs = 1000;
constexpr int32_t kSendPollMs = 100;

struct STerminals {
  std::vector<CTCPTermFE*> list;
  win::Hwnd window = win::kNoWindow;
};

STerminals& Terminals() {
  static STerminals terminals;
  return terminals;
}

win::Hwnd HiddenWindow() {
  return LinkMessageWindow(Terminals().window, kWindowClass, u"TCP Term Window", [](const win::Message& m) {
    for (CTCPTermFE* terminal : Terminals().list)
      if (terminal->GetMessageNumber() == m.msg) {
        terminal->OnSocketEvent(m.wParam, m.lParam);
        // Leaves the loop at once: observers called from the handler may have changed the list
        // being walked.
        break;
      }
  });
}

}  // namespace

CTCPTermFE::CTCPTermFE(const CStr& address, uint16_t port, uint32_t pollMs)
    : m_address(address), m_port(port), m_pollMs(pollMs) {
  STerminals& terminals = Terminals();
  HiddenWindow();
  // Takes the lowest number that no living terminal holds: with 1144 and 1145 in use this one gets
  // 1146. With all 20 taken, m_message stays 0 and Start refuses to connect.
  for (unsigned number = kFirstMessage; number <= kLastMessage && m_message == 0; ++number)
    if (std::none_of(terminals.list.begin(), terminals.list.end(),
                     [number](const CTCPTermFE* t) { return t->m_message == number; }))
      m_message = number;
  terminals.list.push_back(this);
  m_pollTimer.SetCallback([this] { OnPollTimer(); });
  m_retryTimer.SetCallback([this] { (void)Start(); });
}

CTCPTermFE::~CTCPTermFE() {
  // The observers go first, so that Close does not call them from a terminal being destroyed.
  m_observers.clear();
  Close();
  STerminals& terminals = Terminals();
  terminals.list.erase(std::remove(terminals.list.begin(), terminals.list.end(), this), terminals.list.end());
}

bool CTCPTermFE::Start() {
  m_retryTimer.Stop();
  if (m_socket != net::kNoSocket) {
    // Event mask 0 ends the notifications before the socket is closed; messages already posted are
    // turned away by the token check in OnSocketEvent.
    net::AsyncSelect(m_socket, HiddenWindow(), m_message, 0);
    LogSocketError(net::CloseSocket(m_socket), kSockCloseSocket);
    m_socket = net::kNoSocket;
    m_token = 0;
  }
  m_connected = false;
  uint32_t address = 0;
  if (m_message == 0 || !net::ParseIPv4(m_address.ToUtf8(), address) || address == 0) return false;
  int error = 0;
  m_socket = net::TcpSocket(error);
  if (m_socket == net::kNoSocket) {
    LogSocketError(error, kSockSocket);
    // Observers are called from a copy of the list, so that one adding or removing itself during
    // the call does not upset the loop.
    for (CObserver* o : std::vector<CObserver*>(m_observers)) o->OnTerminalFailed(0);
    return false;
  }
  m_token = net::AsyncSelect(m_socket, HiddenWindow(), m_message, net::kAllEvents);
  const int result = net::Connect(m_socket, address, m_port);
  // Would-block is the normal answer of a connect still under way, so it is not logged; the
  // outcome comes later as the connect event.
  if (result != 0 && result != net::WouldBlockCode()) LogSocketError(result, kSockConnect);
  m_pollTimer.Start(kConnectPollMs);
  return true;
}

void CTCPTermFE::Close() {
  m_pollTimer.Stop();
  m_retryTimer.Stop();
  const bool had = m_socket != net::kNoSocket;
  if (had) {
    net::AsyncSelect(m_socket, HiddenWindow(), m_message, 0);
    LogSocketError(net::CloseSocket(m_socket), kSockCloseSocket);
    m_socket = net::kNoSocket;
    m_token = 0;
  }
  m_connected = false;
  // Reported only when a socket was open, so a second Close is silent; an attempt that never
  // connected is reported too.
  if (had)
    for (CObserver* o : std::vector<CObserver*>(m_observers)) o->OnTerminalClosed();
}

bool CTCPTermFE::Send(const uint8_t* data, uint32_t size) {
  // The block is copied, so the caller may release it on return. Close leaves the queue alone:
  // blocks sent while unconnected wait here for the next connection unless ClearSendQueue drops
  // them.
  m_queue.emplace_back(data, data + size);
  SendQueued();
  return true;
}

void CTCPTermFE::AddObserver(CObserver* observer) {
  if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return;
  m_observers.push_back(observer);
  if (m_connected) observer->OnTerminalConnected();
}

void CTCPTermFE::RemoveObserver(CObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CTCPTermFE::OnSocketEvent(uintptr_t token, intptr_t lParam) {
  if (m_socket == net::kNoSocket || token != m_token) return;  // an event of a socket already closed
  // Winsock packs the event into the low word of lParam and its error code into the high word.
  const unsigned event = win::LoWord(static_cast<uintptr_t>(lParam));
  const int32_t error = static_cast<int32_t>(win::HiWord(static_cast<uintptr_t>(lParam)));
  switch (event) {
    case net::kEventRead: Receive(); break;
    case net::kEventWrite: SendQueued(); break;
    case net::kEventConnect:
      if (error == 0) {
        LogSocketError(net::SetNoDelay(m_socket), kSockSetSockOpt);
        m_connected = true;
        for (CObserver* o : std::vector<CObserver*>(m_observers)) o->OnTerminalConnected();
        break;
      }
      Restart();
      break;
    case net::kEventClose: Restart(); break;
    default: break;
  }
}

void CTCPTermFE::Restart() {
  // A refused connection is tried again a second later: at once it would keep the loop busy.
  Close();
  // Must follow Close, which stops this timer as well.
  m_retryTimer.Start(kRetryMs);
}

void CTCPTermFE::ReportError(int32_t error) {
  const CStr text = SocketErrorText(error);
  for (CObserver* o : std::vector<CObserver*>(m_observers)) o->OnTerminalMessage(text);
  Close();
  (void)Start();
}

void CTCPTermFE::Receive() {
  if (!m_connected) return;
  std::vector<uint8_t> block;
  for (;;) {
    uint32_t waiting = 0;
    if (int error = net::BytesWaiting(m_socket, waiting)) {
      LogSocketError(error, kSockIoctlSocket);
      break;
    }
    // Caps one block at kReadBlock. With 100000 bytes waiting, at most 65536 are taken now and the
    // rest is left for a later read event or poll.
    if (waiting == 0 || block.size() >= kReadBlock) break;
    const size_t at = block.size();
    block.resize(at + std::min<size_t>(waiting, kReadBlock - at));
    int error = 0;
    const long n = net::Recv(m_socket, block.data() + at, block.size() - at, error);
    if (n < 0 && error == net::WouldBlockCode()) {
      block.resize(at);
      break;
    }
    if (n <= 0) {
      block.resize(at);
      if (n < 0) LogSocketError(error, kSockRecv);
      // Bytes read before the end or the error still reach the observers, before the connection is
      // torn down.
      if (!block.empty())
        for (CObserver* o : std::vector<CObserver*>(m_observers))
          o->OnTerminalData(block.data(), static_cast<uint32_t>(block.size()));
      // An error reconnects at once through ReportError; an orderly end waits for the retry delay.
      if (n < 0) return ReportError(error);
      return Restart();
    }
    // Recv may fill less than was asked for; the unused tail is cut off so that observers never
    // see it as data.
    block.resize(at + static_cast<size_t>(n));
  }
  if (!block.empty())
    for (CObserver* o : std::vector<CObserver*>(m_observers))
      o->OnTerminalData(block.data(), static_cast<uint32_t>(block.size()));
}

void CTCPTermFE::SendQueued() {
  if (!m_connected) return;
  while (!m_queue.empty()) {
    std::vector<uint8_t>& front = m_queue.front();
    int error = 0;
    // An empty block skips the socket; its 0 equals its size, so it is simply popped.
    const long n = front.empty() ? 0 : net::Send(m_socket, front.data(), front.size(), error, true);
    if (n < 0) {
      if (error == net::WouldBlockCode()) break;  // the write event resumes
      LogSocketError(error, kSockSend);
      return ReportError(error);
    }
    // A send may take only part of a block: if 4 of 10 bytes went, the last 6 stay in front and
    // the byte order holds.
    if (static_cast<size_t>(n) == front.size())
      m_queue.pop_front();
    else
      front.erase(front.begin(), front.begin() + n);
  }
  // While data is left the timer is started only when idle, so that repeated Send calls do not
  // keep restarting it. Once the queue is empty the caller's poll interval applies; an interval of
  // 0 sets nothing new.
  if (!m_queue.empty() && !m_pollTimer.IsActive())
    m_pollTimer.Start(kSendPollMs);
  else if (m_queue.empty() && m_pollMs != 0)
    m_pollTimer.Start(static_cast<int32_t>(m_pollMs));
}

void CTCPTermFE::OnPollTimer() {
  // If sending fails, ReportError has already dropped the connection and Receive returns at once.
  SendQueued();
  Receive();
}
