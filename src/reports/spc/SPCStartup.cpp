#include "reports/spc/SPCStartup.h"

#include "persistence/subsets/BuiltInProductCaps.h"

void CSPCStartupService::BuildSPCVariableTables() { BuildProductCapabilityTables(); }

void CSPCStartupService::BindSPCCommand() {}

void InstallSPCStartup() {
  static CSPCStartupService service;
  CSPCStartup::Install(&service);
}
