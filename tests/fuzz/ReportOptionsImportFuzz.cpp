// libFuzzer target: the first byte picks one of the report options' converters of imported foreign and
// older instrument records (KVX, extended, basic) and the rest is the record, handed to report options
// whose list holds the isotherm type, so that its old-options converter reads the record too.
#include <cstddef>
#include <cstdint>
#include <span>

#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/isotherm/IsothermReportType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const CReportListBase* list = [] {
    auto* types = new CReportListBase();
    types->SetOwnsTypes(true);
    types->Add(new CIsothermReportType(static_cast<CCoordSubset*>(nullptr)));
    return types;
  }();
  CGasAdsReportOpt options(*list, static_cast<CCoordSubset*>(nullptr));
  const CRecordBlock record(std::span(data + 1, size - 1));
  switch (data[0] % 4) {
    case 0: options.ImportSelectionFromKvx(record); break;
    case 1: options.ImportSelectionFromExtendedRecord(CStr(), record, CStr(u"N2")); break;
    case 2: options.ImportSelectionFromBasicRecord(CStr(), record, CStr(u"N2")); break;
    default: options.ImportSelectionFromHish((data[0] & 4) != 0, record.GetSize() >= 4 ? record.F32(0) : 0.0); break;
  }
  return 0;
}
