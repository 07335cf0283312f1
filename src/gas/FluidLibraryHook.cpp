/*
 * Keeps one replaceable callback in a function-local static and answers false while none is set.
 */
#include "gas/FluidLibraryHook.h"

#include <utility>

namespace {
std::function<bool()>& Hook() {
  static std::function<bool()> hook;
  return hook;
}
}  // namespace

void SetFluidLibraryUsableHook(std::function<bool()> hook) { Hook() = std::move(hook); }

bool IsFluidLibraryUsable() { return Hook() && Hook()(); }
