// libFuzzer target: the first byte picks a record of the pore-size reports (the fixed pore table, the BJH,
// HK and MP column sets, the option records of the four BJH and Dollimore-Heal types, the HK and the MP
// type), read from the rest, which must write and read back to the same bytes; or it hands the rest as a
// branch of points to the BJH and Dollimore-Heal engines and the MP calculation, or as an older extended
// record to the HK and MP converters.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "calc/Equation.h"
#include "fuzz/RecordRoundTrip.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/common/FixedPoreTable.h"
#include "reports/pore/common/PoreColumns.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/mp/MPReportType.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  switch (selector % 9) {
    case 7: return std::make_unique<CHKReportType>(nullptr);
    case 8: return std::make_unique<CMPMethodReportType>(nullptr);
    case 0: return std::make_unique<CFixedPoreTable>();
    case 1: return std::make_unique<BJHColumnArray>();
    case 2: return std::make_unique<HKColumnArray>();
    case 3: return std::make_unique<MPColumnArray>();
    case 4: return std::make_unique<CBJHAdReportType>(nullptr);
    case 5: return std::make_unique<CBJHDesReportType>(nullptr);
    default: return std::make_unique<CDHAdReportType>(nullptr);
  }
}

// Pairs of doubles as (relative pressure, quantity): the engines must answer whatever the values.
void Engines(const uint8_t* data, size_t size) {
  SBJHInput input;
  for (size_t i = 0; i + 16 <= size && input.m_pressures.size() < 200; i += 16) {
    double p = 0, q = 0;
    std::memcpy(&p, data + i, 8);
    std::memcpy(&q, data + i + 8, 8);
    input.m_pressures.push_back(p);
    input.m_quantities.push_back(q);
  }
  HarkinsEquation thickness;
  thickness.SetDefaults();
  input.m_thickness = &thickness;
  input.m_densityFactor = 0.0015468;
  input.m_kelvinConstant = 9.53;
  input.m_maxDiameter = 3000.0;
  input.m_minDiameter = 17.0;
  for (uint8_t bjh : {0, 1})
    for (int32_t correction : {0, 1, 2}) {
      input.m_bjhMethod = bjh;
      input.m_correction = correction;
      const CBJHCalc calc(input);
      CDoubleArray values;
      calc.GetAverageDiameters(values);
      calc.GetBoundaryDiameters(values);
      calc.GetVolumeCumulative(values, true);
      calc.GetVolumeLogDifferential(values, true);
      calc.GetAreaDifferential(values, false);
    }
  SMPInput mp;
  mp.m_densityFactor = input.m_densityFactor;
  for (size_t i = 0; i < input.m_pressures.size(); ++i)
    mp.m_points.emplace_back(input.m_pressures[i], input.m_quantities[i]);
  for (int32_t curve : {0, 1}) {
    CMPMethodReportType type(nullptr);
    type.SetThicknessCurve(curve);
    std::unique_ptr<SMPResult> result;
    type.CalculateMP(mp, result);
    type.BuildColumns();
  }
}

// The bytes as an older extended record: the converters read only what it holds.
void Converters(const uint8_t* data, size_t size) {
  const CRecordBlock record(std::span<const uint8_t>(data, size));
  CHKReportType hk(nullptr);
  CMPMethodReportType mp(nullptr);
  for (const CReportType* type : {static_cast<const CReportType*>(&hk), static_cast<const CReportType*>(&mp)}) {
    std::unique_ptr<COldReportConverter> converter;
    type->CreateOldConverter(converter);
    converter->ConvertExtendedRecord(CStr(), record, CStr(u"Kr"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] >= 0xE0 && data[0] < 0xF0) {
    Converters(data + 1, size - 1);
    return 0;
  }
  if (data[0] >= 0xF0) {
    Engines(data + 1, size - 1);
    return 0;
  }
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size);
}
