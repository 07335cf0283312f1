#include <gtest/gtest.h>

#include <string>

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/MenuButtonField.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

class CommandButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    FreeDialogFont();
    FreeDialogFontCache();
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    p.rect = {0, 0, 1000, 800};
    main = s.CreateWindowEx(p);
    s.SetMainWindow(main);
  }
  void TearDown() override {
    s.Reset();
    FreeDialogFont();
    FreeDialogFontCache();
  }
  win::WindowSystem& s = win::System();
  Hwnd main = win::kNoWindow;
};

TEST_F(CommandButtonTest, AMenuButtonPostsItsCommandToTheMainWindow) {
  CHVEditorBase editor;
  editor.SetEditorWindow(main);
  auto button = CHVMenuButtonField::Create(&editor, 600, u"&Start", {10, 10, 60, 30}, win::WS_VISIBLE, 503);
  ASSERT_TRUE(button->HasWindow());
  EXPECT_EQ(s.GetDlgCtrlID(button->GetSafeHwnd()), 600);
  EXPECT_EQ(s.GetWindowText(button->GetSafeHwnd()), u"&Start");
  win::button::Click(button->GetSafeHwnd());
  const std::vector<win::Message> pending = s.PendingMessages();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].hwnd, main);
  EXPECT_EQ(pending[0].msg, win::WM_COMMAND);
  EXPECT_EQ(pending[0].wParam, win::MakeWParam(503, 0));
}

// The fixed test font: 6 px per character, 13 px high.
TEST_F(CommandButtonTest, ButtonSizesFromRowsOfH) {
  EXPECT_EQ(GetCommandButtonSize(u"Save"), (win::Size{8 * 6 + 8, 13 + 8}));  // at least 8 H
  EXPECT_EQ(GetCommandButtonSize(u"&Close all"), (win::Size{10 * 6 + 8, 21}));
}

TEST_F(CommandButtonTest, CaptionsAreShortenedToFit) {
  const auto measure = [](const CStr& text) { return text.GetLength() * 6; };
  const CFileSpec path(u"/data/samples/project/alumina-2024.SMP");
  const int length = path.GetFullPath().GetLength();
  // Fits: the whole caption.
  EXPECT_EQ(FitPathCaption(path, u"written by X", 2000, 40, measure).Text(),
            path.GetFullPath().Text() + u" written by X");
  // Too narrow by a little: the path is shortened, the tail kept, and the result fits.
  const int width = (length + 13 - 4) * 6 + 40 + 1;
  const CStr shortened = FitPathCaption(path, u"written by X", width, 40, measure);
  EXPECT_LT(measure(shortened) + 40, width);
  EXPECT_NE(shortened.Text().find(u"alumina-2024.SMP written by X"), std::u16string::npos);
  EXPECT_LT(shortened.GetLength(), length + 13);
  // Far too narrow: the file name alone.
  EXPECT_EQ(FitPathCaption(path, u"written by X", 100, 40, measure).Text(), u"alumina-2024.SMP");
}

TEST_F(CommandButtonTest, CaptionReserveOfAFrame) {
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.style = win::WS_CHILD | win::WS_OVERLAPPEDWINDOW;
  p.parent = main;
  p.rect = {0, 0, 400, 300};
  const Hwnd frame = s.CreateWindowEx(p);
  // Sizing border 4, top 4 + caption 23 = 27, made even: 38 + 2 * (4 + 26).
  EXPECT_EQ(GetCaptionReserve(frame), 98);
}

}  // namespace

#include "platform/resources/Resources.h"
#include "ui/views/StatusButtonView.h"

