// CInstConfigK614: the configuration of an analyzer unit: section "Unit <n>", commands from 4000, the
// three gas names of its inlets, the low-pressure transducer flag, the unit information dialog and the
// texts of its status messages.
#pragma once

#include "instrument/model/InstConfigBase.h"

class CInstConfigK614 : public CInstConfigBase {
 public:
  static constexpr int32_t kCommandBase = 4000;
  static constexpr int32_t kScriptVariables = 30352;
  static constexpr uint32_t kInfoTemplate = 30003;
  static constexpr uint32_t kTextInfoTitle = 2666;
  static constexpr int kSerialFieldId = 101;
  static constexpr int kVersion1FieldId = 102;
  static constexpr int kVersion2FieldId = 103;
  static constexpr int kTitleFieldId = 104;
  static constexpr int kHeliumValve = 7;

  explicit CInstConfigK614(uint16_t unitNumber);

  void RegisterScriptLibraries() override;
  void FillLibrarySet() override;
  // The information dialog over the main window; OK tells the listeners, any other end discards edits.
  void ShowUnitInformation() override;

  // The inlet valve of the gas: 7 helium, 8, 9 or 14 for gas names 1 to 3 (the first match), else 0.
  int GetInletValve(const CStr& gasName) const;
  bool IsGasConnected(const CStr& gasName) const { return GetInletValve(gasName) != 0; }
  const CStr& GetGasName(int index) const { return m_gasNames[index < 0 || index > 2 ? 0 : index]; }
  void SetGasNames(const CStr& gas1, const CStr& gas2, const CStr& gas3);
  bool HasLowPressureTransducer() const { return m_lowPressureTransducer; }
  void SetLowPressureTransducer(bool on) { m_lowPressureTransducer = on; }

  // The status message text of the string id with its tokens replaced by the values (empty for id 0).
  static CStr FormatStatusText(uint32_t stringId, int valueCount, const float* values);

 private:
  CStr m_gasNames[3];
  bool m_lowPressureTransducer = false;
};

// The token replacement of FormatStatusText over a loaded text; a value token past the last value writes
// nothing.
CStr ReplaceStatusTokens(const CStr& text, int valueCount, const float* values);
