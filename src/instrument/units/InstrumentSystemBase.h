// CInstrumentComBase owns one unit's link and start-up; its table names the instrument systems that use
// the link. CInstrumentSystemBase stands for one attached unit: its configuration and instrument log; it
// registers with its link owner and deletes the owner when it was the owner's last system.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/text/Str.h"

class CInstConfigBase;
class CInstLog;
class CInstrumentSystemBase;
class CCommPhysicalTCP;
class CCommPhysicalTCPNotify;

// Runs the task from the loop, outside the callback that posts it (units end and start so).
void PostUnitTask(std::function<void()> task);

class CInstrumentComBase {
 public:
  static constexpr int kMaxSystems = 8;

  CInstrumentComBase() = default;
  virtual ~CInstrumentComBase() = default;
  CInstrumentComBase(const CInstrumentComBase&) = delete;
  CInstrumentComBase& operator=(const CInstrumentComBase&) = delete;

  // Every system of the table is shut down and announced.
  void ShutDownAllSystems();
  bool HasSystems() const;

 private:
  friend class CInstrumentSystemBase;
  std::array<CInstrumentSystemBase*, kMaxSystems> m_systems{};
};

class CInstrumentSystemBase {
 public:
  static constexpr uint32_t kTextUnitLost = 1989;
  static constexpr uint16_t kInstrumentPort = 1040;

  // Registers in the first free slot of the owner's table (none when all 8 are taken).
  explicit CInstrumentSystemBase(CInstrumentComBase* linkOwner);
  virtual ~CInstrumentSystemBase();
  CInstrumentSystemBase(const CInstrumentSystemBase&) = delete;
  CInstrumentSystemBase& operator=(const CInstrumentSystemBase&) = delete;

  void SetConfiguration(std::shared_ptr<CInstConfigBase> config, int startupTypeIndex);
  std::shared_ptr<CInstConfigBase> GetConfiguration() const { return m_config; }
  CStr GetUnitName() const;
  std::shared_ptr<CInstLog> GetInstLog() const { return m_instLog; }
  int GetStartupTypeIndex() const { return m_startupTypeIndex; }

  // The unit's TCP link reporting to the listener, configured from the unit's settings and connecting.
  std::unique_ptr<CCommPhysicalTCP> CreateTcpLink(const CStr& defaultModel, CCommPhysicalTCPNotify* listener);

  // Announces the loss (a popup and a system event), leaves the registry at once and is deleted from a
  // posted task. Nested calls return at once.
  void ShutDownUnit(bool closeMainWhenNone, bool announce);

 private:
  CInstrumentComBase* m_linkOwner;
  std::shared_ptr<CInstLog> m_instLog;
  std::shared_ptr<CInstConfigBase> m_config;
  int m_startupTypeIndex = 0;
};
