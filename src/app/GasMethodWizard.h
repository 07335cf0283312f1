// The method wizard frame of the application shell: its check and finish operations are the
// frame's CheckMethod and FinishMethod, which the shell's wizard overrides.
#pragma once

#include "ui/editors/MethodWizardFrame.h"

using CGasMethodWizard = CMethodWizardFrame;
