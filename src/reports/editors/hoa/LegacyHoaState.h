// The legacy heat-of-adsorption state: a plain-text file converted one way into a notebook.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

struct SLegacyHoaState {
  std::vector<double> m_quantities;
  std::vector<CFileSpec> m_files;
  // One text per file: character m is '1' when the file is used for quantity m, '0' when excluded.
  std::vector<CStr> m_useFlags;
  std::vector<double> m_fileValues;
  int16_t m_tableFlag = 1;
  int16_t m_isostereGraphFlag = 1;
  int16_t m_heatGraphFlag = 1;
};

// Parses the text of a state file; false when its lists are cut short or malformed. The fields after the
// lists that the text does not reach keep their defaults.
bool ParseLegacyHoaState(std::string_view text, SLegacyHoaState& state, bool readTrailingPair);
// Reads the file (at most 16 MiB) and parses it; false when it cannot be read.
bool ReadLegacyHoaState(const CFileSpec& file, SLegacyHoaState& state, bool readTrailingPair);
