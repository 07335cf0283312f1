// CAppOptions: the application options of the settings file (section "private"): the user type, the
// display options and the four report destinations. Values are taken as they are read: the user type is
// 1 only for a stored 1, a destination outside 0 to 2 becomes 0, and the two optional display options
// exist only when the file holds them (they switch feature flags 14 and 15 on).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/files/FileSpec.h"

class CAppOptions {
 public:
  enum EDestination : int { kReportDest, kPrintDest, kListDest, kExportDest, kDestinationCount };

  void Load(const CFileSpec& settingsFile);
  void Save(const CFileSpec& settingsFile) const;

  // The option commands of the main menu (1092 to 1096, 1102 to 1104, 1183, 1184): each changes its
  // option and writes it at once. The user-type commands ask the options password first where the
  // restriction guards them; a refused (or, without a dialog, unasked) password changes nothing.
  // False for any other command.
  using PasswordCheck = std::function<bool()>;
  bool RunCommand(unsigned id, const CFileSpec& settingsFile, const PasswordCheck& askPassword);
  // The menu item's check mark.
  bool IsChecked(unsigned id, const CFileSpec& settingsFile) const;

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
