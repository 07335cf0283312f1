// The analyzer's side of a TCP link for tests: a physical layer on a connection accepted at a port of
// 127.0.0.1, polled by the test's driver; its sends complete at the next poll.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/CommDataLink.h"
#include "instrument/link/CommPhysical.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "platform/net/Socket.h"

class ServedLink : public CCommPhysical {
 public:
  explicit ServedLink(uint16_t port) : listener_(testsupport::ListenLoopback(port, SOCK_NONBLOCK)) {}
  ~ServedLink() override {
    if (conn_ >= 0) ::close(conn_);
    ::close(listener_);
  }

  bool Poll() {
    bool work = false;
    if (cutPending_) {
      cutPending_ = false;
      if (onCut_) onCut_();
      work = true;
    }
    if (conn_ < 0) {
      conn_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
      if (conn_ < 0) return false;
      const int on = 1;
      ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      sentBase_ = platform::net::TotalBytesSent();
      readSinceAccept_ = 0;
      work = true;
    }
    uint8_t chunk[65536];
    long n;
    while ((n = ::recv(conn_, chunk, sizeof chunk, 0)) > 0) {
      in_.insert(in_.end(), chunk, chunk + n);
      received_.insert(received_.end(), chunk, chunk + n);
      readSinceAccept_ += static_cast<uint64_t>(n);
      work = true;
    }
    // Bytes still on their way through the loopback (either way) are work to wait for, not idle time in which
    // the fake clock may move on; bytes that stay on their way for long are taken as lost with a dropped link.
    if (!work && InFlight()) {
      const auto now = std::chrono::steady_clock::now();
      if (!inFlightSince_) inFlightSince_ = now;
      if (now - *inFlightSince_ < std::chrono::milliseconds(500)) return true;
    } else {
      inFlightSince_.reset();
    }
    while (in_.size() >= 2) {
      const size_t length = static_cast<size_t>(in_[0] | (in_[1] << 8));
      if (length < 2 || length > kFrameRoom || in_.size() < length) break;
      uint8_t* slot = BeginWrite();
      if (slot == nullptr) break;
      std::memcpy(slot, in_.data() + 2, length - 2);
      in_.erase(in_.begin(), in_.begin() + static_cast<long>(length));
      CommitWrite(static_cast<uint16_t>(length - 2));
      work = true;
    }
    if (completePending_) {
      completePending_ = false;
      NotifySendComplete();
      work = true;
    }
    return work;
  }

  void SendFrame(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
                 const uint8_t* piece2, uint16_t length2) override {
    if (conn_ < 0) return;
    const bool cut = cutType_ >= 0 && length1 != 0 && piece1[0] == cutType_ && ((header[3] >> 2) & 0x1F) == 1;
    std::vector<uint8_t> frame(2);
    const uint16_t total = static_cast<uint16_t>(2 + headerLength + length1 + length2);
    frame[0] = static_cast<uint8_t>(total);
    frame[1] = static_cast<uint8_t>(total >> 8);
    for (auto [p, len] : {std::pair{header, headerLength}, std::pair{piece1, length1}, std::pair{piece2, length2}})
      if (len != 0) frame.insert(frame.end(), p, p + len);
    if (cut) return Cut(frame);
    size_t sent = 0;
    while (sent < frame.size()) {
      const long n = ::send(conn_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN) return;
      if (n > 0) sent += static_cast<size_t>(n);
    }
    completePending_ = true;
  }
  void AbortSend() override { completePending_ = false; }
  // The next frame of this end that begins a message of that type on channel 1 is cut: half of it goes, then
  // the connection ends (reset: with RST, else FIN); onCut runs at the next poll, and the next connection
  // is accepted as the first was.
  void CutAt(uint8_t type, bool reset, std::function<void()> onCut) {
    cutType_ = type;
    cutReset_ = reset;
    onCut_ = std::move(onCut);
  }
  // The count of bytes received when the cut came (0 before it).
  size_t ReceivedAtCut() const { return receivedAtCut_; }
  // Every byte the program sent, in order (frames with their length words).
  const std::vector<uint8_t>& Received() const { return received_; }

 private:
  int listener_ = -1;
  int conn_ = -1;
  std::vector<uint8_t> in_;
  std::vector<uint8_t> received_;
  bool completePending_ = false;
  int cutType_ = -1;
  bool cutReset_ = false;
  bool cutPending_ = false;
  size_t receivedAtCut_ = 0;
  std::function<void()> onCut_;
  uint64_t sentBase_ = 0;         // the program's bytes sent when this connection was accepted
  uint64_t readSinceAccept_ = 0;  // bytes read from this connection
  std::optional<std::chrono::steady_clock::time_point> inFlightSince_;

  bool InFlight() const {
    if (conn_ < 0) return false;
    int queued = 0;
    if (::ioctl(conn_, SIOCOUTQ, &queued) == 0 && queued > 0) return true;
    return platform::net::TotalBytesSent() - sentBase_ > readSinceAccept_;
  }

  void Cut(const std::vector<uint8_t>& frame) {
    cutType_ = -1;
    ::send(conn_, frame.data(), frame.size() / 2, MSG_NOSIGNAL);
    if (cutReset_) {
      const linger abort{1, 0};
      ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(conn_);
    conn_ = -1;
    in_.clear();
    receivedAtCut_ = received_.size();
    cutPending_ = true;
  }
};

// Both ends of a loopback TCP link at a port: the unit's data link on the served end, and the program's data
// link on a TCP layer that Connect joins to it.
struct ServedTcpLink {
  explicit ServedTcpLink(uint16_t port) : port_(port), served(port) {}
  // True once the program's end runs (the driver polls the served end from here on).
  bool Connect(testsupport::LinkDriver& driver, const CStr& model, const CStr& serial) {
    tcp.Configure(model, serial, u"127.0.0.1", port_, u"");
    driver.SetPoller([this] { return served.Poll(); });
    tcp.StartConnect();
    return driver.RunUntil([this] { return tcp.GetState() == CCommPhysicalTCP::kConnected && !link.IsResetPending(); },
                           20000);
  }

  // The analyzer's answer of that type is cut by the end of its connection; its data link starts afresh.
  void CutAt(uint8_t type, bool reset) {
    served.CutAt(type, reset, [this] { unitLink.ResetState(true); });
  }

  uint16_t port_;
  ServedLink served;
  CCommDataLink unitLink{&served};
  CCommPhysicalTCP tcp{nullptr};
  CCommDataLink link{&tcp};
};
