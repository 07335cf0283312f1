/*
 * Turns a text table of pressure and quantity pairs into imported points and a message for the
 * user. ImportIsothermText lets FindIsothermHeader leave the stream at the line after the header,
 * and ReadTableLines then collects the pairs that ParseTableLine accepts. Both columns are
 * converted to the units the importer callback expects before it is called. The number the
 * callback answers decides the counts and which message, if any, is built.
 */
#include "sample/imports/IsothermTextImport.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <string>

#include "foundation/text/Format.h"
#include "foundation/text/TextEncoding.h"
#include "sample/imports/IsothermTextHeader.h"

namespace NIsothermText {

namespace {

const CStr kLine(u"\n");
const CStr kGap(u"\n\n");

CStr CountsText(int parsed, int imported) {
  return FormatId(8141, parsed) + kLine + FormatId(8142, imported) + kLine + FormatId(8143, parsed - imported);
}

// A whole field as a number, with the comma as its decimal separator.
bool ParseCommaDecimal(std::string field, double& value) {
  // "4,2" becomes "4.2" and is accepted; "1,234,5" becomes "1.234.5", where the parse stops at the
  // second point, short of the end, so the field is refused.
  for (char& c : field)
    if (c == ',') c = '.';
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

bool ParseTableLine(std::string_view line, double& x, double& y) {
  std::string text(line.substr(0, static_cast<size_t>(kNumberLineLength)));
  for (char& c : text)
    if (c == ';') c = ' ';
  bool parsed = false;
  // Without a point, a comma between digits of one field is a decimal comma.
  if (text.find('.') == std::string::npos && text.find(',') != std::string::npos) {
    // "0,35;4,2" arrives here as "0,35 4,2" and gives 0.35 and 4.2. "3,5" is a single field, so
    // count stays 1 and ParseNumberPair below gets the line, with the comma left as a separator.
    static constexpr std::string_view kBlanks = " \t\r\n";
    std::string fields[2];
    size_t count = 0;
    for (size_t at = text.find_first_not_of(kBlanks); at != std::string::npos && count < 2;
         at = text.find_first_not_of(kBlanks, at)) {
      const size_t end = text.find_first_of(kBlanks, at);
      fields[count++] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      // After the last field this is npos; the next search from there finds nothing and ends the
      // loop.
      at = end;
    }
    parsed = count == 2 && ParseCommaDecimal(fields[0], x) && ParseCommaDecimal(fields[1], y);
    // Two fields settle the line here, even when one of them is no number; further fields are not
    // looked at. x may already be changed when the answer is false.
    if (count == 2) return parsed && std::isfinite(x) && std::isfinite(y);
  }
  parsed = ParseNumberPair(text.c_str(), x, y);
  return parsed && std::isfinite(x) && std::isfinite(y);
}

void ReadTableLines(std::istream& in, std::vector<double>& x, std::vector<double>& y) {
  std::string line;
  while (in.good()) {
    line.clear();
    // Characters beyond the limit are still taken from the stream, so the next pass starts at a
    // true line start. A last line without a newline ends at eof and is still parsed.
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';)
      if (line.size() < static_cast<size_t>(kNumberLineLength)) line.push_back(static_cast<char>(c));
    double a = 0;
    double b = 0;
    // Other lines are passed over and not counted; x and y grow together and keep equal lengths.
    if (ParseTableLine(line, a, b)) {
      x.push_back(a);
      y.push_back(b);
    }
  }
}

SImportResult ImportIsothermText(std::istream& in, const CFileSpec* file, const PointImporter& importer) {
  SImportResult result;
  const CStr name = file != nullptr ? file->GetFullPath() : CStr::CStrFromId(8128);
  const SHeader header = FindIsothermHeader(in);
  if (!header.m_found) {
    result.m_message = FormatId(8129, name) + kGap + CStr::CStrFromId(8132) + kLine + CStr::CStrFromId(8133) + kGap;
    for (uint32_t id = 8134; id <= 8140; ++id) result.m_message += CStr::CStrFromId(id) + kLine;
    return result;
  }
  std::vector<double> pressures;
  std::vector<double> quantities;
  ReadTableLines(in, pressures, quantities);
  const bool relative = header.m_pressure == kRelative;
  for (double& p : pressures) p = relative ? p : PressureToMmHg(p, header.m_pressure);
  for (double& q : quantities) q = QuantityToCm3PerGram(q, header.m_quantity);
  const int parsed = static_cast<int>(pressures.size());
  // An empty importer counts as a failed reduction.
  const int points = importer ? importer(relative, pressures, quantities) : -1;
  // Points that could not be reduced were not imported, whatever the table held before.
  result.m_imported = points < 0 ? 0 : points;
  result.m_answer = points < 0 ? 0 : parsed;
  const CStr counts = CountsText(parsed, result.m_imported);
  // With 12 parsed lines and an answer of -1, the counts read 12, 0 and 12, and m_answer is 0.
  if (result.m_imported == 0) {
    result.m_message =
        FormatId(8129, name) + kGap + CStr::CStrFromId(8131) + kGap + counts + kGap + CStr::CStrFromId(8146);
  } else if (parsed - result.m_imported >= 2) {
    result.m_message = FormatId(8130, name) + kGap + CStr::CStrFromId(8131) + kGap + counts + kGap +
                       CStr::CStrFromId(8144) + kLine + CStr::CStrFromId(8145);
  }
  return result;
}

}  // namespace NIsothermText
