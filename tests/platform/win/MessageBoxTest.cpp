#include "common/InputScript.h"
#include "common/WindowTestSupport.h"
#include "platform/resources/Icons.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/MessageBox.h"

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
      {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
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
  // The close box answers as Escape does.
  for (const auto& [type, expected] :
       std::vector<std::pair<unsigned, int>>{{MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}, {MB_OK, IDOK}}) {
    testsupport::InputScript script;
    script.Then([&](Hwnd d) { s.SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); });
    script.Install();
    EXPECT_EQ(MessageBox(kNoWindow, u"text", u"caption", type), expected) << type;
  }
  // Without input (no backend) the box cannot wait: -1.
  s.SetInputDriver(nullptr);
  EXPECT_EQ(MessageBox(kNoWindow, u"text", u"caption", MB_YESNO), -1);
}

// Tab walks the buttons from the default one, wrapping; Enter takes the focused one; Y and N answer by
// mnemonic.
TEST_F(WindowTest, AMessageBoxAnswersTabEnterAndMnemonics) {
  struct Case {
    std::vector<unsigned> keys;  // Tab and Return pressed, anything else typed as a character
    int expected;
  };
  const Case cases[] = {
      {{VK_TAB, VK_RETURN}, IDNO},
      {{VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL},
      {{VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDYES},
      {{'N'}, IDNO},
      {{'y'}, IDYES},
  };
  for (const Case& c : cases) {
    testsupport::InputScript script;
    script.Then([&](Hwnd) {
      for (unsigned key : c.keys) {
        if (key == VK_TAB || key == VK_RETURN)
          s.PressKey(key);
        else
          s.TypeText(std::u16string(1, static_cast<char16_t>(key)));
      }
    });
    script.Install();
    EXPECT_EQ(MessageBox(kNoWindow, u"Save the changes?", u"caption", MB_YESNOCANCEL), c.expected) << c.keys.size();
  }
  s.SetInputDriver(nullptr);
}

// The text is measured in the dialog font: a short text stays on one line in a small box; a long one
// makes the box grow to its widest and wraps, the text control holding every line; a single word wider
// than that widens the box.
TEST_F(WindowTest, AMessageBoxFitsItsText) {
  const std::u16string longText =
      u"The file /data/samples/a-rather-long-folder/with/many/parts/sample-0001.SMP could not be written "
      u"because the disk is full. Free some space on the disk, then try the save again or choose "
      u"another folder for the file.\nSecond paragraph after a line break.";
  const std::u16string word(120, u'x');
  struct Case {
    std::u16string text;
    int lines;        // the lines wrapped at the text control's width (0: more than two, not counted)
    bool atMaxWidth;  // the text control is as wide as a box grows
  };
  const Case cases[] = {
      {u"Short.", 1, false},
      {u"One\ntwo\nthree", 3, false},
      {longText, 0, true},
      {word, 1, false},
  };
  const int maxWidth = kMessageBoxMaxTextWidth * DialogBaseUnits(FontDesc{}).cx / 4;
  for (const Case& c : cases) {
    Rect textRect, iconRect, client;
    std::vector<Rect> buttons;
    std::vector<std::u16string> lines;
    int lineHeight = 0;
    testsupport::InputScript script;
    script.Then([&](Hwnd d) {
      const Hwnd text = s.GetDlgItem(d, kMessageBoxTextId);
      textRect = s.GetWindowRect(text);
      iconRect = s.GetWindowRect(s.GetDlgItem(d, kMessageBoxIconId));
      const Point origin = s.ClientToScreen(d, Point{0, 0});
      client = s.GetClientRect(d);
      client.Offset(origin.x, origin.y);
      for (Hwnd child : s.Children(d))
        if (s.GetClassName(child) == kButtonClass) buttons.push_back(s.GetWindowRect(child));
      const FontHandle font = s.GetFont(text);
      lineHeight = GetFontMetricsModel().Metrics(*font).height;
      lines = WrapText(*font, s.GetWindowText(text), textRect.Width(), DT_WORDBREAK);
      s.PressKey(VK_ESCAPE);
    });
    script.Install();
    MessageBox(kNoWindow, c.text, u"caption", MB_YESNOCANCEL | MB_ICONQUESTION);
    const std::u16string_view label = std::u16string_view(c.text).substr(0, 12);
    const std::string name(label.begin(), label.end());
    ASSERT_FALSE(lines.empty()) << name;
    if (c.lines > 0) {
      EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << name;
    } else {
      EXPECT_GT(lines.size(), 2u) << name;
    }
    EXPECT_GE(textRect.Height(), static_cast<int>(lines.size()) * lineHeight) << name;
    EXPECT_LT(textRect.Height(), static_cast<int>(lines.size() + 1) * lineHeight) << name;  // no blank line
    if (c.atMaxWidth) {
      EXPECT_NEAR(textRect.Width(), maxWidth, 2) << name;
    }
    if (c.text == word) {
      EXPECT_GE(textRect.Width(), TextWidth(*DefaultGuiFont(), word)) << name;
    }
    if (c.text == u"Short.") {
      EXPECT_LT(textRect.Width(), maxWidth / 2) << name;
    }
    // Every control lies inside the client area; the buttons below the text and the icon.
    for (const Rect& b : buttons) {
      EXPECT_GE(b.top, textRect.bottom) << name;
      EXPECT_GE(b.top, iconRect.bottom) << name;
      EXPECT_LE(b.bottom, client.bottom) << name;
      EXPECT_GE(b.left, client.left) << name;
      EXPECT_LE(b.right, client.right) << name;
    }
    EXPECT_LE(textRect.right, client.right) << name;
    EXPECT_GE(textRect.left, iconRect.right) << name;
  }
  s.SetInputDriver(nullptr);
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
