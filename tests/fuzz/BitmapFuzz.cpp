// libFuzzer target: check arbitrary bytes as a bitmap file; for an accepted one, read the pixel bits from
// the stored offset to the end, as drawing does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reports/render/images/BitmapCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input, so that the sanitizer sees any read past it.
  const std::vector<uint8_t> file(data, data + size);
  if (!CheckBitmapFileBytes(file.data(), file.size())) return 0;
  uint32_t offset = 0;
  std::memcpy(&offset, file.data() + 10, 4);
  if (offset >= file.size()) std::abort();
  volatile unsigned sum = 0;
  for (size_t i = offset; i < file.size(); ++i) sum = sum + file[i];
  return 0;
}
