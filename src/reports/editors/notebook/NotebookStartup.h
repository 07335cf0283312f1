// The notebook's part of the program's start-up: the subset type of notebook files, the list of notebook
// report kinds and its prototypes.
#pragma once

#include "app/StartupServices.h"

class CNotebookStartupService : public CNotebookStartup {
 public:
  // Installs itself as the start-up's notebook service for its lifetime.
  CNotebookStartupService();
  ~CNotebookStartupService() override;

  // Registers the notebook factory for subset type 252 and the heat-of-adsorption kind.
  void RegisterNotebookFactory() override;
  // A new, empty list of notebook report kinds.
  bool BuildNotebookReportList(CFileSubsystem& files) override;
  // The factory's report on the program's notebook file in the settings folder (hub mode 2) becomes the
  // prototype of its kind; message 1560 with the path and false when it cannot be made.
  bool LoadNotebookFile(CFileSubsystem& files, const ReportFactory& factory) override;
};

// Installs the process's notebook start-up service (once).
void InstallNotebookStartup();
