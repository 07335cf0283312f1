// Values of a typed-number quantity in its current display unit, and the unit's label.
#pragma once

#include "foundation/text/Str.h"

namespace NIsothermUnits {

template <typename D>
double ToDisplay(double internal) {
  return D::Definition().units.ToDisplay(internal);
}

template <typename D>
CStr UnitLabel() {
  return D::Definition().GetUnitLabelText();
}

}  // namespace NIsothermUnits
