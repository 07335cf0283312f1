/*
 * Each function goes to its counterpart in the installed provider when that one is set, and
 * otherwise to a process-wide variant that holds nothing, a text or an image. The variant has a
 * single slot, so storing one kind drops the other. Both statics are built on first use.
 */
#include "platform/win/Clipboard.h"

#include <utility>
#include <variant>

namespace platform::win::clipboard {

namespace {
using Contents = std::variant<std::monostate, std::u16string, picture::Image>;
Contents& Store() {
  static Contents contents;
  return contents;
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

std::optional<std::u16string> GetText() {
  if (Installed().getText) return Installed().getText();
  if (const auto* text = std::get_if<std::u16string>(&Store())) return *text;
  return std::nullopt;
}

bool HasText() { return GetText().has_value(); }

void SetImage(const picture::Image& image) {
  if (image.IsNull()) {
    // Goes through Clear so that the local store never holds a null image, which GetImage would
    // report as present.
    Clear();
  } else if (Installed().setImage) {
    Installed().setImage(image);
  } else {
    Store() = image;
  }
}

std::optional<picture::Image> GetImage() {
  if (Installed().getImage) return Installed().getImage();
  if (const auto* image = std::get_if<picture::Image>(&Store())) return *image;
  return std::nullopt;
}

bool HasImage() { return GetImage().has_value(); }

void Clear() {
  if (Installed().clear)
    Installed().clear();
  else
    Store() = std::monostate();
}

void SetProvider(Provider provider) { Installed() = std::move(provider); }

}  // namespace platform::win::clipboard
