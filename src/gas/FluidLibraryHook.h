// Whether the fluid-property library can be used; the library's binding installs the answer at start-up.
// Without it the library is not available.
#pragma once

#include <functional>

void SetFluidLibraryUsableHook(std::function<bool()> hook);
bool IsFluidLibraryUsable();
