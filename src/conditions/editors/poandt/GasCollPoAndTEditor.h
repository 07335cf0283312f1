// The form of a sample's collected Po and temperature: one choice of how Po and the analysis
// temperature are obtained (offered only where the collected data holds what it needs), the entered
// Po, the bath and the ambient temperature. Every change tells the collected data's listeners.
#pragma once

#include <cstdint>

#include "conditions/editors/poandt/PoAndTPages.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class CGasCollPoAndT;
class CHVRadioField;
class CLocalAdsorptiveCombo;
class CHVStaticField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CGasCollPoAndTEditor : public CHVEditor, public CUnitSelectionChangeNotify, public NPoAndTPage::SCombinedPageIds {
 public:
  static constexpr int kGasNameId = 11752;
  static constexpr int kAdsorptiveBoxId = 11751;
  static constexpr int kPsatTableButtonId = 11754;

  CGasCollPoAndTEditor(uint32_t templateId, CGasCollPoAndT* record, platform::win::Hwnd parent, const CFileSpec& file,
                       bool entryOnly);
  ~CGasCollPoAndTEditor() override;

  uint16_t GetSelection() const { return m_selection; }
  CHVRadioField* GetSelectionField() const { return m_selectionField; }
  CLocalAdsorptiveCombo* GetLocalAdsorptiveBox() const { return m_localAdsorptive; }
  // The base reload, then the collected data's listeners are told.
  void ReloadContainers() override;

  bool OnSelectionChanged(zEvent* event);
  bool OnValueChanged(zEvent* event);
  // The chosen file goes into the kept adsorptive, then the listeners are told.
  bool OnAdsorptiveChosen(zEvent* event);
  bool OnPsatTable(zEvent* event);
  void OnUnitSelectionChanged() override { OnUnitsChanged(); }
  void OnUnitsChanged();

 private:
  bool HasCapability(uint32_t id) const;
  bool HasControl(int id) const;
  void ShowControl(int id, bool shown);
  void EnableControl(int id, bool enabled);
  void NotifyListeners();
  // The selection's buttons, enabled where the collected data holds what the choice needs.
  void EnableChoices();

  CGasCollPoAndT* m_record;
  bool m_entryOnly;
  bool m_tableTemplate;
  uint16_t m_selection = 5;
  CHVRadioField* m_selectionField = nullptr;
  CHVNumericEditField<double>* m_enteredPo = nullptr;
  CHVNumericEditField<double>* m_bathTemperature = nullptr;
  CHVNumericEditField<double>* m_ambientTemperature = nullptr;
  CLocalAdsorptiveCombo* m_localAdsorptive = nullptr;
  CChildPages m_psatPage;
};
