// The sockets as a waiting loop sees them: a selected socket is waited on for the events it is armed for;
// once the loop reports it ready its event is posted and it is not waited on for that event again until it
// is used, so that a loop that waits neither misses an event nor spins on one it has posted.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/WindowTestSupport.h"
#include "platform/net/Socket.h"

namespace wintest {
namespace {

namespace net = platform::net;

class SocketLoopTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      if (c.msg.msg != kMessage) return false;
      events.push_back(LoWord(static_cast<std::uintptr_t>(c.msg.lParam)));
      return true;
    };
    window = TopLevel(u"Sockets", &spy);
    net::AttachToLoop(s);
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a));
    ASSERT_EQ(0, ::listen(listener, 1));
    ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length));
    port = ntohs(a.sin_port);
  }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
    ::close(listener);
    WindowTest::TearDown();
  }
  // What the loop waits on for the socket: "read", "write", both or "" (not waited on).
  std::string Wanted(int fd) const {
    std::vector<WindowSystem::WaitDescriptor> wanted;
    s.WantedDescriptors(wanted);
    for (const auto& w : wanted)
      if (w.fd == fd) return std::string(w.read ? "read" : "") + (w.write ? "write" : "");
    return "";
  }
  // Waits (at most 2 s) until the socket has one of the events, then lets the loop serve it.
  void Ready(int fd, short wanted) {
    pollfd p{fd, wanted, 0};
    ASSERT_EQ(1, ::poll(&p, 1, 2000));
    s.DescriptorsReady();
    s.DispatchPending();
  }

  static constexpr unsigned kMessage = WM_APP + 7;
  Spy spy{nullptr};
  Hwnd window = kNoWindow;
  std::vector<unsigned> events;
  int listener = -1, peer = -1;
  uint16_t port = 0;
};

TEST_F(SocketLoopTest, AnEventIsWaitedForUntilPostedAndAgainOnceTheSocketIsUsed) {
  int error = 0;
  const net::SocketId c = net::TcpSocket(error);
  ASSERT_NE(net::kNoSocket, c);
  net::AsyncSelect(c, window, kMessage, net::kAllEvents);
  const int started = net::Connect(c, 0x7F000001, port);
  ASSERT_TRUE(started == 0 || started == net::WouldBlockCode()) << started;
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  if (started == 0) {
    s.DispatchPending();  // completed at once: its events are posted already
  } else {
    EXPECT_EQ("write", Wanted(c));  // the connection's completion
    Ready(c, POLLOUT);
  }
  EXPECT_EQ((std::vector<unsigned>{net::kEventConnect, net::kEventWrite}), events);
  EXPECT_EQ("read", Wanted(c));

  // Data: the read event once; not waited on while the data wait unread.
  ASSERT_EQ(1, ::send(peer, "x", 1, 0));
  Ready(c, POLLIN);
  EXPECT_EQ(net::kEventRead, events.back());
  EXPECT_EQ("", Wanted(c));
  s.DescriptorsReady();
  s.DispatchPending();
  EXPECT_EQ(3u, events.size());
  char byte = 0;
  EXPECT_EQ(1, net::Recv(c, &byte, 1, error));
  EXPECT_EQ("read", Wanted(c));

  // The peer's close is an event of the armed read.
  ::close(peer);
  peer = -1;
  Ready(c, POLLIN);
  EXPECT_EQ(net::kEventClose, events.back());
  EXPECT_EQ("", Wanted(c));
  net::AsyncSelect(c, window, kMessage, 0);
  net::CloseSocket(c);
}

}  // namespace
}  // namespace wintest
