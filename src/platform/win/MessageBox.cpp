/*
 * Builds a dialog template in memory from the text and the type flags, then runs it and returns
 * the dialog's result. The layout is in dialog units and grows with an estimated line count: icon
 * at the left, text beside it, buttons in a row below. A small handler turns command ids into the
 * answer that fits the button set.
 */
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/Dialog.h"

namespace platform::win {

namespace {

constexpr int kTextWidth = 220;
constexpr int kLineChars = 48;
constexpr int kLineHeight = 8;
constexpr int kMaxTextHeight = 240;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

struct SButton {
  int id;
  const char16_t* caption;
};

std::vector<SButton> ButtonsOf(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    // Other types get a single OK button, and CBoxHandler likewise answers IDOK for them.
    default: return {{IDOK, u"OK"}};
  }
}

std::u16string Digits(std::uint32_t n) {
  const std::string narrow = std::to_string(n);
  return std::u16string(narrow.begin(), narrow.end());
}

// The lines the text takes: its own lines, each wrapped at about kLineChars characters.
int LineCount(std::u16string_view text) {
  int lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(u'\n', start);
    const size_t length = (end == std::u16string_view::npos ? text.size() : end) - start;
    // An empty line counts as one, and 100 characters count as 1 + 100 / 48 = 3. Exactly 48
    // characters already count as 2.
    lines += 1 + static_cast<int>(length) / kLineChars;
    if (end == std::u16string_view::npos) return lines;
    start = end + 1;
  }
}

class CBoxHandler : public WindowHandler {
 public:
  explicit CBoxHandler(unsigned type) : type_(type) {}

  LResult OnMessage(const MessageCall& call) override {
    if (call.Msg() != WM_COMMAND) return call.Default();
    const int id = static_cast<int>(LoWord(call.msg.wParam));
    const unsigned kind = type_ & MB_TYPEMASK;
    // Zero means that the command is no answer; it then gets the default handling and the box
    // stays open.
    int result = 0;
    if (kind == MB_YESNO) {
      // Ids without a button of their own are mapped as well: IDOK counts as Yes and IDCANCEL as
      // No.
      if (id == IDYES || id == IDOK) result = IDYES;
      if (id == IDNO || id == IDCANCEL) result = IDNO;
    } else if (kind == MB_OKCANCEL) {
      if (id == IDOK || id == IDCANCEL) result = id;
    } else if (id == IDOK || id == IDCANCEL) {
      result = IDOK;
    }
    if (result == 0) return call.Default();
    EndDialog(call.Window(), result);
    return 0;
  }

 private:
  unsigned type_;
};

}  // namespace

int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  const unsigned icon = type & MB_ICONMASK;
  // The 28 units are the icon's width of 20 and a gap of 8 before the text.
  const int iconWidth = icon == 0 ? 0 : 28;
  const int textHeight = std::min(kMaxTextHeight, kLineHeight * LineCount(text));
  const int bodyHeight = std::max(textHeight, icon == 0 ? 0 : 20);
  const std::vector<SButton> buttons = ButtonsOf(type);
  const int width = 14 + iconWidth + kTextWidth;

  DialogTemplate t;
  t.caption = std::u16string(caption);
  if (type & MB_TOPMOST) t.exStyle |= WS_EX_TOPMOST;
  const Rect screen = System().GetScreenRect();
  // The buttons start at bodyHeight + 17, which leaves a margin of 7 units below them.
  const int height = bodyHeight + 24 + kButtonHeight;
  // Dialog units are taken as about 1.5 pixels for the centring; the layer places the box exactly.
  t.rect = owner == kNoWindow ? DluRect{std::max(0, screen.Width() / 3 - width / 2),
                                        std::max(0, screen.Height() / 3 - height / 2), width, height}
                              : DluRect{20, 20, width, height};
  if (icon != 0) {
    const std::uint32_t id = icon == MB_ICONQUESTION ? kQuestionIconId : kWarningIconId;
    t.items.push_back({kMessageBoxIconId, kStaticClass, WS_VISIBLE | SS_ICON, 0, {7, 7, 20, 20}, Digits(id)});
  }
  t.items.push_back({kMessageBoxTextId, kStaticClass, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                     DluRect{7 + iconWidth, 7, kTextWidth, textHeight}, std::u16string(text)});
  // Right-aligns the row; the final + 4 takes back the gap after the last button. Two buttons
  // without an icon: 234 - 7 - 108 + 4 = 123, so they span 123 to 173 and 177 to 227.
  int x = width - 7 - static_cast<int>(buttons.size()) * (kButtonWidth + 4) + 4;
  bool first = true;
  for (const SButton& b : buttons) {
    const std::uint32_t style = WS_VISIBLE | WS_TABSTOP | (first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.items.push_back(
        {b.id, kButtonClass, style, 0, DluRect{x, bodyHeight + 17, kButtonWidth, kButtonHeight}, b.caption});
    x += kButtonWidth + 4;
    first = false;
  }
  // The handler is a local object, so it must stay in use no longer than the dialog call.
  CBoxHandler handler(type);
  return DialogBoxIndirect(t, owner, &handler);
}

}  // namespace platform::win
