/*
 * Keeps a table of makers, one slot per kind of sub-editor, so that editors can create parts of
 * other subsystems without depending on them. Installing fills a slot, and making a sub-editor
 * calls the slot's function.
 */
#include "sample/editors/NoviceSubEditorFactories.h"

#include <array>
#include <utility>

#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/NoviceAdsDataSubEditor.h"

namespace {

// Must grow with the enumeration: a kind with value 4 would be ignored by the setter and never
// made.
constexpr size_t kKinds = 4;

std::array<NoviceSubEditorFactory, kKinds>& Factories() {
  static std::array<NoviceSubEditorFactory, kKinds> factories;
  return factories;
}

// A negative value becomes a huge size_t, so the single comparison with kKinds rejects both ends.
size_t IndexOf(ENoviceSubEditor kind) { return static_cast<size_t>(kind); }

}  // namespace

void SetNoviceSubEditorFactory(ENoviceSubEditor kind, NoviceSubEditorFactory factory) {
  if (IndexOf(kind) < kKinds) Factories()[IndexOf(kind)] = std::move(factory);
}

bool HasNoviceSubEditorFactory(ENoviceSubEditor kind) {
  return IndexOf(kind) < kKinds && static_cast<bool>(Factories()[IndexOf(kind)]);
}

CSubEditor* MakeNoviceSubEditor(ENoviceSubEditor kind, CHVEditorBase& host, CDataContainer* part, int controlId) {
  // An empty std::function throws when called, so an unfilled slot has to be caught here.
  if (!part || !HasNoviceSubEditorFactory(kind)) return nullptr;
  return Factories()[IndexOf(kind)](host, *part, controlId);
}

void InstallSampleEditorFactories() {
  SetNoviceSubEditorFactory(ENoviceSubEditor::Adsorptive,
                            [](CHVEditorBase& host, CDataContainer& part, int controlId) -> CSubEditor* {
                              auto* gas = dynamic_cast<CAdsorptiveDataSubset*>(&part);
                              return gas ? new CNoviceAdsDataSubEditor(&host, gas, controlId) : nullptr;
                            });
}
