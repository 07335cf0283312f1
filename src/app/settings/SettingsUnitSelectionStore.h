// The unit selections kept in the settings file: one key of section "private" per selection, named
// after it, holding the display text of its selected choice.
#pragma once

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/UnitSelection.h"

class CSettingsUnitSelectionStore : public CUnitSelectionStore {
 public:
  explicit CSettingsUnitSelectionStore(const CFileSpec& settingsFile) : m_file(settingsFile) {}

  CStr ReadText(const CStr& section, const CStr& key, const CStr& defaultText) override;
  void WriteText(const CStr& section, const CStr& key, const CStr& value) override;

 private:
  CFileSpec m_file;
};

// Selects every selection's stored choice (a text that matches none keeps the current one), then tells
// the unit-change listeners.
void LoadUnitSelectionsFromFile(const CFileSpec& settingsFile);
void SaveUnitSelectionsToFile(const CFileSpec& settingsFile);
