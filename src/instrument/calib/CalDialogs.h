// The calibrations of an analyzer that are a single dialog or question, each bound to its command of the unit's
// menu: the manifold temperature (first + 34, request 11 at once), the scale of the pressure transducers
// (first + 35, request 8) and of the 10 mmHg transducer (first + 36, request 8 with 0x20), whose results
// come back as the manual-control source's reported flag. The dialogs take the analyzer's reference pressure
// (message 109, the reported value) when it lies in their range.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/model/ManualSrc.h"
#include "ui/dialogs/MessageFormDlg.h"

class CInstConfigK614;
class CInstLog;
class CHVMenu;
class CCalInfo;

namespace NCalCommands {
inline constexpr int kTemperature = 34, kPressureScale = 35, kPress10Torr = 36, kReset = 44;
inline constexpr uint16_t kSelectionManifold = 0x10, kSelectionPort1 = 0x01, kSelectionPort2 = 0x02,
                          kSelectionPort3 = 0x04, kSelectionPo = 0x08, kSelection10Torr = 0x20;
// The enabling rule of the dialog calibrations and the reset: not busy, service mode, a user who may calibrate.
bool MayCalibrate(const CInstConfigK614& config);
}  // namespace NCalCommands

// The binding of one command of the unit's menu (command and menu update) for the life of its owner.
class CCalCommandBinding {
 public:
  CCalCommandBinding(const void* owner, unsigned command, std::function<void()> run, std::function<bool()> enabled);
  ~CCalCommandBinding();
  CCalCommandBinding(const CCalCommandBinding&) = delete;
  CCalCommandBinding& operator=(const CCalCommandBinding&) = delete;

 private:
  CHVMenu* m_menu;
  const void* m_owner;
};

class CCalTempDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplate = 30006;
  CCalTempDlg(platform::win::Hwnd parent, std::shared_ptr<CInstConfigK614> config, DManifoldTemp& temperature);
  bool AttachFields() override;

 private:
  std::shared_ptr<CInstConfigK614> m_config;
};

class CCalTemp {
 public:
  static constexpr uint32_t kTextLog = 30060, kTextDone = 30095;
  CCalTemp(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log, CCalInfo* info);
  // The command: the dialog, then on OK the log event, the message, the save-pending flag and request 11.
  void Run();
  // What an accepted dialog sends and writes (also for tests without the dialog).
  void Apply(const DManifoldTemp& temperature);

 private:
  std::shared_ptr<CInstConfigK614> m_config;
  CManualSrc* m_manual;
  std::shared_ptr<CInstLog> m_log;
  CCalInfo* m_info;
  CCalCommandBinding m_binding;
};

// The dialog of either pressure calibration: the reference pressure (with the analyzer's reported one taken
// when in range) and, for the pressure scale, the five transducer checks.
template <typename TPressure>
class CCalPressDlg : public CMessageFormDlg, public CManualSnk {
 public:
  CCalPressDlg(platform::win::Hwnd parent, uint32_t templateId, std::shared_ptr<CInstConfigK614> config,
               CManualSrc* manual);
  bool AttachFields() override;
  void OnReportedValue(uint32_t value) override;
  // The reported pressure rounded to the dialog's decimals when it lies in the range.
  static bool TakeReported(float value, TPressure& pressure);

  TPressure& GetPressure() { return m_pressure; }
  std::array<uint16_t, 5>& GetChecks() { return m_checks; }
  uint16_t SelectionWord() const;

 private:
  TPressure m_pressure;
  std::array<uint16_t, 5> m_checks{1, 0, 0, 0, 0};
  std::shared_ptr<CInstConfigK614> m_config;
  bool m_withChecks;
};
using CCalPressScaleDlg = CCalPressDlg<DCalManifoldPress>;
using CCalPress10TorrDlg = CCalPressDlg<DCalPress10Torr>;

// The pressure-scale and 10 mmHg calibrations: they send request 8 and report its result (reported flag).
class CCalPressBase : public CManualSnk {
 public:
  CCalPressBase(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                CCalInfo* info, uint32_t doneText);
  void OnReportedFlag(uint32_t flag) override;
  // Sends request 8 with the selection and reference pressure, remembering the time (none for selection 0).
  void Send(uint16_t selection, double reference);
  int64_t GetPendingTime() const { return m_pending; }

 protected:
  std::shared_ptr<CInstConfigK614> m_config;
  std::shared_ptr<CInstLog> m_log;
  CCalInfo* m_info;

 private:
  uint32_t m_doneText;
  int64_t m_pending = 0;
};

class CCalPressScale : public CCalPressBase {
 public:
  static constexpr uint32_t kTemplate = 30007, kTextDone = 30094, kTextPoCheck = 30395;
  CCalPressScale(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                 CCalInfo* info);
  void Run();

 private:
  CCalCommandBinding m_binding;
};

class CCalPress10Torr : public CCalPressBase {
 public:
  static constexpr uint32_t kTemplate = 30008, kTextDone = 30104;
  CCalPress10Torr(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                  CCalInfo* info);
  void Run();

 private:
  CCalCommandBinding m_binding;
};

// The calibration reset (first + 44): after a question, requests 9 and 10.
class CCalReset {
 public:
  static constexpr uint32_t kTextQuestion = 30102, kTextDone = 30093;
  CCalReset(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log, CCalInfo* info);
  void Run();

 private:
  std::shared_ptr<CInstConfigK614> m_config;
  CManualSrc* m_manual;
  std::shared_ptr<CInstLog> m_log;
  CCalInfo* m_info;
  CCalCommandBinding m_binding;
};
