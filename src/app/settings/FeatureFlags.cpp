/*
 * Switches four flags on and then two off through the static setters, which have no effect until
 * an option key table is installed.
 */
#include "app/settings/FeatureFlags.h"

#include <initializer_list>

#include "app/settings/OptionKeyNotify.h"

void ApplyProductFeatureFlags() {
  for (int flag : {COptionKeyNotify::kStandardReports, COptionKeyNotify::kMicroporeReports,
                   COptionKeyNotify::kUnitAddressCheck, COptionKeyNotify::kSpcReports})
    COptionKeyNotify::SetOptionKey(flag);
  for (int flag : {COptionKeyNotify::kReservedProduct, COptionKeyNotify::kPressureGridMode})
    COptionKeyNotify::ClearOptionKey(flag);
}
