/*
 * Runs link tests against real sockets while keeping them repeatable. A test body can be forked
 * into its own network namespace, where a child script plays the other end and reports over pipes
 * in lines of JSON. PeerProcess turns these lines into events and keeps the script's running total
 * of bytes received. LinkDriver compares that total with the bytes the program has sent, and moves
 * the fake clock only once they agree and a pass finds no work. Real time is used just to limit
 * waits.
 */
#include "instrument/helpers/LinkTestSupport.h"

#include <chrono>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/runtime/TickTimer.h"
#include "platform/net/Socket.h"
#include "platform/win/WindowSystem.h"

extern char** environ;

namespace testsupport {

namespace {

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream f(path);
  f << text;
  return static_cast<bool>(f);
}

// A new network namespace starts with its loopback interface down. The datagram socket carries no
// data; it only gives the ioctl calls a descriptor to work on.
bool LoopbackUp() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  ifreq r{};
  // The struct is zeroed, so copying at most IFNAMSIZ - 1 characters leaves the name terminated.
  std::strncpy(r.ifr_name, "lo", IFNAMSIZ - 1);
  // The present flags are read first, so that IFF_UP is added to them and the others stay as they
  // are.
  bool ok = ::ioctl(s, SIOCGIFFLAGS, &r) == 0;
  r.ifr_flags = static_cast<short>(r.ifr_flags | IFF_UP);
  ok = ok && ::ioctl(s, SIOCSIFFLAGS, &r) == 0;
  ::close(s);
  return ok;
}

// The pointers refer to the strings in argv, which must outlive the call. The first argument has
// to be a path, since posix_spawn does not search PATH. With null actions the child keeps the
// caller's standard streams.
int Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, args[0], actions, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv) {
  const int pid = Spawn(argv, nullptr);
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A command ended by a signal gives -1, the same as one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string CommandOutput(const std::vector<std::string>& argv) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int pid = Spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // Reading ends only when no write end of the pipe is open, so the parent's own copy had to be
  // closed first. The child is waited for after the reading: a child with more output than the
  // pipe holds would otherwise block for good.
  std::string out;
  char buffer[4096];
  long n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return out;
}

std::map<std::string, std::vector<uint8_t>> LoadByteFixtures(const std::string& script) {
  std::map<std::string, std::vector<uint8_t>> out;
  const std::string text = CommandOutput({"/usr/bin/python3", script});
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(at, nl - at);
    at = nl + 1;
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    std::vector<uint8_t> bytes;
    // Takes two digits at a time from behind the blank: "abc 0aff" has its blank at 3, so the
    // pairs at 4 and 6 give 0x0A and 0xFF. A single digit left at the end is not read.
    for (size_t i = blank + 1; i + 1 < line.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    // A name that occurs twice keeps the bytes of its last line.
    out[line.substr(0, blank)] = std::move(bytes);
  }
  return out;
}

