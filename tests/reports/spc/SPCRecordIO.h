// Reading and writing records of the SPC tests through memory, the fixtures of data/, and the report
// list of an SPC options file.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "persistence/containers/DataContainer.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/spc/SPCReports.h"

namespace spctest {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(ALDRANE_SOURCE_DIR "/tests/reports/spc/data/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline bool ReadRecord(CDataContainer& record, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  return record.Read(in);
}

inline std::string WriteRecord(CDataContainer& record) {
  std::ostringstream out(std::ios::binary);
  record.Write(out);
  return out.str();
}

// The tabular report and the twelve chart sets.
inline std::unique_ptr<CReportListBase> SpcTypes() {
  auto list = std::make_unique<CReportListBase>();
  list->Add(new CSPCTabularReport(nullptr, 2));
  for (uint16_t type = 583; type <= 594; ++type) list->Add(new CSPCGraphSet(nullptr, 2, type));
  return list;
}

}  // namespace spctest
