// CCalGasSel: the names of the gases on the analyzer's three named inlets (valves 8, 9 and 14), typed in the
// unit information dialog and kept as subset 1471 of the unit's ".cfg" file. They label the inlet valves of
// the schematic (through the manual-control source) and answer the configuration's gas lookup.
#pragma once

#include <array>
#include <memory>

#include "instrument/model/InstConfigBase.h"
#include "persistence/subsets/CoordSubset.h"

class CInstConfigK614;
class CManualSrc;

class CCalGasSel : public CCoordSubset, public CInstConfigData {
 public:
  static constexpr uint16_t kSubsetType = 1471;
  static constexpr int kNameLength = 6;
  static constexpr uint32_t kFieldOptions = 0x10020;
  // The edit controls of gas names 1, 2 and 3 in the information dialog.
  static constexpr int kNameControls[3] = {111, 110, 112};

  CCalGasSel(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual);
  ~CCalGasSel() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override { ClearGasNames(); }
  bool ReadMembers(std::istream& in) override { return ReadGasNames(in); }
  bool WriteMembers(std::ostream& out) override { return WriteGasNames(out); }

  bool ReadGasNames(std::istream& in);
  bool WriteGasNames(std::ostream& out) const;
  void ClearGasNames();

  // The three fields in the information dialog, disabled while the unit is busy.
  void AddToInfoDialog(CMessageFormDlg& dialog) override { AddGasNameFields(dialog); }
  void OnInfoDialogClosed() override { ApplyEditedGasNames(); }
  void AddGasNameFields(CMessageFormDlg& dialog);
  // Writes the record at once, then applies the names.
  void ApplyEditedGasNames();
  // The names to the manual-control source (the schematic's labels) and the configuration's gas lookup.
  void ApplyGasNames();

  const CStr& GetGasName(int index) const { return m_names[static_cast<size_t>(index < 0 || index > 2 ? 0 : index)]; }
  void SetGasName(int index, const CStr& name) {
    if (index >= 0 && index <= 2) m_names[static_cast<size_t>(index)] = name;
  }

 private:
  std::array<CStr, 3> m_names;
  CManualSrc* m_manual;
  std::shared_ptr<CInstConfigK614> m_config;
};
