// Reads the adsorption points of a sample file for a notebook isotherm.
#pragma once

#include "reports/editors/hoa/Iso.h"

namespace NGasNotebook {

// Opens the file as a sample document and takes its collected isotherm (absolute pressure, quantity
// adsorbed) and analysis temperature; answers kIsoUsable or the failure state.
int ReadSampleIsotherm(const CFileSpec& file, SSampleIsotherm& isotherm);

}  // namespace NGasNotebook
