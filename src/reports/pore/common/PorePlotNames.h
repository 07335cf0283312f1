// Display names of the BJH plot quantities and overlay choices.
#pragma once

#include "foundation/text/Str.h"

// Quantities 0-8; the per-width quantities 3, 4, 6 and 7 name the current pore-dimension label. Any other
// value answers an internal-error text.
CStr GetOverlayName(int kind);
