// libFuzzer target: the first byte picks a surface-area or comparison report type (BET 311, Langmuir
// 312, t-plot 314, alpha-s 326, f-plot 327 by its value modulo 5). Below 128 the rest is read as that
// type's record of any stored version, and a record that reads must write, read back and write again to
// the same bytes; from 128 on the rest is a legacy block given to the type's converter in the layout
// the byte's value modulo 3 names.
#include <cstdint>
#include <memory>
#include <span>

#include "conditions/RecordBlock.h"
#include "fuzz/RecordRoundTrip.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"

namespace {

std::unique_ptr<CReportType> MakeType(uint8_t selector) {
  switch (selector % 5) {
    case 0: return std::make_unique<CBETReportType>(nullptr);
    case 1: return std::make_unique<CLangmuirReportType>(nullptr);
    case 2: return std::make_unique<CTPlotReportType>(nullptr);
    case 3: return std::make_unique<CAlphaSReportType>(nullptr);
    default: return std::make_unique<CFPlotReportType>(nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] < 128) return NFuzz::CheckRecordRoundTrip(MakeType, data, size);
  std::unique_ptr<CReportType> type = MakeType(data[0]);
  std::unique_ptr<COldReportConverter> converter;
  type->CreateOldConverter(converter);
  if (!converter) return 0;
  const CRecordBlock block(std::span<const uint8_t>(data + 1, size - 1));
  switch (data[0] % 3) {
    case 0: converter->ConvertKvxRecord(CStr(), block); break;
    case 1: converter->ConvertExtendedRecord(CStr(), block, CStr()); break;
    default: converter->ConvertBasicRecord(CStr(), block, CStr()); break;
  }
  return 0;
}
