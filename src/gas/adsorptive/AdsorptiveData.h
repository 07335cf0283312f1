// The record of one adsorptive gas (a pure gas or a blend): identity, dosing, physical constants, how
// its non-ideality is corrected and its saturation pressure obtained, and its mass spectra.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "gas/massspec/MassSpecList.h"
#include "gas/models/CompressibilityDataContainer.h"
#include "gas/po/PsatVsTDC.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/DoubleArray.h"

enum EDosingMode : uint16_t {
  kDosingNormal = 0,
  kDosingFromPsat = 1,
  kDosingFromSamplePort = 2,
  kDosingVapor = 3,
  kDosingFifthMode = 4,
};

// The placeholder name of a gas never filled in.
CStr UnsetGasName();

struct SAdsorptiveData {
  static constexpr size_t kBlendComponents = 4;
  static constexpr uint32_t kReferenceFactors = 5;

  SAdsorptiveData();
  // Copies every member but the MFC gas constant.
  SAdsorptiveData(const SAdsorptiveData& other);
  SAdsorptiveData& operator=(const SAdsorptiveData& other);

  // The values of a new gas; the mass-spectrum reference list is left as it is.
  void SetDefaults();
  // Reads the body of the stored record version (1 to 16); hasCapability answers for the document's
  // product capabilities. True when the stream is still good.
  bool ReadBody(std::istream& in, uint8_t version, const std::function<bool(uint32_t)>& hasCapability);
  // The version-16 body.
  bool WriteBody(std::ostream& out);
  // A blend whose base gas changes takes the physical data of the pure source and keeps its identity,
  // composition, spectrum and thermal conductivity.
  static void MergePureGasProperties(SAdsorptiveData& target, const SAdsorptiveData& source);
  bool operator==(const SAdsorptiveData& other) const;
  // The vapour-pressure relation and the five Antoine values, in either direction.
  void TransferAntoine(CDataArchive& archive);

  CStr gasName;
  CStr mnemonic;
  uint16_t dosingMode = kDosingNormal;
  DManifoldPress maxManifoldPressure;
  uint16_t nonCondensable = 0;
  DNonIdeality nonIdeality;
  DDCF densityConversionFactor;
  double hardSphereDiameter = DHardSphereDiameter::Definition().defaultValue;
  DAdsorbateCSArea crossSectionalArea;
  DAdsorbateMolWeight molecularWeight;
  DMFCGasConstant mfcGasConstant;
  CPsatVsTDC psatTable;
  CStr compressibilityText;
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
  std::vector<uint16_t> componentInUse;
  std::vector<CStr> componentNames;
  std::vector<DActiveGasPctConc> componentConcentrations;
};
