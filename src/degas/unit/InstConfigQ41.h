// CInstConfigQ41: the configuration of one degas unit (section "Kestrova <n>", commands from 3100): the
// calibration-valid and busy flags of the unit and its six ports with their listeners, the unit's title,
// and the unit's message table (port status texts 2000-2021, log messages 2100-2127, value tokens).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "instrument/model/InstConfigBase.h"

class CInstConfigQ41 : public CInstConfigBase {
 public:
  static constexpr int32_t kCommandBase = 3100;
  static constexpr int kPorts = 6;
  static constexpr int kMaxPortListeners = 24;
  static constexpr uint32_t kTextTitle = 8539;
  static constexpr int32_t kPortStatusMessage = 2000;
  static constexpr int32_t kUnitLogMessage = 2100;
  static constexpr uint32_t kConfigTemplate = 5071;
  static constexpr uint32_t kTextConfigTitle = 8409;
  static constexpr int kSerialField = 159;
  static constexpr int kVersion1Field = 160;
  static constexpr int kVersion2Field = 161;
  static constexpr int kProgramField = 162;
  static constexpr int kRemoveButton = 170;
  using PortListener = std::function<void(int port)>;

  explicit CInstConfigQ41(uint16_t unitNumber);

  bool IsDegasUnit() const override { return true; }
  // The configuration dialog (the unit's information command): its identification, the listeners' fields
  // (the calibration), and the removal of the unit when the unit is not in use.
  void ShowUnitInformation() override;
  CStr GetDisplayName() const override { return GetTitle(); }
  // "Unit <n>: <serial>"-like text of string 8539.
  CStr GetTitle() const;
  bool IsCalibratedOrDemo() const { return m_calibrationValid != 0 || IsDemo(); }
  void SetCalibrationValid(bool valid) { m_calibrationValid = valid ? 1 : 0; }
  bool IsCalibrationValid() const { return m_calibrationValid != 0; }

  bool HasFreePort() const;
  bool IsPortBusy(int port) const { return port >= 0 && port < kPorts && m_portBusy[port] != 0; }
  void SetPortBusy(int port) { SetPortFlag(port, true); }
  void ClearPortBusy(int port) { SetPortFlag(port, false); }
  void SetUnitBusy(bool busy) { m_unitBusy = busy ? 1 : 0; }
  // False when all listener places are taken.
  bool AddPortListener(PortListener listener);

 private:
  void SetPortFlag(int port, bool busy);

  uint8_t m_calibrationValid = 0;
  uint8_t m_unitBusy = 0;
  std::array<uint8_t, kPorts> m_portBusy{};
  std::vector<PortListener> m_portListeners;
};

// What removes a unit when its configuration dialog asks for it (the chain).
void SetKTRRemoveHandler(std::function<void(int unitNumber)> handler);
// Registers the degas unit's message ranges and value tokens (once per process).
void RegisterKTRMessages();
// The text of the unit's message number expanded with the values.
CStr FormatUnitMessage(int32_t number, int count, const float* values, const CInstConfigQ41* config);
