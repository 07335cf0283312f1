// The start-up service of statistical process control: the built-in capability tables and the
// main-menu command.
#pragma once

#include "app/StartupServices.h"

class CSPCStartupService : public CSPCStartup {
 public:
  // The capability tables of the products (ids 0x2000 to 0x2019).
  void BuildSPCVariableTables() override;
  // Command 1085 of the main menu opens SPC files.
  void BindSPCCommand(CHVMenu& menu) override;
};

// Installs the service for the life of the process.
void InstallSPCStartup();
