// The form of a sample's collected Po and temperature with two choices, where Po comes from and
// whether the analysis temperature is entered or calculated: a Po choice is offered where the
// collected data holds its readings, a derived Po or temperature that fails at a collected point falls
// back to the entered one with a warning, and every change tells the collected data's listeners.
#pragma once

#include <cstdint>

#include "conditions/editors/poandt/PoAndTPages.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class CGasCollPoAndT;
class CHVRadioField;
class CLocalAdsorptiveCombo;
class CPoAndTDC;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CSeparateCollPoAndTEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  // The Po choice, button 12600 + value, as the conditions' separate editor maps it.
  using EPoOption = uint32_t;
  static constexpr int kFirstPoButtonId = 12600;
  static constexpr int kFirstTemperatureButtonId = 12610;
  static constexpr int kEnteredPoId = 11741;
  static constexpr int kBathTemperatureId = 11745;
  static constexpr int kAdsorptiveBoxId = 11751;
  static constexpr int kGasNameId = 11752;
  static constexpr int kPsatTableButtonId = 11754;
  static constexpr int kPoAtTimeId = 12613;
  static constexpr int kAdsorptiveEditorButtonId = 12615;
  static constexpr uint32_t kNoPsatPoText = 6254;
  static constexpr uint32_t kNoTemperatureText = 6255;

  // conditions: the sample's analysis conditions, or none.
  CSeparateCollPoAndTEditor(uint32_t templateId, CGasCollPoAndT* record, CPoAndTDC* conditions,
                            platform::win::Hwnd parent, const CFileSpec& file, bool entryOnly);
  ~CSeparateCollPoAndTEditor() override;

  // Entry-only: a Po option other than entered or from the bath temperature becomes entered.
  virtual void SetEntryOnly(bool entryOnly);
  // The base reload, the adsorptive box refreshed, then the listeners are told.
  void ReloadContainers() override;

  uint32_t GetPoChoice() const { return m_poChoice; }
  CHVRadioField* GetPoField() const { return m_poField; }
  CHVRadioField* GetTemperatureField() const { return m_temperatureField; }
  CLocalAdsorptiveCombo* GetLocalAdsorptiveBox() const { return m_localAdsorptive; }
  CHVEditor* GetAdsorptiveEditor() const { return m_adsorptiveEditor.GetEditor(); }

  bool OnPoChanged(zEvent* event);
  bool OnValueEdited(zEvent* event);
  bool OnAdsorptiveChosen(zEvent* event);
  bool OnPsatTable(zEvent* event);
  bool OnAdsorptiveEditor(zEvent* event);
  void OnUnitSelectionChanged() override { OnUnitsChanged(); }
  void OnUnitsChanged();

 private:
  bool HasCapability(uint32_t id) const;
  bool HasControl(int id) const;
  void NotifyListeners();
  // Po from the Psat table must be positive at every collected point and a calculated temperature
  // positive; else the entered value is taken and the user warned.
  void CheckDerivedValues();
  void AddAdsorptiveControls();
  CHVNumericEditField<double>* AddValueField(TFormattedNumeric<double>& number, int controlId, bool hidden);

  CGasCollPoAndT* m_record;
  CPoAndTDC* m_conditions;
  uint16_t m_poChoice;
  bool m_entryOnly;
  CHVRadioField* m_poField = nullptr;
  CHVRadioField* m_temperatureField = nullptr;
  CHVNumericEditField<double>* m_enteredPo = nullptr;
  CHVNumericEditField<double>* m_bathTemperature = nullptr;
  CLocalAdsorptiveCombo* m_localAdsorptive = nullptr;
  NPoAndTPage::CAdsorptiveEditorOpener m_adsorptiveEditor;
  CChildPages m_psatPage;
};
