#include "instrument/units/InstrumentSystemK614.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/LogItemFormat.h"
#include "platform/os/Clock.h"
#include "scripts/ScrCommTransport.h"

namespace {
constexpr uint32_t kTextLogNotice = 2185;
}  // namespace

CInstrumentSystemK614::CInstrumentSystemK614(CInstrumentComBase* linkOwner, uint16_t unitNumber)
    : CInstrumentSystemBase(linkOwner), m_unitNumber(unitNumber) {}

// The instrument uses the owner's data link: it goes before the base deletes the owner.
CInstrumentSystemK614::~CInstrumentSystemK614() {
  if (m_instrument && m_instrument->GetScriptTransport()) m_instrument->GetScriptTransport()->SetLogItemHook(nullptr);
  m_instrument.reset();
}

void CInstrumentSystemK614::StartScriptLogMonitor() {
  m_logMonitorStarted = true;
  m_monitorStart = platform::clock::WallTime();
  if (m_instrument && m_instrument->GetScriptTransport())
    m_instrument->GetScriptTransport()->SetLogItemHook(
        [this](const uint8_t* data, uint32_t size) { OnLogItem(data, size); });
}

void CInstrumentSystemK614::OnLogItem(const uint8_t* data, uint32_t size) {
  SLogItem item;
  if (!m_modelConfig || !ParseLogItem(data, size, item)) return;
  const CStr text = FormatLogItem(item);
  if (item.flags & SLogItem::kFlagNotify) NotifyMessage(FormatId(kTextLogNotice, GetUnitName(), text), kSeverityNormal);
  if ((item.flags & SLogItem::kFlagSystemEvent) && GetInstLog()) {
    const int64_t stamp = m_monitorStart != 0 ? m_monitorStart + item.timeOffsetMs / 1000 : platform::clock::WallTime();
    GetInstLog()->LogSystemEvent(CDateTime(stamp), text, false);
  }
}

void CInstrumentSystemK614::SetModelConfiguration(std::shared_ptr<CInstConfigK614> config) {
  m_modelConfig = config;
  SetConfiguration(std::move(config), 0);
}

void CInstrumentSystemK614::SetInstrument(std::unique_ptr<CInstrument> instrument) {
  m_instrument = std::move(instrument);
}
