/*
 * Gives each test a newly reset window layer with its own main window. The dialog font, its cache
 * and the user messages are global state, so they are cleared both before and after a test and
 * nothing carries over to the next one.
 */
#include "common/MainWindowTest.h"

#include "foundation/messages/UserMessage.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/views/ViewFrame.h"

namespace testsupport {

namespace win = platform::win;

namespace {

// Reports its contents as built without making any, so a test gets a bare frame.
class PlainFrame : public CHVViewFrame {
 public:
  bool BuildContents() override { return true; }
};

}  // namespace

win::Hwnd CreateMainWindow(std::uint32_t style, win::Rect rect) {
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.style = style;
  p.rect = rect;
  const win::Hwnd main = win::System().CreateWindowEx(p);
  win::System().SetMainWindow(main);
  return main;
}

void MainWindowTest::SetUp() {
  s.Reset();
  FreeDialogFont();
  FreeDialogFontCache();
  ResetUserMessagesForTest();
  // Comes after the reset, which would otherwise discard the new main window.
  main = CreateMainWindow(m_style, m_rect);
}

CHVViewFrame* MainWindowTest::OpenPlainFrame(win::Rect rect, bool show) {
  auto* frame = new PlainFrame;
  if (!frame->CreateFrame(rect)) {
    ADD_FAILURE() << "the frame could not be made";
    return nullptr;
  }
  if (show) s.ShowWindow(frame->GetSafeHwnd(), win::SW_SHOW);
  return frame;
}

void MainWindowTest::TearDown() {
  s.Reset();
  FreeDialogFont();
  FreeDialogFontCache();
  ResetUserMessagesForTest();
}

}  // namespace testsupport
