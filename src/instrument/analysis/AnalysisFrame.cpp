/*
 * Connects the analysis kinds of a unit to their menu commands and frames. The installed factory
 * makes one unit controller per kind, provided the unit has a configuration and an instrument.
 * Each controller builds its CAnalysisController from the instrument's sources, passes on the
 * calibration data and registers with the menu. Opening creates the frame first and only then
 * tells the analysis controller, which may begin a new run.
 */
#include "instrument/analysis/AnalysisFrame.h"

#include "instrument/analysis/AnalysisController.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/calib/CalSystem.h"
#include "instrument/model/CalInfo.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/AnalysisControllers.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

// A kind outside the table yields a default descriptor rather than a failure.
SUnitViewDesc DescOfKind(int32_t kind) {
  const SAnalysisKindDesc* kindDesc = GetAnalysisKindDesc(kind);
  SUnitViewDesc desc;
  if (!kindDesc) return desc;
  desc.commandOffset = static_cast<uint16_t>(kindDesc->commandOffset);
  desc.placementKey = kindDesc->placementKey;
  desc.title = kindDesc->title;
  desc.icon = kindDesc->icon;
  desc.minimizedTitle = kindDesc->minimizedTitle;
  return desc;
}

// The pointer leads into the calibration system's own record; callers do not own it and must
// expect null.
CCalInfo* CalibrationOf(const CInstrumentSystemK614& system) {
  CCalSystem* cal = system.GetCalSystem();
  return cal ? &cal->GetCalInfo() : nullptr;
}

class CAnalysisFactoryK614 : public CAnalysisControllerFactory {
 public:
  void CreateAnalysisControllers(CInstrumentSystemK614& system) override {
    std::shared_ptr<CInstConfigK614> config = system.GetModelConfiguration();
    // The unit controller's constructor uses the instrument without testing it, so no controller
    // may be created before this check.
    if (!config || !system.GetInstrument()) return;
    for (const int32_t kind : {CAnalysisWizard::kNormal, CAnalysisWizard::kQuickStart, CAnalysisWizard::kKrypton,
                               CAnalysisWizard::kBlank, CAnalysisWizard::kPcp, CAnalysisWizard::kFreeSpace})
      system.AddController(new CAnalysisUnitController(system, config, kind));
  }
};

}  // namespace

// The base is initialized before the members, so it still receives a filled config; the move into
// m_config has to come second.
CAnalysisUnitController::CAnalysisUnitController(CInstrumentSystemK614& system, std::shared_ptr<CInstConfigK614> config,
                                                 int32_t kind)
    : CInstrumentControllerBase(config, DescOfKind(kind)), m_system(system), m_config(std::move(config)) {
  CInstrument* instrument = system.GetInstrument();
  m_analysis = std::make_unique<CAnalysisController>(m_config, instrument->GetManualSource(),
                                                     instrument->GetStatusSource(), instrument->GetScriptTransport(),
                                                     system.GetInstLog(), instrument->GetDiagData(), kind);
  if (CCalInfo* info = CalibrationOf(system)) m_analysis->SetCalibration(&info->GetData());
  // The wizard stays with the analysis controller; the frame opens at start for a run taken up again.
  RegisterWithMenu(m_analysis->IsShownAtStart(), nullptr);
}

// The base closes a frame still open after the wizard has gone: the frame must not reach it then.
CAnalysisUnitController::~CAnalysisUnitController() {
  if (auto* frame = dynamic_cast<CAnalysisFrame*>(GetFrame())) frame->ForgetOwner();
}

CAnalysisWizardNormal& CAnalysisUnitController::GetAnalysisWizard() const { return m_analysis->GetWizard(); }

CInstrumentSystemFrame* CAnalysisUnitController::CreateOperationFrame() {
  auto* frame = m_analysis->GetKind() == CAnalysisWizard::kPcp ? new CPCPAnalysisFrame(this) : new CAnalysisFrame(this);
  // The frame deletes itself when its window could not be made.
  if (!frame->CreateFrame({})) return nullptr;
  const CCalInfo* info = CalibrationOf(m_system);
  // Read before OnFrameOpened, which may start the wizard. An active wizard counts as not opened
  // by command, so reopening the window of a running analysis asks for no calibration warning.
  const bool byCommand = !m_analysis->IsShownAtStart();
  // Without calibration information the unit is passed on as calibrated.
  m_analysis->OnFrameOpened(byCommand, info ? info->IsCalibrated() : true);
  return frame;
}

void CAnalysisUnitController::UpdateCommandState(uint32_t commandId) {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu menu = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  // Without a main window or menu there is no item to set.
  if (menu == win::kNoMenu) return;
  win::EnableMenuItem(menu, commandId,
                      win::MF_BYCOMMAND | (m_analysis->IsCommandEnabled() ? win::MF_ENABLED : win::MF_GRAYED));
}

void CAnalysisUnitController::OnUnavailableCommand(uint32_t) { m_analysis->OnUnavailableCommand(); }

void InstallAnalysisControllerFactory() {
  // Static because Install receives only the address, which has to stay valid after this function
  // returns.
  static CAnalysisFactoryK614 factory;
  CAnalysisControllerFactory::Install(&factory);
}
