// The start-up installation of the surface-area report types (BET, Langmuir, ...): their factories of
// the default report list, their member descriptions and the surface areas they give the framework.
#pragma once

void InstallSurfaceAreaReportTypes();
