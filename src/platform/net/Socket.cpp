/*
 * Wraps non-blocking IPv4 sockets and reports their readiness as window messages. AsyncSelect
 * records in a shared table who wants which events; ServiceSockets polls the sockets in it, posts
 * what it finds and disarms it, and Recv or a Send that would block arms it again. AttachToLoop
 * makes the window system's loop drive this. Connect marks only a socket already in the table, so
 * select before connecting. Addresses and ports cross the interface in host byte order, and errors
 * are errno values with 0 for success.
 */
#include "platform/net/Socket.h"

#include <cerrno>
#include <map>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/win/WindowSystem.h"

namespace platform::net {

namespace {

// The armed flags make each event come once: a posted read or write is not repeated until the
// owner has used the socket again.
struct Selection {
  win::Hwnd window = win::kNoWindow;
  unsigned message = 0;
  unsigned mask = 0;
  uint32_t token = 0;
  bool connecting = false;
  bool readArmed = true;
  bool writeArmed = false;
  bool closed = false;  // the close (or a failed connect) was posted: nothing more
  // The last look found the socket ready with nothing to post (a hang-up while the read is not armed):
  // not waited on until it is used again, so that a waiting loop does not spin on it.
  bool quiet = false;
};

std::map<SocketId, Selection>& Selections() {
  static std::map<SocketId, Selection> table;
  return table;
}

uint32_t g_nextToken = 1;
uint64_t g_bytesSent = 0;

sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

SocketId MakeSocket(int type, int& error) {
  const int s = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  error = s < 0 ? errno : 0;
  return s < 0 ? kNoSocket : s;
}

// Reading SO_ERROR also clears it, so the result has to be kept: a second call would report 0.
int SocketError(SocketId s) {
  int value = 0;
  socklen_t length = sizeof value;
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &value, &length) != 0) return errno;
  return value;
}

// A connection to a local port of the ephemeral range with no listener can take that very port as its own
// end and connect to itself (TCP simultaneous open): nothing answers there, so it counts as refused.
int ConnectResult(SocketId s, int error) {
  // Both ends are compared by address and port; if either query fails, the connection counts as an
  // ordinary one.
  if (error != 0) return error;
  sockaddr_in local{}, remote{};
  socklen_t localLength = sizeof local, remoteLength = sizeof remote;
  const bool itself = ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
                      ::getpeername(s, reinterpret_cast<sockaddr*>(&remote), &remoteLength) == 0 &&
                      local.sin_port == remote.sin_port && local.sin_addr.s_addr == remote.sin_addr.s_addr;
  return itself ? ECONNREFUSED : 0;
}

void Post(const Selection& sel, unsigned event, int error) {
  // Events outside the mask are dropped silently, while the callers still update their flags as if
  // they had been posted.
  if (!(sel.mask & event)) return;
  win::System().PostMessage(sel.window, sel.message, sel.token, win::MakeLParam(static_cast<int>(event), error));
}

}  // namespace

int WouldBlockCode() { return EWOULDBLOCK; }

SocketId TcpSocket(int& error) { return MakeSocket(SOCK_STREAM, error); }
SocketId UdpSocket(int& error) { return MakeSocket(SOCK_DGRAM, error); }

int CloseSocket(SocketId s) {
  if (s == kNoSocket) return EBADF;
  // Erased before the close, because the system may hand the same number to the next socket, which
  // would then inherit this selection.
  Selections().erase(s);
  return ::close(s) == 0 ? 0 : errno;
}

int SetNoDelay(SocketId s) {
  const int on = 1;
  return ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0 ? 0 : errno;
}

int SetBroadcast(SocketId s) {
  const int on = 1;
  return ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 ? 0 : errno;
}

int Bind(SocketId s, uint32_t address, uint16_t port) {
  // Lets a port be bound again while old connections on it are still winding down. Its result is
  // ignored; bind decides.
  const int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in a = Address(address, port);
  return ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
}

