// The program's start-up types of the units: installed by the application, they start the analyzer units
// when the main window has opened, answer whether the program may end and end the units when it closes.
#pragma once

#include <functional>

void InstallUnitStartupTypes();
// The start of a unit kind above the analyzers (index 1: the degas units), run when the main window handles
// the kind's posted start-up; none: nothing starts.
void SetUnitStartFunction(int index, std::function<void()> start);
