// CAnalysisController: one analysis kind of a unit: its wizard (restored from the unit's record), its menu
// command (the unit's first command id plus the kind's offset), when that command is available, and what
// opening the analysis window does. The window itself (three panes: the wizard's step, the instrument log,
// the schematic) is the frame layer's; this class gives it what it asks.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "instrument/manual/ManualControlView.h"

class CAnalysisWizardNormal;
class CCalData;
class CDiagDataK618;
class CInstConfigK614;
class CInstLog;
class CManualSrc;
class CScrCommTransport;
class CStatusSrc;
class CWizardFrameBase;
class CWizardHeader;

// The window descriptor of an analysis kind.
struct SAnalysisKindDesc {
  const char16_t* placementKey;
  int32_t commandOffset;
  uint32_t title;
  uint32_t icon;
  uint32_t minimizedTitle;
};

// Null for a kind outside 0 to 5.
const SAnalysisKindDesc* GetAnalysisKindDesc(int32_t kind);

// As the observer of the schematic pane it keeps the control that had the focus, so that a new
// schematic pane focuses the same one.
class CAnalysisController : public CManualControlObserver {
 public:
  static constexpr uint32_t kTextKryptonUnavailable = 30415;
  static constexpr uint32_t kTextUnavailable = 1994;
  static constexpr uint32_t kTextStepPane = 2171;
  static constexpr uint32_t kTextLogPane = 2172;
  static constexpr uint32_t kTextSchematicPane = 2173;
  static constexpr int32_t kKryptonOffset = 32;
  static constexpr int32_t kPcpOffset = 47;

  CAnalysisController(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, CStatusSrc* status,
                      CScrCommTransport* script, std::shared_ptr<CInstLog> log, std::shared_ptr<CDiagDataK618> diag,
                      int32_t kind);
  ~CAnalysisController() override;
  CAnalysisController(const CAnalysisController&) = delete;
  CAnalysisController& operator=(const CAnalysisController&) = delete;

  int32_t GetKind() const { return m_kind; }
  int32_t GetCommandId() const;
  // Enabled while the unit is not busy or this wizard is active; PCP only in service mode.
  bool IsCommandEnabled() const;
  // The message of a greyed command (shown, and answered for the caller).
  uint32_t OnUnavailableCommand();
  // The frame opens at start only for a wizard that was taken up again.
  bool IsShownAtStart() const;
  // The frame was opened (by the command, or at start): a wizard that is not active begins a new
  // analysis; opened by the command, an uncalibrated unit is warned of once.
  void OnFrameOpened(bool byCommand, bool calibrated);
  void OnFocusChanged(int index) override {
    if (index >= 0) m_focusedControl = index;
  }
  // The frame's header: the wizard forgets its old one and takes this one.
  CWizardHeader* CreateHeaderView(CWizardFrameBase* frame);
  CManualSrc* GetManualSource() const { return m_manual; }
  CStatusSrc* GetStatusSource() const { return m_status; }
  const std::shared_ptr<CInstLog>& GetInstLog() const { return m_log; }
  const std::shared_ptr<CInstConfigK614>& GetModelConfiguration() const { return m_config; }
  int GetFocusedControl() const { return m_focusedControl; }
  CAnalysisWizardNormal& GetWizard() const { return *m_wizard; }
  void SetCalibration(const CCalData* calibration);

 private:
  std::shared_ptr<CInstConfigK614> m_config;
  CManualSrc* m_manual;
  CStatusSrc* m_status;
  std::shared_ptr<CInstLog> m_log;
  int m_focusedControl = 0;
  int32_t m_kind;
  std::unique_ptr<CAnalysisWizardNormal> m_wizard;
};
