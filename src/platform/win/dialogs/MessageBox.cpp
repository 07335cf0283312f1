/*
 * Builds a dialog template sized to its text and runs it as a modal dialog. BoxTemplate measures
 * in pixels with the dialog font but lays out in dialog units, so widths and heights pass through
 * ToDlu and, for wrapping, back through ToPixels. CBoxHandler then sets the default button and
 * turns button commands into the answer. ButtonsOf and DefaultIndex serve both the template and
 * the handler, which keeps the button drawn as default and the one given the focus the same.
 */
#include "platform/win/dialogs/MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/paint/DeviceContext.h"

namespace platform::win {

namespace {

// All in dialog units, horizontal and vertical alike; they become pixels when the dialog is
// created from the template.
constexpr int kMargin = 7;
constexpr int kIconSize = 20;
constexpr int kIconGap = 8;
constexpr int kMinTextWidth = 60;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kButtonRowGap = 10;

struct SButton {
  int id;
  const char16_t* caption;
};

// Listed from left to right as they will stand. There is at least one button for any type, so
// index 0 is valid, which DefaultIndex relies on.
std::vector<SButton> ButtonsOf(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    default: return {{IDOK, u"OK"}};
  }
}

// MB_DEFBUTTON2 (0x100) gives index 1. MB_DEFBUTTON3 in a box with two buttons gives 2, which is
// out of range and falls back to the first.
size_t DefaultIndex(unsigned type, size_t count) {
  const size_t index = (type & MB_DEFMASK) >> 8;
  return index < count ? index : 0;
}

std::u16string Digits(std::uint32_t n) {
  const std::string narrow = std::to_string(n);
  return std::u16string(narrow.begin(), narrow.end());
}

// Pixels to dialog units, rounded up so that the mapped rectangle holds them.
int ToDlu(int pixels, int base, int unitsPerBase) {
  // With a base of 6 pixels to 4 units, 101 pixels become (404 + 5) / 6 = 68 units, which map back
  // to 102 pixels; rounding down would give 67 and lose a pixel of text. A base of zero or less
  // would break the division, so the pixels are returned as they are.
  return base <= 0 ? pixels : (pixels * unitsPerBase + base - 1) / base;
}
// Rounds to the nearest pixel; the product is formed in 64 bits so that it cannot overflow an int.
int ToPixels(int dlu, int base, int unitsPerBase) {
  return static_cast<int>((static_cast<long long>(dlu) * base + unitsPerBase / 2) / unitsPerBase);
}

// The width the text takes unwrapped (its widest line) and its widest single word, in pixels.
std::pair<int, int> NaturalWidths(const Font& font, std::u16string_view text) {
  int widestLine = 0;
  int widestWord = 0;
  for (const std::u16string& line : WrapText(font, text, 0, 0))
    widestLine = std::max(widestLine, TextWidth(font, line));
  // A width of 0 leaves no room for a second word, so with DT_WORDBREAK each line holds a single
  // word.
  for (const std::u16string& word : WrapText(font, text, 0, DT_WORDBREAK))
    widestWord = std::max(widestWord, TextWidth(font, word));
  return {widestLine, widestWord};
}

// Ends the dialog with an answer the box's type allows. Commands that are no answer go to the
// default handling and leave the box open.
class CBoxHandler : public WindowHandler {
 public:
  CBoxHandler(unsigned type, int defaultId) : type_(type), defaultId_(defaultId) {}

  LResult OnMessage(const MessageCall& call) override {
    WindowSystem& s = System();
    if (call.Msg() == WM_INITDIALOG) {
      // Sets both the default id and the focus, as Enter depends on them. In Win32, answering 0 to
      // WM_INITDIALOG says that the focus has already been placed.
      s.SendMessage(call.Window(), DM_SETDEFID, static_cast<WParam>(defaultId_), 0);
      if (const Hwnd button = s.GetDlgItem(call.Window(), defaultId_); button != kNoWindow) s.SetFocus(button);
      return 0;
    }
    if (call.Msg() != WM_COMMAND) return call.Default();
    const int id = static_cast<int>(LoWord(call.msg.wParam));
    int result = 0;
    switch (type_ & MB_TYPEMASK) {
      case MB_YESNO:
        if (id == IDYES) result = IDYES;
        // This box has no Cancel button, but closing it can still send IDCANCEL, which counts as
        // No so that the caller gets one of the two offered answers.
        if (id == IDNO || id == IDCANCEL) result = IDNO;
        break;
      case MB_YESNOCANCEL:
        if (id == IDYES || id == IDNO || id == IDCANCEL) result = id;
        break;
      case MB_OKCANCEL:
        if (id == IDOK || id == IDCANCEL) result = id;
        break;
      default:
        // With OK alone, cancelling is also reported as OK.
        if (id == IDOK || id == IDCANCEL) result = IDOK;
    }
    // 0 serves as the mark for no answer, which works because the answer ids are not zero.
    if (result == 0) return call.Default();
    EndDialog(call.Window(), result);
    return 0;
  }

