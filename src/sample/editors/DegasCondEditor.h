// The form of degas conditions in a sample, method or "*.DEG" window: the file combo that takes the
// values of another degas-conditions file, and the fields the document's product offers (heating,
// evacuation, set point, hold pressure, backfill; the step grid where the table applies).
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "ui/editors/Editor.h"

class CDegasCond;
class CFileSelectComboField;
class CHVComboBoxField;
class CSubEditor;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CDegasCondEditor : public CHVEditor {
 public:
  static constexpr int kFileComboId = 99;
  static constexpr int kGridValueId = 102;
  static constexpr int kUnitComboId = 233;
  static constexpr int kPortComboId = 234;
  static constexpr int kVacuumEditId = 213;
  static constexpr int kBackfillCheckId = 230;
  static constexpr int kBackfillTypeFirstId = 231;
  static constexpr int kBackfillTypeLastId = 232;
  static constexpr int kFineVacuumItemId = 155;
  static constexpr uint16_t kFieldLockMask = 35;
  static constexpr uint16_t kFileComboLockMask = 3;
  static constexpr uint32_t kNoUnitTextId = 2841;

  CDegasCondEditor(uint32_t templateId, CDegasCond* record, CContainer* container,
                   platform::win::Hwnd parent = platform::win::kNoWindow);
  ~CDegasCondEditor() override;

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;

  bool OnDegasFileChosen(zEvent* event);
  bool OnUnitPortChosen(zEvent* event);
  bool OnVacuumLevelChanged(zEvent* event);
  // Takes every value of the degas-conditions file (its defaults when it holds none).
  bool TakeValuesFromFile(const CFileSpec& file);

  CFileSelectComboField* GetFileCombo() const { return m_fileCombo; }
  CSubEditor* GetGrid() const { return m_grid; }
  const DVacSet& GetVacuumLevel() const { return m_vacuumLevel; }
  int GetTakenPort() const { return m_takenPort; }

 private:
  // The state locks of a hub status; status 2 counts as 8 (nothing locked).
  void ApplyStatus(uint16_t status);
  void FillUnitAndPortCombos();
  bool HasControl(int id) const;

  CDegasCond* m_record;
  CSubEditor* m_grid = nullptr;
  CFileSelectComboField* m_fileCombo = nullptr;
  CHVComboBoxField* m_unitCombo = nullptr;
  CHVComboBoxField* m_portCombo = nullptr;
  int m_takenPort = 0;
  DVacSet m_vacuumLevel;
  CStr m_description;
  SHVIIdentity m_recordIdentity;
};
