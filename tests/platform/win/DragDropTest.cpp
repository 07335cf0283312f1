/*
 * Drops lists of files at a screen point and checks which of three nested windows receives
 * WM_DROPFILES. The fixture puts inner in panel and panel in frame; frame and inner share a spy
 * that writes each drop it gets into log as one line. The tests steer the outcome by switching
 * acceptance on and off for those two and by disabling the panel between them.
 */
#include "common/WindowTestSupport.h"
#include "platform/win/DragDrop.h"

namespace wintest {
namespace {

class DragDropTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      if (c.msg.msg != WM_DROPFILES) return false;
      Point p;
      DragQueryPoint(c.msg.wParam, &p);
      std::string line = Spy::Name(c.msg.hwnd) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + ":";
      for (std::size_t i = 0; i < DragQueryFileCount(c.msg.wParam); ++i) {
        const std::u16string f = DragQueryFile(c.msg.wParam, i);
        // Narrowing each unit to a char is enough for the ASCII names used here.
        line += " " + std::string(f.begin(), f.end());
      }
      EXPECT_TRUE(DragQueryFile(c.msg.wParam, 99).empty());
      // DragFinish releases the drop, so the queries must come before it.
      DragFinish(c.msg.wParam);
      log.push_back(line);
      return true;
    };
    frame = TopLevel(u"Main", &spy);  // client from (100, 100)
    panel = Child(frame, kPlainWindowClass, 1, 0, Rect{10, 10, 210, 110});
    inner = Child(panel, kPlainWindowClass, 2, 0, Rect{5, 5, 55, 55}, {}, &spy);
    Spy::namer = [this](Hwnd h) { return h == frame ? "frame" : h == inner ? "inner" : "other"; };
  }
  std::vector<std::string> log;
  Spy spy{nullptr};
  Hwnd frame = kNoWindow, panel = kNoWindow, inner = kNoWindow;
};

TEST_F(DragDropTest, TheNearestWindowThatAcceptsFilesGetsThemInOrderWithThePoint) {
  const Point overInner = s.ClientToScreen(inner, Point{3, 4});
  EXPECT_EQ(DropTargetAt(overInner), kNoWindow);
  EXPECT_FALSE(DropFilesAt(overInner, {u"/a.smp"}));

  DragAcceptFiles(frame, true);
  EXPECT_EQ(DropTargetAt(overInner), frame);
  EXPECT_TRUE(DropFilesAt(overInner, {u"/d/b.SMP", u"/d/a.smp"}));
  // The point is reported relative to the client area of the window that receives the files, not
  // the one under the pointer.
  const Point inFrame = s.ScreenToClient(frame, overInner);
  EXPECT_EQ(log, (std::vector<std::string>{"frame at " + std::to_string(inFrame.x) + "," + std::to_string(inFrame.y) +
                                           ": /d/b.SMP /d/a.smp"}));
  log.clear();

  DragAcceptFiles(inner, true);
  EXPECT_TRUE(DropFilesAt(overInner, {u"/x"}));
  EXPECT_EQ(log, std::vector<std::string>{"inner at 3,4: /x"});
  log.clear();

  // A disabled window in the way takes nothing; nor does an empty drop.
  s.EnableWindow(panel, false);
  // Both frame and inner still accept files here, yet the drop does not pass around the disabled
  // panel to the frame.
  EXPECT_FALSE(DropFilesAt(overInner, {u"/x"}));
  s.EnableWindow(panel, true);
  EXPECT_FALSE(DropFilesAt(overInner, {}));
  DragAcceptFiles(inner, false);
  DragAcceptFiles(frame, false);
  EXPECT_EQ(DropTargetAt(overInner), kNoWindow);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace wintest
