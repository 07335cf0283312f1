/*
 * Counts nested operations and calls the hook only at the outer edges: Begin, Begin, End, End
 * gives one true at the first call and one false at the last.
 */
#include "instrument/units/InstrumentOperation.h"

#include <memory>
#include <utility>

namespace {

struct SOperationCount {
  int count = 0;
};

// Made on first use, so callers need no set-up order.
std::unique_ptr<SOperationCount>& Count() {
  static std::unique_ptr<SOperationCount> count;
  return count;
}

RestartRegistrationHook& Hook() {
  static RestartRegistrationHook hook;
  return hook;
}

void Register(bool on) {
  if (Hook()) Hook()(on);
}

}  // namespace

RestartRegistrationHook SetRestartRegistrationHook(RestartRegistrationHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

void BeginInstrumentOperation() {
  if (!Count()) Count() = std::make_unique<SOperationCount>();
  if (Count()->count == 0) Register(true);
  ++Count()->count;
}

// An End without a Begin is ignored, so the count cannot go below 0.
void EndInstrumentOperation() {
  if (!Count() || Count()->count == 0) return;
  if (--Count()->count == 0) Register(false);
}

bool IsInstrumentOperationActive() { return Count() && Count()->count > 0; }

void FreeInstrumentOperationCount() { Count().reset(); }
