/*
 * Checks how the secured mode reports a problem while no application log is installed: as a
 * message box on the simulated desktop. The script's step runs while CheckUserNamesPresent has the
 * box open, copies its texts and style out, and closes it with Return.
 */
#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "foundation/messages/UserMessage.h"
#include "platform/resources/Resources.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "security/accounts/SecuredMode.h"
#include "security/log/LogUI.h"

namespace {

namespace win = platform::win;

// Before the application log exists the secured mode's messages are desktop boxes with the program's
// name, a warning with OK alone.
TEST(SecuredModeBox, BeforeTheLogAWarningIsADesktopMessageBox) {
  win::WindowSystem& s = win::System();
  s.Reset();
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  // The whole test depends on this: with a log installed by an earlier test, the message could
  // take another path.
  ASSERT_FALSE(IsApplicationLogReady());
  CCurrentUser user;  // no interactive user: warning 3707
  SSecuredModeSetup setup;
  setup.programPath = "/nonexistent/aldrane";
  setup.profile = "/nonexistent/aldrane.INI";
  CSecuredMode mode(user, setup);
  // These outlive the box, whose windows can be asked for their texts only while it is open.
  std::u16string caption, text, icon;
  bool topmost = false;
  testsupport::InputScript script;
  script.Then([&](win::Hwnd d) {
    caption = s.GetWindowText(d);
    text = s.GetWindowText(s.GetDlgItem(d, win::kMessageBoxTextId));
    icon = s.GetWindowText(s.GetDlgItem(d, win::kMessageBoxIconId));
    topmost = (s.GetExStyle(d) & win::WS_EX_TOPMOST) != 0;
    EXPECT_EQ(s.GetDlgItem(d, win::IDNO), win::kNoWindow);
    s.PressKey(win::VK_RETURN);
  });
  script.Install();
  mode.CheckUserNamesPresent();
  // An empty script proves that the box did appear; otherwise the step with its checks would have
  // been skipped silently.
  EXPECT_TRUE(script.Empty());
  EXPECT_EQ(caption, CLogUI::GetApplicationName().Text());
  EXPECT_EQ(text, CStr::CStrFromId(3707).Text());
  EXPECT_EQ(icon, u"32515");
  EXPECT_TRUE(topmost);
  s.Reset();
}

}  // namespace
