/*
 * Ties one analysis kind to its wizard, its menu command and its window header. The constructor
 * builds the wizard, and the later calls lean on it: whether it is active decides if the command
 * stays enabled on a busy unit, if the window opens at start and if opening it begins a new
 * analysis. A table indexed by kind supplies the command offset and the window texts.
 */
#include "instrument/analysis/AnalysisController.h"

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/frame/WizardHeader.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/StatusSrc.h"

namespace {
constexpr uint32_t kIcon = 3052;
// The index is the kind, so entries must not be reordered: kind 4 gives offset 47 and title 30185.
constexpr SAnalysisKindDesc kKinds[6] = {
    {u"AnalysisWindow", 30, 30149, kIcon, 30174},   {u"KryptonWindow", 32, 30151, kIcon, 30182},
    {u"QuickStartWindow", 31, 30150, kIcon, 30183}, {u"BlankWindow", 33, 30152, kIcon, 30184},
    {u"PCPWindow", 47, 30185, kIcon, 30186},        {u"FreespaceWindow", 50, 30193, kIcon, 30194},
};
}  // namespace

const SAnalysisKindDesc* GetAnalysisKindDesc(int32_t kind) { return kind >= 0 && kind <= 5 ? &kKinds[kind] : nullptr; }

CAnalysisController::CAnalysisController(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual,
                                         CStatusSrc* status, CScrCommTransport* script, std::shared_ptr<CInstLog> log,
                                         std::shared_ptr<CDiagDataK618> diag, int32_t kind)
    : m_config(std::move(config)), m_manual(manual), m_status(status), m_log(std::move(log)), m_kind(kind) {
  // Built from the members, because the config and log parameters were already moved from in the
  // initializer list.
  m_wizard = std::make_unique<CAnalysisWizardNormal>(status, manual, script, m_log, m_config, std::move(diag), kind);
}

CAnalysisController::~CAnalysisController() = default;

CWizardHeader* CAnalysisController::CreateHeaderView(CWizardFrameBase* frame) {
  m_wizard->SetHeaderView(nullptr);
  auto* header = new CWizardHeader(frame, m_config, m_log);
  // Made visible before the wizard takes the header: a running or reviewed analysis hides it.
  CStatusSrc* status = m_status;
  // The callback holds the status pointer itself and not this controller, so the status source
  // must live as long as the button can be pressed.
  header->AddStatusButton([status] {
    if (status) status->RefreshAll();
  });
  m_wizard->SetHeaderView(header);
  header->LayoutBar();
  return header;
}

void CAnalysisController::SetCalibration(const CCalData* calibration) { m_wizard->SetCalibration(calibration); }

int32_t CAnalysisController::GetCommandId() const {
  const SAnalysisKindDesc* desc = GetAnalysisKindDesc(m_kind);
  // With a first id of 1000, kind 1 gives 1000 + 32 = 1032; a missing configuration or an unknown
  // kind adds 0.
  return (m_config ? m_config->GetFirstCommandId() : 0) + (desc ? desc->commandOffset : 0);
}

bool CAnalysisController::IsCommandEnabled() const {
  // An active wizard keeps its command enabled even while the busy word is not 0.
  bool enabled = (m_config && m_config->GetBusyWord() == 0) || m_wizard->IsActive();
  if (m_kind == CAnalysisWizard::kPcp) {
    const CDefaults* defaults = GetDefaults();
    enabled = enabled && defaults && defaults->IsServiceMode();
  }
  return enabled;
}

uint32_t CAnalysisController::OnUnavailableCommand() {
  const bool krypton = m_kind == CAnalysisWizard::kKrypton && m_config && !m_config->HasLowPressureTransducer();
  const uint32_t text = krypton ? kTextKryptonUnavailable : kTextUnavailable;
  ShowMessageBoxId(text, nullptr, kSeverityNormal);
  return text;
}

bool CAnalysisController::IsShownAtStart() const { return m_wizard->IsActive(); }

void CAnalysisController::OnFrameOpened(bool byCommand, bool calibrated) {
  if (byCommand && m_config) m_config->WarnIfUncalibrated(m_log.get(), calibrated);
  if (!m_wizard->IsActive()) m_wizard->Begin();
}
