// The analysis conditions' Po and temperature page with one choice of how Po and the bath temperature
// are obtained together, and the entered values each choice needs. In entry-only mode both are
// entered. While the file is being analysed or reduced the page is read-only.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class CPoAndTDC;
class CHVRadioField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CCombinedPoAndTEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  static constexpr uint32_t kTemplateId = 5216;
  static constexpr uint32_t kMeasuredTableTemplateId = 5030;
  static constexpr int kFirstSelectionId = 11710;
  static constexpr int kFirstTableSelectionId = 11762;
  static constexpr int kFirstSelectionTextId = 11720;
  static constexpr int kEnteredPoId = 11741;
  static constexpr int kBathTemperatureId = 11745;
  static constexpr int kIntervalId = 11748;
  static constexpr int kGasNameId = 11752;
  static constexpr int kAmbientTemperatureId = 11777;
  static constexpr int kTemperaturePoId = 12618;
  static constexpr uint32_t kEntryOnlyText = 6270;
  static constexpr uint32_t kTitleText = 6247;

  CCombinedPoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, platform::win::Hwnd parent, const CFileSpec& file,
                        bool entryOnly);
  ~CCombinedPoAndTEditor() override;

  // Entry-only: the entered Po and temperature, and no other choice.
  void SetEntryOnly(bool entryOnly);
  void SetModified(bool modified) override;

  uint16_t GetSelection() const { return m_selection; }
  uint16_t GetHubState() const { return m_hubState; }
  CHVRadioField* GetSelectionField() const { return m_selectionField; }

  bool OnSelectionChanged(zEvent* event);
  void OnUnitSelectionChanged() override { OnUnitsChanged(); }
  void OnUnitsChanged();

 private:
  bool HasCapability(uint32_t id) const;
  // Entry-only: both options entered; else the selection of the options.
  void TakeSelection();
  bool IsReadOnly() const { return m_hubState == 1 || m_hubState == 2 || m_hubState == 4; }
  void ShowControl(int id, bool shown);
  void EnableControl(int id, bool enabled);

  CPoAndTDC* m_conditions;
  uint16_t m_selection = 5;
  uint16_t m_hubState = 8;
  bool m_entryOnly;
  CHVRadioField* m_selectionField = nullptr;
  CHVNumericEditField<double>* m_enteredPo = nullptr;
  CHVNumericEditField<double>* m_bathTemperature = nullptr;
  CHVNumericEditField<double>* m_interval = nullptr;
  CHVNumericEditField<double>* m_ambientTemperature = nullptr;
  CHVNumericEditField<double>* m_temperaturePo = nullptr;
};
