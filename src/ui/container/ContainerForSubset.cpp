#include "ui/container/ContainerForSubset.h"

#include "persistence/subsets/CoordSubset.h"

namespace win = platform::win;

void InstallContainerWindowOpener() {
  CCoordSubset::SetWindowOpener([](CCoordSubset& subset) -> CContainer* {
    auto* container = new CContainerForSubset(&subset, false);
    if (!container->CreateFrame(win::Rect{})) return nullptr;
    container->SetOwnsSubset(true);
    return container;
  });
}
