/*
 * Builds a unit's calibration information and holds the status source and device as plain
 * pointers, without owning them.
 */
#include "instrument/model/CalSystem.h"

#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"

CCalSystem::CCalSystem(std::shared_ptr<CInstConfigK614> config, std::shared_ptr<CInstLog> log, CStatusSrc* status,
                       CManualSrc* manual, CDeviceK614* device)
    : m_status(status), m_device(device) {
  // Taken first because config is moved away below.
  const CFileSpec file = config->GetCalibrationFile();
  m_info = std::make_unique<CCalInfo>(std::move(config), manual, std::move(log), file);
}

CCalSystem::~CCalSystem() = default;
