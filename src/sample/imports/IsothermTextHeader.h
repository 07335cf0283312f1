// The header of an isotherm text table: which word names the pressure kind and which the quantity
// unit, and the conversions of its units to mmHg and cm³/g STP.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace NIsothermText {

// Gas-pressure unit choices, and the relative kind.
constexpr int kRelative = 0;
constexpr int kKPa = 32;
constexpr int kMbar = 33;
constexpr int kMmHg = 34;
// Quantity-adsorbed unit choices.
constexpr int kMmolPerGram = 26;
constexpr int kCm3PerGram = 27;

// 1 mmHg in Pa (NIST SP 811) and the molar volume in cm³ STP per mmol (273.15 K, 101.325 kPa).
constexpr double kPascalPerMmHg = 133.322387415;
constexpr double kCm3PerMmol = 22.414;

struct SWord {
  const char* m_text;
  int m_code;
};

struct SHeader {
  bool m_found = false;
  int m_pressure = kRelative;
  int m_quantity = kCm3PerGram;
};

// Whether exactly one word of the table occurs in the stream (searched from its start); then its
// code and the position just after it.
bool FindUniqueWord(std::istream& in, const std::vector<SWord>& words, int& code, std::streamoff& after);
// Finds the header; when found, the stream stands at the line after it.
SHeader FindIsothermHeader(std::istream& in);

double PressureToMmHg(double value, int unit);
double QuantityToCm3PerGram(double value, int unit);

}  // namespace NIsothermText
