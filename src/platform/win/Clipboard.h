// The clipboard of the window layer: one Unicode text. A presentation backend installs the desktop's
// clipboard in place of the layer's own store.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::win::clipboard {

void SetText(const std::u16string& text);
std::optional<std::u16string> GetText();
bool HasText();
void Clear();

struct Provider {
  std::function<void(const std::u16string&)> setText;
  std::function<std::optional<std::u16string>()> getText;
  std::function<void()> clear;
};
// Installs the desktop's clipboard; an empty provider restores the layer's own store.
void SetProvider(Provider provider);

}  // namespace platform::win::clipboard
