/*
 * Keeps the one installed maker in a function-local static, created on first use, and forwards
 * each request for a chooser to it.
 */
#include "conditions/editors/AdsorptiveComboHook.h"

#include <utility>

#include "ui/fields/Field.h"

namespace {
AdsorptiveComboMaker& Maker() {
  static AdsorptiveComboMaker maker;
  return maker;
}
}  // namespace

void SetAdsorptiveComboMaker(AdsorptiveComboMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<CHVField> MakeAdsorptiveCombo(int controlId, CGasAdsAdsorptiveData& subset, bool pureGasesOnly) {
  return Maker() ? Maker()(controlId, subset, pureGasesOnly) : nullptr;
}
