/*
 * Passes the notices of the status source on to one panel, narrowing port numbers to a byte and
 * turning flag bytes into booleans. The hide flag, the active flags and the last quantity per port
 * are kept between notices, because later notices are shown according to them. Each view class
 * hands itself over as the panel and registers last in its constructor, when both bases are built.
 */
#include "instrument/views/StatusViewSnk.h"

#include "instrument/model/InstConfigBase.h"

namespace win = platform::win;

namespace {
constexpr int kPorts = 3;
}  // namespace

// A sample value of 0 clears the shown name. The quantity is shown again because the new sample
// may have another mass; a changed hide flag waits for the next pressure or Po notice.
void CStatusViewSnk::OnPortSample(int port, uint16_t value, const CStr& sample, const CStr&, uint8_t flag) {
  m_panel->SetPortSample(Port(port), value != 0 ? sample : CStr());
  m_hide = flag;
  ShowQuantity(port);
}

// Run states 0 to 2 keep their number and 3 becomes panel state 5; from 4 on the panel gets 0.
void CStatusViewSnk::OnPortState(int port, uint8_t runState, bool failed, uint32_t progress) {
  static constexpr int32_t kStates[4] = {0, 1, 2, 5};
  const int32_t state = runState < 4 ? kStates[runState] : 0;
  m_panel->SetPortState(Port(port), state, failed, static_cast<int32_t>(progress));
}

void CStatusViewSnk::OnPortStep(int port, uint8_t shown, uint16_t a, uint16_t b) {
  m_panel->SetPortStep(Port(port), shown != 0, a, b);
}

void CStatusViewSnk::OnPortPressures(int port, uint8_t valid, float pressure, float relative) {
  m_panel->SetPortPressure(Port(port), valid != 0, pressure);
  m_panel->SetPortRelativePressure(Port(port), valid != 0 && m_hide == 0, relative);
}

// Keeps the value undivided, so that a later sample notice can divide it by the new mass.
void CStatusViewSnk::OnPortVolume(int port, uint8_t valid, float quantity) {
  if (port < 0 || port >= kPorts) return;
  m_quantityValid[static_cast<size_t>(port)] = valid;
  m_quantity[static_cast<size_t>(port)] = quantity;
  ShowQuantity(port);
}

// A quantity of 12 with a mass of 0.5 is shown as 24. Without a source, or with a mass of 0, the
// quantity goes out undivided.
void CStatusViewSnk::ShowQuantity(int port) {
  if (port < 0 || port >= kPorts) return;
  const size_t p = static_cast<size_t>(port);
  const double mass = GetStatusSource() ? GetStatusSource()->GetPortSampleMass(port) : 0.0;
  const double quantity = m_quantity[p];
  m_panel->SetPortVolume(Port(port), m_quantityValid[p] != 0, mass > 0.0 ? quantity / mass : quantity);
}

void CStatusViewSnk::OnPortPo(int port, uint8_t valid, float po) {
  m_panel->SetPortPo(Port(port), valid != 0 && m_hide == 0, po);
}

void CStatusViewSnk::OnPortMessage(int port, uint8_t, const CStr& text) { m_panel->SetPortMessage(Port(port), text); }

void CStatusViewSnk::OnPortMessageFormat(int port, const CStr& first, const CStr& second) {
  m_panel->SetPortMessageFormat(Port(port), first, second);
}

// Takes effect at the next elapsed time notice of a port.
void CStatusViewSnk::OnPortsActive(uint8_t port0, uint8_t port1, uint8_t port2) { m_active = {port0, port1, port2}; }

// The time is shown only for an active port; 2 minutes 5 seconds are passed as 125.
void CStatusViewSnk::OnPortElapsedTime(int port, uint8_t shown, int minutes, int seconds) {
  const bool active = port >= 0 && port < kPorts && m_active[static_cast<size_t>(port)] != 0;
  m_panel->SetPortElapsedTime(Port(port), shown != 0 && active, static_cast<uint16_t>(60 * minutes + seconds));
}

CFullStatusView::CFullStatusView(CStatusSrc* source, CHVViewFrame* frame,
                                 const std::shared_ptr<CInstConfigBase>& config)
    : CGasAdsStatusView(frame, kPorts, config ? config->GetForeColor() : 0, config ? config->GetBackColor() : 0xFFFFFF),
      CStatusViewSnk(source, this) {
  Register();
}

CLastPointStatusView::CLastPointStatusView(CStatusSrc* source, CHVViewFrame* frame,
                                           const std::shared_ptr<CInstConfigBase>& config)
    : CGasAdsLastPointStatusView(frame, kPorts, config ? config->GetForeColor() : 0,
                                 config ? config->GetBackColor() : 0xFFFFFF),
      CStatusViewSnk(source, this) {
  Register();
}

CLiveGraphStatusView::CLiveGraphStatusView(CStatusSrc* source, CHVViewFrame* frame)
    : CGasAdsLiveGraphStatusView(frame, kPorts, win::Rgb(0, 0, 0), win::Rgb(255, 255, 255)),
      CStatusViewSnk(source, this) {
  Register();
}
