/*
 * Owns a connected unit's front ends and keeps its two status sources fresh from a self-restarting
 * timer. A cycle runs from Poll through the manual status to the operation status, and m_waiting
 * stays set until that last answer or a drop, so cycles do not overlap.
 */
#include "degas/unit/InstrumentKTR.h"

#include "degas/link/ManualKTRSrc.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/OperKTRSrc.h"
#include "scripts/ScrCommTransport.h"

CInstrumentKTR::CInstrumentKTR(std::unique_ptr<CScrCommTransport> script, std::unique_ptr<CComKTROpFE> operation,
                               const SKTRStatus& firstStatus, std::unique_ptr<CComKTRManFE> manual,
                               const SKTRManualStatus& firstManual, std::shared_ptr<CInstConfigQ41> config)
    : m_config(std::move(config)),
      m_script(std::move(script)),
      m_manual(std::move(manual)),
      m_operation(std::move(operation)) {
  m_manualPart.self = this;
  m_operSource = std::make_unique<COperKTRSrc>(firstStatus, m_operation.get(), m_config);
  m_manualSource = std::make_unique<CManualKTRSrc>(firstManual, m_manual.get());
  m_timer.SetCallback([this] { Poll(); });
  m_timer.Start(kPollMs);
}

// The sources go before the front ends they read; the front ends take their waiting entries with them.
CInstrumentKTR::~CInstrumentKTR() {
  m_timer.Stop();
  m_operSource.reset();
  m_manualSource.reset();
  m_operation.reset();
  m_manual.reset();
  m_script.reset();
}

void CInstrumentKTR::Poll() {
  if (m_waiting == 0) {
    m_missed = 0;
    if (m_manual) {
      m_waiting = 1;
      m_manual->QueryManualStatus(&m_manualPart);
    }
    m_timer.Start(kPollMs);
    return;
  }
  // The asking tick leaves the count at 0 and the next 61 raise it to 61, so the 62nd reports the
  // loss, about 31 s after the request. The timer is not restarted.
  if (m_missed > kMaxMissedTicks) {
    // The unit has stopped answering: polling ends, and the unit is reported lost rather than left frozen.
    if (auto lost = std::move(m_onLost)) lost();
    return;
  }
  if (!m_config || !m_config->IsDemo()) ++m_missed;
  m_timer.Start(kPollMs);
}

void CInstrumentKTR::OnManualStatus(const SKTRManualStatus& status) {
  m_manualSource->Update(status);
  // Asked only now, so one cycle has one request outstanding; m_waiting stays set.
  if (m_operation) m_operation->GetStatus(this);
}

// The next tick then starts a new cycle, with the missed count back at 0.
void CInstrumentKTR::OnRequestDropped(uint8_t) { m_waiting = 0; }

void CInstrumentKTR::OnStatus(const SKTRStatus& status) {
  m_operSource->OnUnitStatus(status);
  m_waiting = 0;
  m_missed = 0;
}
