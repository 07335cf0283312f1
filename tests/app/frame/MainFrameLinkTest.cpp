// The main frame's part in the instrument link: it carries the in-process link's frames (messages 1524
// to 1543) and sets the data links' reply time-out from "CommTimeout" before a unit starts.
#include <fstream>

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/CommTransport.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {
struct Receiver : CCommTransport {
  explicit Receiver(CCommDataLink* link) : CCommTransport(link, 1, false) {}
  int messages = 0;
  void OnMessage(uint8_t, uint8_t*, uint32_t) override { ++messages; }
};
}  // namespace

TEST(MainFrameLink, CarriesTheInProcessLinkAndSetsTheReplyTimeout) {
  win::WindowSystem& s = win::System();
  s.Reset();
  testsupport::TempFolder folder("link-", "/tmp");
  std::ofstream(folder.Path() / "aldrane.ini") << "[private]\nCommTimeout=7\n";
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  CHVMenu menu;
  auto frame = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
  {
    CCommPhysicalLocal local;
    CCommDataLink link(&local);
    CCommTransport sender(&link, 1, false);
    Receiver receiver(&local.GetInstrumentLink());
    sender.SendMessage(3, nullptr, 0);
    ASSERT_EQ(1u, s.PendingCount());
    EXPECT_EQ(frame->GetSafeHwnd(), s.PendingMessages()[0].hwnd);
    EXPECT_EQ(local.GetMessageNumber(), s.PendingMessages()[0].msg);
    s.DispatchPending();
    EXPECT_EQ(1, receiver.messages);
  }
  // A frame posted by an end that has gone is not delivered to anything.
  {
    auto local = std::make_unique<CCommPhysicalLocal>();
    CCommDataLink link(local.get());
    CCommTransport sender(&link, 1, false);
    sender.SendMessage(3, nullptr, 0);
    link.Detach();
    local.reset();
    s.DispatchPending();
  }
  LinkReplyTimeout() = 2000;
  s.SendMessage(frame->GetSafeHwnd(), CMainFrame::kMsgFirstUnitStart);
  EXPECT_EQ(7000, LinkReplyTimeout());
  frame->ReleaseMainMenu();
  frame.reset();
}
