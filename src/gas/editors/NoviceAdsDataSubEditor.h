// The short form of an adsorptive inside the simple sample and method editors: only the chooser of
// the adsorptive file, whose choice copies that file's properties into the adsorptive.
#pragma once

#include "foundation/text/Str.h"
#include "ui/editors/EditorBase.h"

class CAdsorptiveDataSubset;
class CFileSelectComboField;
class CFileSpec;
struct zEvent;

class CNoviceAdsDataSubEditor : public CSubEditor {
 public:
  static constexpr uint16_t kLockMask = 3;

  // The chooser goes to the host (locked under the mask); the host owns this sub-editor.
  CNoviceAdsDataSubEditor(CHVEditorBase* host, CAdsorptiveDataSubset* subset, int controlId);

  // Shows the part's gas again when it changed under the chooser.
  void Refresh() override;
  // Loads the chosen file: on success the host refreshes its fields and is marked modified.
  bool OnAdsorptiveFileChosen(zEvent* event);
  bool LoadFile(const CFileSpec& path);

  CFileSelectComboField* GetChooser() const { return m_chooser; }

 private:
  CAdsorptiveDataSubset* m_subset;
  CFileSelectComboField* m_chooser = nullptr;
  CStr m_chosenFile;
};