int Connect(SocketId s, uint32_t address, uint16_t port) {
  const sockaddr_in a = Address(address, port);
  int error = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
  // A connect under way is reported as EWOULDBLOCK, and its outcome comes later through
  // ServiceSockets. Any other result is final.
  error = error == EINPROGRESS ? EWOULDBLOCK : ConnectResult(s, error);
  auto it = Selections().find(s);
  if (it != Selections().end()) {
    Selection& sel = it->second;
    sel.quiet = false;
    if (error == EWOULDBLOCK) {
      sel.connecting = true;
    } else {
      // Completed or failed at once: the connect event still comes through the loop.
      Post(sel, kEventConnect, error);
      if (error == 0) Post(sel, kEventWrite, 0);
      sel.closed = error != 0;
    }
  }
  return error;
}

// MSG_NOSIGNAL turns writing to a closed connection into an error code instead of a SIGPIPE, which
// would by default end the process.
long Send(SocketId s, const void* data, size_t size, int& error, bool dontRoute) {
  const long n = ::send(s, data, size, MSG_NOSIGNAL | (dontRoute ? MSG_DONTROUTE : 0));
  error = n < 0 ? errno : 0;
  if (n > 0) g_bytesSent += static_cast<uint64_t>(n);
  if (n < 0 && (error == EWOULDBLOCK || error == EAGAIN)) {
    error = EWOULDBLOCK;
    auto it = Selections().find(s);
    if (it != Selections().end()) {
      // A write event is wanted only after the socket refused data; armed all the time, poll would
      // return at once on nearly every call.
      it->second.writeArmed = true;
      it->second.quiet = false;
    }
  }
  return n;
}

long Recv(SocketId s, void* data, size_t size, int& error) {
  const long n = ::recv(s, data, size, 0);
  error = n < 0 ? errno : 0;
  if (error == EAGAIN) error = EWOULDBLOCK;
  auto it = Selections().find(s);
  if (it != Selections().end()) {
    // Re-armed whatever recv answered, so data left in the buffer leads to another read event.
    it->second.readArmed = true;
    it->second.quiet = false;
  }
  return n;
}

