// The default report list: every report type of the application in its fixed order, built once at
// start-up from the factories that the types' libraries install, and handed to the report options of
// every sample.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"

class CReportTypeBase;

struct SDefaultReportRow {
  const char16_t* className;
  int reportTypeId;
  uint16_t subsetType;
  uint32_t nameId;  // the name in the failure message
};

inline constexpr size_t kDefaultReportRowCount = 25;
const std::array<SDefaultReportRow, kDefaultReportRowCount>& DefaultReportRows();

// Makes a report type of one row on the default file spec with the hub state; null when it cannot.
using TReportTypeFactory = std::function<std::unique_ptr<CReportTypeBase>(const CFileSpec& spec, int hubMode)>;
void InstallReportTypeFactory(int reportTypeId, TReportTypeFactory factory);
void ClearReportTypeFactories();

// Builds the list in the table's order and makes it the default list of the report options. A row
// without a factory is left out with a note in the log; a type that cannot be made shows message 1560
// with its name and ends the build (false), keeping the types made before it.
bool BuildDefaultReportList(const CFileSpec& settingsFolder, const CStr& programName);
