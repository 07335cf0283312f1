/*
 * Turns records of active metals into nested Python dictionaries: a sample's list is walked in
 * order, and each metal's values go into a dictionary of their own, stored in the caller's target
 * under the metal's name. Both list functions answer true in every case, also for an empty list,
 * which adds nothing.
 */
#include "python/parts/UDRMetals.h"

void AddMetalDictionary(CPyValue& target, const SUDRActiveMetal& metal) {
  CPyValue dictionary = CPyValue::Dict();
  dictionary.Set("atomic weight", CPyValue::Float(metal.atomicWeight));
  dictionary.Set("cross sectional area", CPyValue::Float(metal.crossSectionalArea));
  dictionary.Set("percent of sample mass", CPyValue::Float(metal.percentOfSampleMass));
  dictionary.Set("percent reduced", CPyValue::Float(metal.percentReduced));
  dictionary.Set("metal atoms", CPyValue::Int(metal.metalAtoms));
  dictionary.Set("oxygen atoms", CPyValue::Int(metal.oxygenAtoms));
  dictionary.Set("density", CPyValue::Float(metal.density));
  // Unused slots are skipped, since they would all share the key "stoichiometry " with no gas
  // after it.
  for (const SUDRActiveMetal::SStoichiometry& slot : metal.stoichiometry)
    if (!slot.gasName.empty()) dictionary.Set("stoichiometry " + slot.gasName, CPyValue::Float(slot.factor));
  target.Set(metal.name, std::move(dictionary));
}

bool AddMetals(CPyValue& target, const std::vector<SUDRActiveMetal>& metals) {
  for (const SUDRActiveMetal& metal : metals) AddMetalDictionary(target, metal);
  return true;
}

bool AddMetalsOfSample(CPyValue& target, const SUDRMetalSample& sample) {
  return AddMetals(target, sample.activeMetals);
}
