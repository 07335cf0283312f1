// Reading and writing records of the SPC tests through memory, and the fixtures of data/.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "persistence/containers/DataContainer.h"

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

}  // namespace spctest
