// The SPC values of one sample: the sample is opened, its isotherm made a data set, the report types
// the variables need run over it, and each variable takes its value from its source.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reports/spc/SPCVariableBase.h"

// One value per variable that could be computed; the empty data when the file cannot be found or
// opened, or holds a newly created sample. Report types answer through CSPCValueSource.
std::shared_ptr<CSPCData> CollectGasLibSPCData(const CFileSpec& file, const std::vector<uint16_t>& variables);
