// CDegasSystemQ41: the model of one connected degas unit. It runs the unit's three port operations (degas
// from degas conditions, evacuate, backfill) as single requests on the operation channel, keeps what is
// degassed on each port in the unit's state file (a restart finds running degas operations again), follows
// the ports' status codes to close each degas, and answers the front panel's start and stop requests with
// the quick-start conditions. CDegasSystemInterfaceQ41 is what the wizards see of it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "degas/link/ManualKTRSrc.h"
#include "degas/unit/OperKTRSrc.h"
#include "foundation/text/Str.h"

class CComKTROpFE;
class CDegasCond;
class CInstConfigQ41;
class CInstLog;
class CInstrumentKTR;

namespace NKTR {
class CDegasSamplesData;
class CQuickStartData;
}  // namespace NKTR

// The evacuate and backfill values of a request.
struct SEvacBackfillValues {
  double evacRate = 0;
  double unrestrictedEvac = 0;
  double vacuumLevel = 0;
  double backfillPressure = 0;
};

class CDegasSystemInterfaceQ41 {
 public:
  using PortConditions = std::array<const CDegasCond*, kKTRPortCount>;

  virtual ~CDegasSystemInterfaceQ41() = default;
  virtual void SetFlag(bool wizardOpen) = 0;
  virtual bool CanStartOperation() const = 0;
  // One entry per port; none: the port takes no part.
  virtual void StartDegasOnPorts(const PortConditions& conditions, bool fromFrontPanel) = 0;
  virtual void EvacuatePorts(const std::vector<int>& ports, const SEvacBackfillValues& values) = 0;
  virtual void BackfillPorts(const std::vector<int>& ports, const SEvacBackfillValues& values) = 0;
};

class CDegasSystemQ41 : public CDegasSystemInterfaceQ41, public CManualKTRSnk, public COperKTRSnk {
 public:
  static constexpr uint32_t kTextStartedLog = 8554;   // 8471 is the text of status code 21
  static constexpr uint32_t kTextEndedLog = 8472;     // code 2
  static constexpr uint32_t kTextFinishedLog = 8473;  // code 1
  static constexpr uint32_t kTextFrontPanelTitle = 8536;
  static constexpr uint32_t kStatusCommandOffset = 2;
  static constexpr uint32_t kTextDamagedFile = 8551;

  // What the model works with of the unit (the instrument's parts, or a test's).
  struct SUnitParts {
    std::shared_ptr<CInstConfigQ41> config;
    CComKTROpFE* operation = nullptr;
    COperKTRSrc* operationSource = nullptr;
    CManualKTRSrc* manualSource = nullptr;
  };
  static SUnitParts PartsOf(const CInstrumentKTR& instrument);

  // Binds both subsets, takes the stored running degas operations up again and attaches to both sources.
  CDegasSystemQ41(SUnitParts parts, std::shared_ptr<CInstLog> log);
  ~CDegasSystemQ41() override;

  // CDegasSystemInterfaceQ41
  void SetFlag(bool wizardOpen) override { m_wizardOpen = wizardOpen; }
  bool CanStartOperation() const override;
  void StartDegasOnPorts(const PortConditions& conditions, bool fromFrontPanel) override;
  void EvacuatePorts(const std::vector<int>& ports, const SEvacBackfillValues& values) override;
  void BackfillPorts(const std::vector<int>& ports, const SEvacBackfillValues& values) override;

  // COperKTRSnk: codes 1 and 2 end a port's degas, code 0 releases the port.
  void OnPortStatus(int port, int32_t code, const CStr& text) override;
  // CManualKTRSnk: the front panel's start (list A) and stop (list B) requests.
  void OnPortListA(const std::vector<int>& ports) override;
  void OnPortListB(const std::vector<int>& ports) override;

  // Asks the main window to show the unit's status window.
  void OpenStatusWindow() const;
  CDegasCond* GetQuickStartConditions(int port) const;

  const std::shared_ptr<NKTR::CDegasSamplesData>& GetSamplesData() const { return m_samples; }
  const std::shared_ptr<NKTR::CQuickStartData>& GetQuickStartData() const { return m_quickStart; }
  const std::shared_ptr<CInstConfigQ41>& GetConfig() const { return m_parts.config; }
  bool IsWizardOpen() const { return m_wizardOpen; }
  // A port on which no degas starts because a file of the unit that it needs is damaged.
  bool IsPortRefused(int port) const { return port >= 0 && port < kKTRPortCount && m_refused[size_t(port)]; }

 private:
  void Log(const CStr& text) const;
  // Refuses the ports that a damaged file, or one that could not be read at all (its error given), leaves without
  // what they need, and says so in one message.
  void RefuseDamagedPorts(int quickStartError, int samplesError);
  bool IsPortInUse(int port) const;
  // The free ports of the list into a request's port list, each marked busy and awaiting the unit.
  void TakeFreePorts(const std::vector<int>& ports, int32_t (&list)[kKTRPortCount], int32_t& count);

  SUnitParts m_parts;
  std::shared_ptr<CInstLog> m_log;
  std::shared_ptr<NKTR::CQuickStartData> m_quickStart;
  std::shared_ptr<NKTR::CDegasSamplesData> m_samples;
  bool m_wizardOpen = false;
  // Ports started in this session that the unit has not yet reported busy.
  std::array<bool, kKTRPortCount> m_awaitingUnit{};
  std::array<bool, kKTRPortCount> m_refused{};
};
