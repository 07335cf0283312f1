// The BIFF8 records of the "Workbook" stream: the workbook globals (fonts, cell formats, one sheet entry
// per worksheet, the shared string table) followed by each worksheet's rows and cells.
#pragma once

#include <string>
#include <vector>

namespace platform::office {

class Worksheet;

// The stream in out; false when it grows past the format's 32-bit stream positions.
bool BuildWorkbookStream(const std::vector<const Worksheet*>& sheets, std::string& out);

}  // namespace platform::office
