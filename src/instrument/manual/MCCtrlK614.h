// The analyzer's operable schematic controls: their commands become manual commands of the unit's
// CManualSrc, and their pictures follow the manual status that comes back, never the command itself.
#pragma once

#include "instrument/link/DeviceK614.h"
#include "instrument/manual/MCCtrlKinds.h"

class CManualSrc;

class CMCCtrlK614Valve : public CMCCtrlValve, public CDeviceK614Notify {
 public:
  static constexpr uint32_t kTextQuestion1 = 30418, kTextQuestion2 = 30419, kTextQuestion3 = 30420;
  CMCCtrlK614Valve(CManualSrc* source, bool vertical, bool menuVariant, char layoutChar);
  // Leaves every answer slot of the device it waits in.
  ~CMCCtrlK614Valve() override;

  void Open() override;
  void Close() override;
  void AltCommand() override;
  void OnValveQuestion(int16_t code, uint16_t value1, uint32_t value2) override;
  void OnValveQuestion2(int16_t code, uint16_t value1, uint32_t value2) override;
  // The question of a code (1: 30418, 2: 30419 with the two values; 3: 30420; else empty).
  static CStr QuestionText(int code, int value1, int value2);

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  // This valve as the answer listener when the instrument may question its command, else none.
  CDeviceK614Notify* AnswerListener();
  void OnQuestionedCommand(bool third, int code, int value1, int value2);
  CManualSrc* m_source;
};

class CMCCtrlElevatorK61 : public CMCCtrlElevator {
 public:
  static constexpr int kWidth = 420, kHeight = 100;
  CMCCtrlElevatorK61(CManualSrc* source, char layoutChar);

  void Activate(CManualControlViewBase* view) override;
  void Raise() override;
  void Lower() override;
  void Stop() override;
  // Rails, platform bars and direction triangles drawn with pens and brushes.
  void Draw(platform::win::DeviceContext& dc) override;

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;
  void SizeClone(CMCCtrlBitmap& clone) const override { clone.SetSize(kWidth, kHeight); }

 private:
  CManualSrc* m_source;
};

class CMCCtrlServoValveK61 : public CMCCtrlStdServoValve {
 public:
  CMCCtrlServoValveK61(CManualSrc* source, const SKind& kind, char layoutChar);

  void SetTarget(int mode, double target) override;
  void SwitchOff() override;
  void SetZeroTarget() override;

 protected:
  std::unique_ptr<CMCCtrlBitmap> MakeClone() const override;

 private:
  CManualSrc* m_source;
};
