/*
 * Holds one replaceable handler for each common dialog and builds the texts shown for file
 * filters. The Set functions store a handler, and ChooseFont and ChooseOpenFile pass their request
 * to it through Run. The filter functions are independent of the handlers and share PatternsStart
 * to find a closing parenthesised part.
 */
#include "platform/win/dialogs/CommonDialogs.h"

namespace platform::win {

namespace {

ChooseFontHandler& FontHandler() {
  // A function-local static is constructed on first use, so a handler can be installed even during
  // static initialisation.
  static ChooseFontHandler handler;
  return handler;
}

ChooseOpenFileHandler& OpenFileHandler() {
  static ChooseOpenFileHandler handler;
  return handler;
}

// The handler works on a copy, so that a cancelled or failed choice leaves the caller's alone.
template <typename Choice, typename Handler>
bool Run(const Handler& handler, Hwnd owner, Choice& choice) {
  if (!handler) return false;
  Choice working = choice;
  if (!handler(owner, working)) return false;
  choice = std::move(working);
  return true;
}

}  // namespace

void SetChooseFontHandler(ChooseFontHandler handler) { FontHandler() = std::move(handler); }
void SetChooseOpenFileHandler(ChooseOpenFileHandler handler) { OpenFileHandler() = std::move(handler); }
bool HasChooseOpenFileHandler() { return static_cast<bool>(OpenFileHandler()); }

bool ChooseFont(Hwnd owner, FontChoice& choice) { return Run(FontHandler(), owner, choice); }
bool ChooseOpenFile(Hwnd owner, OpenFileChoice& choice) { return Run(OpenFileHandler(), owner, choice); }

namespace {

std::u16string_view TrimRight(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

// Where the parenthesised part that ends the name opens; npos when it ends otherwise.
size_t PatternsStart(std::u16string_view name) {
  const std::u16string_view trimmed = TrimRight(name);
  if (trimmed.empty() || trimmed.back() != u')') return std::u16string_view::npos;
  // A closing parenthesis without an opening one also gives npos, so such a name counts as having
  // no patterns.
  return trimmed.rfind(u'(');
}

}  // namespace

std::u16string_view FilterNameWithoutPatterns(std::u16string_view name) {
  const size_t open = PatternsStart(name);
  if (open == std::u16string_view::npos) return name;
  const std::u16string_view head = TrimRight(name.substr(0, open));
  // A name that is nothing but a parenthesised part, such as "(*.txt)", is kept whole rather than
  // becoming empty.
  return head.empty() ? name : head;
}

std::u16string FilterDisplayText(std::u16string_view name, std::u16string_view patterns) {
  if (name.empty()) return std::u16string(patterns);
  if (PatternsStart(name) != std::u16string_view::npos || patterns.empty()) return std::u16string(name);
  // "Text" with "*.txt;*.log" becomes "Text (*.txt;*.log)".
  std::u16string out(name);
  out += u" (";
  out += patterns;
  out += u")";
  return out;
}

}  // namespace platform::win
