// The analysis conditions' Po and temperature page with two choices: where Po comes from (one radio
// button per option) and whether the bath temperature is entered or calculated from a Po, with the
// entered values beside them and the adsorptive whose saturation pressures give Po. In entry-only
// mode only the entered choices can be made.
#pragma once

#include <cstdint>

#include "conditions/editors/poandt/PoAndTEditor.h"
#include "conditions/editors/poandt/PoAndTPages.h"

class CHVRadioField;
class CLocalAdsorptiveCombo;
template <typename T>
class CHVNumericEditField;

class CSeparatePoAndTEditor : public CPoAndTEditor {
 public:
  // The Po choice: button 12600 + value.
  enum EPoOption : uint16_t {
    kFromTemperatureAndGas = 0,
    kOption4 = 1,
    kOption6 = 2,
    kOption8 = 3,
    kFromPsat = 4,
    kFromTemperature = 5,
    kEntered = 6,
    kMeasured = 7,
  };
  static constexpr uint32_t kTemplateId = 5510;
  static constexpr uint32_t kAllChoicesTemplateId = 5219;
  static constexpr int kFirstPoButtonId = 12600;
  static constexpr int kFirstTemperatureButtonId = 12610;
  static constexpr int kEnteredPoId = 11741;
  static constexpr int kBathTemperatureId = 11745;
  static constexpr int kIntervalId = 11748;
  static constexpr int kAmbientTemperatureId = 11777;
  static constexpr int kOption4PoId = 12613;
  static constexpr int kAdsorptiveEditorButtonId = 12615;
  static constexpr int kAdsorptiveTextId = 12616;
  static constexpr int kTemperaturePoId = 12618;

  static uint16_t PoEnumFromOption(uint32_t option);
  static EPoOption OptionFromPoEnum(uint16_t po);

  CSeparatePoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, platform::win::Hwnd parent, const CFileSpec& file,
                        bool entryOnly);
  ~CSeparatePoAndTEditor() override;

  // Entry-only: a Po option other than entered or from the bath temperature becomes entered.
  void SetEntryOnly(bool entryOnly) override;

  uint16_t GetPoChoice() const { return m_poChoice; }
  CHVRadioField* GetPoField() const { return m_poField; }
  CHVRadioField* GetTemperatureField() const { return m_temperatureField; }
  CLocalAdsorptiveCombo* GetLocalAdsorptiveBox() const { return m_localAdsorptive; }
  CHVEditor* GetAdsorptiveEditor() const { return m_adsorptiveEditor.GetEditor(); }

  // A user's choice writes the chosen option; a run of the handler itself writes it only where the
  // shown choice stands for another option.
  bool OnPoChanged(zEvent* event);
  bool OnAdsorptiveEditor(zEvent* event);
  void OnUnitsChanged() override;

 private:
  CHVNumericEditField<double>* AddValueField(TFormattedNumeric<double>& number, int controlId, uint16_t lock,
                                             bool commitEachChange);
  // The adsorptive box with the Psat table button, or the local one bound to the Po adsorptive.
  void AddAdsorptiveControls();

  uint16_t m_poChoice = kEntered;
  CHVRadioField* m_poField = nullptr;
  CHVNumericEditField<double>* m_interval = nullptr;
  CLocalAdsorptiveCombo* m_localAdsorptive = nullptr;
  CHVRadioField* m_temperatureField = nullptr;
  CHVNumericEditField<double>* m_bathTemperature = nullptr;
  CHVNumericEditField<double>* m_ambientTemperature = nullptr;
  CHVNumericEditField<double>* m_temperaturePo = nullptr;
  CHVNumericEditField<double>* m_option4Po = nullptr;
  CHVNumericEditField<double>* m_enteredPo = nullptr;
  bool m_entryOnly;
  uint16_t m_lock = 7;
  NPoAndTPage::CAdsorptiveEditorOpener m_adsorptiveEditor;
};