 private:
  unsigned type_;
  int defaultId_;
};

DialogTemplate BoxTemplate(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  WindowSystem& s = System();
  DialogTemplate t;
  t.caption = std::u16string(caption);
  if (type & MB_TOPMOST) t.exStyle |= WS_EX_TOPMOST;
  const FontHandle font = CreateFont(t.font);
  const Size base = DialogBaseUnits(t.font);
  // Kept at 1 or more so that the text control has a height even if the font reports none.
  const int lineHeight = std::max(1, GetFontMetricsModel().Metrics(*font).height);
  const Rect screen = s.GetScreenRect();
  const unsigned icon = type & MB_ICONMASK;
  const int iconWidth = icon == 0 ? 0 : kIconSize + kIconGap;
  const std::vector<SButton> buttons = ButtonsOf(type);
  // Each button brings a gap and the last gap is taken off: three buttons need 3 * 54 - 4 = 158
  // units.
  const int buttonRow = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;

  // The widest the text may grow: the box's limit, or what the screen leaves beside the margins and icon.
  const int screenText =
      screen.Width() > 0 ? ToDlu(screen.Width(), base.cx, 4) - 2 * kMargin - iconWidth - 8 : kMessageBoxMaxTextWidth;
  // A little more than the text measures, so that a painter whose advances differ by a pixel here and there
  // (kerning) wraps it into no more lines than counted.
  const int slack = std::max(2, GetFontMetricsModel().Metrics(*font).aveCharWidth / 2);
  const auto [widestLine, widestWord] = NaturalWidths(*font, text);
  // The order of the three steps matters: first the longest line, capped by the limit and the
  // screen; then widened for a long word, capped by the screen alone; last the minimum widths.
  // Three buttons beside an icon (20 + 8) ask for at least 158 - 28 = 130 units.
  int textWidth = std::min(ToDlu(widestLine + slack, base.cx, 4), std::min(kMessageBoxMaxTextWidth, screenText));
  textWidth = std::max(textWidth, std::min(ToDlu(widestWord + slack, base.cx, 4), screenText));
  textWidth = std::max({textWidth, kMinTextWidth, buttonRow - iconWidth});
  // Counted as wrapped at the pixel width the text control gets, less the slack.
  const int wrapWidth = ToPixels(textWidth, base.cx, 4) - slack;
  const int lines = static_cast<int>(WrapText(*font, text, wrapWidth, DT_WORDBREAK).size());
  const int textHeight = ToDlu(lines * lineHeight, base.cy, 8);
  // The icon can be higher than a short text, and the buttons must clear both.
  const int bodyHeight = std::max(textHeight, icon == 0 ? 0 : kIconSize);
  const int width = 2 * kMargin + iconWidth + textWidth;
  const int height = kMargin + bodyHeight + kButtonRowGap + kButtonHeight + kMargin;

  // Centred over the owner's window, or on the screen.
  const Rect over = s.IsWindow(owner) ? s.GetWindowRect(owner) : screen;
  const int x = (ToDlu(over.Width(), base.cx, 4) - width) / 2;
  const int y = (ToDlu(over.Height(), base.cy, 8) - height) / 2;
  // Over an owner the position stays relative to it; without one the screen's origin is added. A
  // box of 500 units over an owner of 400 gives x = -50, which becomes 0, so it starts at the
  // owner's left edge.
  t.rect = s.IsWindow(owner) ? DluRect{std::max(0, x), std::max(0, y), width, height}
                             : DluRect{std::max(0, x) + ToDlu(screen.left, base.cx, 4),
                                       std::max(0, y) + ToDlu(screen.top, base.cy, 8), width, height};
  if (icon != 0) {
    // Any icon kind other than the question shows the warning icon.
    const std::uint32_t id = icon == MB_ICONQUESTION ? kQuestionIconId : kWarningIconId;
    t.items.push_back({kMessageBoxIconId,
                       kStaticClass,
                       WS_VISIBLE | SS_ICON,
                       0,
                       {kMargin, kMargin, kIconSize, kIconSize},
                       Digits(id)});
  }
  // SS_NOPREFIX shows ampersands in the message as they are, and BoxTemplate measured the text
  // with them.
  t.items.push_back({kMessageBoxTextId, kStaticClass, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                     DluRect{kMargin + iconWidth, kMargin, textWidth, textHeight}, std::u16string(text)});
  const size_t defaultIndex = DefaultIndex(type, buttons.size());
  // The row is aligned to the right margin: at a width of 292, three buttons start at 292 - 7 -
  // 158 = 127, then 181 and 235, and the last ends at 285.
  int bx = width - kMargin - buttonRow;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const std::uint32_t style = WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.items.push_back({buttons[i].id, kButtonClass, style, 0,
                       DluRect{bx, kMargin + bodyHeight + kButtonRowGap, kButtonWidth, kButtonHeight},
                       buttons[i].caption});
    bx += kButtonWidth + kButtonGap;
  }
  return t;
}

}  // namespace

int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  const std::vector<SButton> buttons = ButtonsOf(type);
  // The handler lives on this stack frame, which is enough because the call below returns after
  // the modal loop has ended.
  CBoxHandler handler(type, buttons[DefaultIndex(type, buttons.size())].id);
  return DialogBoxIndirect(BoxTemplate(owner, text, caption, type), owner, &handler);
}

}  // namespace platform::win
