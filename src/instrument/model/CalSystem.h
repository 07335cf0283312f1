// CCalSystem: the calibration system of an analyzer unit. Until the calibrations themselves are part of the
// program it holds the unit's calibration information (the record kept in step with the analyzer, restored
// from and printed to files); the calibration wizards and the gas selection plug in here.
#pragma once

#include <memory>

#include "instrument/model/CalInfo.h"

class CInstConfigK614;
class CInstLog;
class CStatusSrc;
class CManualSrc;
class CDeviceK614;

class CCalSystem {
 public:
  CCalSystem(std::shared_ptr<CInstConfigK614> config, std::shared_ptr<CInstLog> log, CStatusSrc* status,
             CManualSrc* manual, CDeviceK614* device);
  ~CCalSystem();
  CCalSystem(const CCalSystem&) = delete;
  CCalSystem& operator=(const CCalSystem&) = delete;

  CCalInfo& GetCalInfo() { return *m_info; }
  CStatusSrc* GetStatusSource() const { return m_status; }
  CDeviceK614* GetDevice() const { return m_device; }

 private:
  std::unique_ptr<CCalInfo> m_info;
  CStatusSrc* m_status;
  CDeviceK614* m_device;
};
