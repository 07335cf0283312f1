// libFuzzer target: arbitrary bytes as an enhanced metafile: the header and record checks, then, for one
// they accept, the SVG player and the decoder, as an image window plays a kind-3 picture.
#include <cstdint>
#include <vector>

#include "platform/picture/EmfPicture.h"
#include "platform/picture/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input, so that the sanitizer sees any read past it.
  const std::vector<uint8_t> file(data, data + size);
  if (!platform::picture::ReadEmfFrame(file.data(), file.size())) return 0;
  const auto picture = platform::picture::LoadPicture(file.data(), file.size());
  if (picture &&
      (picture->Width() > platform::picture::kMaxEmfPixels || picture->Height() > platform::picture::kMaxEmfPixels))
    __builtin_trap();
  return 0;
}
