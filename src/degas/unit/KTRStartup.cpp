/*
 * Ties the degas units into the program's start and end; the start builds the chain and registers
 * the function that starts all units before it posts the request for that start.
 */
#include "degas/unit/KTRStartup.h"

#include "app/StartupServices.h"
#include "degas/unit/KestrovaChain.h"
#include "instrument/units/UnitStartupTypes.h"

namespace {

class CKTRStartup : public CDegasStartup {
 public:
  void StartDegasChain() override { StartKestrovaChain(); }
  void EndDegasChain() override { CKestrovaChain::Release(); }
};

}  // namespace

void StartKestrovaChain() {
  CKestrovaChain::GetChain();
  SetUnitStartFunction(CStartupTypes::kDegas, StartAllKTRUnits);
  PostStartupType(CStartupTypes::kDegas, static_cast<int32_t>(CKestrovaChain::kMenuUnit));
}

void InstallDegasStartup() {
  // Static, because Install receives its address and the object must outlive this call.
  static CKTRStartup startup;
  CDegasStartup::Install(&startup);
}
