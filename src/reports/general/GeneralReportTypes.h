// The general report types of the default report list and their member descriptions.
#pragma once

// Installs the factories of the options (101), manufacturer isotherm (111), sample log (112) and
// validation (122) report types, and registers their member descriptions once.
void InstallGeneralReportTypes();
// Registers the member descriptions of the four types; later calls do nothing.
bool RegisterGeneralReportDescriptions();
