// The degas unit's operable schematic controls: its valves, its servo valve and its heating mantles. Their
// commands go to the unit through its CManualKTRSrc (valve and heater numbers on the wire are the control's
// number minus 1); their pictures follow the manual status that comes back, never the command itself.
#pragma once

#include <cstdint>

#include "instrument/manual/MCCtrlKinds.h"

class CManualKTRSrc;

class CMCCtrlValveQ41 : public CMCCtrlValve {
 public:
  CMCCtrlValveQ41(CManualKTRSrc* source, char layoutChar);

  void Open() override;
  void Close() override;
  void AltCommand() override;

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  CManualKTRSrc* m_source;
};

class CMCCtrlServoValveQ41 : public CMCCtrlStdServoValve {
 public:
  // The unit's servo sits in a vertical line: its picture is the upright strip.
  static constexpr uint16_t kUprightBitmap = 1072;
  CMCCtrlServoValveQ41(CManualKTRSrc* source, char layoutChar);

  // Drawn after the pipes: its target text below it stays on top of the line it sits in.
  int GetDrawRank() const override { return 1; }
  void SetTarget(int mode, double target) override;
  void SwitchOff() override;
  void SetZeroTarget() override;

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  CManualKTRSrc* m_source;
};

namespace NMCCommands {
inline constexpr unsigned kHeaterSet = 3570, kHeaterOff = 3571;
}  // namespace NMCCommands

// A heating mantle: its picture (off, on) and below it three read-outs: the measured temperature, and while
// it is on the setpoint and the ramp rate. Heater 1 also writes the rows' labels to the left.
class CMCCtrlKTRHeater : public CMCCtrlBitmap {
 public:
  static constexpr uint16_t kBitmap = 2028, kMenu = 3569, kCursor = 1064;
  static constexpr uint32_t kTemplate = 5072, kTextTitle = 8524, kTextRateUnit = 8523;
  static constexpr uint32_t kTextOutOfRange = 3157, kTextLabelFirst = 8520;
  static constexpr int kSetpointId = 152, kSetpointUnitId = 153, kRateId = 149, kRateUnitId = 151;
  static constexpr int kBoxHeight = 14, kBoxLeft = 5, kBoxRight = 48, kBoxesAbove = 8, kLabelWidth = 90;

  CMCCtrlKTRHeater(CManualKTRSrc* source, char layoutChar);

  platform::win::ColorRef GetColor() const override;
  void UpdateMenu(platform::win::Hmenu menu) override;
  void Activate(CManualControlViewBase* view) override;
  void OnCommand(unsigned id, CManualControlViewBase* view) override;
  void Draw(platform::win::DeviceContext& dc) override;

  // The state of the manual status: the setpoint and temperature to the nearest whole number.
  void SetState(bool on, double setpoint, double second, double temperature);
  bool IsOn() const { return GetFrame() == 1; }
  int GetSetpoint() const { return m_setpoint; }
  int GetTemperature() const { return m_temperature; }
  double GetSecondValue() const { return m_second; }
  // The texts of the three boxes (the last two empty while off).
  CStr BoxText(int box) const;
  // The heater dialog; OK sends the entered setpoint and ramp rate. False on Cancel.
  bool EditSetpoint(platform::win::Hwnd parent);

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  CManualKTRSrc* m_source;
  int16_t m_setpoint = 10;
  int16_t m_temperature = 0;
  double m_second = 10.0;
};
