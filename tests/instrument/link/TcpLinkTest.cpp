// The TCP link, data link, transports and device against the simulated analyzer over loopback, each test
// in a private network namespace, on a fake clock.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/link/DeviceK614.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"

using testsupport::LinkDriver;
using testsupport::PeerEvent;
using testsupport::PeerProcess;
using testsupport::RunInNetNamespace;

namespace {

struct Listener : CCommPhysicalTCPNotify {
  int connected = 0;
  int closed = 0;
  std::vector<int32_t> failures;
  void OnConnected(CCommPhysicalTCP*) override { ++connected; }
  void OnConnectFailed(CCommPhysicalTCP*, int32_t code) override { failures.push_back(code); }
  void OnClosed(CCommPhysicalTCP*) override { ++closed; }
};

// A channel that sends what it is given and keeps what arrives.
struct TestChannel : CCommTransport {
  TestChannel(CCommDataLink* link, int32_t channel) : CCommTransport(link, channel, false) {}
  std::vector<std::vector<uint8_t>> sent;  // kept alive until reported
  void Send(uint8_t type, std::vector<uint8_t> data) {
    sent.push_back(std::move(data));
    SendMessage(type, sent.back().data(), static_cast<uint32_t>(sent.back().size()));
  }
};

struct DeviceListener : CDeviceK614Notify {
  int status = 0;
  std::vector<uint8_t> analysis;
  std::map<std::pair<int, int>, int> dropped;
  void OnStatusBlock(const uint8_t*) override { ++status; }
  void OnAnalysisReceived(uint8_t port) override { analysis.push_back(port); }
  void OnRequestDropped(uint8_t request, int port) override { ++dropped[{request, port}]; }
};

// One unit against the peer: fake clock, TCP link, data link, a test channel 3 and the device.
struct Unit {
  platform::clock::FakeClock clock{1000, 1700000000};
  PeerProcess peer{{"--tcp-port", "1040", "--udp-port", "7"}};
  Listener listener;
  CCommPhysicalTCP tcp{&listener};
  CCommDataLink link{&tcp};
  TestChannel channel{&link, 3};
  CDeviceK614 device{&link};
  LinkDriver driver{clock, &peer};

  explicit Unit(const char16_t* address = u"127.0.0.1", const char16_t* model = u"K618") {
    tcp.Configure(model, u"SN01", address, 1040, u"");
  }
  bool Ready() const { return tcp.GetState() == CCommPhysicalTCP::kConnected && !link.IsResetPending(); }
  bool Connect() {
    tcp.StartConnect();
    return driver.RunUntil([this] { return Ready(); }, 20000);
  }
  // The frames the peer read since the event at index from.
  std::vector<PeerEvent> FramesFrom(size_t from) const {
    std::vector<PeerEvent> out;
    for (size_t i = from; i < peer.events.size(); ++i)
      if (peer.events[i].Get("ev") == "frame") out.push_back(peer.events[i]);
    return out;
  }
  size_t Mark() const { return peer.events.size(); }
  // A command to the peer, done when it answers.
  void Do(const std::string& command) {
    peer.Command(command);
    EXPECT_TRUE(peer.WaitFor("done")) << command;
  }
};

void InNamespace(const std::function<void()>& body, bool broadcastRoute = true) {
  EXPECT_TRUE(RunInNetNamespace(body, broadcastRoute));
}

std::vector<PeerEvent> DataFrames(const std::vector<PeerEvent>& frames) {
  std::vector<PeerEvent> out;
  for (const PeerEvent& f : frames)
    if (f.Int("seq") != 31) out.push_back(f);
  return out;
}

}  // namespace

