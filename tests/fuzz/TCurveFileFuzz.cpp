// libFuzzer target: read arbitrary bytes as a thickness-curve file; every point kept must lie in range,
// and writing the points and reading them back keeps their number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/editors/tcurve/TCurveTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::vector<STCurvePoint> points = ReadTCurvePoints(file);
  for (const STCurvePoint& point : points)
    if (!(point.p > 0 && point.p < 1 && point.t > 0 && point.t < 100)) std::abort();
  // Six digits may round a point onto a limit, which the reader then skips: never more points.
  if (ReadTCurvePoints(WriteTCurvePoints(points)).size() > points.size()) std::abort();
  return 0;
}
