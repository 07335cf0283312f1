// The analysis block (request 16, 170,392 bytes), one after the other, through the instrument link on loopback (data
// link, transport, TCP link, the loop's socket events) against the same bytes written raw to a TCP socket. Both run in
// a child process in a private network namespace (the link broadcasts its address datagram); the link must stay within
// twice the raw time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/runtime/TickTimer.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/link/DeviceK614.h"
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

// In the namespace: the time of one transfer through the link and raw, in nanoseconds, the least of a few
// rounds each, the two taking turns (the machine may be busy with other work, and both see it alike).
bool Measure(double& linkNs, double& rawNs) {
  platform::clock::FakeClock clock(1000, 1700000000);
  platform::win::WindowSystem& system = platform::win::System();
  std::vector<uint8_t> block(NAnalyzer::kAnalysisBlockSize, 0x5A);
  block[0] = 1;
  block[1] = 0;
  linkNs = rawNs = 1e300;
  Receiver receiver(kLinkPort, true);
  CCommPhysicalTCP tcp(nullptr);
  tcp.Configure(u"K618", u"SN01", u"127.0.0.1", kLinkPort, u"");
  CCommDataLink link(&tcp);
  CDeviceK614 device(&link);
  tcp.StartConnect();
  for (int i = 0; i < 2000 && (tcp.GetState() != CCommPhysicalTCP::kConnected || link.IsResetPending()); ++i) {
    platform::net::ServiceSockets(1);
    system.DispatchPending();
    clock.Advance(100);
    TickTimerService();
  }
  if (tcp.GetState() != CCommPhysicalTCP::kConnected) return false;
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
    linkNs = std::min(linkNs, Since(t0));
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
    rawNs = std::min(rawNs, Since(t0));
  }
  platform::net::CloseSocket(s);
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

void BM_LinkAnalysisBlockLoopback(benchmark::State& state) {
  double best = 1e300;  // the link's time over the raw time, the best iteration's
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) return state.SkipWithError("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      double times[2] = {0, 0};
      const bool ok = EnterNetNamespace() && Measure(times[0], times[1]);
      if (ok) (void)!::write(fds[1], times, sizeof times);
      ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    double times[2] = {0, 0};
    const bool got = ::read(fds[0], times, sizeof times) == sizeof times;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!got) return state.SkipWithError("the link did not connect in its namespace");
    state.SetIterationTime(times[0] * 1e-9);
    state.counters["raw_ns"] = times[1];
    best = std::min(best, times[0] / times[1]);
  }
  state.counters["ratio"] = best;
  if (best > 2) state.SkipWithError("the link took more than twice the raw time");
}
BENCHMARK(BM_LinkAnalysisBlockLoopback)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
