/*
 * Converts an alpha-s reference to and from its text form and moves that text to and from disk.
 * The text functions work on memory alone, while the file functions around them also report errors
 * to the user.
 */
#include "reports/editors/kinds/AlphaSFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "foundation/text/TextEncoding.h"
#include "platform/os/files/ReplaceFile.h"

namespace {

constexpr uint32_t kMsgCannotOpen = 5593;
constexpr uint32_t kMsgStopped = 5595;
constexpr double kMaxAlphaS = 1000.0;

void AppendNumber(std::string& out, double value) {
  char buffer[64];
  // to_chars ignores the locale and writes no terminating zero, hence the append up to result.ptr.
  // The shortest form of a double fits easily into 64 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The next line without its line end; false at the end of the text or for a line that is too long.
bool NextLine(std::string_view text, size_t& at, std::string& line) {
  if (at >= text.size()) return false;
  size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view piece = text.substr(at, end - at);
  // After a last line without a line end this lies one past the size, which the first test of the
  // next call catches.
  at = end + 1;
  if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
  if (piece.size() > kAlphaSLineLength) return false;
  line.assign(piece);
  return true;
}

double AreaOfLine(const std::string& line) {
  // The caller has already found "Area=" in the line, so an equals sign exists. A missing or
  // unreadable number gives 0.
  const size_t equals = line.find('=');
  size_t start = line.find_first_not_of(" \t\n", equals + 1);
  double area = 0.0;
  if (start == std::string::npos) return 0.0;
  return ParseNumberC(line.c_str() + start, area) ? area : 0.0;
}

}  // namespace

std::string MakeAlphaSFileText(double area, const std::vector<CHVPoint>& points) {
  std::string text = "Area=";
  AppendNumber(text, area);
  text.append("\r\n");
  for (const CHVPoint& point : points) {
    AppendNumber(text, point.GetX());
    text.push_back('\t');
    AppendNumber(text, point.GetY());
    text.append("\r\n");
  }
  return text;
}

SAlphaSFileContents ReadAlphaSFileText(std::string_view text) {
  SAlphaSFileContents contents;
  size_t at = 0;
  std::string line;
  // Without an area line, reading restarts at 0 so that the first line is not lost as data.
  if (NextLine(text, at, line) && line.find("Area=") != std::string::npos)
    contents.area = AreaOfLine(line);
  else
    at = 0;
  while (NextLine(text, at, line)) {
    double p = 0.0;
    double a = 0.0;
    if (ParseNumberPair(line.c_str(), p, a) && p > 0.0 && p < 1.0 && a > 0.0 && a < kMaxAlphaS)
      contents.points.emplace_back(p, a);
    else if (!contents.points.empty())
      continue;
    // Reached after an accepted point, or after a bad line while there are no points yet. A file
    // with exactly 10000 points keeps them all but also counts as stopped.
    if (contents.points.empty() || contents.points.size() >= kMaxAlphaSFilePoints) {
      contents.stopped = true;
      break;
    }
  }
  // A text without any data line gives no point either.
  if (contents.points.empty()) contents.stopped = true;
  return contents;
}

bool ReadAlphaSFile(const CFileSpec& path, SAlphaSFileContents& contents) {
  std::ifstream in(path.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) {
    ShowMessageBox(FormatId(kMsgCannotOpen, path.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  contents = ReadAlphaSFileText(bytes.str());
  // True means only that the file was opened; the contents may still hold no points.
  return true;
}

bool WriteAlphaSFile(const CFileSpec& path, double area, const std::vector<CHVPoint>& points) {
  if (const int error = platform::WriteFileReplacing(path.GetFullPath().ToUtf8(), MakeAlphaSFileText(area, points));
      error != 0) {
    PopupErrnoMessage(error, path.GetFullPath(), kSeverityNormal);
    return false;
  }
  return true;
}