long SendTo(SocketId s, const void* data, size_t size, uint32_t address, uint16_t port, int& error) {
  const sockaddr_in a = Address(address, port);
  const long n = ::sendto(s, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  error = n < 0 ? errno : 0;
  return n;
}

int BytesWaiting(SocketId s, uint32_t& count) {
  int n = 0;
  if (::ioctl(s, FIONREAD, &n) != 0) {
    count = 0;
    return errno;
  }
  count = n < 0 ? 0u : static_cast<uint32_t>(n);
  return 0;
}

// A mask of 0 cancels the selection. Any other call replaces the old one, with fresh flags and a
// new token; the token travels in each message and tells this selection's messages from those of
// an earlier one.
uint32_t AsyncSelect(SocketId s, win::Hwnd window, unsigned message, unsigned mask) {
  if (mask == 0) {
    Selections().erase(s);
    return 0;
  }
  Selection sel;
  sel.window = window;
  sel.message = message;
  sel.mask = mask;
  sel.token = g_nextToken++;
  // After wrapping, 0 is skipped, as it is the answer for a cancelled selection.
  if (g_nextToken == 0) g_nextToken = 1;
  Selections()[s] = sel;
  return sel.token;
}

namespace {
short WantedEvents(const Selection& sel) {
  if (sel.closed) return 0;
  // The end of a connection attempt shows as writable, so nothing else is asked for until then.
  if (sel.connecting) return POLLOUT;
  short events = 0;
  if (sel.readArmed) events |= POLLIN | POLLRDHUP;
  if (sel.writeArmed) events |= POLLOUT;
  return events;
}

}  // namespace

int ServiceSockets(int timeoutMs) {
  std::vector<pollfd> fds;
  for (const auto& [s, sel] : Selections())
    if (const short events = WantedEvents(sel)) fds.push_back(pollfd{s, events, 0});
  // With nothing to watch it returns at once, whatever the timeout.
  if (fds.empty()) return 0;
  if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
  int posted = 0;
  for (const pollfd& p : fds) {
    if (p.revents == 0) continue;
    // The poll list is a snapshot, so an entry no longer in the table is passed over.
    auto it = Selections().find(p.fd);
    if (it == Selections().end()) continue;
    Selection& sel = it->second;
    const int before = posted;
    sel.quiet = false;
    if (sel.connecting) {
      const int error = ConnectResult(p.fd, SocketError(p.fd));
      sel.connecting = false;
      Post(sel, kEventConnect, error);
      ++posted;
      // A new connection can take data, so connect is followed by one write event; a failed
      // attempt ends the selection's events.
      if (error == 0) {
        Post(sel, kEventWrite, 0);
      } else {
        sel.closed = true;
      }
      continue;
    }
    if (p.revents & POLLERR) {
      sel.closed = true;
      Post(sel, kEventClose, SocketError(p.fd));
      ++posted;
      continue;
    }
    if (sel.readArmed && (p.revents & (POLLIN | POLLRDHUP | POLLHUP))) {
      char probe = 0;
      // Peeks at one byte without taking it: data means read, 0 an orderly close, an error a
      // failed connection. When the peer sends and then hangs up, the read events come first, and
      // the close only once Recv has emptied the buffer.
      const long n = ::recv(p.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n > 0) {
        sel.readArmed = false;
        Post(sel, kEventRead, 0);
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        sel.closed = true;
        Post(sel, kEventClose, n == 0 ? 0 : errno);
      }
      ++posted;
    }
    if (!sel.closed && sel.writeArmed && (p.revents & POLLOUT)) {
      sel.writeArmed = false;
      Post(sel, kEventWrite, 0);
      ++posted;
    }
    // poll reports a hang-up unasked, so a socket armed only for writing can turn up here with
    // nothing to post.
    sel.quiet = posted == before;
  }
  return posted;
}

namespace {
void WantedDescriptors(std::vector<win::WindowSystem::WaitDescriptor>& out) {
  for (const auto& [s, sel] : Selections()) {
    // Quiet sockets are left out of the loop's wait only; ServiceSockets still polls them on its
    // next call.
    const short events = sel.quiet ? 0 : WantedEvents(sel);
    if (events != 0) out.push_back({s, (events & POLLIN) != 0, (events & POLLOUT) != 0});
  }
}
}  // namespace

uint64_t TotalBytesSent() { return g_bytesSent; }

void AttachToLoop(win::WindowSystem& system) {
  // Remembers the last system attached, so repeated calls with the same one do not add the hooks
  // twice.
  static win::WindowSystem* attached = nullptr;
  if (attached == &system) return;
  attached = &system;
  system.AddIdleHook([](long) {
    ServiceSockets(0);
    return false;
  });
  system.AddTickHook([] { ServiceSockets(0); });
  // A loop that waits for input wakes when a socket has an event.
  system.SetDescriptorSource(WantedDescriptors, [] { ServiceSockets(0); });
}

bool ParseIPv4(std::string_view text, uint32_t& address) {
  uint32_t value = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
    const size_t start = at;
    uint32_t number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3)
      number = number * 10 + static_cast<uint32_t>(text[at++] - '0');
    if (at == start || number > 255) return false;
    value = (value << 8) | number;
  }
  if (at != text.size()) return false;
  address = value;
  return true;
}

// Loopback is included, and an interface with several addresses gives several entries. A failed
// query gives an empty list.
std::vector<uint32_t> LocalIPv4Addresses() {
  std::vector<uint32_t> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next)
    if (a->ifa_addr != nullptr && a->ifa_addr->sa_family == AF_INET)
      out.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr));
  ::freeifaddrs(list);
  return out;
}

}  // namespace platform::net
