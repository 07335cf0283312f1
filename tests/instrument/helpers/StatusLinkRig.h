// The analysis rig with the unit's end of a local link to the analyzer: the link on a fake clock, the
// analyzer's end of channel 1, and over the link the device, the script transport and the status source
// (made in SetUp, released in TearDown).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "instrument/helpers/AnalysisRig.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/model/StatusSrc.h"
#include "platform/os/Clock.h"
#include "scripts/ScrCommTransport.h"

namespace analysisrig {

class CStatusLinkRig : public CAnalysisRig {
 protected:
  void SetUp() override {
    CAnalysisRig::SetUp();
    m_device = std::make_unique<CDeviceK614>(&m_link);
    m_script = std::make_unique<CScrCommTransport>(&m_link);
    const std::vector<uint8_t> portPart(CStatusSrc::kPortPartSize, 0);
    m_status = std::make_unique<CStatusSrc>(portPart.data(), m_device.get(), m_config);
  }
  void TearDown() override {
    m_status.reset();
    m_script.reset();
    m_device.reset();
    CAnalysisRig::TearDown();
  }

  platform::clock::FakeClock m_clock{1000, 1700000000};
  CCommPhysicalLocal m_physical;
  CCommDataLink m_link{&m_physical};
  CFarChannel m_far{&m_physical.GetInstrumentLink(), 1};
  std::unique_ptr<CDeviceK614> m_device;
  std::unique_ptr<CScrCommTransport> m_script;
  std::unique_ptr<CStatusSrc> m_status;
};

}  // namespace analysisrig
