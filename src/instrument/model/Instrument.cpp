/*
 * Keeps an attached analyzer polled and hands its answers on. A timer tick asks the device for a
 * status block; the answer goes to the status source, the manual source and the script transport,
 * and clears the miss counters. Reference pressure and scale results go to the manual source.
 */
#include "instrument/model/Instrument.h"

#include <cstring>

#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/ManualSrc.h"
#include "instrument/model/StatusSrc.h"
#include "scripts/ScrCommTransport.h"

CInstrument::CInstrument(CInstrumentOwner* owner, std::unique_ptr<CDeviceK614> device, const uint8_t* firstStatus,
                         std::unique_ptr<CScrCommTransport> script, std::shared_ptr<CInstConfigK614> config)
    : m_owner(owner), m_device(std::move(device)), m_script(std::move(script)), m_config(std::move(config)) {
  // Without a first block both sources start from zeros. The manual source takes the bytes before
  // kPortPart, the status source those from it on.
  std::array<uint8_t, NAnalyzer::kStatusSize> first{};
  if (firstStatus) std::memcpy(first.data(), firstStatus, first.size());
  if (m_device) {
    m_device->SetReferencePressureListener(this);
    m_device->SetScaleResultListener(this);
  }
  m_status = std::make_unique<CStatusSrc>(first.data() + NAnalyzer::NStatus::kPortPart, m_device.get(), m_config);
  m_manual = std::make_unique<CManualSrc>(m_device.get(), first.data());
  m_diag = std::make_shared<CDiagDataK618>(m_config, m_status.get());
}

CInstrument::~CInstrument() {
  if (m_device) {
    m_device->SetReferencePressureListener(nullptr);
    m_device->SetScaleResultListener(nullptr);
    m_device->RemoveListener(this);
  }
  m_manual.reset();
  // The diagnostics data may outlive the instrument: it leaves the status source before that goes.
  if (m_diag && m_diag->IsRegistered() && m_status) m_status->RemoveSink(m_diag.get());
  // The status source's destructor still calls the device, so it has to go before m_device.
  m_status.reset();
  m_script.reset();
  m_device.reset();
  m_config.reset();
  m_pollTimer.Stop();
  m_diag.reset();
}

void CInstrument::StartPolling() {
  m_polling = true;
  m_pollTimer.SetCallback([this] { PollTick(); });
  m_pollTimer.Start(kPollMs);
}

void CInstrument::PollTick() {
  if (!m_outstanding && m_device) {
    m_outstanding = 1;
    m_device->RequestStatus(this);
  }
  // Seven ticks of 500 ms without an answer make one missed period, 3.5 s.
  if (++m_ticks >= kTicksPerMiss) {
    ++m_missed;
    m_ticks = 0;
    // A request lost on the way (a link that dropped and came back) would never be answered: ask again at
    // every missed period; a late answer to either completes the poll.
    if (m_device) m_device->RequestStatus(this);
    if (m_owner && m_owner->OnLinkTrouble(m_missed)) {
      m_polling = false;
      return;
    }
  }
  m_pollTimer.Start(kPollMs);
}

void CInstrument::OnStatusBlock(const uint8_t* block) {
  if (m_status) {
    // Sinks get the raw block while the source still keeps the previous status; the comparison
    // follows.
    m_status->BroadcastStatusBlock(block);
    m_status->UpdateStatus(block + NAnalyzer::NStatus::kPortPart);
  }
  if (m_manual) m_manual->OnStatus(block);
  if (m_script) m_script->RequestStatus();
  m_outstanding = 0;
  m_ticks = 0;
  m_missed = 0;
}

void CInstrument::OnReferencePressure(float value) {
  uint32_t bits = 0;
  // The bit pattern is kept, not a rounded number: 1.0 arrives as 0x3F800000.
  std::memcpy(&bits, &value, sizeof bits);
  if (m_manual) m_manual->SetReportedValue(bits);
}

void CInstrument::OnScaleResult(int flag) {
  if (m_manual) m_manual->SetReportedFlag(static_cast<uint32_t>(flag));
}

void CInstrument::OnRequestDropped(uint8_t request, int /*port*/) {
  // The next tick asks again.
  if (request == kStatusRequest) m_outstanding = 0;
}
