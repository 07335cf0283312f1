/*
 * Checks a push button that posts a menu command to its editor's window, and helpers that size
 * buttons, shorten path captions and compute the room a frame's caption needs. The size tests rely
 * on the fixture's fixed font and window metrics, so their expected values are worked out from
 * character counts.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/MenuButtonField.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

class CommandButtonTest : public testsupport::MainWindowTest {};

TEST_F(CommandButtonTest, AMenuButtonPostsItsCommandToTheMainWindow) {
  CHVEditorBase editor;
  editor.SetEditorWindow(main);
  auto button = CHVMenuButtonField::Create(&editor, 600, u"&Start", {10, 10, 60, 30}, win::WS_VISIBLE, 503);
  ASSERT_TRUE(button->HasWindow());
  EXPECT_EQ(s.GetDlgCtrlID(button->GetSafeHwnd()), 600);
  EXPECT_EQ(s.GetWindowText(button->GetSafeHwnd()), u"&Start");
  win::button::Click(button->GetSafeHwnd());
  // The command is posted, not sent, so it waits in the queue until it is read here. It carries
  // the menu id 503, not the control id 600.
  const std::vector<win::Message> pending = s.PendingMessages();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].hwnd, main);
  EXPECT_EQ(pending[0].msg, win::WM_COMMAND);
  EXPECT_EQ(pending[0].wParam, win::MakeWParam(503, 0));
}

// The fixed test font: 6 px per character, 13 px high.
TEST_F(CommandButtonTest, ButtonSizesFromRowsOfH) {
  // Save has 4 characters but is given the width of 8, which makes 56 by 21.
  EXPECT_EQ(GetCommandButtonSize(u"Save"), (win::Size{8 * 6 + 8, 13 + 8}));  // at least 8 H
  // The ampersand counts as a character: the caption is 10 long, which makes 68 by 21.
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
  // The tail adds a space and 12 characters, 13 in all. The width allows 4 characters less than
  // the whole caption, and its extra pixel lets a text of exactly length + 9 characters pass the
  // strict comparison below.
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
  // WS_OVERLAPPEDWINDOW gives the child a caption and a sizing border, the parts from which the
  // reserve is computed.
  p.style = win::WS_CHILD | win::WS_OVERLAPPEDWINDOW;
  p.parent = main;
  p.rect = {0, 0, 400, 300};
  const Hwnd frame = s.CreateWindowEx(p);
  // Sizing border 4, top 4 + caption 23 = 27, made even: 38 + 2 * (4 + 26).
  EXPECT_EQ(GetCaptionReserve(frame), 98);
}

}  // namespace
