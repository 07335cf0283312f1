// Modal windows opened from link callbacks: over the in-process link the link goes on under them, and calls
// posted from link callbacks (PostLinkCall) wait while a message box is open. On a fake clock.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/messages/UserMessage.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/link/LinkWindow.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "security/LogUIInterface.h"

namespace {

namespace win = platform::win;

// The application log of the test: its boxes are message boxes of the window layer, answered by the test.
struct BoxLog : CLogUIInterface {
  std::vector<std::string> shown, logged;
  bool Init() override { return true; }
  bool Open() override { return true; }
  std::vector<SMessageItem> Query(const CStr&, int64_t, int64_t, const std::vector<int32_t>&) override { return {}; }
  bool LastSessionUnclosed() override { return false; }
  bool Add(const SMessageItem& item) override {
    logged.push_back(item.text.ToUtf8());
    return true;
  }
  int32_t ShowBox(const SMessageItem& item, CWnd*) override {
    shown.push_back(item.text.ToUtf8());
    const int answer = win::MessageBox(win::kNoWindow, item.text.c_str(), u"Aldrane", win::MB_YESNO);
    return answer == win::IDYES ? SMessageReply::kYesOrOk : SMessageReply::kNo;
  }
  int32_t Reserved() override { return 0; }
};

}  // namespace

// Questions posted while a message box is open wait for it, in their order, and each is shown and logged with
// the user's answer; one cancelled meanwhile is never asked.
TEST(LinkCall, QuestionsPostedUnderAMessageBoxWaitForItToClose) {
  platform::clock::FakeClock clock{1000, 1700000000};
  testsupport::LinkDriver driver{clock, nullptr};
  auto owned = std::make_unique<BoxLog>();
  BoxLog* log = owned.get();
  InstallApplicationLog(std::move(owned));
  win::WindowSystem& system = win::System();
  auto ask = [](const char16_t* text) {
    return PostLinkCall([text] { AskYesNo(CStr(text), nullptr, kSeverityNormal); });
  };
  uint32_t openedAt = 0;
  std::vector<std::string> shownWhileFirstOpen, loggedWhileFirstOpen;
  system.SetInputDriver([&] {
    const win::Hwnd box = system.CurrentModalWindow();
    if (box != win::kNoWindow) {
      if (openedAt == 0) {
        openedAt = clock.TickCount();
        ask(u"B");
        CancelLinkCall(ask(u"C"));
        ask(u"D");
      }
      if (log->shown.size() == 1 && clock.TickCount() - openedAt >= 1000) {
        shownWhileFirstOpen = log->shown;
        loggedWhileFirstOpen = log->logged;
        system.EndModal(box, win::IDYES);
      } else if (log->shown.size() > 1) {
        system.EndModal(box, log->shown.size() == 2 ? win::IDNO : win::IDYES);
      }
    }
    return driver.Step();
  });
  ask(u"A");
  EXPECT_TRUE(driver.RunUntil([&] { return log->logged.size() == 3; }, 10000));
  driver.Run(1000);
  system.SetInputDriver(nullptr);
  const std::vector<std::string> shown = log->shown, logged = log->logged;
  InstallApplicationLog(nullptr);
  EXPECT_EQ(std::vector<std::string>{"A"}, shownWhileFirstOpen);
  EXPECT_TRUE(loggedWhileFirstOpen.empty());
  EXPECT_EQ((std::vector<std::string>{"A", "B", "D"}), shown);
  EXPECT_EQ((std::vector<std::string>{"A - Yes", "B - No", "D - Yes"}), logged);
}

// A message box opened from a status answer of the demonstration analyzer: while it is open further status
// requests go out and are answered at once (not after the analyzer's end times out its send of the answer
// that opened it); the callback then returns to a link that goes on as before.
TEST(LocalLink, AModalWindowOpenedFromAnAnswerLeavesTheLinkRunning) {
  platform::clock::FakeClock clock{1000, 1700000000};
  CDemoPhysicalK614 demo;
  CCommDataLink link{&demo};
  CDeviceK614 device{&link};
  testsupport::LinkDriver driver{clock, nullptr};
  struct Statuses : CDeviceK614Notify {
    int count = 0;
    int box = -1;
    bool opens = false;
    void OnStatusBlock(const uint8_t*) override {
      ++count;
      if (opens && count == 1) box = win::MessageBox(win::kNoWindow, u"Open", u"Aldrane", win::MB_OK);
    }
  } opener, inner;
  opener.opens = true;
  win::WindowSystem& system = win::System();
  uint32_t openedAt = 0, openFor = 0;
  int asked = 0, answersWhileOpen = 0;
  system.SetInputDriver([&] {
    const win::Hwnd box = system.CurrentModalWindow();
    if (box != win::kNoWindow) {
      if (openedAt == 0) openedAt = clock.TickCount();
      answersWhileOpen = inner.count;
      openFor = clock.TickCount() - openedAt;
      if (inner.count == 3 || openFor > 20000)
        system.EndModal(box, win::IDOK);
      else if (asked == inner.count && ++asked)
        device.RequestStatus(&inner);
    }
    return driver.Step();
  });
  device.RequestStatus(&opener);
  EXPECT_TRUE(driver.RunUntil([&] { return opener.box != -1; }, 30000));
  system.SetInputDriver(nullptr);
  EXPECT_EQ(win::IDOK, opener.box);
  EXPECT_EQ(3, answersWhileOpen);
  EXPECT_LE(openFor, 500u);
  device.RequestStatus(&opener);
  EXPECT_TRUE(driver.RunUntil([&] { return opener.count == 2; }, 5000));
}
