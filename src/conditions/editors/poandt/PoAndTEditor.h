// The base of the analysis conditions' Po and temperature pages: the record, the adsorptive box of
// the Po-from-Psat option with the adsorptive the conditions held when the page opened (its "default"
// entry returns to it), the Psat table button and range texts, and the page's modified notice.
#pragma once

#include <cstdint>

#include "conditions/editors/poandt/PoAndTPages.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "gas/po/PsatVsTDC.h"
#include "ui/editors/Editor.h"

class CAdsorptiveComboBox;
class CPoAndTDC;
struct zEvent;

class CPoAndTEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  static constexpr int kAdsorptiveCaptionId = 11740;
  static constexpr int kAdsorptiveBoxId = 11751;
  static constexpr int kGasNameId = 11752;
  static constexpr int kPsatTableButtonId = 11754;

  CPoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, platform::win::Hwnd parent, const CFileSpec& file);
  ~CPoAndTEditor() override;

  // Entry-only: only the entered choices may be made.
  virtual void SetEntryOnly(bool entryOnly) = 0;
  void SetModified(bool modified) override;

  CAdsorptiveComboBox* GetAdsorptiveSelector() const { return m_adsorptiveSelector; }
  const CStr& GetSavedGasName() const { return m_savedGasName; }

  // The chosen file's gas, names, Psat table and manifold pressure go into the conditions; the entry
  // of the adsorptive held before brings the saved ones back; an unreadable file changes nothing.
  bool OnAdsorptiveChanged(zEvent* event);
  bool OnPsatTable(zEvent* event);
  void OnUnitSelectionChanged() override { OnUnitsChanged(); }
  // The Psat range texts and the page title.
  virtual void OnUnitsChanged();

 protected:
  bool HasCapability(uint32_t id) const;
  bool HasControl(int id) const;
  void ShowControl(int id, bool shown);
  void EnableControl(int id, bool enabled);
  // The adsorptive box on 11751 over the conditions' adsorptive name; none without the control.
  CAdsorptiveComboBox* AddAdsorptiveSelector(uint16_t lock);
  // The gas-name text and the Psat table button, when present.
  void AddGasNameAndPsatButton(uint16_t lock);
  // The adsorptive items of the conditions as they are now become the saved ones.
  void SaveAdsorptive();
  // 11752 shows the conditions' gas name, 11755 and 11756 their Psat table's ranges.
  void ShowAdsorptive();

  CPoAndTDC* m_conditions;
  CAdsorptiveComboBox* m_adsorptiveSelector = nullptr;
  CStr m_savedGasName;
  CStr m_savedAdsorptiveName;
  CPsatVsTDC m_savedPsatTable;
  double m_savedManifoldPressure;
  CChildPages m_psatPage;
};
