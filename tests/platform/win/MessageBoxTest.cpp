#include "common/InputScript.h"
#include "common/WindowTestSupport.h"
#include "platform/resources/Icons.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/MessageBox.h"

namespace wintest {
namespace {

// The buttons a box shows, in tab order, and its answer to Enter, to Escape and to each button.
TEST_F(WindowTest, AMessageBoxAnswersByItsKindAndButtons) {
  struct Case {
    unsigned type;
    std::vector<int> buttons;
    int enter, escape;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONWARNING, {IDOK}, IDOK, IDOK},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, IDNO},
  };
  for (const Case& c : cases) {
    std::vector<int> answers;
    for (int press = 0; press < 2 + static_cast<int>(c.buttons.size()); ++press) {
      std::vector<int> shown;
      std::u16string caption, text;
      testsupport::InputScript script;
      script.Then([&](Hwnd d) {
        caption = s.GetWindowText(d);
        text = s.GetWindowText(s.GetDlgItem(d, kMessageBoxTextId));
        for (Hwnd child : s.Children(d))
          if (s.GetClassName(child) == kButtonClass) shown.push_back(s.GetDlgCtrlID(child));
        if (press == 0) s.PressKey(VK_RETURN);
        if (press == 1) s.PressKey(VK_ESCAPE);
        if (press >= 2) s.Click(s.GetDlgItem(d, c.buttons[static_cast<size_t>(press - 2)]));
      });
      script.Install();
      answers.push_back(MessageBox(kNoWindow, u"Line one\nline two", u"Aldrane", c.type | MB_TOPMOST));
      EXPECT_EQ(caption, u"Aldrane");
      EXPECT_EQ(text, u"Line one\nline two");
      EXPECT_EQ(shown, c.buttons) << c.type;
    }
    std::vector<int> expected{c.enter, c.escape};
    expected.insert(expected.end(), c.buttons.begin(), c.buttons.end());
    EXPECT_EQ(answers, expected) << c.type;
  }
  // Without input (no backend) the box cannot wait: -1.
  s.SetInputDriver(nullptr);
  EXPECT_EQ(MessageBox(kNoWindow, u"text", u"caption", MB_YESNO), -1);
}

TEST_F(WindowTest, AMessageBoxShowsTheIconOfItsKind) {
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  for (const auto& [type, icon] : std::vector<std::pair<unsigned, std::u16string>>{
           {MB_ICONWARNING, u"32515"}, {MB_ICONQUESTION | MB_YESNO, u"32514"}, {MB_OK, u""}}) {
    std::u16string shown;
    testsupport::InputScript script;
    script.Then([&](Hwnd d) {
      const Hwnd h = s.GetDlgItem(d, kMessageBoxIconId);
      if (h != kNoWindow && (s.GetStyle(h) & 0x1F) == SS_ICON) shown = s.GetWindowText(h);
      s.PressKey(VK_ESCAPE);
    });
    script.Install();
    MessageBox(kNoWindow, u"text", u"caption", type);
    EXPECT_EQ(shown, icon);
  }
  s.SetInputDriver(nullptr);
  EXPECT_NE(platform::resources::Icon(kWarningIconId), nullptr);
  EXPECT_NE(platform::resources::Icon(kQuestionIconId), nullptr);
}

}  // namespace
}  // namespace wintest
