// The options report of a gas-adsorption sample: its parts' settings, the collected data and the log,
// each under a section title.
#pragma once

#include <cstdint>
#include <functional>

#include "persistence/subsets/ExportOptions.h"

class CCoordSubset;
class CReportDataItemBase;
class CReportPageData;

// The fixed export options of the report window after an analysis and of the options report type.
CExportOptions DefaultOptionsReportOptions();
CExportOptions PartsOptionsReportOptions();

// The section of a part that another subsystem lists (analysis conditions, report options): given the
// part, the page, the previous item and whether the sample's data are collected (not entered), answers
// the last item added (the previous one when none).
using PartReportSection = std::function<CReportDataItemBase*(CCoordSubset& part, CReportPageData& page,
                                                             CReportDataItemBase* previous, bool collectedData)>;

namespace NOptionsReport {

// Installed by the owner of the part's subset type; a type without one adds its title only.
void SetPartSection(uint16_t subsetType, PartReportSection section);
CReportDataItemBase* AddPartSection(CCoordSubset* part, CReportPageData& page, CReportDataItemBase* previous,
                                    bool collectedData);

// A title text item (kind 2) at (30, 25, 775, 20), below the previous item or placed freely.
CReportDataItemBase* AddSectionTitle(uint32_t stringId, CReportPageData& page, CReportDataItemBase* previous);

}  // namespace NOptionsReport
