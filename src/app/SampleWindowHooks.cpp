/*
 * Lends the main frame's open containers and its new-document command to the sample code as two
 * callbacks that capture the bare frame pointer, while a null frame puts an empty hook set in
 * their place.
 */
#include "app/SampleWindowHooks.h"

#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "persistence/subsets/CoordSubset.h"
#include "sample/samples/SampleWindows.h"
#include "ui/container/Container.h"

void InstallSampleWindowHooks(CMainFrame* frame) {
  if (!frame) {
    SetSampleWindowHooks({});
    return;
  }
  SSampleWindowHooks hooks;
  hooks.findWindows = [frame](const CFileSpec& file) {
    std::vector<CContainer*> found;
    for (CContainer* container : frame->GetContainers()) {
      const CCoordSubset* subset = container->GetSubset();
      // A container without a subset is passed over.
      if (subset && subset->GetFileName().IsSamePath(file)) found.push_back(container);
    }
    return found;
  };
  hooks.newAndShowDocument = [frame](uint16_t type) { return frame->NewAndShowDocument(type); };
  SetSampleWindowHooks(std::move(hooks));
}
