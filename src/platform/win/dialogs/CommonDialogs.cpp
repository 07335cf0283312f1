#include "platform/win/dialogs/CommonDialogs.h"

namespace platform::win {

namespace {

ChooseFontHandler& FontHandler() {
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

}  // namespace platform::win