namespace {

class BarFrame : public CHVViewFrame {
 public:
  bool BuildContents() override { return true; }
};

class BarTest : public CommandButtonTest {
 protected:
  void SetUp() override {
    CommandButtonTest::SetUp();
    frame = new BarFrame;
    ASSERT_TRUE(frame->CreateFrame({0, 0, 800, 300}));
  }
  Hwnd Add(CHVView* view, int id, int width, int kind) {
    auto f = CHVButtonField::CreateWithTooltip(view, {0, 0, width, 20}, win::WS_VISIBLE, id, u"B", 0);
    const Hwnd h = f->GetSafeHwnd();
    view->AddBarField(std::move(f), kind);
    return h;
  }
  int Left(Hwnd h) { return s.GetRectInParent(h).left; }
  int Right(Hwnd h) { return s.GetRectInParent(h).right; }
  BarFrame* frame = nullptr;
};

TEST_F(BarTest, GapsOfTheBar) {
  struct Case {
    int lastKind;
    int gap;
  };
  // Three buttons of total width 200 in a bar 400 wide: gaps of 10, or spread to (400 - 200 - 20) / 2.
  for (const Case c : {Case{CHVView::kBarLeft, 10}, Case{CHVView::kBarSpread, 90}}) {
    auto* view = new CHVView(frame, {0, 0, 400, 40});
    const Hwnd a = Add(view, 1, 60, CHVView::kBarLeft);
    const Hwnd b = Add(view, 2, 70, CHVView::kBarLeft);
    const Hwnd d = Add(view, 3, 70, c.lastKind);
    EXPECT_EQ(Left(a), 10);
    EXPECT_EQ(Left(b), 70 + c.gap);
    EXPECT_EQ(Left(d), 140 + 2 * c.gap);
    EXPECT_EQ(s.GetRectInParent(a).top, 10);  // centred vertically
    s.DestroyWindow(view->GetSafeHwnd());
  }
}

TEST_F(BarTest, RightAndLeftPlacement) {
  auto* view = new CHVView(frame, {0, 0, 400, 40});
  const Hwnd a = Add(view, 1, 50, CHVView::kBarRight);
  const Hwnd b = Add(view, 2, 50, CHVView::kBarRight);
  const Hwnd c = Add(view, 3, 50, CHVView::kBarLeft);
  EXPECT_EQ(Right(b), 390);  // added second, stands at the right edge
  EXPECT_EQ(Right(a), 390 - 50 - 10);
  EXPECT_EQ(Left(c), 10);
  // A field whose id is present is destroyed.
  EXPECT_EQ(view->AddBarField(std::make_unique<CHVButtonField>(3), CHVView::kBarLeft), nullptr);
  EXPECT_EQ(view->GetBar().size(), 3u);
  s.DestroyWindow(view->GetSafeHwnd());
}

TEST_F(BarTest, StatusButtonsIssueTheirCommands) {
  platform::resources::SetString(49001, u"Start");
  platform::resources::SetString(49002, u"Stop it");
  const SStatusButtonEntry table[] = {{0, 49001, 3}, {700, 49002, 5}};
  auto* view = new CStatusButtonView(frame, 300, 500, table, 2, CHVView::kBarRight);
  EXPECT_EQ(s.GetRectInParent(view->GetSafeHwnd()), (win::Rect{0, 0, 300, 39}));  // three font heights
  EXPECT_EQ(view->GetPreferredHeight(), 39);
  EXPECT_EQ(view->GetMinimumWidth(), 115 * 6);
  ASSERT_EQ(view->GetBar().size(), 2u);
  auto* start = static_cast<CHVMenuButtonField*>(view->FindFieldById(600));
  auto* stop = static_cast<CHVMenuButtonField*>(view->FindFieldById(601));
  ASSERT_TRUE(start && stop);
  EXPECT_EQ(start->GetCommandId(), 503u);
  EXPECT_EQ(stop->GetCommandId(), 700u);
  // Caption extent plus 8 each way: "Start" 30 x 13.
  EXPECT_EQ(s.GetRectInParent(start->GetSafeHwnd()).Width(), 38);
  EXPECT_EQ(s.GetRectInParent(start->GetSafeHwnd()).Height(), 21);
  // Narrower than 115 characters: laid out as if it had that width.
  EXPECT_EQ(Right(stop->GetSafeHwnd()), 690 - 10);
  s.DestroyWindow(view->GetSafeHwnd());
  platform::resources::RemoveString(49001);
  platform::resources::RemoveString(49002);
}

}  // namespace