TEST(TcpLink, FramesAsTheAnalyzerReadsThem) {
  InNamespace([] {
    Unit u;
    ASSERT_TRUE(u.Connect());
    const auto datagrams = u.peer.Events("datagram");
    ASSERT_EQ(1u, datagrams.size());
    EXPECT_EQ("4b363138534e30317f000001", datagrams[0].Get("hex"));
    EXPECT_EQ(1234, datagrams[0].Int("from_port"));
    // The connection opens with our handshake reset, which the peer acknowledges.
    auto frames = u.FramesFrom(0);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(0x03E0, frames[0].Int("control"));
    EXPECT_EQ(6, frames[0].Int("length"));

    // 32 messages of one byte: sequences 0 to 30, then 0; acknowledge 30 (nothing received yet).
    size_t mark = u.Mark();
    for (int i = 0; i < 32; ++i) u.channel.Send(7, {static_cast<uint8_t>(i)});
    ASSERT_TRUE(u.driver.RunUntil([&] { return DataFrames(u.FramesFrom(mark)).size() == 32; }, 1000));
    auto data = DataFrames(u.FramesFrom(mark));
    for (size_t i = 0; i < data.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(static_cast<long>(i % 31), data[i].Int("seq"));
      EXPECT_EQ(30, data[i].Int("ack"));
      EXPECT_EQ(3, data[i].Int("chan"));
      EXPECT_EQ(0, data[i].Int("reserved"));
      EXPECT_EQ(2, data[i].Int("payload"));  // type byte and one data byte
      EXPECT_EQ(8, data[i].Int("length"));
    }

    // 1025 bytes: a chunk of the 5-byte header and 1024 bytes, then one of 1 byte.
    mark = u.Mark();
    u.channel.Send(9, std::vector<uint8_t>(1025, 0x5A));
    ASSERT_TRUE(u.driver.RunUntil([&] { return u.peer.Events("message").size() >= 33; }, 1000));
    data = DataFrames(u.FramesFrom(mark));
    ASSERT_EQ(2u, data.size());
    EXPECT_EQ(1029, data[0].Int("payload"));
    EXPECT_EQ(1035, data[0].Int("length"));
    EXPECT_EQ(1, data[1].Int("payload"));

    // The analysis block: 167 frames, the last with 408 bytes; the peer's answer 102 reaches the listener.
    DeviceListener l;
    std::vector<uint8_t> block(NAnalyzer::kAnalysisBlockSize, 0);
    block[0] = 2;
    mark = u.Mark();
    u.device.RequestAnalysis(block.data(), &l);
    ASSERT_TRUE(u.driver.RunUntil([&] { return !l.analysis.empty(); }, 2000));
    data = DataFrames(u.FramesFrom(mark));
    ASSERT_EQ(167u, data.size());
    EXPECT_EQ(1029, data.front().Int("payload"));
    EXPECT_EQ(408, data.back().Int("payload"));
    EXPECT_EQ(1, data.back().Int("chan"));
    EXPECT_EQ(std::vector<uint8_t>{2}, l.analysis);

    // 5 s without a send: a poll, which the peer leaves unanswered; the link stays.
    mark = u.Mark();
    const size_t sentBefore = u.peer.Events("sent").size();
    u.driver.Run(5500);
    frames = u.FramesFrom(mark);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(0x03FE, frames[0].Int("control"));
    EXPECT_EQ(sentBefore, u.peer.Events("sent").size());
    EXPECT_EQ(1, u.listener.connected);
    EXPECT_TRUE(u.Ready());
  });
}

TEST(TcpLink, AddressDatagram) {
  InNamespace([] {
    {
      // A model text of three characters: the fourth byte is 0.
      Unit u(u"127.0.0.2", u"K61");
      u.tcp.StartConnect();
      ASSERT_TRUE(u.peer.WaitFor("datagram"));
      EXPECT_EQ("4b363100534e30317f000002", u.peer.Events("datagram")[0].Get("hex"));
    }
    {
      Unit u(u"0.0.0.0");
      u.tcp.StartConnect();
      EXPECT_EQ(std::vector<int32_t>{CCommPhysicalTCP::kFailAddress}, u.listener.failures);
      u.driver.Run(4000);
      EXPECT_TRUE(u.peer.Events("datagram").empty());
      EXPECT_TRUE(u.peer.Events("connected").empty());
    }
  });
  // Without a route for the broadcast every datagram fails: after five the cycle stops with code 0.
  InNamespace(
      [] {
        Unit u;
        u.tcp.StartConnect();
        u.driver.Run(11900);
        EXPECT_TRUE(u.listener.failures.empty());
        u.driver.Run(200);
        EXPECT_EQ(std::vector<int32_t>{CCommPhysicalTCP::kFailSocket}, u.listener.failures);
        u.driver.Run(20000);
        EXPECT_EQ(1u, u.listener.failures.size());
        EXPECT_TRUE(u.peer.Events("connected").empty());
      },
      false);
}

