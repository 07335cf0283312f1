// The binary data files of the high-pressure analyzers (".HIsh") and their helium companions
// ("HiHe"): the header, the first descriptive block and the records of one port.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"

namespace NZerith {

// Of the four records of a point only the first is kept: thirteen doubles, and four more from
// file version 7. Temperatures are kelvin once read.
struct SPointRecord {
  std::array<double, 13> m_d{};
  std::array<double, 4> m_e{};
};

struct SPortRecord {
  double m_temperature = 0.0;
  std::string m_time;
  std::string m_gasName;
  bool m_flag = false;
  double m_secondTemperature = 0.0;
  std::array<float, 2> m_blockValues{};
  float m_va = 0.0f;
  float m_vb = 0.0f;
  std::vector<SPointRecord> m_points;
};

struct SFileContents {
  int32_t m_version = 0;
  std::string m_headerText[2];
  std::string m_dateText;
  std::string m_blockTexts[4];
  float m_factor = 1.0f;
  double m_referenceVolume = 0.0;
  uint16_t m_portCount = 0;
  SPortRecord m_port;  // the requested port
};

// Bytes of a stored port record.
constexpr size_t kPortRecordSize = 762;

// Reads the port of the file: 1 missing, 2 read failure or port not in the file, 5 version 4 or
// below, 6 read. Counts are checked against the bytes left before anything is kept.
int32_t ReadHighPressureFile(const CFileSpec& file, uint16_t portIndex, SFileContents& contents);

}  // namespace NZerith
