/*
 * Gives the record of one gas its construction, copying, defaults, comparison and the merge of a
 * pure gas into a blend. The MFC gas constant is the exception throughout: assignment leaves the
 * target's own value, while SetDefaults resets it and comparison includes it. Members are listed
 * by hand, so a new one has to be added to the assignment, the defaults and the comparison, and to
 * the merge when a blend is to keep its own value.
 */
#include "gas/adsorptive/AdsorptiveData.h"

#include "gas/adsorptive/GasMemberDescriptions.h"

SAdsorptiveData::SAdsorptiveData()
    : componentInUse(kBlendComponents, 0), componentNames(kBlendComponents), componentConcentrations(kBlendComponents) {
  // Runs at each construction, copies included, so the registration has to tolerate repeated
  // calls.
  RegisterGasMemberDescriptions();
}

// Delegating first gives the MFC gas constant its constructed value; the assignment then leaves
// it, so a copy starts with the default constant and not the one of the source.
SAdsorptiveData::SAdsorptiveData(const SAdsorptiveData& other) : SAdsorptiveData() { *this = other; }

SAdsorptiveData& SAdsorptiveData::operator=(const SAdsorptiveData& other) {
  if (this == &other) return *this;
  // The target's own constant is put back at the end: assigning a record with constant 2 to one
  // with constant 1 leaves 1.
  DMFCGasConstant keep = mfcGasConstant;
  gasName = other.gasName;
  mnemonic = other.mnemonic;
  dosingMode = other.dosingMode;
  maxManifoldPressure = other.maxManifoldPressure;
  nonCondensable = other.nonCondensable;
  nonIdeality = other.nonIdeality;
  densityConversionFactor = other.densityConversionFactor;
  hardSphereDiameter = other.hardSphereDiameter;
  crossSectionalArea = other.crossSectionalArea;
  molecularWeight = other.molecularWeight;
  psatTable = other.psatTable;
  compressibilityText = other.compressibilityText;
  compressibilityCorrection = other.compressibilityCorrection;
  vaporPressureRelation = other.vaporPressureRelation;
  antoineA = other.antoineA;
  antoineB = other.antoineB;
  antoineC = other.antoineC;
  antoineLowTemperature = other.antoineLowTemperature;
  antoineHighTemperature = other.antoineHighTemperature;
  massSpecList.CopyFrom(other.massSpecList);
  referenceFactors = other.referenceFactors;
  compressibility = other.compressibility;
  chargeFromInlet = other.chargeFromInlet;
  purify = other.purify;
  controlVaporTemperature = other.controlVaporTemperature;
  vaporTemperature = other.vaporTemperature;
  thermalConductivity = other.thermalConductivity;
  spectrumMasses = other.spectrumMasses;
  spectrumIntensities = other.spectrumIntensities;
  blend = other.blend;
  activeGasConcentration = other.activeGasConcentration;
  balanceGasName = other.balanceGasName;
  activeGasName = other.activeGasName;
  componentInUse = other.componentInUse;
  componentNames = other.componentNames;
  componentConcentrations = other.componentConcentrations;
  mfcGasConstant = keep;
  return *this;
}

CStr UnsetGasName() { return CStr::CStrFromId(3202); }

// Resets member by member. Assigning a fresh record would not do the same, since that leaves the
// MFC gas constant and replaces the mass-spectrum list.
void SAdsorptiveData::SetDefaults() {
  gasName = UnsetGasName();
  mnemonic = CStr();
  dosingMode = kDosingNormal;
  maxManifoldPressure = DManifoldPress();
  nonIdeality = DNonIdeality();
  densityConversionFactor = DDCF();
  crossSectionalArea = DAdsorbateCSArea();
  molecularWeight = DAdsorbateMolWeight();
  mfcGasConstant = DMFCGasConstant();
  nonCondensable = 0;
  // The member is a plain double with no default of its own, so the value comes from the
  // definition of the typed number, as in the member's initializer.
  hardSphereDiameter = DHardSphereDiameter::Definition().defaultValue;
  // Loads the ten built-in points, so a record that still has the placeholder name already has a
  // saturation curve.
  psatTable.SetDefaults();
  compressibilityText = CStr();
  referenceFactors = CDoubleArray(std::vector<double>(kReferenceFactors, 0.0));
  compressibility.SetDefaults();
  compressibilityCorrection = 0;
  vaporPressureRelation = 0;
  antoineA = DVaporParamA();
  antoineB = DVaporParamB();
  antoineC = DVaporParamC();
  antoineLowTemperature = DKelvin2();
  antoineHighTemperature = DKelvin2();
  chargeFromInlet = 0;
  purify = 0;
  controlVaporTemperature = 0;
  vaporTemperature = DVaporTemperature();
  thermalConductivity = DThermalConductivity();
  spectrumMasses.clear();
  spectrumIntensities.clear();
  blend = 0;
  activeGasConcentration = DActiveGasPctConc();
  balanceGasName = CStr();
  activeGasName = CStr();
  // Assigning restores the length as well as the content: the three component lists have four
  // entries again, whatever they held before.
  componentInUse.assign(kBlendComponents, 0);
  componentNames.assign(kBlendComponents, CStr());
  componentConcentrations.assign(kBlendComponents, DActiveGasPctConc());
}

