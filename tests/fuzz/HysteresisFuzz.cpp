// libFuzzer target: the first byte picks the differential hysteresis option record (read from the rest,
// which must write and read back to the same bytes) or the contour job's output: the rest as the wire form
// of the output dictionary handed to the job's reader, whose polygons then go into a graph map.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/RecordRoundTrip.h"
#include "python/engine/PyValue.h"
#include "reports/pore/hysteresis/ContourCalc.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/render/graph/ReportGraphData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] < 0x80)
    return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CDiffHysteresisReport>(nullptr); }, data,
                                       size);
  CContourCalc job({1, 2, 3}, {1, 2}, {{1, 2, 3}, {4, 5, 6}});
  const std::optional<CPyValue> output =
      CPyValue::Decode(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!output) return 0;
  job.ReadOutput(*output);
  if (job.GetPolygons().size() != job.GetPolygonValues().size()) std::abort();
  CReportGraphData graph;
  job.CopyPolygonsTo(*graph.CreateMap(1, 2, 3));
  return 0;
}
