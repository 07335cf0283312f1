// The analysis conditions' Po and temperature page with one choice of how Po and the bath temperature
// are obtained together, and the entered values each choice needs. In entry-only mode both are
// entered. While the file is being analysed or reduced the page is read-only.
#pragma once

#include <cstdint>

#include "conditions/editors/poandt/PoAndTEditor.h"

class CHVRadioField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CCombinedPoAndTEditor : public CPoAndTEditor, public NPoAndTPage::SCombinedPageIds {
 public:
  static constexpr int kIntervalId = 11748;
  static constexpr int kTemperaturePoId = 12618;

  CCombinedPoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, platform::win::Hwnd parent, const CFileSpec& file,
                        bool entryOnly);
  ~CCombinedPoAndTEditor() override;

  // Entry-only: the entered Po and temperature, and no other choice.
  void SetEntryOnly(bool entryOnly) override;

  uint16_t GetSelection() const { return m_selection; }
  uint16_t GetHubState() const { return m_hubState; }
  CHVRadioField* GetSelectionField() const { return m_selectionField; }

  bool OnSelectionChanged(zEvent* event);
  void OnUnitsChanged() override;

 private:
  // Entry-only: both options entered; else the selection of the options.
  void TakeSelection();
  bool IsReadOnly() const { return m_hubState == 1 || m_hubState == 2 || m_hubState == 4; }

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
