#include "degas/wizards/DegasOperations.h"

#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/wizards/EvacBackfill.h"
#include "degas/wizards/WizTypeDegas.h"
#include "instrument/units/InstrumentSystemBase.h"

std::unique_ptr<CDegasSystemQ41> CreateDegasOperations(CInstrumentSystemBase& system,
                                                       const std::shared_ptr<CInstrumentKTR>& instrument) {
  if (!instrument) return nullptr;
  auto model = std::make_unique<CDegasSystemQ41>(CDegasSystemQ41::PartsOf(*instrument), system.GetInstLog());
  auto degas = std::make_shared<CWizTypeDegas>(model.get(), instrument->GetConfig(), model->GetSamplesData());
  system.AddController(new CWizConfMon(instrument->GetConfig(), std::move(degas)));
  for (bool evacuate : {true, false}) {
    auto config = std::make_shared<CEvacBackfillConfigQ41>(evacuate, instrument->GetConfig());
    auto type = std::make_shared<CWizTypeEvacBackfillQ41>(model.get(), std::move(config));
    system.AddController(new CWizConfMon(instrument->GetConfig(), std::move(type)));
  }
  return model;
}
