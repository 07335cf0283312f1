/*
 * Passes the text reads and writes of the unit selections on to the profile functions of one
 * settings file. The two free functions each build a short-lived store on the given file and hand
 * it to the common load or save routine.
 */
#include "app/settings/SettingsUnitSelectionStore.h"

CStr CSettingsUnitSelectionStore::ReadText(const CStr& section, const CStr& key, const CStr& defaultText) {
  CStr value;
  // The limit counts the terminating character of the stored text.
  m_file.GetProfileString(section, key, value, kUnitSelectionTextLimit + 1, defaultText);
  return value;
}

void CSettingsUnitSelectionStore::WriteText(const CStr& section, const CStr& key, const CStr& value) {
  m_file.WriteProfileString(section, key, value);
}

void LoadUnitSelectionsFromFile(const CFileSpec& settingsFile) {
  CSettingsUnitSelectionStore store(settingsFile);
  LoadUnitSelectionsFromStore(store);
}

void SaveUnitSelectionsToFile(const CFileSpec& settingsFile) {
  CSettingsUnitSelectionStore store(settingsFile);
  SaveUnitSelectionsToStore(store);
}
