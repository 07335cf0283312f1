// The terminal route of a transport on a TCP link: the instrument accepting at port 51000 plus the channel
// takes the channel's messages as type byte, u32 size and data, and holds the data link. Each test in a
// private network namespace, on a fake clock.
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/link/DeviceK614.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"

using testsupport::LinkDriver;
using testsupport::RunInNetNamespace;

namespace {

struct Statuses : CDeviceK614Notify {
  int count = 0;
  void OnStatusBlock(const uint8_t*) override { ++count; }
};

struct TerminalUnit {
  platform::clock::FakeClock clock{1000, 1700000000};
  CCommPhysicalTCP tcp{nullptr};
  std::unique_ptr<CCommDataLink> link;
  std::unique_ptr<CDeviceK614> device;
  LinkDriver driver{clock, nullptr};
  TerminalUnit() {
    tcp.Configure(u"K618", u"SN01", u"127.0.0.1", 1040, u"");
    link = std::make_unique<CCommDataLink>(&tcp);
    device = std::make_unique<CDeviceK614>(link.get());
  }
};

// The device channel's terminal accepted at the listener and the data link held: the connection, or -1.
int AcceptTerminal(TerminalUnit& unit, int listener) {
  if (listener < 0 || !unit.driver.RunUntil([&] { return unit.link->IsHeld(); }, 2000)) return -1;
  return ::accept(listener, nullptr, nullptr);
}

std::vector<uint8_t> ReadSome(int s, size_t n) {
  std::vector<uint8_t> got(n);
  size_t at = 0;
  while (at < n) {
    const long r = ::recv(s, got.data() + at, n - at, 0);
    if (r <= 0) break;
    at += static_cast<size_t>(r);
  }
  got.resize(at);
  return got;
}

TEST(TcpTerminal, TheDeviceChannelMovesToItsTerminalWhenTheInstrumentAccepts) {
  EXPECT_TRUE(RunInNetNamespace([] {
    const int listener = testsupport::ListenLoopback(51001);
    TerminalUnit unit;
    const int conn = AcceptTerminal(unit, listener);
    ASSERT_GE(conn, 0);
    Statuses statuses;
    unit.device->RequestStatus(&statuses);
    unit.driver.Run(200);
    EXPECT_EQ(ReadSome(conn, 5), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    // A header announcing 4 GiB, more than a status has: refused at once, the bytes after it are the next
    // message.
    const uint8_t huge[] = {100, 0xFF, 0xFF, 0xFF, 0xFF};
    ::send(conn, huge, sizeof huge, 0);
    unit.driver.Run(200);
    // The answer in pieces, one ending inside the header.
    std::vector<uint8_t> answer = {100, 0x0C, 0x02, 0, 0};
    answer.resize(5 + 524, 7);
    ::send(conn, answer.data(), 3, 0);
    unit.driver.Run(200);
    ::send(conn, answer.data() + 3, answer.size() - 3, 0);
    EXPECT_TRUE(unit.driver.RunUntil([&] { return statuses.count == 1; }, 1000));
    ::close(conn);
    ::close(listener);
  }));
}

// A message box opened from an answer that came on the terminal in one block with the start of the next
// answer: while it is open the rest of that answer arrives and reaches its listener in order, and the first
// listener's record is still its own when the box closes.
TEST(TcpTerminal, AModalWindowOpenedFromAnAnswerLeavesTheTerminalRunning) {
  EXPECT_TRUE(RunInNetNamespace([] {
    namespace win = platform::win;
    const int listener = testsupport::ListenLoopback(51001);
    TerminalUnit unit;
    const int conn = AcceptTerminal(unit, listener);
    ASSERT_GE(conn, 0);
    auto answer = [](uint8_t fill) {
      std::vector<uint8_t> a = {100, 0x0C, 0x02, 0, 0};
      a.resize(5 + 524, fill);
      return a;
    };
    struct Opener : CDeviceK614Notify {
      std::vector<uint8_t> before, after;
      void OnStatusBlock(const uint8_t* block) override {
        before.assign(block, block + 524);
        win::MessageBox(win::kNoWindow, u"Open", u"Aldrane", win::MB_OK);
        after.assign(block, block + 524);
      }
    } opener;
    Statuses inner;
    bool asked = false, restSent = false;
    uint32_t openedAt = 0;
    int answersWhileOpen = 0;
    const std::vector<uint8_t> first = answer(7), second = answer(9);
    win::WindowSystem& system = win::System();
    system.SetInputDriver([&] {
      const win::Hwnd box = system.CurrentModalWindow();
      if (box != win::kNoWindow) {
        if (openedAt == 0) openedAt = unit.clock.TickCount();
        if (!asked) {
          asked = true;
          unit.device->RequestStatus(&inner);
        } else if (!restSent) {
          restSent = true;
          ::send(conn, second.data() + 3, second.size() - 3, 0);
        }
        answersWhileOpen = inner.count;
        if (inner.count == 1 || unit.clock.TickCount() - openedAt > 5000) system.EndModal(box, win::IDOK);
      }
      return unit.driver.Step();
    });
    unit.device->RequestStatus(&opener);
    std::vector<uint8_t> block = first;
    block.insert(block.end(), second.begin(), second.begin() + 3);
    ::send(conn, block.data(), block.size(), 0);
    EXPECT_TRUE(unit.driver.RunUntil([&] { return !opener.after.empty(); }, 10000));
    system.SetInputDriver(nullptr);
    EXPECT_EQ(1, answersWhileOpen);
    EXPECT_EQ(1, inner.count);
    EXPECT_EQ(std::vector<uint8_t>(524, 7), opener.before);
    EXPECT_EQ(opener.before, opener.after);
    ::close(conn);
    ::close(listener);
  }));
}

TEST(TcpTerminal, TheSimulatedAnalyzerAnswersOnTheTerminal) {
  EXPECT_TRUE(RunInNetNamespace([] {
    platform::clock::FakeClock clock(1000, 1700000000);
    testsupport::PeerProcess peer({"--tcp-port", "1040", "--udp-port", "7", "--terminal-base", "51000"});
    CCommPhysicalTCP tcp(nullptr);
    tcp.Configure(u"K618", u"SN01", u"127.0.0.1", 1040, u"");
    CCommDataLink link(&tcp);
    CDeviceK614 device(&link);
    LinkDriver driver(clock, &peer);
    ASSERT_TRUE(driver.RunUntil([&] { return link.IsHeld(); }, 2000));
    Statuses statuses;
    device.RequestStatus(&statuses);
    EXPECT_TRUE(driver.RunUntil([&] { return statuses.count == 1; }, 1000));
    const auto messages = peer.Events("terminal_message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Int("chan"), 1);
    EXPECT_EQ(messages[0].Int("type"), 0);
    EXPECT_EQ(messages[0].Int("size"), 0);
  }));
}

TEST(TcpTerminal, ARefusedTerminalTriesAgainASecondLater) {
  EXPECT_TRUE(RunInNetNamespace([] {
    TerminalUnit unit;
    unit.driver.Run(2500);
    EXPECT_FALSE(unit.link->IsHeld());
    const int listener = testsupport::ListenLoopback(51001);
    ASSERT_GE(listener, 0);
    EXPECT_FALSE(unit.driver.RunUntil([&] { return unit.link->IsHeld(); }, 300));
    EXPECT_TRUE(unit.driver.RunUntil([&] { return unit.link->IsHeld(); }, 1000));
    ::close(listener);
  }));
}

// The ports the namespace's connections take their own end from.
bool SetLocalPortRange(const char* range) {
  std::ofstream file("/proc/sys/net/ipv4/ip_local_port_range");
  file << range;
  file.close();
  return static_cast<bool>(file);
}

// With the terminal's port the only one a connection may take, each try connects the socket to itself:
// that is no instrument, so the data link stays free and the channel's messages stay on it.
TEST(TcpTerminal, ATerminalConnectedToItselfIsRefused) {
  EXPECT_TRUE(RunInNetNamespace([] {
    ASSERT_TRUE(SetLocalPortRange("51001 51001"));
    TerminalUnit unit;
    unit.driver.Run(2500);
    EXPECT_FALSE(unit.link->IsHeld());
  }));
}

TEST(TcpTerminal, MessageNumbersAreReusedAndATwentyFirstTerminalHasNone) {
  auto first = std::make_unique<CTCPTermFE>(u"127.0.0.1", 51000, 0);
  auto second = std::make_unique<CTCPTermFE>(u"127.0.0.1", 51001, 0);
  auto third = std::make_unique<CTCPTermFE>(u"127.0.0.1", 51002, 0);
  EXPECT_EQ(first->GetMessageNumber(), 1144u);
  second.reset();
  EXPECT_EQ(CTCPTermFE(u"127.0.0.1", 51003, 0).GetMessageNumber(), 1145u);
  std::vector<std::unique_ptr<CTCPTermFE>> more;
  for (int i = 0; i < 19; ++i) more.push_back(std::make_unique<CTCPTermFE>(u"127.0.0.1", 51000, 0));
  EXPECT_EQ(more.back()->GetMessageNumber(), 0u);  // the 21st live terminal: none free, it stays unconnected
  EXPECT_FALSE(more.back()->Start());
  (void)third;
}

}  // namespace