// Takes over the whole source, then puts back what belongs to the blend. A member not restored
// below therefore comes from the source, such as the manifold pressure limit and the mass-spectrum
// list. The MFC gas constant stays the target's, because the assignment does not touch it.
void SAdsorptiveData::MergePureGasProperties(SAdsorptiveData& target, const SAdsorptiveData& source) {
  // A source that is itself a blend, or has another dosing mode than the normal one, leaves the
  // target unchanged.
  if (source.blend != 0 || source.dosingMode != kDosingNormal) return;
  SAdsorptiveData kept(target);
  target = source;
  target.thermalConductivity = kept.thermalConductivity;
  target.spectrumMasses = kept.spectrumMasses;
  target.spectrumIntensities = kept.spectrumIntensities;
  target.blend = kept.blend;
  target.activeGasConcentration = kept.activeGasConcentration;
  target.balanceGasName = kept.balanceGasName;
  target.activeGasName = kept.activeGasName;
  target.mnemonic = kept.mnemonic;
  target.gasName = kept.gasName;
  target.componentInUse = kept.componentInUse;
  target.componentNames = kept.componentNames;
  target.componentConcentrations = kept.componentConcentrations;
}

namespace {
// Compares typed numbers by their values, exactly and in order. The length check comes first so
// that the index stays inside both lists; two empty lists are equal.
template <typename T>
bool SameValues(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].GetValue() != b[i].GetValue()) return false;
  return true;
}
}  // namespace

// The MFC gas constant counts here although copying skips it, so a copy equals its source only
// when the constants agree too. The cast compares the saturation tables as CPsatVsT, and numbers
// must match exactly, without a tolerance.
bool SAdsorptiveData::operator==(const SAdsorptiveData& o) const {
  return gasName == o.gasName && mnemonic == o.mnemonic && dosingMode == o.dosingMode &&
         maxManifoldPressure.GetValue() == o.maxManifoldPressure.GetValue() && nonCondensable == o.nonCondensable &&
         nonIdeality.GetValue() == o.nonIdeality.GetValue() &&
         densityConversionFactor.GetValue() == o.densityConversionFactor.GetValue() &&
         hardSphereDiameter == o.hardSphereDiameter &&
         crossSectionalArea.GetValue() == o.crossSectionalArea.GetValue() &&
         molecularWeight.GetValue() == o.molecularWeight.GetValue() &&
         mfcGasConstant.GetValue() == o.mfcGasConstant.GetValue() &&
         static_cast<const CPsatVsT&>(psatTable) == o.psatTable && compressibilityText == o.compressibilityText &&
         compressibilityCorrection == o.compressibilityCorrection && vaporPressureRelation == o.vaporPressureRelation &&
         antoineA.GetValue() == o.antoineA.GetValue() && antoineB.GetValue() == o.antoineB.GetValue() &&
         antoineC.GetValue() == o.antoineC.GetValue() &&
         antoineLowTemperature.GetValue() == o.antoineLowTemperature.GetValue() &&
         antoineHighTemperature.GetValue() == o.antoineHighTemperature.GetValue() && massSpecList == o.massSpecList &&
         referenceFactors == o.referenceFactors &&
         compressibility.GetTable().HasSameData(o.compressibility.GetTable()) &&
         compressibility.GetCorrectFreeSpace() == o.compressibility.GetCorrectFreeSpace() &&
         chargeFromInlet == o.chargeFromInlet && purify == o.purify &&
         controlVaporTemperature == o.controlVaporTemperature &&
         vaporTemperature.GetValue() == o.vaporTemperature.GetValue() &&
         thermalConductivity.GetValue() == o.thermalConductivity.GetValue() &&
         SameValues(spectrumMasses, o.spectrumMasses) && SameValues(spectrumIntensities, o.spectrumIntensities) &&
         blend == o.blend && activeGasConcentration.GetValue() == o.activeGasConcentration.GetValue() &&
         balanceGasName == o.balanceGasName && activeGasName == o.activeGasName && componentInUse == o.componentInUse &&
         componentNames == o.componentNames && SameValues(componentConcentrations, o.componentConcentrations);
}
