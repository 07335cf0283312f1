// Maps the face names that dialogs and reports ask for to a font family installed here.
#pragma once

#include <string>
#include <string_view>

namespace platform::picture {

// The installed family for a face name: the face itself when installed; else DejaVu Sans Mono for the
// fixed-pitch faces, DejaVu Serif for the serif faces and DejaVu Sans for the rest (the dialog faces
// included). Needs the Qt application (EnsureGuiApplication).
std::u16string InstalledFontFamily(std::u16string_view face);

}  // namespace platform::picture
