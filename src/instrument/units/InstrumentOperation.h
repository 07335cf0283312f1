// The process-wide count of running instrument operations. While any runs, the program is registered to
// be restarted by the system after a crash; the registration is a hook so that a test can record it.
#pragma once

#include <functional>

// Called with true when the count leaves 0 and with false when it returns to 0.
using RestartRegistrationHook = std::function<void(bool registered)>;

// Installs the hook (an empty one: the default, which does nothing on this platform); answers the
// previous one.
RestartRegistrationHook SetRestartRegistrationHook(RestartRegistrationHook hook);

void BeginInstrumentOperation();
// Nothing at 0.
void EndInstrumentOperation();
bool IsInstrumentOperationActive();
// Frees the count at shut-down (a later Begin starts it again from 0).
void FreeInstrumentOperationCount();
