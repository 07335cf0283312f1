// Calls posted to the loop from link callbacks (PostLinkCall), on a fake clock.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/messages/UserMessage.h"
#include "instrument/helpers/LinkTestSupport.h"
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
