/*
 * Plays the instrument side of a link by owning four simulated channels and acting on script
 * records. A record handled here changes the manual channel's status or the operation channel's
 * calibration, which those channels send when next asked. Payload fields, where used, are read at
 * fixed offsets after a length check, and the changes take effect at once.
 */
#include "degas/demo/DemoPhysicalQ41.h"

#include <cstring>

#include "platform/os/Clock.h"

CDemoUnitQ41::CDemoUnitQ41(CCommDataLink* link)
    : m_startup(std::make_unique<CSimulateStartupArm>(link, 0)),
      m_script(std::make_unique<CScrCommTransportSim>(link, kScriptChannel)),
      m_manual(std::make_unique<CSimulateKTRManual>(link, m_script.get())),
      m_operation(std::make_unique<CSimulateKTROperation>(link)) {
  // Set last, when the channels that the handlers write to exist.
  m_script->SetStepHandler(this);
}

CDemoUnitQ41::~CDemoUnitQ41() {
  // The manual channel holds a plain pointer to the script channel, so it goes first.
  m_operation.reset();
  m_manual.reset();
  m_script.reset();
  m_startup.reset();
}

void CDemoUnitQ41::OnValveLists(uint32_t length, const uint8_t* data) {
  if (length < 120) return;
  SKTRManualStatus& s = m_manual->Status();
  auto apply = [&s, data](uint32_t offset, int32_t state) {
    // Up to the end mark, at most nine numbers; numbers that name no valve are passed over.
    for (int i = 0; i < 9; ++i) {
      const auto v = KTRRead<int32_t>(data + offset + 4 * i);
      if (v == kListEnd) break;
      if (v >= 0 && v < kKTRPortCount) s.ports[v].valveOpen = state;
      if (v == 6) s.valve6 = state;
      if (v == 7) s.valve7 = state;
      if (v == 8) s.valve8 = state;
    }
  };
  // Opening before closing means a valve in both lists ends up closed.
  apply(0, 1);
  apply(40, 0);
}

void CDemoUnitQ41::OnServo(uint32_t length, const uint8_t* data) {
  if (length < 8) return;
  SKTRManualStatus& s = m_manual->Status();
  const auto value = KTRRead<float>(data);
  s.servoMode = KTRRead<int32_t>(data + 4);
  s.servoSetpoint = s.manifoldPressure = value;
}

void CDemoUnitQ41::OnHeater(uint32_t length, const uint8_t* data) {
  if (length < 16) return;
  const auto port = KTRRead<int32_t>(data + 12);
  if (port < 0 || port >= kKTRPortCount) return;
  SKTRManualPort& p = m_manual->Status().ports[port];
  p.heaterOn = KTRRead<int32_t>(data + 8);
  // Switching off leaves target, temperature and rate as they were.
  if (p.heaterOn == 0) return;
  p.targetTemperature = p.temperature = KTRRead<float>(data);
  p.rampRate = KTRRead<float>(data + 4);
}

void CDemoUnitQ41::OnZeroCalibration(uint32_t, const uint8_t*) {
  SKTRCalRecord& c = m_operation->Calibration();
  // CCalDataQ41::Merge replaces this mark with the current time.
  c.pressureZeroTime = 0xFFFFFFFFu;
  c.pressureZeroOffset = 64424508.0f;
}

void CDemoUnitQ41::OnServoCalibration(uint32_t, const uint8_t*) {
  SKTRCalRecord& c = m_operation->Calibration();
  const SKTRCalRecord nominal = KTRDefaultCalRecord();
  c.servoTime = c.servoTime2 = static_cast<uint32_t>(platform::clock::WallTime());
  c.servoA = nominal.servoA;
  c.servoB = nominal.servoB;
  c.servoC = nominal.servoC;
  c.servoD = nominal.servoD;
}
