// Random bytes from the kernel's generator (getrandom).
#pragma once

#include <cstddef>

namespace platform {

// Fills the buffer; answers 0 or the errno value (the buffer is then unusable).
int FillRandom(void* data, size_t size);

}  // namespace platform