TEST(TcpLink, DeletesOnlyTheInstrumentsNeighbourEntry) {
  InNamespace([] {
    using testsupport::RunCommand;
    const std::string ip = "/usr/sbin/ip";
    ASSERT_EQ(0, RunCommand({ip, "link", "add", "v0", "type", "veth", "peer", "name", "v1"}));
    ASSERT_EQ(0, RunCommand({ip, "addr", "add", "192.0.2.1/24", "dev", "v0"}));
    ASSERT_EQ(0, RunCommand({ip, "link", "set", "v0", "up"}));
    for (const char* a : {"192.0.2.10", "192.0.2.11"})
      ASSERT_EQ(0, RunCommand({ip, "neigh", "add", a, "lladdr", "02:00:00:00:00:0a", "dev", "v0"}));
    Unit u(u"192.0.2.10");
    u.tcp.StartConnect();
    u.driver.Run(3100);
    EXPECT_EQ(CCommPhysicalTCP::kConnecting, u.tcp.GetState());
    const std::string table = testsupport::CommandOutput({ip, "neigh", "show", "dev", "v0"});
    EXPECT_EQ(std::string::npos, table.find("192.0.2.10 lladdr")) << table;
    EXPECT_NE(std::string::npos, table.find("192.0.2.11 lladdr")) << table;
  });
}

// A drop or a reset of the link: every armed request is told once, the new connection starts with our
// handshake reset and nothing of the old connection is sent again.
TEST(TcpLink, ReconnectDropsRequestsOnce) {
  struct Case {
    const char* name;
    const char* command;  // to the peer; none: the host's own handshake reset
    bool reconnects;
  };
  const Case cases[] = {
      {"host handshake reset", nullptr, true},
      {"peer close mid-message", R"({"cmd":"send","chan":1,"type":105,"zeros":16004,"chunks":1,"then_close":true})",
       true},
      {"connection reset", R"({"cmd":"rst"})", true},
      {"peer reset request", R"({"cmd":"reset"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InNamespace([&c] {
      Unit u;
      ASSERT_TRUE(u.Connect());
      DeviceListener l;
      u.device.RequestFreeSpaceRecord(1, &l);  // the peer never answers these two
      u.device.RequestPoReadingList(1, &l);
      u.channel.Send(9, std::vector<uint8_t>(3000, 1));
      ASSERT_TRUE(u.driver.RunUntil([&] { return u.peer.Events("message").size() == 3; }, 1000));
      const size_t mark = u.Mark();
      if (c.command == nullptr) {
        u.link.StartReset();
      } else {
        u.Do(c.command);
      }
      if (c.reconnects) {
        ASSERT_TRUE(u.driver.RunUntil([&] { return u.listener.connected == 2; }, 20000));
        u.driver.Rebase();
      }
      ASSERT_TRUE(u.driver.RunUntil([&] { return u.Ready(); }, 5000));
      u.driver.Run(1000);
      EXPECT_EQ(1, (l.dropped[{17, 1}]));
      EXPECT_EQ(1, (l.dropped[{19, 1}]));
      EXPECT_EQ(2u, l.dropped.size());
      const auto frames = u.FramesFrom(mark);
      if (c.reconnects) {
        // The new connection's first frame.
        size_t connected = mark;
        while (connected < u.peer.events.size() && u.peer.events[connected].Get("ev") != "connected") ++connected;
        const auto fresh = u.FramesFrom(connected);
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(0x03E0, fresh[0].Int("control"));
      }
      if (c.command == nullptr) {
        // Our reset request reached the old connection before we closed it.
        u.peer.Command(R"({"cmd":"check"})");
        ASSERT_TRUE(u.peer.WaitFor("check"));
        const PeerEvent check = u.peer.Events("check").back();
        EXPECT_EQ(1, check.Int("host_closes"));
        EXPECT_EQ(0, check.Int("host_closes_without_reset"));
      }
      EXPECT_TRUE(DataFrames(frames).empty());
      // The link carries on: a status request is answered.
      u.device.RequestStatus(&l);
      EXPECT_TRUE(u.driver.RunUntil([&] { return l.status == 1; }, 2000));
    });
  }
}

