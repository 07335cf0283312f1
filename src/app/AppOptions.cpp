/*
 * Carries the options between the fields and the "private" section of a settings file. Load brings
 * each value into its accepted range as it reads, and Save writes the fields unchanged. Load also
 * reaches beyond the object: a non-zero optional flag sets its option key.
 */
#include "app/AppOptions.h"

#include "app/OptionKeyNotify.h"

namespace {

const char16_t kPrivate[] = u"private";
const char16_t* const kDestinationKeys[CAppOptions::kDestinationCount] = {u"ReportDest", u"PrintDest", u"ListDest",
                                                                          u"ExportDest"};
constexpr int32_t kAbsent = -1;

int32_t ReadInt(const CFileSpec& file, const char16_t* key, int32_t defaultValue) {
  int32_t value = 0;
  file.GetProfileInt(kPrivate, key, value, defaultValue);
  return value;
}

uint8_t ReadFlag(const CFileSpec& file, const char16_t* key, int32_t defaultValue) {
  return ReadInt(file, key, defaultValue) != 0 ? 1 : 0;
}

// The default of -1 tells a missing key from a stored 0: missing gives no value, 0 gives 0, and 5
// gives 1 and sets the option key. A stored -1 counts as missing, and no value clears a key that
// was set before.
std::optional<uint8_t> ReadOptionalFlag(const CFileSpec& file, const char16_t* key, int flag) {
  int32_t value = ReadInt(file, key, kAbsent);
  if (value == kAbsent) return std::nullopt;
  if (value != 0) COptionKeyNotify::SetOptionKey(flag);
  return value != 0 ? 1 : 0;
}

}  // namespace

void CAppOptions::Load(const CFileSpec& settingsFile) {
  userType = ReadInt(settingsFile, u"UserType", 0) == 1 ? 1 : 0;
  restrictUser = ReadFlag(settingsFile, u"RestrictUser", 0);
  showDegasConditions = ReadFlag(settingsFile, u"ShowDegasConditions", 1);
  warnIfNoShield = ReadFlag(settingsFile, u"WarnIfNoShield", 1);
  alwaysOpenEditView = ReadFlag(settingsFile, u"AlwaysOpenEditView", 0);
  showCupProperties = ReadOptionalFlag(settingsFile, u"ShowCupProperties", COptionKeyNotify::kShowCupProperties);
  showAsphaltOption = ReadOptionalFlag(settingsFile, u"ShowAsphaltOption", COptionKeyNotify::kShowAsphaltOption);
  const uint16_t defaults[kDestinationCount] = {0, 0, 0, 2};
  for (int i = 0; i < kDestinationCount; ++i) {
    int32_t value = ReadInt(settingsFile, kDestinationKeys[i], defaults[i]);
    // A stored 3 or -1 becomes 0 even for the export destination, though its missing key gives 2.
    destinations[i] = value >= 0 && value <= 2 ? static_cast<uint16_t>(value) : 0;
  }
}

void CAppOptions::Save(const CFileSpec& settingsFile) const {
  settingsFile.WriteProfileInt(kPrivate, u"UserType", userType);
  settingsFile.WriteProfileInt(kPrivate, u"RestrictUser", restrictUser);
  settingsFile.WriteProfileInt(kPrivate, u"ShowDegasConditions", showDegasConditions);
  settingsFile.WriteProfileInt(kPrivate, u"WarnIfNoShield", warnIfNoShield);
  settingsFile.WriteProfileInt(kPrivate, u"AlwaysOpenEditView", alwaysOpenEditView);
  // An option without a value is not written, so a missing key stays missing and the next load
  // again gives no value.
  if (showCupProperties) settingsFile.WriteProfileInt(kPrivate, u"ShowCupProperties", *showCupProperties);
  if (showAsphaltOption) settingsFile.WriteProfileInt(kPrivate, u"ShowAsphaltOption", *showAsphaltOption);
  for (int i = 0; i < kDestinationCount; ++i)
    settingsFile.WriteProfileInt(kPrivate, kDestinationKeys[i], destinations[i]);
}

bool IsSplashOn(const CFileSpec& settingsFile) { return ReadInt(settingsFile, u"ShowSplash", 0) == 1; }
