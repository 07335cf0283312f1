// Reading an isotherm text table into collected points, and the report of what was imported.
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

namespace NIsothermText {

// Builds the points from the converted table (relative switch, pressures, quantities in cm³/g STP);
// answers the number of points the pressure table then holds, or -1 when the points could not be
// reduced and none were imported.
using PointImporter =
    std::function<int(bool relative, const std::vector<double>& pressures, const std::vector<double>& quantities)>;

struct SImportResult {
  int m_answer = 0;  // lines parsed; 0 when nothing was imported
  int m_imported = 0;
  CStr m_message;  // empty when there is nothing to tell
};

// The two numbers of one data line: separated by blanks, tabs, semicolons or commas; in a line without a
// point whose numbers stand apart by blanks, tabs or semicolons, a comma is the decimal separator ("0,35;4,2").
// False when the line does not begin with two finite numbers.
bool ParseTableLine(std::string_view line, double& x, double& y);
// Appends the pairs of the lines that follow (at most 1000 characters of a line are read).
void ReadTableLines(std::istream& in, std::vector<double>& x, std::vector<double>& y);

// Reads the table from the stream; the file (null for none) names it in the message.
SImportResult ImportIsothermText(std::istream& in, const CFileSpec* file, const PointImporter& importer);

}  // namespace NIsothermText
