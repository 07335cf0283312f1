/*
 * Wires a connected degas unit into its instrument system: the model is built first, then the
 * wizard controllers, the diagnostics window and the calibration commands are set up over it and
 * the unit's configuration. The returned struct owns the model, while the wizard types registered
 * with the system get a raw pointer to it, so the struct has to outlive their use. The script
 * calibrations are registered by a separate call, which does nothing until the calibration system
 * has its instrument.
 */
#include "degas/wizards/DegasOperations.h"

#include "degas/model/DegasSystemQ41.h"
#include "degas/model/DiagDataKTR.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/wizards/CalKTRDialogs.h"
#include "degas/wizards/CalTypeKTR.h"
#include "degas/wizards/DiagViewKTR.h"
#include "degas/wizards/EvacBackfill.h"
#include "degas/wizards/WizTypeDegas.h"
#include "degas/wizards/WizTypeQuickStart.h"
#include "instrument/units/InstrumentController.h"
#include "instrument/units/InstrumentSystemBase.h"

namespace {
const SUnitViewDesc kDiagView{0x24, 0, u"KTRDiagViewWindow", 2573, 2013, 0};
}  // namespace

// Defined here because the header only forward-declares the held types, and a unique_ptr needs the
// complete type to delete its object.
SDegasOperationsQ41::SDegasOperationsQ41() = default;
SDegasOperationsQ41::~SDegasOperationsQ41() = default;

std::unique_ptr<SDegasOperationsQ41> CreateDegasOperations(CInstrumentSystemBase& system,
                                                           const std::shared_ptr<CInstrumentKTR>& instrument,
                                                           CCalSystemKTR* calibration) {
  // Without an instrument nothing is registered and the caller gets null.
  if (!instrument) return nullptr;
  auto ops = std::make_unique<SDegasOperationsQ41>();
  const std::shared_ptr<CInstConfigQ41>& config = instrument->GetConfig();
  ops->model = std::make_unique<CDegasSystemQ41>(CDegasSystemQ41::PartsOf(*instrument), system.GetInstLog());
  CDegasSystemQ41* model = ops->model.get();
  system.AddController(
      new CWizConfMon(config, std::make_shared<CWizTypeDegas>(model, config, model->GetSamplesData())));
  system.AddController(
      new CWizConfMon(config, std::make_shared<CWizTypeQuickStart>(model->GetQuickStartData(), config)));
  // Evacuate is registered before backfill, each with its own configuration object, so values and
  // port ticks are not shared between the two wizards.
  for (bool evacuate : {true, false}) {
    auto type =
        std::make_shared<CWizTypeEvacBackfillQ41>(model, std::make_shared<CEvacBackfillConfigQ41>(evacuate, config));
    system.AddController(new CWizConfMon(config, std::move(type)));
  }
  ops->diagnostics = std::make_shared<CDiagDataKTR>(config, instrument->GetOperationSource());
  // The view factory stays registered with the system, so it holds a weak reference: it does not
  // prolong the life of the diagnostics, and gives no view once they are gone.
  std::weak_ptr<CDiagDataKTR> diagnostics = ops->diagnostics;
  const platform::win::Size size = CDiagViewKTR::DefaultSize();
  system.CreateViewController(kDiagView,
                              {[diagnostics](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                             const platform::win::Rect& rect) -> CHVFrameInterface* {
                                 return diagnostics.expired() ? nullptr : new CDiagViewKTR(&frame, rect, diagnostics);
                               },
                               static_cast<uint32_t>(size.cy), static_cast<uint32_t>(size.cx), nullptr, 0, nullptr, 0});
  if (calibration) ops->calibrationCommands = std::make_unique<CCalKTRCommands>(calibration, instrument);
  return ops;
}

void AddScriptCalibrations(CInstrumentSystemBase& system, CCalSystemKTR* calibration) {
  if (!calibration || !calibration->GetInstrument()) return;
  const std::shared_ptr<CInstConfigQ41>& config = calibration->GetConfig();
  system.AddController(new CWizConfMon(config, std::make_shared<CCalTypeKTRZero>(calibration)));
  system.AddController(new CWizConfMon(config, std::make_shared<CCalTypeKTRServo>(calibration)));
}