// A request whose answer a drop cuts (half the answer's frame then FIN, or RST), asked again by its listener as
// soon as the link drops it: the new connection starts with the reset request, no data frame goes before the
// analyzer's acknowledge, and the request reaches the analyzer once more in all, where its answer is taken.
// The 167 frames of an analysis block and a one-frame data request alike.
TEST(TcpLink, ARequestCutByADropGoesOnceMoreAfterTheHandshake) {
  struct Case {
    int request;
    const char* kind;
  };
  const Case cases[] = {{16, "close_mid"}, {16, "rst"}, {17, "close_mid"}, {17, "rst"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.request) + " " + c.kind);
    InNamespace([&c] {
      Unit u;
      ASSERT_TRUE(u.Connect());
      u.Do(R"({"cmd":"set","data_answers":true,"request_fault":[)" + std::to_string(c.request) + ",\"" + c.kind +
           "\"]}");
      struct Asker : CDeviceK614Notify {
        CDeviceK614* device = nullptr;
        int request = 0;
        std::vector<uint8_t> block = std::vector<uint8_t>(NAnalyzer::kAnalysisBlockSize, 0);
        int answers = 0;
        int drops = 0;
        void Ask() {
          if (request == 16)
            device->RequestAnalysis(block.data(), this);
          else
            device->RequestFreeSpaceRecord(1, this);
        }
        void OnAnalysisReceived(uint8_t) override { ++answers; }
        void OnReply103(const uint8_t*) override { ++answers; }
        void OnRequestDropped(uint8_t, int) override {
          ++drops;
          Ask();
        }
      } asker;
      asker.device = &u.device;
      asker.request = c.request;
      asker.block[0] = 1;
      asker.Ask();
      ASSERT_TRUE(u.driver.RunUntil([&] { return u.listener.connected == 2; }, 20000));
      u.driver.Rebase();
      ASSERT_TRUE(u.driver.RunUntil([&] { return asker.answers == 1; }, 10000));
      u.driver.Run(2000);
      EXPECT_EQ(1, asker.answers);
      EXPECT_GE(asker.drops, 1);
      // The frames of the new connection: the reset request first, then (after the acknowledge) the request.
      size_t connected = 0;
      for (size_t i = 0; i < u.peer.events.size(); ++i)
        if (u.peer.events[i].Get("ev") == "connected") connected = i;
      const auto fresh = u.FramesFrom(connected);
      ASSERT_FALSE(fresh.empty());
      EXPECT_EQ(0x03E0, fresh[0].Int("control"));
      const auto data = DataFrames(fresh);
      ASSERT_FALSE(data.empty());
      EXPECT_EQ(0, data[0].Int("seq"));
      EXPECT_EQ(c.request == 16 ? 167u : 1u, data.size());
      u.peer.Command(R"({"cmd":"check"})");
      ASSERT_TRUE(u.peer.WaitFor("check"));
      EXPECT_EQ(2, u.peer.Events("check").back().Int("requests_" + std::to_string(c.request)));
    });
  }
}

// What the peer may send wrongly: the link neither crashes nor allocates by the peer's counts.
TEST(TcpLink, PeerFaults) {
  InNamespace([] {
    Unit u;
    ASSERT_TRUE(u.Connect());
    // Length words 0, 1 and 5000: the stream is out of step, the link reconnects.
    int connections = 1;
    for (const char* raw : {"0000", "0100", "8813"}) {
      SCOPED_TRACE(raw);
      u.Do(std::string(R"({"cmd":"raw","hex":")") + raw + "\"}");
      ++connections;
      const bool ok = u.driver.RunUntil([&] { return u.listener.connected == connections && u.Ready(); }, 20000);
      ASSERT_TRUE(ok) << u.tcp.GetState() << " " << u.listener.connected;
      u.driver.Rebase();
    }
    DeviceListener l;
    // A status of 100 bytes is dropped; the listener stays armed for a proper one.
    u.Do(R"({"cmd":"set","status_len":100})");
    u.device.RequestStatus(&l);
    u.driver.Run(500);
    EXPECT_EQ(0, l.status);
    u.Do(R"({"cmd":"set","status_len":524})");
    // Frames out of sequence are discarded.
    u.Do(R"({"cmd":"frame","control":1182,"payload":"64"})");  // channel 1, sequence 4
    u.driver.Run(500);
    EXPECT_EQ(0, l.status);
    // A message announcing 4 GiB, more than any message of its type: that reception ends at once and the
    // status answer after it reaches the listener still armed.
    u.device.RequestPoReadingList(0, &l);
    u.Do(R"({"cmd":"send","chan":1,"type":105,"zeros":2048,"announce":4294967295})");
    u.Do(R"({"cmd":"send","chan":1,"type":100,"zeros":524})");
    EXPECT_TRUE(u.driver.RunUntil([&] { return l.status == 1; }, 500));
    // A link reset by the peer drops the request still waiting, once.
    u.Do(R"({"cmd":"reset"})");
    u.driver.Run(500);
    EXPECT_EQ(1, (l.dropped[{19, 0}]));
    EXPECT_EQ(0, (l.dropped[{0, -1}]));
    u.device.RequestStatus(&l);
    EXPECT_TRUE(u.driver.RunUntil([&] { return l.status == 2; }, 2000));
    EXPECT_TRUE(u.Ready());
  });
}

