#include "ui/container/ContainerForSubset.h"

#include "persistence/subsets/CoordSubset.h"

namespace win = platform::win;

void InstallContainerWindowOpener() {
  CCoordSubset::SetWindowOpener([](CCoordSubset& subset) -> CContainer* {
    auto* container = new CContainerForSubset(&subset, false);
    if (!container->CreateFrame(win::Rect{})) return nullptr;
    container->SetOwnsSubset(true);
    // A document's new window is the active one, as the MDI client makes a child it creates.
    container->BringUp();
    return container;
  });
}
