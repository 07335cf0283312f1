/*
 * Turns successive manual statuses into calls to listeners, one for each item that differs from
 * the held status. Update compares all the items, stores the new status, then tells the changes in
 * item order, followed by OnChangesEnd and OnManualStatus. Refresh tells a single listener the
 * held values without comparing. Listeners may remove themselves during a call, which m_notifying
 * and m_refreshing make possible. Commands go the other way, as scripts to the front end, and
 * leave the held status alone until an Update reports their effect.
 */
#include "degas/link/ManualKTRSrc.h"

#include <algorithm>

#include "degas/link/ScrScriptKTR.h"

namespace {

// Flags are compared through this, so a change from 1 to 2 is no change.
bool On(int32_t v) { return v != 0; }

std::vector<int> SelectedPorts(const SKTRManualStatus& s) {
  std::vector<int> ports;
  for (int p = 0; p < kKTRPortCount; ++p)
    if (s.ports[p].selected != 0) ports.push_back(p);
  return ports;
}

}  // namespace

// ---- listener

CManualKTRSnk::~CManualKTRSnk() {
  if (m_source != nullptr) m_source->Remove(this);
}

void CManualKTRSnk::Connect(CManualKTRSrc* source) {
  if (source != nullptr && source != m_source) {
    // Remove also clears m_source, so the new source is set only afterwards. The listener is thus
    // never on two lists.
    if (m_source != nullptr) m_source->Remove(this);
    m_source = source;
  }
  if (m_source == nullptr) return;
  m_source->Append(this);
  // Connecting again to the held source adds no second entry but does tell every item again.
  m_source->Refresh(this);
}

void CManualKTRSnk::RefreshAll() {
  if (m_source != nullptr) m_source->Refresh(this);
}

// ---- source

CManualKTRSrc::CManualKTRSrc(const SKTRManualStatus& initial, CComKTRManFE* frontEnd)
    : m_frontEnd(frontEnd), m_status(initial) {}

CManualKTRSrc::~CManualKTRSrc() {
  // Without this, a listener that outlives the source would call Remove on a destroyed object.
  for (CManualKTRSnk* l : m_listeners) l->m_source = nullptr;
}

void CManualKTRSrc::Append(CManualKTRSnk* listener) {
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) m_listeners.push_back(listener);
}

void CManualKTRSrc::Remove(CManualKTRSnk* listener) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  // With A, B, C listed and B being told, m_notifying is 1. Removing A lowers it to 0 and moves C
  // to index 1, where the walk's next step finds it. When idle the value is -1, which no index
  // reaches.
  if (it != m_listeners.end()) {
    // A walk in progress neither skips nor repeats a listener.
    if (static_cast<int>(it - m_listeners.begin()) <= m_notifying) --m_notifying;
    m_listeners.erase(it);
  }
  // Ends a Refresh loop that is running for this listener, as its condition compares this pointer.
  if (m_refreshing == listener) m_refreshing = nullptr;
  if (listener->m_source == this) listener->m_source = nullptr;
}

// Items 0 to 5 are port valves, 6 to 11 the heaters of ports 0 to 5, 12 to 19 single values and 20
// to 22 the unit flags. Item 8 is thus the heater of port 2. Tell must keep the same numbering.
bool CManualKTRSrc::Changed(int item, const SKTRManualStatus& a, const SKTRManualStatus& b) {
  if (item < 6) return On(a.ports[item].valveOpen) != On(b.ports[item].valveOpen);
  if (item < 12) {
    const SKTRManualPort& x = a.ports[item - 6];
    const SKTRManualPort& y = b.ports[item - 6];
    return On(x.heaterOn) != On(y.heaterOn) || x.temperature != y.temperature ||
           x.targetTemperature != y.targetTemperature || x.rampRate != y.rampRate;
  }
  switch (item) {
    case 12: return a.vacuumPressure != b.vacuumPressure;
    case 13: return a.manifoldPressure != b.manifoldPressure;
    case 14: return On(a.servoMode) != On(b.servoMode) || a.servoSetpoint != b.servoSetpoint;
    case 15: return On(a.valve8) != On(b.valve8);
    case 16: return On(a.valve7) != On(b.valve7);
    case 17: return On(a.valve6) != On(b.valve6);
    case 18: return !On(a.startRequest) && On(b.startRequest);  // a rising edge only
    // A request that stays set over several statuses is told once; it must be seen cleared before
    // it can be told again.
    case 19: return !On(a.stopRequest) && On(b.stopRequest);
    default: return On(a.unitFlags[item - 20]) != On(b.unitFlags[item - 20]);
  }
}

