// CAppOptions: the application options of the settings file (section "private"): the user type, the
// display options and the four report destinations. Values are taken as they are read: the user type is
// 1 only for a stored 1, a destination outside 0 to 2 becomes 0, and the two optional display options
// exist only when the file holds them (they switch feature flags 14 and 15 on).
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/files/FileSpec.h"

class CAppOptions {
 public:
  enum EDestination : int { kReportDest, kPrintDest, kListDest, kExportDest, kDestinationCount };

  void Load(const CFileSpec& settingsFile);
  void Save(const CFileSpec& settingsFile) const;

  int32_t userType = 0;
  uint16_t restrictUser = 0;
  uint8_t showDegasConditions = 1;
  uint8_t warnIfNoShield = 1;
  uint8_t alwaysOpenEditView = 0;
  std::optional<uint8_t> showCupProperties;
  std::optional<uint8_t> showAsphaltOption;
  uint16_t destinations[kDestinationCount] = {0, 0, 0, 2};
};

// "ShowSplash" of the settings file is 1.
bool IsSplashOn(const CFileSpec& settingsFile);
