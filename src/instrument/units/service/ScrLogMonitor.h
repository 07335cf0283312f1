// CScrLogMonitor: the script log monitor of a unit. It takes the log items that arrive over the unit's
// script channel (the transport's log-item hook). An analyzer's items have their texts made by the formatter
// with the model configuration, and are routed by their flags: shown to the user (0x08), written to the unit's
// instrument log as a system event (0x10), added to the sample logs registered for ports 1 to 3 (bits 0 to
// 2). Another unit kind hands its items to its own item handler, which routes them through the same calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "foundation/text/Str.h"

class CInstConfigBase;
class CInstLog;
class CScrCommTransport;

// The log of the sample being analysed on a port (the analysis state registers it); the entry is added and
// the sample written to its file.
class CScrPortLog {
 public:
  virtual ~CScrPortLog() = default;
  virtual void AddLogEntry(int64_t time, const CStr& text) = 0;
};

class CScrLogMonitor {
 public:
  static constexpr int kPorts = 12;
  static constexpr uint32_t kTextNotice = 2185;

  // The item's bytes as received (size of them), and the monitor that routes its text.
  using ItemHandler = std::function<void(const uint8_t* data, uint32_t size, CScrLogMonitor& monitor)>;

  CScrLogMonitor(std::weak_ptr<CInstConfigBase> config, std::shared_ptr<CInstLog> log);
  CScrLogMonitor(std::weak_ptr<CInstConfigBase> config, std::shared_ptr<CInstLog> log, ItemHandler handler);
  ~CScrLogMonitor();
  CScrLogMonitor(const CScrLogMonitor&) = delete;
  CScrLogMonitor& operator=(const CScrLogMonitor&) = delete;

  // Registers the log-item listener with the script channel (and withdraws it from an earlier one); the
  // monitor's start time is now.
  void Start(CScrCommTransport* channel);
  void Stop();
  bool IsStarted() const { return m_channel != nullptr; }

  // One log item as received.
  void OnLogItem(const uint8_t* data, uint32_t size);
  void SetTextTable(std::map<uint16_t, CStr> table) { m_texts = std::move(table); }
  // The text table's text of the number (empty when it has none).
  CStr BuiltInText(uint16_t number) const;
  void RegisterPortLog(int port, std::weak_ptr<CScrPortLog> log);
  void ClearPortLogs();

  // The time of an item stamped offsetMs after the monitor's start (now when either is unknown).
  int64_t ItemTime(uint32_t offsetMs) const;
  void AddToSampleLog(int port, int64_t time, const CStr& text);
  void LogSystemItem(uint32_t offsetMs, const CStr& text);
  void NotifyLogItem(const CStr& text);

 private:
  std::weak_ptr<CInstConfigBase> m_config;
  std::shared_ptr<CInstLog> m_log;
  ItemHandler m_handler;
  CScrCommTransport* m_channel = nullptr;
  int64_t m_start = 0;
  std::map<uint16_t, CStr> m_texts;
  std::array<std::weak_ptr<CScrPortLog>, kPorts> m_ports;
};
