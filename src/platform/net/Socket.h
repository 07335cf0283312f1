// Non-blocking IPv4 sockets whose events reach a window of the window layer as posted messages, the way
// asynchronous socket selection works: read, write, connect and close, each posted once until the socket
// is used again (a read re-arms the read event, a send that would block re-arms the write event).
// Error codes are the system's errno values; 0 is success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::win {
class WindowSystem;
}

namespace platform::net {

using SocketId = int;
inline constexpr SocketId kNoSocket = -1;

// The would-block code the calls answer (EWOULDBLOCK).
int WouldBlockCode();

// Events, in the low word of a posted message's lParam (the error code in its high word); wParam is the
// selection token that AsyncSelect answered.
enum SocketEvent : unsigned { kEventRead = 0x01, kEventWrite = 0x02, kEventConnect = 0x10, kEventClose = 0x20 };
inline constexpr unsigned kAllEvents = kEventRead | kEventWrite | kEventConnect | kEventClose;

SocketId TcpSocket(int& error);
SocketId UdpSocket(int& error);
int CloseSocket(SocketId s);
int SetNoDelay(SocketId s);
int SetBroadcast(SocketId s);
// Binds to an address (host order; 0 any) and port.
int Bind(SocketId s, uint32_t address, uint16_t port);
// Starts a connection; answers 0 when it completed at once, WouldBlockCode() while it is pending. A
// connection that reached its own end (a local port of the ephemeral range) is refused (ECONNREFUSED).
int Connect(SocketId s, uint32_t address, uint16_t port);
// Bytes taken, or -1 with the error. Sends never raise SIGPIPE.
long Send(SocketId s, const void* data, size_t size, int& error, bool dontRoute = false);
// Bytes read (0: the peer closed), or -1 with the error.
long Recv(SocketId s, void* data, size_t size, int& error);
long SendTo(SocketId s, const void* data, size_t size, uint32_t address, uint16_t port, int& error);
// Bytes waiting to be read.
int BytesWaiting(SocketId s, uint32_t& count);

// Selects the events of the mask for (window, message); mask 0 cancels the selection. Answers the token
// that the posted messages carry (0 when cancelled), so that an event of a closed socket is told apart
// from one of a new socket with the same number.
uint32_t AsyncSelect(SocketId s, win::Hwnd window, unsigned message, unsigned mask);

// Looks at every selected socket (waiting at most timeoutMs for one to have an event) and posts the
// events due. Answers how many were posted.
int ServiceSockets(int timeoutMs);
// Bytes handed to the system by Send since the start (for the test driver's check that a peer saw all).
uint64_t TotalBytesSent();
// Services the sockets from the loop's idle passes and its 100 ms tick (once per window system).
void AttachToLoop(win::WindowSystem& system);

// "%d.%d.%d.%d" with each number 0 to 255 and nothing after; host order.
bool ParseIPv4(std::string_view text, uint32_t& address);
// The computer's own IPv4 addresses (host order).
std::vector<uint32_t> LocalIPv4Addresses();
// Deletes the neighbour (ARP) entries of the address on every interface; 0 when one was deleted or
// there was none, else the error of the kernel.
int DeleteNeighbourEntry(uint32_t address);

}  // namespace platform::net
