#include "common/WindowTestSupport.h"
#include "platform/desktop/WindowDump.h"
#include "platform/win/controls/EditControl.h"

namespace wintest {
namespace {

class WindowDumpTest : public WindowTest {};

TEST_F(WindowDumpTest, APasswordEditShowsMarksAndOtherEditsTheirText) {
  const Hwnd dialog = TopLevel(u"Service Password");
  Child(dialog, kEditClass, 1014, ES_PASSWORD | WS_TABSTOP, Rect{0, 0, 80, 20}, u"Valve73");
  Child(dialog, kEditClass, 1015, WS_TABSTOP, Rect{0, 30, 80, 50}, u"Operator 4");
  const std::string picture = platform::desktop::DumpWindows(s);
  EXPECT_EQ(picture.find("Valve73"), std::string::npos) << picture;
  EXPECT_NE(picture.find("\"text\":\"*******\""), std::string::npos) << picture;
  EXPECT_NE(picture.find("\"text\":\"Operator 4\""), std::string::npos) << picture;
}

}  // namespace
}  // namespace wintest
