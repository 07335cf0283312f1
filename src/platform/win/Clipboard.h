// The clipboard of the window layer: one Unicode text or one picture. Putting either replaces what the
// clipboard held, as the desktop's clipboard does. A presentation backend installs the desktop's
// clipboard in place of the layer's own store.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/picture/Image.h"

namespace platform::win::clipboard {

void SetText(const std::u16string& text);
std::optional<std::u16string> GetText();
bool HasText();
// A null image empties the clipboard.
void SetImage(const picture::Image& image);
std::optional<picture::Image> GetImage();
bool HasImage();
void Clear();

struct Provider {
  std::function<void(const std::u16string&)> setText;
  std::function<std::optional<std::u16string>()> getText;
  std::function<void()> clear;
  std::function<void(const picture::Image&)> setImage;
  std::function<std::optional<picture::Image>()> getImage;
};
// Installs the desktop's clipboard; an empty provider restores the layer's own store.
void SetProvider(Provider provider);

}  // namespace platform::win::clipboard
