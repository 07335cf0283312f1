// The start-up installation of the isotherm-model report types (Freundlich, ...): their factories of
// the default report list and their member descriptions.
#pragma once

void InstallModelReportTypes();
