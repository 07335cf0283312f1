// The clipboard of the window layer: one Unicode text (the backend mirrors it to the desktop's).
#pragma once

#include <optional>
#include <string>

namespace platform::win::clipboard {

void SetText(const std::u16string& text);
std::optional<std::u16string> GetText();
bool HasText();
void Clear();

}  // namespace platform::win::clipboard
