#include "sample/imports/IsothermTextHeader.h"

#include <istream>
#include <limits>
#include <string>

#include "foundation/text/TextEncoding.h"

namespace NIsothermText {

namespace {

// The words are searched in any case: the search takes a lower-case first letter in either case, the rest
// ignoring case.
const std::vector<SWord>& PressureWords() {
  static const std::vector<SWord> words = {{"relative", kRelative}, {"mmHg", kMmHg}, {"kPa", kKPa}, {"mbar", kMbar}};
  return words;
}

// "cm³/g" in UTF-8 and in Windows-1252.
const std::vector<SWord>& QuantityWords() {
  static const std::vector<SWord> words = {
      {"cm3/g", kCm3PerGram}, {"cm\xC2\xB3/g", kCm3PerGram}, {"cm\xB3/g", kCm3PerGram}, {"mmol/g", kMmolPerGram}};
  return words;
}

}  // namespace

bool FindUniqueWord(std::istream& in, const std::vector<SWord>& words, int& code, std::streamoff& after) {
  bool found = false;
  for (const SWord& word : words) {
    in.clear();
    const std::streamoff at = FindTextInStream(in, word.m_text, 0);
    if (at < 0) continue;
    if (found) return false;
    found = true;
    code = word.m_code;
    after = at;
  }
  in.clear();
  return found;
}

SHeader FindIsothermHeader(std::istream& in) {
  SHeader header;
  std::streamoff pressureEnd = -1;
  std::streamoff quantityEnd = -1;
  if (!FindUniqueWord(in, PressureWords(), header.m_pressure, pressureEnd)) return header;
  if (!FindUniqueWord(in, QuantityWords(), header.m_quantity, quantityEnd)) return header;
  const bool absolute = FindTextInStream(in, "absolute", 0) >= 0;
  in.clear();
  if (pressureEnd >= quantityEnd || absolute != (header.m_pressure != kRelative)) return header;
  // The quantity word lies on the line of the pressure word.
  in.seekg(pressureEnd);
  std::string between(static_cast<size_t>(quantityEnd - pressureEnd), '\0');
  in.read(between.data(), static_cast<std::streamsize>(between.size()));
  if (!in || between.find('\n') != std::string::npos || between.find('\r') != std::string::npos) {
    in.clear();
    return header;
  }
  in.seekg(pressureEnd);
  std::string rest;
  rest.resize(kNumberLineLength);
  in.getline(rest.data(), kNumberLineLength);
  if (in.fail() && !in.eof()) {
    // A longer line: the rest of it is read past.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  header.m_found = true;
  return header;
}

double PressureToMmHg(double value, int unit) {
  switch (unit) {
    case kKPa: return value * 1000.0 / kPascalPerMmHg;
    case kMbar: return value * 100.0 / kPascalPerMmHg;
    default: return value;
  }
}

double QuantityToCm3PerGram(double value, int unit) { return unit == kMmolPerGram ? value * kCm3PerMmol : value; }

}  // namespace NIsothermText
