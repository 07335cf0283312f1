// COndrixChain: the preparation units reached over one simple device link (TCP to the analyzer's
// address, or a serial port), their menu commands and the watchdog that rebuilds the link when the units
// fall silent. CGasAdsOndrixChain is the chain of gas-adsorption samples.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "degas/prep/Ondrix.h"
#include "degas/prep/SimpleCom.h"
#include "foundation/runtime/TickTimer.h"

class COndrixChain {
 public:
  static constexpr uint16_t kTcpPort = 52000;
  static constexpr int32_t kWatchdogMs = 40000;
  static constexpr int32_t kGiveUpAfter = 4;
  static constexpr int32_t kCommandsPerSerialUnit = 5;

  // TCP mode: the unit of an analyzer.
  COndrixChain(int32_t commandBase, uint16_t unitNumber, uint16_t port, const CStr& address);
  // Serial mode: units 0 to count - 1 on the serial port (device: its path, else "COM%d:").
  COndrixChain(int32_t commandBase, uint16_t serialPort, uint16_t unitCount, const std::string& device);
  virtual ~COndrixChain();
  COndrixChain(const COndrixChain&) = delete;
  COndrixChain& operator=(const COndrixChain&) = delete;

  virtual std::shared_ptr<COndrixSample> NewSample() = 0;

  // Builds the link and the units; the derived chain calls it once its sample maker exists.
  void Start();
  void Watchdog(bool alive);
  bool IsTcpMode() const { return m_tcp; }
  bool IsGivenUp() const { return m_givenUp; }
  int32_t GetExpiryCount() const { return m_expiries; }
  uint16_t GetUnitNumber() const { return m_unitNumber; }
  CSimpleCom* GetLink() const { return m_link.get(); }
  const std::list<std::shared_ptr<COndrix>>& GetUnits() const { return m_units; }
  // The folder of the unit files.
  CFileSpec GetUnitFolder() const;

 private:
  void CreateLink();
  void BuildUnits();
  void AddUnit(uint16_t number, int32_t address, bool single);
  void OnWatchdog();
  void Rebuild();
  void UnbindCommands();

  bool m_tcp;
  uint16_t m_port;
  CStr m_address;
  std::string m_device;
  CStr m_subFolder;
  int32_t m_firstCommandId;
  uintptr_t m_chainMenu = 0;
  std::unique_ptr<CSimpleCom> m_link;
  std::list<std::shared_ptr<COndrix>> m_units;
  CTickTimer m_watchdog;
  bool m_givenUp = false;
  int32_t m_expiries = 0;
  uint16_t m_unitNumber;
  uint16_t m_unitCount;
};

class CGasAdsOndrixChain : public COndrixChain {
 public:
  CGasAdsOndrixChain(int32_t commandBase, uint16_t unitNumber, uint16_t port, const CStr& address);
  CGasAdsOndrixChain(int32_t commandBase, uint16_t serialPort, uint16_t unitCount, const std::string& device);
  ~CGasAdsOndrixChain() override;
  std::shared_ptr<COndrixSample> NewSample() override;
};
