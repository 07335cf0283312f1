/*
 * Registers two diagnostic items, restores their stored state and then listens to the unit,
 * passing its nonzero values on to the outgas item.
 */
#include "degas/model/DiagDataKTR.h"

#include "degas/unit/InstConfigQ41.h"
#include "gas/models/GasCompressibilityTable.h"
#include "gas/models/GasLaw.h"

CDiagDataKTR::CDiagDataKTR(std::shared_ptr<CInstConfigQ41> config, COperKTRSrc* source)
    : CDiagData(config ? config->GetSettingsFile() : CFileSpec(), config ? config->GetDisplayName() : CStr()) {
  // The items are added in the order of the enum, kServiceDue = 0 and kOutgasRate = 1, and before
  // anything is loaded.
  AddItem(std::make_unique<CServiceDueDiag>(*this, config));
  AddItem(std::make_unique<CManifoldOutgasRateDiag>(*this, GetOutgasLimit()));
  SetDefaults();
  LoadOrCreate();
  if (source) Attach(source);
}

CDiagDataKTR::~CDiagDataKTR() { Detach(); }

float CDiagDataKTR::GetOutgasLimit() {
  // Computed on the first call and kept for later ones.
  static const float limit = [] {
    CGasCompressibilityTable table;
    return static_cast<float>(GasVolumeAtSTP(1.0 / 6000.0, 50.0, 300.0, table));
  }();
  return limit;
}

void CDiagDataKTR::OnUnitValue(float value) {
  if (value != 0) FeedValues(kOutgasRate, {value});
}
