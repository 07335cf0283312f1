/*
 * Looks up the windows of a sample file and makes new sample documents through one process-wide
 * set of hooks, answering no windows or null while a hook is unset; an empty path never reaches
 * the hook.
 */
#include "sample/samples/SampleWindows.h"

#include <utility>

namespace {

SSampleWindowHooks& Hooks() {
  static SSampleWindowHooks hooks;
  return hooks;
}

}  // namespace

void SetSampleWindowHooks(SSampleWindowHooks hooks) { Hooks() = std::move(hooks); }

std::vector<CContainer*> FindSampleWindows(const CFileSpec& file) {
  if (file.IsEmpty() || !Hooks().findWindows) return {};
  return Hooks().findWindows(file);
}

CContainer* FindSampleWindow(const CFileSpec& file) {
  const std::vector<CContainer*> windows = FindSampleWindows(file);
  return windows.empty() ? nullptr : windows.front();
}

CContainer* NewAndShowSampleDocument(uint16_t type) {
  return Hooks().newAndShowDocument ? Hooks().newAndShowDocument(type) : nullptr;
}
