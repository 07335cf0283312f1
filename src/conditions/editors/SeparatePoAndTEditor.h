// The analysis conditions' Po and temperature page with two choices: where Po comes from (one radio
// button per option) and whether the bath temperature is entered or calculated from a Po, with the
// entered values beside them. In entry-only mode only the entered choices can be made.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class CPoAndTDC;
class CHVRadioField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CSeparatePoAndTEditor : public CHVEditor, public CUnitSelectionChangeNotify {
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
  static constexpr int kTemperaturePoId = 12618;
  static constexpr uint32_t kTitleText = 6247;

  static uint16_t PoEnumFromOption(uint32_t option);
  static EPoOption OptionFromPoEnum(uint16_t po);

  CSeparatePoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, platform::win::Hwnd parent, const CFileSpec& file,
                        bool entryOnly);
  ~CSeparatePoAndTEditor() override;

  // Entry-only: a Po option other than entered or from the bath temperature becomes entered.
  void SetEntryOnly(bool entryOnly);
  void SetModified(bool modified) override;

  uint16_t GetPoChoice() const { return m_poChoice; }
  CHVRadioField* GetPoField() const { return m_poField; }
  CHVRadioField* GetTemperatureField() const { return m_temperatureField; }

  bool OnPoChanged(zEvent* event);
  void OnUnitSelectionChanged() override { OnUnitsChanged(); }
  void OnUnitsChanged();

 private:
  bool HasCapability(uint32_t id) const;
  bool HasControl(int id) const;
  void EnableControl(int id, bool enabled);
  CHVNumericEditField<double>* AddValueField(TFormattedNumeric<double>& number, int controlId, uint16_t lock,
                                             bool commitEachChange);

  CPoAndTDC* m_conditions;
  uint16_t m_poChoice = kEntered;
  CHVRadioField* m_poField = nullptr;
  CHVNumericEditField<double>* m_interval = nullptr;
  CHVRadioField* m_temperatureField = nullptr;
  CHVNumericEditField<double>* m_bathTemperature = nullptr;
  CHVNumericEditField<double>* m_ambientTemperature = nullptr;
  CHVNumericEditField<double>* m_temperaturePo = nullptr;
  CHVNumericEditField<double>* m_option4Po = nullptr;
  CHVNumericEditField<double>* m_enteredPo = nullptr;
  bool m_entryOnly;
};
