// Tests of the instrument link over real sockets: a private network namespace per test body, the
// simulated analyzer (tools/instrument-peer.py) as a child process, and a driver that runs the window
// layer's loop on a fake clock, moving the clock only when nothing else can happen.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "instrument/link/CommTransport.h"
#include "platform/os/Clock.h"

namespace testsupport {

// Runs body in a child process in a new user and network namespace with the loopback interface up and a
// broadcast route on it (unless broadcastRoute is false). Answers whether the child passed.
bool RunInNetNamespace(const std::function<void()>& body, bool broadcastRoute = true);
// Runs a command (argument array, no shell); answers its exit status.
int RunCommand(const std::vector<std::string>& argv);
// The output of a command.
std::string CommandOutput(const std::vector<std::string>& argv);

// A TCP socket listening at that port of 127.0.0.1 (flags as for socket(), e.g. SOCK_NONBLOCK); -1 if
// the port is taken.
inline int ListenLoopback(uint16_t port, int flags = 0) {
  const int s = ::socket(AF_INET, SOCK_STREAM | flags, 0);
  const int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 1) != 0) return -1;
  return s;
}

// The far side of one channel: keeps each message it receives, sends what a test gives (kept until it goes).
struct CapturingChannel : CCommTransport {
  CapturingChannel(CCommDataLink* link, int32_t channel) : CCommTransport(link, channel, false) {}
  struct SMessage {
    uint8_t type;
    std::vector<uint8_t> data;
  };
  std::vector<SMessage> got;
  void Answer(uint8_t type, std::vector<uint8_t> data) {
    out.push_back(std::make_unique<std::vector<uint8_t>>(std::move(data)));
    SendMessage(type, out.back()->data(), static_cast<uint32_t>(out.back()->size()));
  }
  // Size bytes of 0x11.
  void Answer(uint8_t type, uint32_t size) { Answer(type, std::vector<uint8_t>(size, uint8_t{0x11})); }

 protected:
  uint8_t* GetReceiveBuffer(uint8_t, uint32_t size) override {
    buffer.assign(size, 0);
    return buffer.data();
  }
  void OnMessage(uint8_t type, uint8_t* data, uint32_t size) override {
    got.push_back({type, data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + size)});
  }

 private:
  std::vector<std::unique_ptr<std::vector<uint8_t>>> out;
  std::vector<uint8_t> buffer;
};

// The byte fixtures a python script prints as lines of a name and hex bytes.
std::map<std::string, std::vector<uint8_t>> LoadByteFixtures(const std::string& script);

// One event line of the peer, its fields as texts (numbers as written).
struct PeerEvent {
  std::map<std::string, std::string> fields;
  std::string Get(const std::string& key) const;
  long Int(const std::string& key) const;
};

class PeerProcess {
 public:
  // The peer script is tools/instrument-peer.py unless another (a path under the source folder) is given.
  explicit PeerProcess(std::vector<std::string> args = {}, const std::string& script = "tools/instrument-peer.py");
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  void Command(const std::string& json);
  // Takes the event lines that have come, waiting up to ms for the first.
  bool Poll(int ms);
  // Waits (real time, at most ms) for an event of that name after those already taken.
  bool WaitFor(const std::string& ev, int ms = 2000);
  std::vector<PeerEvent> Events(const std::string& ev) const;
  std::vector<PeerEvent> events;
  uint64_t received = 0;

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string partial_;
};

class LinkDriver {
 public:
  LinkDriver(platform::clock::FakeClock& clock, PeerProcess* peer);
  // Serves posted messages and socket events, and moves the fake clock 100 ms at a time (running the
  // due timers) only when no message is queued, no socket has an event, the peer has confirmed every
  // byte sent (2 s of real time at most, else a failure) and has reported nothing since the sockets were
  // looked at. Answers whether done() held within maxMs of fake time.
  bool RunUntil(const std::function<bool()>& done, uint32_t maxMs);
  // Runs for ms of fake time.
  void Run(uint32_t ms) {
    RunUntil([] { return false; }, ms);
  }
  // Bytes sent on a connection that the peer dropped never reach it: counts from here on.
  void Rebase();
  bool Failed() const { return failed_; }
  // Called in every pass (a side of a link that is not on the loop); answers whether it did work.
  void SetPoller(std::function<bool()> poller) { poller_ = std::move(poller); }
  // The peer stamps the frames it reads with the fake clock from here on.
  void GivePeerTheClock();
  // One pass of the loop as RunUntil makes it (the input driver of a modal loop); false when it failed.
  bool Step();

 private:
  enum class EPass { kWork, kWaiting, kIdle, kFailed };
  EPass Pass();
  void Advance();

  platform::clock::FakeClock& clock_;
  PeerProcess* peer_;
  uint64_t base_ = 0;
  bool failed_ = false;
  std::function<bool()> poller_;
  bool peerClock_ = false;
  std::chrono::steady_clock::time_point waitStart_;
};

}  // namespace testsupport
