/*
 * Turns the byte payloads of script steps into calls on the simulated device and into records of
 * block 0 on the simulated script channel. Hooks that read a payload check its length first and do
 * nothing when it is too short. StartPortRuns and CheckPortsIdle work as a pair through the script
 * channel's waiting flag.
 */
#include "instrument/demo/DemoPhysicalK614.h"

#include "instrument/link/AnalyzerLayouts.h"

using NAnalyzer::Get16;
using NAnalyzer::Get32;
using NAnalyzer::GetF32;

CDemoAnalyzerK614::CDemoAnalyzerK614(CCommDataLink* link)
    : m_startup(std::make_unique<CSimulateStartupArm>(link, 0)),
      m_device(std::make_unique<CSimulateOper>(link)),
      m_script(std::make_unique<CScrCommTransportSim>(link)) {
  m_script->SetStepHandler(this);
}

CDemoAnalyzerK614::~CDemoAnalyzerK614() {
  // The script channel goes first: it holds a plain pointer to this object, and its steps reach
  // m_device.
  m_script.reset();
  m_device.reset();
  m_startup.reset();
}

void CDemoAnalyzerK614::SetServo(uint32_t length, const uint8_t* d) {
  if (length >= 20) m_device->SetServo(d[0] != 0, d[8], GetF32(d + 16));
}

void CDemoAnalyzerK614::SetElevator(uint32_t length, const uint8_t* d) {
  if (length >= 1) m_device->MoveElevator(d[0]);
}

void CDemoAnalyzerK614::SetValves(uint32_t length, const uint8_t* d) {
  if (length >= 8) m_device->ChangeValves(Get32(d), Get32(d + 4));
}

void CDemoAnalyzerK614::RecordSeries(uint32_t length, const uint8_t* d) {
  if (length < 2) return;
  CScrRecBlockSet& blocks = m_script->Blocks();
  const uint16_t count = Get16(d);
  for (uint16_t i = 0; i < count; ++i)
    for (uint16_t j = 1; j <= 3; ++j) {
      // A count of 2 commits six records: 1, 2, 3, 1.0002, 2.0002, 3.0002.
      blocks.SetValue(0, 0, static_cast<float>(j + i / 5000.0));
      m_script->CommitBlock(0);
    }
}

void CDemoAnalyzerK614::RecordQuadruples(uint32_t length, const uint8_t* d) {
  if (length < 20) return;
  CScrRecBlockSet& blocks = m_script->Blocks();
  const uint16_t count = Get16(d);
  const double x = GetF32(d + 16);
  for (uint16_t i = 0; i < count; ++i) {
    // Values past the block's channels are not written: a block of two takes the first two.
    const double values[4] = {x + i, x / 2 + i, (x + i) / 10000, (x / 2 + i) / 10000};
    for (uint16_t k = 0; k < 4; ++k) blocks.SetValue(0, k, static_cast<float>(values[k]));
    m_script->CommitBlock(0);
  }
}

void CDemoAnalyzerK614::StartPortRuns(uint32_t length, const uint8_t* d) {
  if (length < 2) return;
  // While this flag is set the channel repeats its last step, which is how CheckPortsIdle gets to
  // poll until the ports stop.
  m_script->SetWaiting(true);
  m_device->StartPorts(Get16(d));
}

void CDemoAnalyzerK614::CheckPortsIdle(uint32_t, const uint8_t*) {
  if (!m_device->IsAnyPortRunning()) m_script->SetWaiting(false);
}
