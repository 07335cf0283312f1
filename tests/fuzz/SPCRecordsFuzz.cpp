// libFuzzer target: the first byte picks a record of an SPC options file (the options of subset 580, the
// sample list, the variable list, the collected records, the tabular report, a chart set, its control
// settings) and the rest is read as that record of any stored version. A record that reads must write,
// read back and write again to the same bytes. Selectors from 0xF0 on read the rest as one of the
// records of the old SPC data file instead.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/RecordRoundTrip.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/old/OldSPCData.h"
#include "reports/spc/SPCReports.h"

namespace {

std::unique_ptr<CDataContainer> MakeRecord(uint8_t selector) {
  switch (selector % 7) {
    case 0: return std::make_unique<CGasLibSPCOpt>(CFileSpec(), 0, nullptr);
    case 1: return std::make_unique<CSPCSampleList>(2);
    case 2: return std::make_unique<CGasLibSPCVarList>();
    case 3: return std::make_unique<CSPCAllData>();
    case 4: return std::make_unique<CSPCTabularReport>(nullptr, 2);
    case 5: return std::make_unique<CSPCControlData>();
    default: return std::make_unique<CSPCGraphSet>(nullptr, 2, static_cast<uint16_t>(583 + selector % 12));
  }
}

// The bodies of the old data file's records (575 to 577), which are only read.
void ReadOldRecord(uint8_t selector, const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CDataArchive archive(in);
  CReportDest dest;
  CSPCSampleList samples(2);
  SOldSPCHeader header;
  header.dest = &dest;
  header.samples = &samples;
  SOldChartRecord record;
  std::vector<uint16_t> ids;
  switch (selector % 3) {
    case 0: ReadOldVariableListBody(archive, ids); break;
    case 1: ReadOldRegressionBody(archive, header, record); break;
    default: ReadOldControlBody(archive, header, record); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Selectors from 0xF0 on pick an old record.
  if (size >= 1 && data[0] >= 0xF0) {
    ReadOldRecord(data[0], data + 1, size - 1);
    return 0;
  }
  return NFuzz::CheckRecordRoundTrip(MakeRecord, data, size, 2);
}