void CManualKTRSrc::Tell(int item, CManualKTRSnk* l) const {
  const SKTRManualStatus& s = m_status;
  if (item < 6) {
    l->OnValve(item, On(s.ports[item].valveOpen));
    return;
  }
  if (item < 12) {
    const SKTRManualPort& p = s.ports[item - 6];
    l->OnHeater(item - 6, On(p.heaterOn), p.targetTemperature, p.rampRate, p.temperature);
    return;
  }
  switch (item) {
    // Reached when the vacuum pressure changes, with the manifold value alongside. A change of the
    // manifold pressure alone comes as item 13 and calls only OnManifoldPressure.
    case 12: l->OnPressures(s.vacuumPressure, s.manifoldPressure); break;
    case 13: l->OnManifoldPressure(s.manifoldPressure); break;
    // Changed compares the raw setpoint, so a step from -1 to -2 is told, though listeners get 0
    // both times.
    case 14: l->OnServo({std::max(0.0, static_cast<double>(s.servoSetpoint)), On(s.servoMode)}); break;
    case 15: l->OnValve(8, On(s.valve8)); break;
    case 16: l->OnValve(7, On(s.valve7)); break;
    case 17: l->OnValve(6, On(s.valve6)); break;
    // Update gets here only on a rising request, whereas a Refresh without a mask tells both port
    // lists whatever the request flags hold.
    case 18: l->OnPortListA(SelectedPorts(s)); break;
    case 19: l->OnPortListB(SelectedPorts(s)); break;
    default: l->OnUnitFlag(item - 20, On(s.unitFlags[item - 20])); break;
  }
}

void CManualKTRSrc::Update(const SKTRManualStatus& status) {
  bool changed[kItemCount];
  bool any = false;
  for (int i = 0; i < kItemCount; ++i) any |= (changed[i] = Changed(i, m_status, status));
  // Stored before anyone is told, because Tell reads m_status and a handler may call GetStatus.
  m_status = status;
  auto walk = [this](auto call) {
    // The size is read anew at each step, since handlers may add or remove listeners.
    for (m_notifying = 0; m_notifying < static_cast<int>(m_listeners.size()); ++m_notifying)
      call(m_listeners[static_cast<size_t>(m_notifying)]);
    m_notifying = -1;
  };
  for (int i = 0; i < kItemCount; ++i)
    if (changed[i]) walk([this, i](CManualKTRSnk* l) { Tell(i, l); });
  if (any) walk([](CManualKTRSnk* l) { l->OnChangesEnd(); });
  // A copy, so that the reference handed to listeners does not change under them if m_status does.
  const SKTRManualStatus held = m_status;
  // Sent on every Update, even when no item changed.
  walk([&held](CManualKTRSnk* l) { l->OnManualStatus(held); });
}

void CManualKTRSrc::Refresh(CManualKTRSnk* listener, const uint8_t* mask) {
  if (listener == nullptr) return;
  CManualKTRSnk* outer = m_refreshing;
  m_refreshing = listener;
  for (int i = 0; i < kItemCount && m_refreshing == listener; ++i)
    if (mask == nullptr || mask[i] != 0) Tell(i, listener);
  // If a handler refreshes its own listener again, the inner call leaves null here and so ends the
  // outer loop. Restoring the pointer could let that loop go on with a listener removed in the
  // meantime.
  m_refreshing = outer == listener ? nullptr : outer;
}

void CManualKTRSrc::Send(const CScrScriptKTR& script) {
  // One record always fits in the manual capacity.
  if (m_frontEnd != nullptr) m_frontEnd->RunManualScript(script.GetSize(), script.GetData());
}

void CManualKTRSrc::RunValveLists(std::vector<int32_t> open, std::vector<int32_t> close,
                                  std::vector<int32_t> alternate) {
  CScrScriptKTR script(CScrKTRTypes::kManualCapacity);
  script.AddValveLists(open, close, alternate);
  Send(script);
}

void CManualKTRSrc::OpenValve(int valve) { RunValveLists({valve}, {}, {}); }
void CManualKTRSrc::CloseValve(int valve) { RunValveLists({}, {valve}, {}); }
void CManualKTRSrc::AlternateValve(int valve) { RunValveLists({}, {}, {valve}); }

void CManualKTRSrc::SetValveSet(const std::vector<int>& valves, bool add6, bool add7) {
  std::vector<int32_t> set(valves.begin(), valves.end());
  if (add6) set.push_back(6);
  if (add7) set.push_back(7);
  // Valves {0, 2} with add6 give 0, 2, 6, 8. As 8 comes last, it is the first to be lost if the
  // list exceeds kListLength.
  set.push_back(8);
  CScrScriptKTR script(CScrKTRTypes::kManualCapacity);
  script.AddValveSet(set);
  Send(script);
}

void CManualKTRSrc::SetHeater(int port, bool on, double targetTemperature, double rampRate) {
  CScrScriptKTR script(CScrKTRTypes::kManualCapacity);
  // The record takes the port last, and the values as 4-byte floats; the casts choose that width.
  script.AddHeater(static_cast<float>(targetTemperature), static_cast<float>(rampRate), on ? 1 : 0, port);
  Send(script);
}

void CManualKTRSrc::SetServo(int mode, double value) {
  CScrScriptKTR script(CScrKTRTypes::kManualCapacity);
  script.AddServo(static_cast<float>(value), mode);
  Send(script);
}
