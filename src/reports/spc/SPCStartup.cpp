/*
 * Forwards the SPC start-up hooks to the functions that do the work.
 */
#include "reports/spc/SPCStartup.h"

#include "persistence/subsets/BuiltInProductCaps.h"
#include "reports/spc/run/SPCFilesCommand.h"

void CSPCStartupService::BuildSPCVariableTables() { BuildProductCapabilityTables(); }

void CSPCStartupService::BindSPCCommand(CHVMenu& menu) { InstallSpcMenuCommand(menu); }

void InstallSPCStartup() {
  // Static, so the address given to Install stays valid after the return.
  static CSPCStartupService service;
  CSPCStartup::Install(&service);
}
