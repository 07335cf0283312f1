/*
 * Builds the calibrations of one unit in order of dependence and takes them down again. The
 * calibration information comes before the calibrations, because they receive a raw pointer to it.
 * The wizards share one set of references and exist only when a script channel is given.
 */
#include "instrument/calib/CalSystem.h"

#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"

CCalSystem::CCalSystem(std::shared_ptr<CInstConfigK614> config, std::shared_ptr<CInstLog> log, CStatusSrc* status,
                       CManualSrc* manual, CDeviceK614* device, CScrCommTransport* script)
    : m_status(status), m_device(device) {
  m_gasSelection = std::make_unique<CCalGasSel>(config, manual);
  // config is dereferenced here, so it must not be null.
  const CFileSpec file = config->GetCalibrationFile();
  m_info = std::make_unique<CCalInfo>(config, manual, log, file);
  m_temperature = std::make_unique<CCalTemp>(config, manual, log, m_info.get());
  m_pressureScale = std::make_unique<CCalPressScale>(config, manual, log, m_info.get());
  m_press10Torr = std::make_unique<CCalPress10Torr>(config, manual, log, m_info.get());
  m_reset = std::make_unique<CCalReset>(config, manual, log, m_info.get());
  // Without a script channel the five wizard pointers stay null, so callers must test what their
  // getters return.
  if (script != nullptr) {
    const SCalWizardRefs refs{config, script, manual, status, log, m_info.get()};
    m_pressZero = std::make_unique<CCalPressZero>(config, refs);
    m_matchXDucer = std::make_unique<CCalMatchXDucer>(config, refs);
    m_servo = std::make_unique<CCalServo>(config, refs);
    m_portVolumes = std::make_unique<CCalPortVolumes>(config, refs);
    m_volume = std::make_unique<CCalVolume>(config, refs);
  }
}

// The calibrations go before the gas selection and the calibration information they use.
CCalSystem::~CCalSystem() {
  m_pressZero.reset();
  m_matchXDucer.reset();
  m_servo.reset();
  m_portVolumes.reset();
  m_volume.reset();
  m_temperature.reset();
  m_pressureScale.reset();
  m_press10Torr.reset();
  m_reset.reset();
  // Reverse order of declaration would destroy m_info before the gas selection; the explicit
  // resets turn that round.
  m_gasSelection.reset();
  m_info.reset();
}
