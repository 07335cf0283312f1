/*
 * Builds a gas record with its defaults and copies one record onto another. The copy constructor
 * builds the defaults first and then assigns, so both ways of copying share one list of members.
 */
#include "gas/AdsorptiveData.h"

// The three component vectors start with four entries each, one per blend component, so an index
// below kBlendComponents is valid in a new record.
SAdsorptiveData::SAdsorptiveData()
    : referenceFactors(std::vector<double>(kReferenceFactors, 0.0)),
      componentInUse(kBlendComponents, 0),
      componentNames(kBlendComponents),
      componentConcentrations(kBlendComponents) {}

// Running the default constructor first gives mfcGasConstant its own default, since the assignment
// does not supply it.
SAdsorptiveData::SAdsorptiveData(const SAdsorptiveData& other) : SAdsorptiveData() { *this = other; }

// Members are listed by hand: a field added to the struct must be added here too, or copies will
// silently lack it.
SAdsorptiveData& SAdsorptiveData::operator=(const SAdsorptiveData& other) {
  if (this == &other) return *this;
  // The target's own value is held here and put back at the end.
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
