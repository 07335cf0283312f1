/*
 * Turns a stream of status records into per-item callbacks by comparing each record with the one
 * kept before it. Port titles and unit values set from outside are only stored and flagged, and go
 * out with the next record. A sink that joins is told each item at once through the same Tell.
 * Attach and Detach keep the sink's source pointer and the source's list in step, and RemoveSink
 * corrects the position of a notification that is running.
 */
#include "degas/unit/OperKTRSrc.h"

#include <algorithm>

#include "degas/unit/InstConfigQ41.h"
#include "instrument/units/service/ScrLogMonitor.h"

COperKTRSnk::~COperKTRSnk() { Detach(); }

void COperKTRSnk::Attach(COperKTRSrc* source) {
  if (source != nullptr && source != m_source) {
    Detach();
    m_source = source;
  }
  if (m_source) m_source->AddSink(this);
}

void COperKTRSnk::Detach() {
  if (m_source == nullptr) return;
  COperKTRSrc* source = m_source;
  // Cleared before the source is called: RemoveSink calls Detach again on a sink that still names
  // it, and the null pointer ends that round trip.
  m_source = nullptr;
  source->RemoveSink(this);
}

COperKTRSrc::COperKTRSrc(const SKTRStatus& first, CComKTROpFE* frontEnd, std::shared_ptr<CInstConfigQ41> config)
    : m_frontEnd(frontEnd), m_status(first), m_config(std::move(config)) {}

COperKTRSrc::~COperKTRSrc() {
  // The sinks outlive the source only as detached sinks.
  while (!m_sinks.empty()) m_sinks.back()->Detach();
}

bool COperKTRSrc::PortDiffers(const SKTRPortStatus& a, const SKTRPortStatus& b) {
  return a.code != b.code || a.x1 != b.x1 || a.x2 != b.x2 || a.x3 != b.x3 || a.x4 != b.x4;
}

CStr COperKTRSrc::MakeStatusText(int port) const {
  const SKTRPortStatus& p = m_status.ports[port];
  const float values[4] = {p.x1, p.x2, p.x3, p.x4};
  return FormatUnitMessage(CInstConfigQ41::kPortStatusMessage + p.code, 4, values, m_config.get());
}

void COperKTRSrc::OnUnitStatus(const SKTRStatus& status) {
  std::array<bool, kItems> marked{};
  for (int i = 0; i < kKTRPortCount; ++i) {
    const auto at = static_cast<size_t>(i);
    // Compared before m_status is overwritten below. An empty text counts as a change because the
    // constructor makes none, so the first record marks every port.
    marked[at] = PortDiffers(status.ports[i], m_status.ports[i]) || m_statusTexts[at].IsEmpty();
    if (m_textGiven[at] != 0) {
      marked[at + kKTRPortCount] = true;
      m_textGiven[at] = 0;
    }
  }
  marked[kItemUnitWord] = status.unitStatus != m_status.unitStatus;
  marked[kItemUnitValue] = m_valueGiven != 0;
  m_valueGiven = 0;
  // A record without changes, with nothing given since, marks no item, so the sinks hear nothing.
  marked[kItemChangesEnd] = std::find(marked.begin(), marked.end(), true) != marked.end();
  m_status = status;
  for (int i = 0; i < kKTRPortCount; ++i)
    if (marked[static_cast<size_t>(i)]) m_statusTexts[static_cast<size_t>(i)] = MakeStatusText(i);
  // A nested record (a sink's answer arriving inside a notification) keeps the outer loop's position.
  const bool outer = !m_inLoop;
  const size_t saved = m_notifying;
  m_inLoop = true;
  for (int item = 0; item < kItems; ++item) {
    if (!marked[static_cast<size_t>(item)]) continue;
    // The position is a member so that RemoveSink can correct it; the size is read again each
    // turn, so a sink added meanwhile is reached too.
    for (m_notifying = 0; m_notifying < m_sinks.size(); ++m_notifying) Tell(m_sinks[m_notifying], item);
  }
  m_notifying = saved;
  if (outer) m_inLoop = false;
}

void COperKTRSrc::Tell(COperKTRSnk* sink, int item) const {
  if (item < kKTRPortCount) {
    sink->OnPortStatus(item, m_status.ports[item].code, m_statusTexts[static_cast<size_t>(item)]);
  } else if (item < 2 * kKTRPortCount) {
    sink->OnPortText(item - kKTRPortCount, m_portTexts[static_cast<size_t>(item - kKTRPortCount)]);
  } else if (item == kItemUnitWord) {
    sink->OnUnitWord(m_status.unitStatus);
  } else if (item == kItemUnitValue) {
    sink->OnUnitValue(m_unitValue);
  } else {
    sink->OnChangesEnd();
  }
}

void COperKTRSrc::SetPortText(int port, const CStr& text) {
  if (port < 0 || port >= kKTRPortCount) return;
  m_portTexts[static_cast<size_t>(port)] = text;
  m_textGiven[static_cast<size_t>(port)] = 1;
}

void COperKTRSrc::SetUnitValue(float value) {
  m_unitValue = value;
  m_valueGiven = 1;
}

void COperKTRSrc::SetPortSample(int port, std::weak_ptr<CScrPortLog> sample) {
  if (m_monitor != nullptr) m_monitor->RegisterPortLog(port, std::move(sample));
}

void COperKTRSrc::AddSink(COperKTRSnk* sink) {
  if (sink == nullptr || std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) return;
  m_sinks.push_back(sink);
  COperKTRSnk* const before = m_refreshing;
  m_refreshing = sink;
  // A sink may detach in its own handler; RemoveSink then clears m_refreshing and the loop stops
  // before calling it again.
  for (int item = 0; item < kItems && m_refreshing == sink; ++item) Tell(sink, item);
  if (m_refreshing == sink) m_refreshing = before;
}

void COperKTRSrc::RemoveSink(COperKTRSnk* sink) {
  const auto it = std::find(m_sinks.begin(), m_sinks.end(), sink);
  if (it == m_sinks.end()) return;
  // If position 0 is removed while it is being told, the decrement wraps to the largest size_t and
  // the loop's increment brings it back to 0.
  const auto position = static_cast<size_t>(it - m_sinks.begin());
  // The loop goes on with the sink that now takes the removed one's place.
  if (m_inLoop && m_notifying >= position) --m_notifying;
  if (m_refreshing == sink) m_refreshing = nullptr;
  m_sinks.erase(it);
  // Matters when RemoveSink is called directly: the entry is already erased, so the call Detach
  // makes back finds nothing and returns.
  if (sink->GetSource() == this) sink->Detach();
}
