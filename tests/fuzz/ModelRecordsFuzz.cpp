// libFuzzer target: the first byte picks a record of the model and summary reports (HK parameter sets,
// the Dubinin column set, a summary pass/fail entry, the Dubinin and summary report types), read from the
// rest, which must write and read back to the same bytes; or it hands the rest as a legacy block to the
// Dubinin or summary converter, or as points to the Freundlich, Temkin and Dubinin calculations, the summary's point
// lookups and a pass/fail test.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "conditions/RecordBlock.h"
#include "fuzz/RecordRoundTrip.h"
#include "reports/framework/columns/ColumnArray.h"
#include "reports/isotherm/dubinin/DubininCalc.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/isotherm/freundlich/FreundlichCalc.h"
#include "reports/isotherm/summary/SummaryPassFail.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/summary/SummaryValues.h"
#include "reports/isotherm/temkin/TemkinCalc.h"
#include "reports/pore/HKPhysicalParams.h"

namespace {

// Pairs of doubles from the bytes: every fit must answer without crashing, whatever the values.
void Fits(const uint8_t* data, size_t size) {
  std::vector<CHVPoint> points;
  for (size_t i = 0; i + 16 <= size && points.size() < 64; i += 16) {
    double x = 0, y = 0;
    std::memcpy(&x, data + i, 8);
    std::memcpy(&y, data + i + 8, 8);
    points.emplace_back(x, y);
  }
  SFreundlichResult freundlich;
  FitFreundlich(points, {}, freundlich);
  STemkinResult temkin;
  FitTemkin(points, 77.35, {}, temkin);
  SDubininInput input;
  input.densityFactor = 0.0015468;
  input.crossSection = 0.162;
  input.temperature = 77.35;
  input.affinity = 0.33;
  input.isothermPoints = points;
  input.pressurePoints = points;
  SDubininResults results(points.size());
  std::vector<CStr> messages;
  CDubininCalc calc;
  calc.ComputeDataSet(input, SDubininMethods{}, results, messages);
  if (points.empty()) return;
  double pressure = points[0].GetY();
  double quantity = 0;
  FindNearestIsothermPoint(points, 0.0, 1.0, pressure, quantity);
  FindQuantityAtPressure(points, 0.0, 1.0, pressure, quantity);
  CSummaryPassFail entry;
  entry.m_enabled = entry.m_lowerLimitOn = entry.m_upperLimitOn = 1;
  entry.m_lowerLimit.SetValue(points[0].GetX());
  entry.m_upperLimit.SetValue(points[0].GetY());
  MakePassFailRows(entry, quantity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] % 8 == 7) {
    Fits(data + 1, size - 1);
    return 0;
  }
  if (data[0] % 8 == 5 || data[0] % 8 == 6) {
    const CRecordBlock block({data + 1, size - 1});
    std::unique_ptr<COldReportConverter> converter;
    if (data[0] % 8 == 5) {
      CDubininReportType type(nullptr);
      type.CreateOldConverter(converter);
      converter->ConvertExtendedRecord(CStr(), block, u"N2");
    } else {
      CSummaryReportType type(nullptr);
      type.CreateOldConverter(converter);
      converter->ConvertKvxRecord(CStr(), block);
    }
    return 0;
  }
  return NFuzz::CheckRecordRoundTrip(
      [](uint8_t selector) -> std::unique_ptr<CDataContainer> {
        switch (selector % 8) {
          case 0: return std::make_unique<CHKPhysicalParams>();
          case 1: return std::make_unique<CDUBColumnArray>();
          case 3: return std::make_unique<CDubininReportType>(nullptr);
          case 4: return std::make_unique<CSummaryReportType>(nullptr);
          default: return std::make_unique<CSummaryPassFail>();
        }
      },
      data, size);
}
