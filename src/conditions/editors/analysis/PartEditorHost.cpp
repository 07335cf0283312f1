/*
 * Finds the container that handles a parent window, or null for no window.
 */
#include "conditions/editors/analysis/PartEditorHost.h"

#include "ui/container/Container.h"

CContainer* ContainerOfWindow(platform::win::Hwnd parent) {
  if (parent == platform::win::kNoWindow) return nullptr;
  return platform::win::System().FindHandler<CContainer>(parent);
}
