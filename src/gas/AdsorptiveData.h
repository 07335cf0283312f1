// The record of one adsorptive gas (a pure gas or a blend): identity, dosing, physical constants, how
// its non-ideality is corrected and its saturation pressure obtained, and its mass spectra.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "gas/CompressibilityDataContainer.h"
#include "gas/MassSpecList.h"
#include "gas/PsatVsTDC.h"
#include "persistence/containers/DoubleArray.h"

// The underlying type matches the uint16_t of SAdsorptiveData::dosingMode, which is a plain number
// and so can also hold values outside this list.
enum EDosingMode : uint16_t {
  kDosingNormal = 0,
  kDosingFromPsat = 1,
  kDosingFromSamplePort = 2,
  kDosingVapor = 3,
  kDosingFifthMode = 4,
};

// Plain data without checks between members: code that changes one field must keep related ones in
// step. Correction choices are stored as bare numbers and interpreted by CAdsorptiveDataSubset.
struct SAdsorptiveData {
  static constexpr size_t kBlendComponents = 4;
  static constexpr uint32_t kReferenceFactors = 5;

  SAdsorptiveData();
  // Copies every member but the MFC gas constant.
  SAdsorptiveData(const SAdsorptiveData& other);
  SAdsorptiveData& operator=(const SAdsorptiveData& other);

  CStr gasName;
  CStr mnemonic;
  uint16_t dosingMode = kDosingNormal;
  // An upper bound; GetMaxManifoldPressure may return less, depending on temperature.
  DManifoldPress maxManifoldPressure;
  uint16_t nonCondensable = 0;
  DNonIdeality nonIdeality;
  // Returned as it is only under the non-ideality factor correction without the fluid library;
  // otherwise a model calculates the factor.
  DDCF densityConversionFactor;
  double hardSphereDiameter = DHardSphereDiameter::Definition().defaultValue;
  DAdsorbateCSArea crossSectionalArea;
  DAdsorbateMolWeight molecularWeight;
  DMFCGasConstant mfcGasConstant;
  CPsatVsTDC psatTable;
  CStr compressibilityText;
  // Selects whether the compressibility table limits the manifold pressure and whether
  // densityConversionFactor is used.
  uint16_t compressibilityCorrection = 0;
  uint16_t vaporPressureRelation = 0;
  DVaporParamA antoineA;
  DVaporParamB antoineB;
  DVaporParamC antoineC;
  DKelvin2 antoineLowTemperature;
  DKelvin2 antoineHighTemperature;
  CMassSpecList massSpecList;
  CDoubleArray referenceFactors;
  CCompressibilityDataContainer compressibility;
  uint16_t chargeFromInlet = 0;
  uint16_t purify = 0;
  uint16_t controlVaporTemperature = 0;
  DVaporTemperature vaporTemperature;
  DThermalConductivity thermalConductivity;
  std::vector<IMSMZRatio> spectrumMasses;
  std::vector<IMSIntensity> spectrumIntensities;
  uint16_t blend = 0;
  DActiveGasPctConc activeGasConcentration;
  CStr balanceGasName;
  CStr activeGasName;
  // Parallel to the next two vectors: one index means the same component in all three.
  std::vector<uint16_t> componentInUse;
  std::vector<CStr> componentNames;
  std::vector<DActiveGasPctConc> componentConcentrations;
};
