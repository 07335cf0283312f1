// CCalSystem: the calibration system of an analyzer unit, the owner of everything that calibrates it: the gas
// selection of its inlets, the calibration information (the record kept in step with the analyzer, restored
// from and printed to files) and the calibrations that the unit's menu offers. The calibration wizards plug in
// here.
#pragma once

#include <memory>

#include "instrument/calib/CalDialogs.h"
#include "instrument/calib/CalGasSel.h"
#include "instrument/calib/CalPortVolumes.h"
#include "instrument/calib/CalPressZero.h"
#include "instrument/calib/CalServo.h"
#include "instrument/calib/CalVolume.h"
#include "instrument/model/CalInfo.h"

class CInstConfigK614;
class CInstLog;
class CStatusSrc;
class CManualSrc;
class CDeviceK614;
class CScrCommTransport;

class CCalSystem {
 public:
  CCalSystem(std::shared_ptr<CInstConfigK614> config, std::shared_ptr<CInstLog> log, CStatusSrc* status,
             CManualSrc* manual, CDeviceK614* device, CScrCommTransport* script = nullptr);
  ~CCalSystem();
  CCalSystem(const CCalSystem&) = delete;
  CCalSystem& operator=(const CCalSystem&) = delete;

  CCalInfo& GetCalInfo() { return *m_info; }
  CCalGasSel& GetGasSelection() { return *m_gasSelection; }
  CCalTemp& GetTemperature() { return *m_temperature; }
  CCalPressScale& GetPressureScale() { return *m_pressureScale; }
  CCalPress10Torr& GetPress10Torr() { return *m_press10Torr; }
  CStatusSrc* GetStatusSource() const { return m_status; }
  CDeviceK614* GetDevice() const { return m_device; }
  CCalPressZero* GetPressZero() const { return m_pressZero.get(); }
  CCalMatchXDucer* GetMatchXDucer() const { return m_matchXDucer.get(); }
  CCalServo* GetServo() const { return m_servo.get(); }
  CCalPortVolumes* GetPortVolumes() const { return m_portVolumes.get(); }
  CCalVolume* GetVolume() const { return m_volume.get(); }

 private:
  std::unique_ptr<CCalGasSel> m_gasSelection;
  std::unique_ptr<CCalInfo> m_info;
  std::unique_ptr<CCalTemp> m_temperature;
  std::unique_ptr<CCalPressScale> m_pressureScale;
  std::unique_ptr<CCalPress10Torr> m_press10Torr;
  std::unique_ptr<CCalReset> m_reset;
  // The wizards, on units with a script channel.
  std::unique_ptr<CCalPressZero> m_pressZero;
  std::unique_ptr<CCalMatchXDucer> m_matchXDucer;
  std::unique_ptr<CCalServo> m_servo;
  std::unique_ptr<CCalPortVolumes> m_portVolumes;
  std::unique_ptr<CCalVolume> m_volume;
  CStatusSrc* m_status;
  CDeviceK614* m_device;
};
