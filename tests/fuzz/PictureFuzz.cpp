// libFuzzer target: play arbitrary bytes as a picture file, as the image windows do: decode them and, for
// a picture, draw it scaled into a small image.
#include <cstdint>
#include <vector>

#include "platform/picture/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input, so that the sanitizer sees any read past it.
  const std::vector<uint8_t> file(data, data + size);
  const auto picture = platform::picture::LoadPicture(file.data(), file.size());
  if (!picture || picture->Width() > 4096 || picture->Height() > 4096) return 0;
  platform::picture::Image target(32, 32);
  picture->Render(target, 0, 0, 32, 32);
  return 0;
}
