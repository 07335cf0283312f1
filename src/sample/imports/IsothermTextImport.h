// Reading an isotherm text table into collected points, and the report of what was imported.
#pragma once

#include <functional>
#include <iosfwd>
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

// Reads the table from the stream; the file (null for none) names it in the message.
SImportResult ImportIsothermText(std::istream& in, const CFileSpec* file, const PointImporter& importer);

}  // namespace NIsothermText
