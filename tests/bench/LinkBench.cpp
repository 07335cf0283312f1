// The analysis block (request 16, 170,392 bytes), one after the other, through the instrument link on loopback (data
// link, transport, TCP link, the loop's socket events) against the same bytes written raw to a TCP socket. Both run in
// a child process in a private network namespace (the link broadcasts its address datagram); the link must stay within
// twice the raw time, by the medians of the rounds and of the iterations. Also a status request to its handled answer
// through the program's loop (the presentation backend's wait, offscreen), median under 2 ms.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/runtime/TickTimer.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/link/DeviceK614.h"
#include "platform/desktop/Presenter.h"
#include "platform/net/Socket.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"

namespace {

constexpr int kTransfers = 50;
constexpr int kRounds = 5;
constexpr uint16_t kLinkPort = 1040, kRawPort = 1041;

// The analyzer's side: acknowledges the connection's reset request and counts the bytes it reads.
struct Receiver {
  explicit Receiver(uint16_t port, bool acknowledge) : listener(testsupport::ListenLoopback(port)), ack(acknowledge) {
    thread = std::thread([this] { Run(); });
  }
  ~Receiver() {
    ::shutdown(listener, SHUT_RDWR);
    if (conn >= 0) ::shutdown(conn, SHUT_RDWR);
    thread.join();
    ::close(listener);
    if (conn >= 0) ::close(conn);
  }
  void Run() {
    conn = ::accept(listener, nullptr, nullptr);
    if (conn < 0) return;
    std::vector<uint8_t> buffer(1 << 16);
    std::vector<uint8_t> pending;
    long n;
    while ((n = ::recv(conn, buffer.data(), buffer.size(), 0)) > 0) {
      received += static_cast<uint64_t>(n);
      if (!ack) continue;
      pending.insert(pending.end(), buffer.begin(), buffer.begin() + n);
      while (pending.size() >= 6) {
        const size_t length = static_cast<size_t>(pending[0] | (pending[1] << 8));
        if (pending.size() < length || length < 6) break;
        if (pending[4] == 0xE0 && pending[5] == 0x03) {
          const uint8_t reply[6] = {6, 0, 0, 0, 0xFF, 0x03};
          ::send(conn, reply, sizeof reply, MSG_NOSIGNAL);
          ack = false;  // the handshake of the connection: from here on the bytes are only counted
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
      }
    }
  }
  int listener;
  bool ack;
  int conn = -1;
  std::atomic<uint64_t> received{0};
  std::thread thread;
};

void WaitFor(const std::atomic<uint64_t>& received, uint64_t total) {
  while (received.load() < total) platform::net::ServiceSockets(0);
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / kTransfers;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Connects the link to the receiver at kLinkPort on the fake clock; false when it did not come up.
bool ConnectLink(platform::clock::FakeClock& clock, CCommPhysicalTCP& tcp, CCommDataLink& link) {
  platform::win::WindowSystem& system = platform::win::System();
  tcp.Configure(u"K618", u"SN01", u"127.0.0.1", kLinkPort, u"");
  tcp.StartConnect();
  for (int i = 0; i < 2000 && (tcp.GetState() != CCommPhysicalTCP::kConnected || link.IsResetPending()); ++i) {
    platform::net::ServiceSockets(1);
    system.DispatchPending();
    clock.Advance(100);
    TickTimerService();
  }
  return tcp.GetState() == CCommPhysicalTCP::kConnected && !link.IsResetPending();
}

// In the namespace: the time of one transfer through the link and raw, in nanoseconds, the median of a few
// rounds each, the two taking turns (the machine may be busy with other work, and both see it alike).
bool Measure(double& linkNs, double& rawNs) {
  platform::clock::FakeClock clock(1000, 1700000000);
  platform::win::WindowSystem& system = platform::win::System();
  std::vector<uint8_t> block(NAnalyzer::kAnalysisBlockSize, 0x5A);
  block[0] = 1;
  block[1] = 0;
  std::vector<double> linkRounds, rawRounds;
  Receiver receiver(kLinkPort, true);
  CCommPhysicalTCP tcp(nullptr);
  CCommDataLink link(&tcp);
  CDeviceK614 device(&link);
  if (!ConnectLink(clock, tcp, link)) return false;
  Receiver raw(kRawPort, false);
  int error = 0;
  const int s = platform::net::TcpSocket(error);
  platform::net::Connect(s, 0x7F000001, kRawPort);
  ::usleep(10000);
  // Each block: 167 frames of 6 bytes of header and the chunk, and the 5-byte message header.
  const uint64_t perBlock = NAnalyzer::kAnalysisBlockSize + 5 + 167 * 6;
  for (int round = 0; round < kRounds; ++round) {
    uint64_t start = receiver.received.load();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTransfers; ++i) {
      device.RequestAnalysis(block.data(), nullptr);
      while (receiver.received.load() < start + (i + 1) * perBlock)
        if (platform::net::ServiceSockets(0) + system.DispatchPending() == 0) platform::net::ServiceSockets(0);
    }
    linkRounds.push_back(Since(t0));
    start = raw.received.load();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTransfers; ++i) {
      size_t sent = 0;
      while (sent < block.size()) {
        const long n = platform::net::Send(s, block.data() + sent, block.size() - sent, error);
        if (n > 0) sent += static_cast<size_t>(n);
        if (n < 0) WaitFor(raw.received, raw.received.load() + 1);
      }
      WaitFor(raw.received, start + static_cast<uint64_t>(i + 1) * block.size());
    }
    rawRounds.push_back(Since(t0));
  }
  platform::net::CloseSocket(s);
  linkNs = Median(linkRounds);
  rawNs = Median(rawRounds);
  return true;
}

bool Run(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool EnterNetNamespace() {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  std::ofstream("/proc/self/setgroups") << "deny";
  std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
  std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  return Run({"/usr/sbin/ip", "link", "set", "lo", "up"}) &&
         Run({"/usr/sbin/ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo"});
}

// Runs measure in a child process in its own network namespace; it fills two numbers.
bool InChild(bool (*measure)(double&, double&), double times[2]) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    double out[2] = {0, 0};
    const bool ok = EnterNetNamespace() && measure(out[0], out[1]);
    if (ok) (void)!::write(fds[1], out, sizeof out);
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  const bool got = ::read(fds[0], times, 2 * sizeof(double)) == 2 * sizeof(double);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return got;
}

void BM_LinkAnalysisBlockLoopback(benchmark::State& state) {
  std::vector<double> ratios;  // the link's time over the raw time, per iteration
  for (auto _ : state) {
    double times[2] = {0, 0};
    if (!InChild(Measure, times)) return state.SkipWithError("the link did not connect in its namespace");
    state.SetIterationTime(times[0] * 1e-9);
    state.counters["raw_ns"] = times[1];
    ratios.push_back(times[0] / times[1]);
  }
  const double ratio = Median(ratios);
  state.counters["ratio"] = ratio;
  if (ratio > 2) state.SkipWithError("the link took more than twice the raw time");
}
BENCHMARK(BM_LinkAnalysisBlockLoopback)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// The analyzer's side of the round trip: acknowledges the reset request and answers every status request
// (message 0 on channel 1) with a status record (message 100) in the next sequence.
struct StatusAnswerer {
  StatusAnswerer() : listener(testsupport::ListenLoopback(kLinkPort)) {
    thread = std::thread([this] { Run(); });
  }
  ~StatusAnswerer() {
    ::shutdown(listener, SHUT_RDWR);
    if (conn >= 0) ::shutdown(conn, SHUT_RDWR);
    thread.join();
    ::close(listener);
    if (conn >= 0) ::close(conn);
  }
  void Send(uint16_t control, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame(6 + payload.size());
    const auto length = static_cast<uint16_t>(frame.size());
    frame[0] = static_cast<uint8_t>(length);
    frame[1] = static_cast<uint8_t>(length >> 8);
    frame[4] = static_cast<uint8_t>(control);
    frame[5] = static_cast<uint8_t>(control >> 8);
    std::copy(payload.begin(), payload.end(), frame.begin() + 6);
    ::send(conn, frame.data(), frame.size(), MSG_NOSIGNAL);
  }
  void Run() {
    conn = ::accept(listener, nullptr, nullptr);
    if (conn < 0) return;
    const int on = 1;
    ::setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::vector<uint8_t> status(1 + NAnalyzer::kStatusSize, 0);
    status[0] = 100;
    std::vector<uint8_t> buffer(1 << 16), pending;
    int next = 0;
    long n;
    while ((n = ::recv(conn, buffer.data(), buffer.size(), 0)) > 0) {
      pending.insert(pending.end(), buffer.begin(), buffer.begin() + n);
      while (pending.size() >= 6) {
        const size_t length = static_cast<size_t>(pending[0] | (pending[1] << 8));
        if (length < 6 || pending.size() < length) break;
        const auto control = static_cast<uint16_t>(pending[4] | (pending[5] << 8));
        if (control == CCommDataLink::kResetRequest) {
          Send(CCommDataLink::kResetAcknowledge, {});
          next = 0;
        } else if (((control >> 5) & 0x1F) != 31 && ((control >> 10) & 0x1F) == 1 && length > 6 && pending[6] == 0) {
          Send(static_cast<uint16_t>((1 << 10) | (next << 5) | 30), status);
          next = next == 30 ? 0 : next + 1;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
      }
    }
  }
  int listener;
  int conn = -1;
  std::thread thread;
};

struct QuitOnStatus : CDeviceK614Notify {
  void OnStatusBlock(const uint8_t*) override { platform::win::System().PostQuitMessage(0); }
};

// In the namespace: the median and the slowest time from a status request to its answer handled, in
// nanoseconds, each round trip run by the program's loop waiting in the presentation backend.
bool MeasureRoundTrip(double& medianNs, double& slowestNs) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The backend wants a runtime folder: a private one while none is set, removed at the end.
  struct SRuntimeFolder {
    char path[32] = "/tmp/aldrane-bench-XXXXXX";
    bool made = std::getenv("XDG_RUNTIME_DIR") == nullptr && ::mkdtemp(path) != nullptr;
    SRuntimeFolder() {
      if (made) ::setenv("XDG_RUNTIME_DIR", path, 1);
    }
    ~SRuntimeFolder() {
      if (made) ::rmdir(path);
    }
  } runtime;
  platform::clock::FakeClock clock(1000, 1700000000);
  platform::win::WindowSystem& system = platform::win::System();
  StatusAnswerer answerer;
  CCommPhysicalTCP tcp(nullptr);
  CCommDataLink link(&tcp);
  CDeviceK614 device(&link);
  if (!ConnectLink(clock, tcp, link)) return false;
  platform::desktop::Presenter presenter(system);
  presenter.DriveLoops();
  QuitOnStatus listener;
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    device.RequestStatus(&listener);
    system.RunMessageLoop();
    times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
  }
  medianNs = Median(times);
  slowestNs = *std::max_element(times.begin(), times.end());
  return true;
}

void BM_LinkStatusRoundTripThroughTheLoop(benchmark::State& state) {
  std::vector<double> medians;
  for (auto _ : state) {
    double times[2] = {0, 0};
    if (!InChild(MeasureRoundTrip, times)) return state.SkipWithError("the link did not connect in its namespace");
    state.SetIterationTime(times[0] * 1e-9);
    state.counters["slowest_us"] = times[1] * 1e-3;
    medians.push_back(times[0]);
  }
  const double median = Median(medians);
  state.counters["median_us"] = median * 1e-3;
  if (median > 2e6) state.SkipWithError("a status answer took more than 2 ms to be handled (median)");
}
BENCHMARK(BM_LinkStatusRoundTripThroughTheLoop)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
