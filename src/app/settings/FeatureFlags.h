// The product configuration of the feature flags, set by the model set-up at start-up.
#pragma once

// Sets the flags this product shows (standard and micropore reports, the unit address check, SPC reports)
// and clears those it does not (2 and 3); every listener hears of each one.
void ApplyProductFeatureFlags();