// An idle link polls 5 s after its last completed send and counts no time-out, however long it stays idle.
TEST(TcpLink, AnIdleLinkPollsEveryFiveSeconds) {
  InNamespace([] {
    Unit u;
    ASSERT_TRUE(u.Connect());
    u.driver.GivePeerTheClock();
    DeviceListener l;
    u.device.RequestStatus(&l);
    ASSERT_TRUE(u.driver.RunUntil([&] { return l.status == 1; }, 1000));
    u.driver.Run(180000);
    u.peer.Command(R"({"cmd":"check"})");
    ASSERT_TRUE(u.peer.WaitFor("check"));
    const PeerEvent check = u.peer.Events("check").back();
    EXPECT_GE(check.Int("polls"), 35) << check.Get("poll_gaps");
    EXPECT_GE(check.Int("poll_gap_min"), 4800) << check.Get("poll_gaps");
    EXPECT_LE(check.Int("poll_gap_max"), 5200) << check.Get("poll_gaps");
    EXPECT_EQ(0u, u.link.GetTimeoutCount());
    EXPECT_EQ(1, u.listener.connected);
    EXPECT_TRUE(u.Ready());
  });
}

// A message box opened from an answer's callback (inside the data link's pump and the TCP link's reading):
// while it is open further requests go out and their answers are taken; the callback then returns to a link
// that goes on as before.
TEST(TcpLink, AModalWindowOpenedFromAnAnswerLeavesTheLinkRunning) {
  InNamespace([] {
    Unit u;
    ASSERT_TRUE(u.Connect());
    namespace win = platform::win;
    win::WindowSystem& system = win::System();
    DeviceListener inner;
    struct Opener : CDeviceK614Notify {
      int status = 0;
      int box = -1;
      void OnStatusBlock(const uint8_t*) override {
        if (++status == 1) box = win::MessageBox(win::kNoWindow, u"Open", u"Aldrane", win::MB_OK);
      }
    } opener;
    uint32_t openedAt = 0;
    int asked = 0, answersWhileOpen = 0;
    system.SetInputDriver([&] {
      const win::Hwnd box = system.CurrentModalWindow();
      if (box != win::kNoWindow) {
        if (openedAt == 0) openedAt = u.clock.TickCount();
        answersWhileOpen = inner.status;
        if (inner.status == 3 || u.clock.TickCount() - openedAt > 20000)
          system.EndModal(box, win::IDOK);
        else if (asked == inner.status && ++asked)
          u.device.RequestStatus(&inner);
      }
      return u.driver.Step();
    });
    const size_t mark = u.Mark();
    u.device.RequestStatus(&opener);
    EXPECT_TRUE(u.driver.RunUntil([&] { return opener.box != -1; }, 30000));
    system.SetInputDriver(nullptr);
    EXPECT_EQ(win::IDOK, opener.box);
    EXPECT_EQ(3, answersWhileOpen);
    EXPECT_EQ(1, u.listener.connected);
    // After the callback: the link still answers, on the sequence it had reached.
    u.device.RequestStatus(&opener);
    ASSERT_TRUE(u.driver.RunUntil([&] { return opener.status == 2; }, 5000));
    EXPECT_EQ(5u, DataFrames(u.FramesFrom(mark)).size());
    EXPECT_TRUE(u.Ready());
  });
}
