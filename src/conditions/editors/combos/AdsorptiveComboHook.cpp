/*
 * Creates adsorptive combo fields through a replaceable maker; while none is set, it builds a
 * CLocalAdsorptiveCombo.
 */
#include "conditions/editors/combos/AdsorptiveComboHook.h"

#include <utility>

#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "ui/fields/Field.h"

namespace {
AdsorptiveComboMaker& Maker() {
  // Constructed on first use, so a maker can be set even during static initialisation.
  static AdsorptiveComboMaker maker;
  return maker;
}
}  // namespace

void SetAdsorptiveComboMaker(AdsorptiveComboMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<CHVField> MakeAdsorptiveCombo(int controlId, CGasAdsAdsorptiveData& subset, bool pureGasesOnly) {
  if (Maker()) return Maker()(controlId, subset, pureGasesOnly);
  return std::make_unique<CLocalAdsorptiveCombo>(controlId, subset, pureGasesOnly);
}
