// The stored records that data/make_records.py builds from the published layouts, by name.
#pragma once

#include <cstdlib>
#include <ctime>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/files/FileHVI.h"

namespace sampletest {

inline const std::map<std::string, std::string>& Records() {
  static const std::map<std::string, std::string> records = [] {
    std::map<std::string, std::string> out;
    testsupport::ProgramResult result =
        testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/make_records.py"});
    EXPECT_EQ(result.exitCode, 0) << "make_records.py failed";
    std::istringstream lines(result.output);
    std::string name, hex;
    while (lines >> name >> hex) {
      std::string bytes;
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      out[name] = bytes;
    }
    return out;
  }();
  return records;
}

inline std::string Record(const std::string& name) {
  auto it = Records().find(name);
  EXPECT_NE(it, Records().end()) << "no fixture " << name;
  return it == Records().end() ? std::string() : it->second;
}

// Reads the record's bytes (version byte first) into the container; whether the read succeeded.
inline bool ReadRecord(CDataContainer& record, const std::string& bytes) {
  std::istringstream in(bytes);
  return record.Read(in);
}

inline std::string WriteRecord(CDataContainer& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

// Local times of the tests are those of UTC.
inline void PinTimeZone() {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

// A stored record given as its bytes, version byte included.
class CRawRecord : public CFileHVI {
 public:
  CRawRecord(uint16_t type, std::string bytes) : m_type(type), m_bytes(std::move(bytes)) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override {}
  bool Write(std::ostream& out) override { return static_cast<bool>(out.write(m_bytes.data(), m_bytes.size())); }

 private:
  uint16_t m_type;
  std::string m_bytes;
};

}  // namespace sampletest
