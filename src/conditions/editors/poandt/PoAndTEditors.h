// Installs the Po and temperature pages as the conditions' part editors of those parts; makers
// installed before keep the other parts.
#pragma once

void InstallConditionsPoAndTEditors();
