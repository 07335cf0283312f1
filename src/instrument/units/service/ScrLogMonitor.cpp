/*
 * Receives the log items of a script channel and routes their texts to the user, the instrument
 * log and the sample logs. Start hooks OnLogItem into the channel and Stop takes the hook out; the
 * channel is a raw pointer, so it must stay valid until Stop. A monitor with an item handler
 * passes the bytes on, and one without parses and routes them itself. The configuration and the
 * sample logs are held weakly, so the monitor does not keep them alive.
 */
#include "instrument/units/service/ScrLogMonitor.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/LogItemFormat.h"
#include "platform/os/Clock.h"
#include "scripts/ScrCommTransport.h"

CScrLogMonitor::CScrLogMonitor(std::weak_ptr<CInstConfigBase> config, std::shared_ptr<CInstLog> log)
    : m_config(std::move(config)), m_log(std::move(log)) {}

CScrLogMonitor::CScrLogMonitor(std::weak_ptr<CInstConfigBase> config, std::shared_ptr<CInstLog> log,
                               ItemHandler handler)
    : m_config(std::move(config)), m_log(std::move(log)), m_handler(std::move(handler)) {}

// The hook captures this monitor, so leaving it in the channel would let a later item call a
// destroyed object.
CScrLogMonitor::~CScrLogMonitor() { Stop(); }

void CScrLogMonitor::Start(CScrCommTransport* channel) {
  Stop();
  m_start = platform::clock::WallTime();
  m_channel = channel;
  if (m_channel) m_channel->SetLogItemHook([this](const uint8_t* data, uint32_t size) { OnLogItem(data, size); });
}

void CScrLogMonitor::Stop() {
  if (m_channel) m_channel->SetLogItemHook(nullptr);
  m_channel = nullptr;
}

void CScrLogMonitor::OnLogItem(const uint8_t* data, uint32_t size) {
  const std::shared_ptr<CInstConfigBase> config = m_config.lock();
  if (m_handler) {
    // With the configuration gone the item is dropped; it does not fall through to the analyzer
    // layout below.
    if (config && data != nullptr) m_handler(data, size, *this);
    return;
  }
  SLogItem item;
  if (!config || !ParseLogItem(data, size, item)) return;
  CStr text;
  // A non-empty value list proves at least four bytes after the header, so reading the u16 there
  // stays in bounds. It is read from the raw bytes because the parser has already turned them into
  // a float.
  if (item.itemClass == 0 && item.message == 0) {
    // The text table's text for the u16 code at the start of the values (within the item's bytes).
    if (!item.values.empty()) text = BuiltInText(NAnalyzer::Get16(data + SLogItem::kHeaderSize));
  } else {
    text = FormatLogItem(item);
  }
  // The flags act independently: 0x1A (0x10 + 0x08 + 0x02) notifies, writes to the instrument log
  // and adds to the sample log at index 1.
  if (item.flags & SLogItem::kFlagNotify) NotifyLogItem(text);
  if (item.flags & SLogItem::kFlagSystemEvent) LogSystemItem(item.timeOffsetMs, text);
  // Whole seconds are added: an offset of 2500 ms gives the start plus 2. Unlike in ItemTime, an
  // offset of 0 gives the start time itself.
  const int64_t time = m_start != 0 ? m_start + item.timeOffsetMs / 1000 : platform::clock::WallTime();
  for (int port = 0; port < 3; ++port)
    if (item.flags & (1u << port)) AddToSampleLog(port, time, text);
}

CStr CScrLogMonitor::BuiltInText(uint16_t number) const {
  const auto it = m_texts.find(number);
  return it != m_texts.end() ? it->second : CStr();
}

void CScrLogMonitor::RegisterPortLog(int port, std::weak_ptr<CScrPortLog> log) {
  if (port >= 0 && port < kPorts) m_ports[static_cast<size_t>(port)] = std::move(log);
}

void CScrLogMonitor::ClearPortLogs() {
  for (auto& port : m_ports) port.reset();
}

void CScrLogMonitor::AddToSampleLog(int port, int64_t time, const CStr& text) {
  if (port < 0 || port >= kPorts) return;
  // An unregistered or expired log is skipped, and the lock keeps a live one in existence during
  // the call.
  if (const auto log = m_ports[static_cast<size_t>(port)].lock()) log->AddLogEntry(time, text);
}

int64_t CScrLogMonitor::ItemTime(uint32_t offsetMs) const {
  return m_start != 0 && offsetMs != 0 ? m_start + offsetMs / 1000 : platform::clock::WallTime();
}

void CScrLogMonitor::LogSystemItem(uint32_t offsetMs, const CStr& text) {
  if (m_log) m_log->LogSystemEvent(CDateTime(ItemTime(offsetMs)), text, true);
}

void CScrLogMonitor::NotifyLogItem(const CStr& text) {
  const std::shared_ptr<CInstConfigBase> config = m_config.lock();
  // The notice is still shown when the configuration has gone, with an empty unit name.
  NotifyMessage(FormatId(kTextNotice, config ? config->GetDisplayName() : CStr(), text), kSeverityNormal);
}
