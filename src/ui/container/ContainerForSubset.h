// CContainerForSubset: the top-level container of a subset, which the subset's window-opening operation
// makes.
#pragma once

#include "ui/container/Container.h"

class CContainerForSubset : public CContainer {
 public:
  CContainerForSubset(CCoordSubset* subset, bool ownsSubset) : CContainer(subset, ownsSubset) {}
};

// Makes every subset's window-opening operation open a top-level container that owns the subset from
// the moment its window exists (a subset whose window failed stays with its caller).
void InstallContainerWindowOpener();
