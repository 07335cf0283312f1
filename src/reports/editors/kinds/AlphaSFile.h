// The alpha-s reference file "*.ALS": a line "Area=" with the reference surface area, then one point per
// line, the relative pressure, a tab and the alpha-s value; numbers in the C locale, lines ending in CR LF.
// The reader also takes files without the area line, blanks, tabs or commas between the numbers and any
// text after them, lines ending in LF alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "gas/models/HVPoint.h"

inline constexpr size_t kMaxAlphaSFilePoints = 10000;
inline constexpr size_t kAlphaSLineLength = 999;

// The file's text. Each number in the shortest form that reads back to the same double.
std::string MakeAlphaSFileText(double area, const std::vector<CHVPoint>& points);

struct SAlphaSFileContents {
  double area = 0.0;
  std::vector<CHVPoint> points;
  // Reading stopped at the first data line that gave no point, or at the point limit (message 5595).
  bool stopped = false;
};
// Points with 0 < p < 1 and 0 < alpha-s < 1000; after the first point other lines are skipped; a line
// longer than kAlphaSLineLength characters ends the reading.
SAlphaSFileContents ReadAlphaSFileText(std::string_view text);

// Reads the file; false (and message 5593 with the path) when it cannot be opened.
bool ReadAlphaSFile(const CFileSpec& path, SAlphaSFileContents& contents);
// Writes the file whole through a temporary file; a failure shows its error with the path and leaves an
// existing file as it was. Whether the file was written.
bool WriteAlphaSFile(const CFileSpec& path, double area, const std::vector<CHVPoint>& points);
