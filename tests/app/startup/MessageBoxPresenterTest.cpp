// The boxes of the application log: each question kind with its buttons, icon and caption, and the reply
// every way of answering gives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup/MessageBoxPresenter.h"
#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "security/log/LogUI.h"

namespace {

namespace win = platform::win;

class MessageBoxPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    CLogUI::SetApplicationName(CStr(u"Aldrane K618"));
    InstallMessageBoxPresenter();
  }
  void TearDown() override {
    CLogUI::SetBoxPresenter(nullptr);
    s.SetInputDriver(nullptr);
    s.Reset();
  }
  win::WindowSystem& s = win::System();
  testsupport::TempFolder folder{"boxes"};
  CLogUI log{CFileSpec(CStr::FromUtf8((folder.Path() / "Aldrane.INI").string()))};
};

// What the box of a kind shows and how each answer comes back: Enter (the default), Escape, then each
// button in turn.
TEST_F(MessageBoxPresenterTest, EachKindShowsItsButtonsAndAnswers) {
  struct Case {
    int32_t kind;
    std::vector<std::u16string> buttons;
    std::u16string icon;
    std::vector<int32_t> replies;  // Enter, Escape, then each button
  };
  const Case cases[] = {
      {kMessageBoxOk, {u"OK"}, u"32515", {0, 0, 0}},
      {kMessageYesNo, {u"&Yes", u"&No"}, u"32514", {0, 1, 0, 1}},
      {kMessageYesNoCancel, {u"&Yes", u"&No", u"Cancel"}, u"32514", {0, 2, 0, 1, 2}},
      {kMessageOkCancel, {u"OK", u"Cancel"}, u"32514", {0, 2, 0, 2}},
  };
  for (const Case& c : cases) {
    for (size_t way = 0; way < c.replies.size(); ++way) {
      std::vector<std::u16string> buttons;
      std::u16string caption, text, icon;
      testsupport::InputScript script;
      script.Then([&](win::Hwnd d) {
        caption = s.GetWindowText(d);
        text = s.GetWindowText(s.GetDlgItem(d, win::kMessageBoxTextId));
        icon = s.GetWindowText(s.GetDlgItem(d, win::kMessageBoxIconId));
        std::vector<win::Hwnd> shown;
        for (win::Hwnd child : s.Children(d))
          if (s.GetClassName(child) == win::kButtonClass) shown.push_back(child);
        for (win::Hwnd b : shown) buttons.push_back(s.GetWindowText(b));
        if (way == 0) s.PressKey(win::VK_RETURN);
        if (way == 1) s.PressKey(win::VK_ESCAPE);
        if (way >= 2) s.Click(shown.at(way - 2));
      });
      script.Install();
      const int32_t reply = log.ShowBox(SMessageItem(CStr(u"Save the changes to a.SMP?"), c.kind, 2), nullptr);
      EXPECT_EQ(reply, c.replies[way]) << c.kind << " way " << way;
      EXPECT_EQ(buttons, c.buttons) << c.kind;
      EXPECT_EQ(icon, c.icon) << c.kind;
      EXPECT_EQ(caption, u"Aldrane K618");
      EXPECT_EQ(text, u"Save the changes to a.SMP?");
    }
  }
}

// A box that cannot run answers the kind's safe default: never Yes to a question.
TEST_F(MessageBoxPresenterTest, ABoxThatCannotRunAnswersTheSafeDefault) {
  s.SetInputDriver(nullptr);
  for (const auto& [kind, reply] : std::vector<std::pair<int32_t, int32_t>>{
           {kMessageBoxOk, 0}, {kMessageYesNo, 1}, {kMessageYesNoCancel, 2}, {kMessageOkCancel, 2}})
    EXPECT_EQ(log.ShowBox(SMessageItem(CStr(u"question"), kind, 2), nullptr), reply) << kind;
}

}  // namespace