bool RunInNetNamespace(const std::function<void()>& body, bool broadcastRoute) {
  // The ids are read before unshare, because in the new user namespace they are unmapped until the
  // maps are written.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The order matters: the kernel lets an unprivileged process write gid_map only after
    // setgroups is denied. Mapping the user to 0 gives the child the rights to bring up the
    // interface and add the route.
    bool ok = ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 && WriteFile("/proc/self/setgroups", "deny") &&
              WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
              WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") && LoopbackUp();
    if (ok && broadcastRoute)
      ok = RunCommand({"/usr/sbin/ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo"}) == 0 ||
           RunCommand({"/sbin/ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo"}) == 0;
    if (!ok) {
      // This failure is recorded in the child only; the parent learns of it through the exit
      // status, which makes the answer false.
      ADD_FAILURE() << "no private network namespace";
      ::_exit(2);
    }
    // The body works on the child's copy of memory, so variables it changes keep their old values
    // in the parent. The child leaves by _exit, so it never returns into the parent's test run or
    // runs its exit handlers.
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- the peer

std::string PeerEvent::Get(const std::string& key) const {
  auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

// A missing field reads as an empty text and so gives 0.
long PeerEvent::Int(const std::string& key) const { return std::strtol(Get(key).c_str(), nullptr, 10); }

namespace {
// The peer writes flat JSON objects of strings, numbers and booleans.
PeerEvent ParseEvent(const std::string& line) {
  // Each round takes one key and its value: {"ev":"rx","total":12} gives ev = rx, up to the
  // closing quote, and then total = 12, up to the brace. Escapes are not interpreted, so texts
  // must not contain quotes.
  PeerEvent e;
  size_t at = 0;
  while ((at = line.find('"', at)) != std::string::npos) {
    const size_t keyEnd = line.find('"', at + 1);
    if (keyEnd == std::string::npos) break;
    const std::string key = line.substr(at + 1, keyEnd - at - 1);
    size_t v = line.find(':', keyEnd);
    if (v == std::string::npos) break;
    ++v;
    while (v < line.size() && line[v] == ' ') ++v;
    std::string value;
    if (v < line.size() && line[v] == '"') {
      const size_t end = line.find('"', v + 1);
      value = line.substr(v + 1, end - v - 1);
      at = end + 1;
    } else {
      const size_t end = line.find_first_of(",}", v);
      value = line.substr(v, end - v);
      at = end;
    }
    e.fields[key] = value;
  }
  return e;
}
}  // namespace

PeerProcess::PeerProcess(std::vector<std::string> args, const std::string& script) {
  int toPeer[2], fromPeer[2];
  // With O_CLOEXEC the child loses the pipe descriptors at exec and keeps just the copies made as
  // 0 and 1. It therefore holds no write end of its own input, and sees end of file once the
  // parent closes in_.
  if (::pipe2(toPeer, O_CLOEXEC) != 0 || ::pipe2(fromPeer, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toPeer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromPeer[1], 1);
  std::vector<std::string> argv{"/usr/bin/python3", script};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = Spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toPeer[0]);
  ::close(fromPeer[1]);
  in_ = toPeer[1];
  out_ = fromPeer[0];
  if (!WaitFor("ready", 5000)) ADD_FAILURE() << "the peer did not start";
}

PeerProcess::~PeerProcess() {
  // Closing the input tells the child that no more commands come; the wait below then lasts until
  // it has exited.
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

void PeerProcess::Command(const std::string& json) {
  const std::string line = json + "\n";
  if (::write(in_, line.data(), line.size()) != static_cast<long>(line.size())) ADD_FAILURE() << "peer gone";
}

bool PeerProcess::Poll(int ms) {
  bool any = false;
  while (true) {
    pollfd p{out_, POLLIN, 0};
    // Only the wait for the first complete line may take ms; after that the loop just collects
    // what is already there.
    if (::poll(&p, 1, any ? 0 : ms) <= 0) return any;
    char buffer[65536];
    const long n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return any;
    // A read can end in the middle of a line, so the rest stays in partial_ until its line break
    // arrives.
    partial_.append(buffer, static_cast<size_t>(n));
    size_t nl;
    while ((nl = partial_.find('\n')) != std::string::npos) {
      PeerEvent e = ParseEvent(partial_.substr(0, nl));
      partial_.erase(0, nl + 1);
      // The total is a running count, so it replaces the old value and is not added to it.
      if (e.Get("ev") == "rx" || e.Get("ev") == "done") received = static_cast<uint64_t>(e.Int("total"));
      events.push_back(std::move(e));
      any = true;
    }
  }
}

bool PeerProcess::WaitFor(const std::string& ev, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Starts behind the events already stored: with three of them the search begins at index 3. An
  // index stays valid while Poll makes the vector grow.
  size_t seen = events.size();
  while (true) {
    for (; seen < events.size(); ++seen)
      if (events[seen].Get("ev") == ev) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Poll also returns for events of other names, so the time left is worked out anew in each
    // round.
    Poll(static_cast<int>(left.count()));
  }
}

std::vector<PeerEvent> PeerProcess::Events(const std::string& ev) const {
  std::vector<PeerEvent> out;
  for (const PeerEvent& e : events)
    if (e.Get("ev") == ev) out.push_back(e);
  return out;
}

// ---- the driver

LinkDriver::LinkDriver(platform::clock::FakeClock& clock, PeerProcess* peer) : clock_(clock), peer_(peer) {
  // The base is set so that bytes sent minus base equals the peer's count: with 500 sent and 200
  // received it is 300.
  base_ = platform::net::TotalBytesSent() - (peer != nullptr ? peer->received : 0);
}

void LinkDriver::Rebase() {
  if (peer_ != nullptr) {
    // The answer to the sync brings the peer's count up to date before the base is taken from it.
    peer_->Command(R"({"cmd":"sync"})");
    peer_->WaitFor("done");
  }
  base_ = platform::net::TotalBytesSent() - (peer_ != nullptr ? peer_->received : 0);
}

LinkDriver::EPass LinkDriver::Pass() {
  platform::win::WindowSystem& system = platform::win::System();
  int events = platform::net::ServiceSockets(0);
  if (poller_ && poller_()) ++events;
  const size_t served = system.DispatchPending();
  // What the peer sent before an event it reports is in the program's sockets by then, but the look at
  // them above may have come first: a pass that heard the peer looks again before it counts as idle.
  const bool heard = peer_ != nullptr && peer_->Poll(0);
  if (events > 0 || served > 0 || heard) {
    // Any work restarts the two seconds allowed for the peer's confirmation.
    waitStart_ = std::chrono::steady_clock::now();
    return EPass::kWork;
  }
  // A rebase may have counted bytes still on their way as lost: the peer's count corrects it.
  if (peer_ != nullptr && platform::net::TotalBytesSent() - base_ < peer_->received)
    base_ = platform::net::TotalBytesSent() - peer_->received;
  // With a base of 300 and 200 received, 500 sent is settled, but 560 leaves 60 bytes on their
  // way, and the clock must not move yet.
  if (peer_ != nullptr && platform::net::TotalBytesSent() - base_ != peer_->received) {
    if (std::chrono::steady_clock::now() - waitStart_ > std::chrono::seconds(2)) {
      ADD_FAILURE() << "the peer did not confirm the bytes sent: " << platform::net::TotalBytesSent() - base_
                    << " sent, " << peer_->received << " confirmed";
      failed_ = true;
      return EPass::kFailed;
    }
    // The short waits keep the loop from spinning. The sockets come second, so data the peer sent
    // before an event it reports is picked up here.
    peer_->Poll(5);
    platform::net::ServiceSockets(5);
    return EPass::kWaiting;
  }
  return EPass::kIdle;
}

void LinkDriver::Advance() {
  clock_.Advance(100);
  // The peer is told the new time before the timers run, as these may send frames that it stamps.
  if (peerClock_ && peer_ != nullptr)
    peer_->Command(R"({"cmd":"time","ms":)" + std::to_string(clock_.TickCount()) + "}");
  TickTimerService();
  waitStart_ = std::chrono::steady_clock::now();
}

void LinkDriver::GivePeerTheClock() {
  peerClock_ = true;
  // Sent at once, so that the peer does not have to wait for the next advance to know the time.
  if (peer_ != nullptr) peer_->Command(R"({"cmd":"time","ms":)" + std::to_string(clock_.TickCount()) + "}");
}

bool LinkDriver::Step() {
  const EPass pass = Pass();
  if (pass == EPass::kIdle) Advance();
  return pass != EPass::kFailed;
}

bool LinkDriver::RunUntil(const std::function<bool()>& done, uint32_t maxMs) {
  // The sum may wrap around in 32 bits, so the end is tested with IsTickReached and not with a
  // plain comparison.
  const uint32_t end = clock_.TickCount() + maxMs;
  waitStart_ = std::chrono::steady_clock::now();
  while (true) {
    const EPass pass = Pass();
    // Tested after each pass and ahead of the failure, so a condition met in a failing pass still
    // counts.
    if (done()) return true;
    if (pass == EPass::kFailed) return false;
    if (pass != EPass::kIdle) continue;
    // The limit is looked at only when idle, and time moves in steps of 100: from tick 1000 with
    // maxMs 250, the run gives up at 1300.
    if (IsTickReached(end, clock_.TickCount())) return false;
    Advance();
  }
}

}  // namespace testsupport
