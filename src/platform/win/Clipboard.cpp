#include "platform/win/Clipboard.h"

#include <utility>

namespace platform::win::clipboard {

namespace {
std::optional<std::u16string>& Store() {
  static std::optional<std::u16string> text;
  return text;
}
Provider& Installed() {
  static Provider provider;
  return provider;
}
}  // namespace

void SetText(const std::u16string& text) {
  if (Installed().setText)
    Installed().setText(text);
  else
    Store() = text;
}

std::optional<std::u16string> GetText() { return Installed().getText ? Installed().getText() : Store(); }

bool HasText() { return GetText().has_value(); }

void Clear() {
  if (Installed().clear)
    Installed().clear();
  else
    Store().reset();
}

void SetProvider(Provider provider) { Installed() = std::move(provider); }

}  // namespace platform::win::clipboard
