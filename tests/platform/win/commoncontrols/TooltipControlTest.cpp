/*
 * Checks who owns a tooltip created for a child control, and that a tool's text is found again by
 * its window and id.
 */
#include "platform/win/commoncontrols/TooltipControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ControlTest.h"
#include "platform/win/dialogs/Dialog.h"

namespace wintest {
namespace {

using TooltipControlTest = ControlTest;

TEST_F(TooltipControlTest, IsOwnedByTheToolsTopLevelAndKeepsToolTexts) {
  Hwnd b = Child(dlg, kButtonClass, 3, 0, Rect{}, u"&Save");
  CreateParams p;
  p.className = kTooltipClass;
  p.style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP;
  // The button is a child window, so ownership passes up to its top-level window.
  p.parent = b;
  Hwnd tip = s.CreateWindowEx(p);
  EXPECT_EQ(s.GetOwner(tip), dlg);
  tooltip::ToolInfo ti;
  ti.flags = tooltip::TTF_IDISHWND | tooltip::TTF_SUBCLASS;
  ti.hwnd = dlg;
  // TTF_IDISHWND makes the id a window handle, hence the cast.
  ti.id = static_cast<std::uintptr_t>(b);
  ti.text = StripFirstAmpersand(s.GetWindowText(b));
  EXPECT_TRUE(tooltip::AddTool(tip, ti));
  EXPECT_EQ(tooltip::GetToolText(tip, dlg, static_cast<std::uintptr_t>(b)), u"Save");
}

}  // namespace
}  // namespace wintest
