// The program's start-up types of the units: installed by the application, they start the analyzer units
// when the main window has opened, answer whether the program may end and end the units when it closes.
#pragma once

void InstallUnitStartupTypes();
