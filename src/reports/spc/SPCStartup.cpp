#include "reports/spc/SPCStartup.h"

#include "persistence/subsets/BuiltInProductCaps.h"

void CSPCStartupService::BuildSPCVariableTables() { BuildProductCapabilityTables(); }

// Command 1085 stays greyed until the SPC files command is bound here.
void CSPCStartupService::BindSPCCommand() {}

void InstallSPCStartup() {
  static CSPCStartupService service;
  CSPCStartup::Install(&service);
}
