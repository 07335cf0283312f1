#include "platform/win/Clipboard.h"

namespace platform::win::clipboard {

namespace {
std::optional<std::u16string>& Store() {
  static std::optional<std::u16string> text;
  return text;
}
}  // namespace

void SetText(const std::u16string& text) { Store() = text; }
std::optional<std::u16string> GetText() { return Store(); }
bool HasText() { return Store().has_value(); }
void Clear() { Store().reset(); }

}  // namespace platform::win::clipboard
