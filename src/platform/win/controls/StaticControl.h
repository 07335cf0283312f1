// The static control: a text (left, centred or right, the first '&' hidden unless SS_NOPREFIX) or an
// owner-drawn area; with SS_NOTIFY a click raises STN_CLICKED.
#pragma once

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kStaticClass = u"Static";
void RegisterStaticClass(WindowSystem& s);

}  // namespace platform::win
