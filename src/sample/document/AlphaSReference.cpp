/*
 * Turns isotherm points into the text of an alpha-s reference file and writes it. The points serve
 * twice: first as an interpolation table that yields the quantity at 0.4, then as the lines
 * themselves, divided by that quantity. An empty text is the signal for failure between the two
 * functions.
 */
#include "sample/document/AlphaSReference.h"

#include <charconv>
#include <cmath>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/InterpolationTable.h"
#include "platform/os/files/ReplaceFile.h"

namespace {

constexpr uint32_t kMsgNoPoints = 7361;
constexpr size_t kMaxInterpolationPoints = 2500;
constexpr double kReferencePressure = 0.4;

// Formats as %g would, but std::to_chars pays no heed to the locale, so the decimal sign stays a
// point. It adds no terminator, hence the append up to result.ptr.
void AppendNumber(std::string& out, double value, int digits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string MakeAlphaSReferenceText(const SIsothermPoints& points) {
  if (points.empty()) return std::string();
  // The limit applies to the interpolation table; the loop below still writes a line for every
  // point.
  const size_t count = std::min(points.size(), kMaxInterpolationPoints);
  std::vector<double> x(count), y(count);
  for (size_t i = 0; i < count; ++i) {
    x[i] = points[i].first;
    y[i] = points[i].second;
  }
  CInterpolationTable table(static_cast<uint32_t>(count), x.data(), y.data(), CInterpolationTable::kLinear);
  const double reference = table.ValueAt(kReferencePressure);
  // Written as a negated comparison so that NaN is refused too, along with zero, negative and
  // infinite values that would spoil the division.
  if (!(reference > 0) || !std::isfinite(reference)) return std::string();
  std::string text;
  for (const auto& [pressure, quantity] : points) {
    AppendNumber(text, pressure, 9);
    text.push_back('\t');
    // With a reference of 20, a quantity of 30 is written as 1.5.
    AppendNumber(text, quantity / reference, 4);
    text.append("\r\n");
  }
  return text;
}

bool WriteAlphaSReference(const SIsothermPoints& points, const CFileSpec& path) {
  const std::string text = MakeAlphaSReferenceText(points);
  // The same message covers both causes of an empty text: no points, or no usable quantity at 0.4.
  if (text.empty()) {
    ShowMessageBox(FormatId(kMsgNoPoints, path.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  if (const int error = platform::WriteFileReplacing(path.GetFullPath().ToUtf8(), text); error != 0) {
    PopupErrnoMessage(error, path.GetFullPath(), kSeverityNormal);
    return false;
  }
  return true;
}
