// Loaded modules (the program and its shared libraries).
#pragma once

#include <string>

namespace platform::module {

// The file of the loaded module that holds the address (the program's own file for an address in
// the program); empty when no module holds it.
std::string ModuleFileName(const void* address);

}  // namespace platform::module
