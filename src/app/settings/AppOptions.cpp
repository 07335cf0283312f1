/*
 * Keeps the application options in memory and in step with the "private" section of the settings
 * file. Load normalises what it reads, the menu commands change one option and write it straight
 * back, and IsChecked answers from the members, except for the splash option, which lives in the
 * file alone. The two optional display options also drive process-wide option keys, so loading or
 * toggling them has an effect beyond this object. User-type commands go through a table that
 * decides when the password is needed.
 */
#include "app/settings/AppOptions.h"

#include "app/settings/OptionKeyNotify.h"

namespace {

const char16_t kPrivate[] = u"private";
const char16_t* const kDestinationKeys[CAppOptions::kDestinationCount] = {u"ReportDest", u"PrintDest", u"ListDest",
                                                                          u"ExportDest"};
// Passed as the default to tell a missing key from a stored 0; a stored -1 therefore counts as
// missing too.
constexpr int32_t kAbsent = -1;

int32_t ReadInt(const CFileSpec& file, const char16_t* key, int32_t defaultValue) {
  int32_t value = 0;
  file.GetProfileInt(kPrivate, key, value, defaultValue);
  return value;
}

// Any nonzero number becomes 1, so a stored 5 is written back as 1 by the next Save.
uint8_t ReadFlag(const CFileSpec& file, const char16_t* key, int32_t defaultValue) {
  return ReadInt(file, key, defaultValue) != 0 ? 1 : 0;
}

// A stored 0 gives a present option with value 0 and leaves the option key untouched; a missing
// key gives no option at all.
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
  // These stand in for missing keys, not for bad values: without ExportDest the export destination
  // is 2, but a stored 7 makes it 0.
  const uint16_t defaults[kDestinationCount] = {0, 0, 0, 2};
  for (int i = 0; i < kDestinationCount; ++i) {
    int32_t value = ReadInt(settingsFile, kDestinationKeys[i], defaults[i]);
    destinations[i] = value >= 0 && value <= 2 ? static_cast<uint16_t>(value) : 0;
  }
}

// An optional option without a value is not written, so its key stays absent and the next Load
// finds it absent again.
void CAppOptions::Save(const CFileSpec& settingsFile) const {
  settingsFile.WriteProfileInt(kPrivate, u"UserType", userType);
  settingsFile.WriteProfileInt(kPrivate, u"RestrictUser", restrictUser);
  settingsFile.WriteProfileInt(kPrivate, u"ShowDegasConditions", showDegasConditions);
  settingsFile.WriteProfileInt(kPrivate, u"WarnIfNoShield", warnIfNoShield);
  settingsFile.WriteProfileInt(kPrivate, u"AlwaysOpenEditView", alwaysOpenEditView);
  if (showCupProperties) settingsFile.WriteProfileInt(kPrivate, u"ShowCupProperties", *showCupProperties);
  if (showAsphaltOption) settingsFile.WriteProfileInt(kPrivate, u"ShowAsphaltOption", *showAsphaltOption);
  for (int i = 0; i < kDestinationCount; ++i)
    settingsFile.WriteProfileInt(kPrivate, kDestinationKeys[i], destinations[i]);
}

// Read afresh from the file at each call. Just a stored 1 counts as on, so a stored 2 is off and
// command 1096 then turns it into 1.
bool IsSplashOn(const CFileSpec& settingsFile) { return ReadInt(settingsFile, u"ShowSplash", 0) == 1; }

namespace {

// The user type and restriction a user-type command sets; the current restriction decides whether the
// options password is asked.
struct SUserTypeCommand {
  unsigned id;
  int32_t userType;  // -1: toggled
  // 0xFFFF keeps the current restriction.
  uint16_t restrictUser;
  // The restriction state in which the password is asked: true for asking while restricted, false
  // for asking while unrestricted.
  bool askWhenRestricted;
};

// So 1093 asks before it sets the restriction, and the other three ask while it is in force.
// Setting the restriction again when it is already set asks nothing.
const SUserTypeCommand kUserTypeCommands[] = {
    {1092, -1, 0xFFFF, true}, {1093, 0, 1, false}, {1094, 0, 0, true}, {1095, 1, 0, true}};

void Toggle(uint8_t& value) { value = value != 0 ? 0 : 1; }

// A missing option counts as off, so its first toggle gives 1 and makes it present, which lets the
// caller dereference it. The option key follows in both directions.
void ToggleOptional(std::optional<uint8_t>& value, int flag) {
  value = value.value_or(0) != 0 ? 0 : 1;
  COptionKeyNotify::SetOptionKey(flag, *value);
}

}  // namespace

bool CAppOptions::RunCommand(unsigned id, const CFileSpec& settingsFile, const PasswordCheck& askPassword) {
  for (const SUserTypeCommand& command : kUserTypeCommands) {
    if (command.id != id) continue;
    bool guarded = command.askWhenRestricted == (restrictUser != 0);
    // A refusal still answers true, because the command was recognised and the caller must not
    // look for another handler.
    if (guarded && !(askPassword && askPassword())) return true;
    // The toggle makes 1 into 0 and anything else into 1.
    userType = command.userType < 0 ? (userType == 1 ? 0 : 1) : command.userType;
    if (command.restrictUser != 0xFFFF) restrictUser = command.restrictUser;
    settingsFile.WriteProfileInt(kPrivate, u"UserType", userType);
    settingsFile.WriteProfileInt(kPrivate, u"RestrictUser", restrictUser);
    return true;
  }
  switch (id) {
    case 1096: settingsFile.WriteProfileInt(kPrivate, u"ShowSplash", IsSplashOn(settingsFile) ? 0 : 1); return true;
    case 1102:
      Toggle(alwaysOpenEditView);
      settingsFile.WriteProfileInt(kPrivate, u"AlwaysOpenEditView", alwaysOpenEditView);
      return true;
    case 1103:
      ToggleOptional(showCupProperties, COptionKeyNotify::kShowCupProperties);
      settingsFile.WriteProfileInt(kPrivate, u"ShowCupProperties", *showCupProperties);
      return true;
    case 1104:
      ToggleOptional(showAsphaltOption, COptionKeyNotify::kShowAsphaltOption);
      settingsFile.WriteProfileInt(kPrivate, u"ShowAsphaltOption", *showAsphaltOption);
      return true;
    case 1183:
      Toggle(showDegasConditions);
      settingsFile.WriteProfileInt(kPrivate, u"ShowDegasConditions", showDegasConditions);
      return true;
    case 1184:
      Toggle(warnIfNoShield);
      settingsFile.WriteProfileInt(kPrivate, u"WarnIfNoShield", warnIfNoShield);
      return true;
    default: return false;
  }
}

// At most one of 1093, 1094 and 1095 is checked, as the restriction hides the user type there;
// 1092 shows the user type with or without it.
bool CAppOptions::IsChecked(unsigned id, const CFileSpec& settingsFile) const {
  switch (id) {
    case 1092: return userType == 1;
    case 1093: return restrictUser != 0;
    case 1094: return restrictUser == 0 && userType == 0;
    case 1095: return restrictUser == 0 && userType == 1;
    case 1096: return IsSplashOn(settingsFile);
    case 1102: return alwaysOpenEditView != 0;
    case 1103: return showCupProperties.value_or(0) != 0;
    case 1104: return showAsphaltOption.value_or(0) != 0;
    case 1183: return showDegasConditions != 0;
    case 1184: return warnIfNoShield != 0;
    default: return false;
  }
}
