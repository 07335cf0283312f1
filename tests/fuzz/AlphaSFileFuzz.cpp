// libFuzzer target: read arbitrary bytes as an alpha-s reference file; every point kept lies in range,
// at most the limit are kept, and writing them and reading them back gives the same area and points.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/editors/kinds/AlphaSFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const SAlphaSFileContents read = ReadAlphaSFileText(file);
  if (read.points.size() > kMaxAlphaSFilePoints) std::abort();
  for (const CHVPoint& point : read.points)
    if (!(point.GetX() > 0 && point.GetX() < 1 && point.GetY() > 0 && point.GetY() < 1000)) std::abort();
  if (read.points.empty()) return 0;
  const SAlphaSFileContents again = ReadAlphaSFileText(MakeAlphaSFileText(read.area, read.points));
  if (again.points != read.points) std::abort();
  if (again.area != read.area && !(again.area != again.area && read.area != read.area)) std::abort();
  return 0;
}
