// The typed-number definitions of the system and their value classes. Each value class is a typed
// number bound to one static definition (unit, field and text formats, range, default); its objects
// start at the definition's default unless given a value. D classes hold doubles, U classes unsigned
// 16-bit values, I classes signed 16-bit values. Every definition is built before the main function
// (and on first use, should a static value need it earlier) and lives until the process ends.
#pragma once

#include "foundation/numbers/TypedNumber.h"

#define HV_TYPED_NUMBER_CLASS(Class, T)                                     \
  class Class : public TFormattedNumeric<T> {                               \
   public:                                                                  \
    Class() : TFormattedNumeric<T>(&Definition()) {}                        \
    explicit Class(T value) : TFormattedNumeric<T>(&Definition(), value) {} \
    static const STypedNumberDef<T>& Definition();                          \
  }

// Unit type UT_AbsAnlTemp
HV_TYPED_NUMBER_CLASS(DBathTemp, double);
HV_TYPED_NUMBER_CLASS(DPsatTemperature, double);

// Unit type UT_AbsTemp
HV_TYPED_NUMBER_CLASS(DAmbientTemperature, double);
HV_TYPED_NUMBER_CLASS(DKelvin0, double);
HV_TYPED_NUMBER_CLASS(DKelvin1, double);
HV_TYPED_NUMBER_CLASS(DKelvin2, double);
HV_TYPED_NUMBER_CLASS(DKelvin3, double);
HV_TYPED_NUMBER_CLASS(DManifoldTemp, double);
HV_TYPED_NUMBER_CLASS(DManifoldTemperature, double);
HV_TYPED_NUMBER_CLASS(DTemperature, double);

// Unit type UT_AbsTempInternalC
HV_TYPED_NUMBER_CLASS(DCelsius0, double);
HV_TYPED_NUMBER_CLASS(DKTRHeaterTemp, double);
HV_TYPED_NUMBER_CLASS(DManifoldTemperatureDegC, double);
HV_TYPED_NUMBER_CLASS(DQVTempTarget, double);
// The heating target of the preparation options.
using DKTTempTarget = DQVTempTarget;
// The degas unit's port target temperature.
using DKVTempTarget = DQVTempTarget;
HV_TYPED_NUMBER_CLASS(DSoakTemp, double);
HV_TYPED_NUMBER_CLASS(DTempCHeaterDegas, double);
HV_TYPED_NUMBER_CLASS(DVaporTemperature, double);

// Unit type UT_AbsTempRate
HV_TYPED_NUMBER_CLASS(DHeaterRate, double);
HV_TYPED_NUMBER_CLASS(DHeatingMantleRampRate, double);
// The ramp rate of a degas unit's heating step.
HV_TYPED_NUMBER_CLASS(DKTRampRate, double);
HV_TYPED_NUMBER_CLASS(DOXRampRate, double);
HV_TYPED_NUMBER_CLASS(DPrepRampRate, double);
HV_TYPED_NUMBER_CLASS(DQVRampRate, double);
HV_TYPED_NUMBER_CLASS(UIRampRate, unsigned short);

// Unit type UT_AtomicArea
HV_TYPED_NUMBER_CLASS(DAdsorbateCSArea, double);

// Unit type UT_Density
HV_TYPED_NUMBER_CLASS(DSampleDensity, double);

// Unit type UT_Energy
HV_TYPED_NUMBER_CLASS(DSurfaceEnergy, double);

// Unit type UT_freeSpaceVolume
HV_TYPED_NUMBER_CLASS(DFreespaceVolume, double);
HV_TYPED_NUMBER_CLASS(DFreespaceVolumeCorrection, double);
HV_TYPED_NUMBER_CLASS(DPortVolume, double);
HV_TYPED_NUMBER_CLASS(DSampleTubeVolume, double);

// Unit type UT_GasAmountAdsorbed
HV_TYPED_NUMBER_CLASS(DDoseAmount, double);
HV_TYPED_NUMBER_CLASS(DDoseIncrement, double);
HV_TYPED_NUMBER_CLASS(DLowPressDose, double);
HV_TYPED_NUMBER_CLASS(DMaxVolumeInc, double);
HV_TYPED_NUMBER_CLASS(DMonolayerCapacity, double);
HV_TYPED_NUMBER_CLASS(DVolumeAds, double);
HV_TYPED_NUMBER_CLASS(DVolumeAdsErr, double);

// Unit type UT_GasAmountAdsorbedAbs
HV_TYPED_NUMBER_CLASS(DQuantityDosed, double);
HV_TYPED_NUMBER_CLASS(DVolAds1, double);

// Unit type UT_GasAmountAdsorbedInv
HV_TYPED_NUMBER_CLASS(DBETTransform, double);
HV_TYPED_NUMBER_CLASS(DInverseVolume, double);

// Unit type UT_GasLnPressure
HV_TYPED_NUMBER_CLASS(DLnPressureAbs, double);

// Unit type UT_GasLogAmountAdsorbed
HV_TYPED_NUMBER_CLASS(DLogVolumeAds, double);

// Unit type UT_GasLogPressure
HV_TYPED_NUMBER_CLASS(DLogPressureAbs, double);

// Unit type UT_GasPo
HV_TYPED_NUMBER_CLASS(DPoPressure, double);

// Unit type UT_GasPressure
HV_TYPED_NUMBER_CLASS(DAbsPressTolerance, double);
HV_TYPED_NUMBER_CLASS(DCalibrationPressure, double);
HV_TYPED_NUMBER_CLASS(DCalManifoldPress, double);
HV_TYPED_NUMBER_CLASS(DCalPress10Torr, double);
HV_TYPED_NUMBER_CLASS(DCalPressure1000Scale, double);
HV_TYPED_NUMBER_CLASS(DCalPressure10Scale, double);
HV_TYPED_NUMBER_CLASS(DEvacPress, double);
HV_TYPED_NUMBER_CLASS(DKTRCalVacuum, double);
HV_TYPED_NUMBER_CLASS(DManifoldPress, double);
HV_TYPED_NUMBER_CLASS(DMC1000Torr, double);
HV_TYPED_NUMBER_CLASS(DMCServoTarget, double);
HV_TYPED_NUMBER_CLASS(DMCServoTarget0, double);
HV_TYPED_NUMBER_CLASS(DPoPress, double);
HV_TYPED_NUMBER_CLASS(DPress10Torr, double);
HV_TYPED_NUMBER_CLASS(DPressure0, double);
HV_TYPED_NUMBER_CLASS(DPressure1, double);
HV_TYPED_NUMBER_CLASS(DPressure2, double);
HV_TYPED_NUMBER_CLASS(DPressure3, double);
HV_TYPED_NUMBER_CLASS(DPressure4, double);
HV_TYPED_NUMBER_CLASS(DPressure5, double);
HV_TYPED_NUMBER_CLASS(DPressureAbs, double);
HV_TYPED_NUMBER_CLASS(DPressureAbsFull, double);
HV_TYPED_NUMBER_CLASS(DPressureAbsHigh, double);
HV_TYPED_NUMBER_CLASS(DQVHoldPress, double);
// The hold pressure of the preparation options.
using DKTHoldPress = DQVHoldPress;
HV_TYPED_NUMBER_CLASS(DQVUnresEvac, double);
HV_TYPED_NUMBER_CLASS(DScrServoTarget, double);
HV_TYPED_NUMBER_CLASS(DServoTarget, double);
HV_TYPED_NUMBER_CLASS(DServoTarget3, double);
HV_TYPED_NUMBER_CLASS(DTargetPress1, double);
HV_TYPED_NUMBER_CLASS(DVacLevelStd, double);

// Unit type UT_GasPressureInv
HV_TYPED_NUMBER_CLASS(DInversePressure, double);

// Unit type UT_GasPressureRate
HV_TYPED_NUMBER_CLASS(DEvacRate, double);
HV_TYPED_NUMBER_CLASS(DQVEvacRate, double);

// Unit type UT_GasPressureRateMin
HV_TYPED_NUMBER_CLASS(DEvacRateMin, double);

// Unit type UT_GasVacLevel
HV_TYPED_NUMBER_CLASS(DQVCalVac, double);
HV_TYPED_NUMBER_CLASS(DQVVacSet, double);
HV_TYPED_NUMBER_CLASS(DVacSet, double);

// Unit type UT_Mass
HV_TYPED_NUMBER_CLASS(DSampleMass, double);

// Unit type UT_MolarEnergy
HV_TYPED_NUMBER_CLASS(DHeatOfAdsorption, double);

// Unit type UT_Percentage
HV_TYPED_NUMBER_CLASS(DActiveGasPctConc, double);
HV_TYPED_NUMBER_CLASS(DPctPorosity, double);

// Unit type UT_RelativePressure
HV_TYPED_NUMBER_CLASS(DPressureAlphaS, double);
HV_TYPED_NUMBER_CLASS(DPressureRel, double);

// Unit type UT_RelTemp
HV_TYPED_NUMBER_CLASS(DTemperatureDifferenceCelcius, double);

// Unit type UT_SmallLength
HV_TYPED_NUMBER_CLASS(DHardSphereDiameter, double);
HV_TYPED_NUMBER_CLASS(DLength, double);
HV_TYPED_NUMBER_CLASS(DMolecularDiameter, double);
HV_TYPED_NUMBER_CLASS(DNanoparticleSize, double);
HV_TYPED_NUMBER_CLASS(DPoreWidth, double);
HV_TYPED_NUMBER_CLASS(DPoreWidth3, double);
HV_TYPED_NUMBER_CLASS(DThickness, double);

// Unit type UT_SurfaceArea
HV_TYPED_NUMBER_CLASS(DDFTSurfaceArea, double);
HV_TYPED_NUMBER_CLASS(DSurfaceArea, double);
HV_TYPED_NUMBER_CLASS(DSurfaceArea0, double);

// Unit type UT_Time_Hours
HV_TYPED_NUMBER_CLASS(DEvacuationTime, double);

// Unit type UT_Time_Minutes
HV_TYPED_NUMBER_CLASS(DPoMeasurementInterval, double);
HV_TYPED_NUMBER_CLASS(DQVEvacTime, double);
HV_TYPED_NUMBER_CLASS(DScrKTRTimeMin, double);
HV_TYPED_NUMBER_CLASS(UISoakTime, unsigned short);

// Unit type UT_Time_Seconds
HV_TYPED_NUMBER_CLASS(DEquilibrationInterval, double);
HV_TYPED_NUMBER_CLASS(DHighPressureEquilDelay, double);
HV_TYPED_NUMBER_CLASS(DOutgasDuration, double);
HV_TYPED_NUMBER_CLASS(DScrKTRTimeSec, double);
HV_TYPED_NUMBER_CLASS(UIEquilibrationInterval, unsigned short);

// Unit type UT_Volume
HV_TYPED_NUMBER_CLASS(DDFTPoreVolume, double);
HV_TYPED_NUMBER_CLASS(DPoreVolume, double);

// Unit type UT_Volume_cm
HV_TYPED_NUMBER_CLASS(DKrVolume, double);
HV_TYPED_NUMBER_CLASS(DRefVolume, double);
HV_TYPED_NUMBER_CLASS(DSysVolume, double);

// UT_GasPressure followed by UT_GasAmountAdsorbedInv
HV_TYPED_NUMBER_CLASS(DLangmuirTransform, double);

// UT_SmallLength followed by UT_BJHPoreDim
HV_TYPED_NUMBER_CLASS(DPoreSize, double);

// No units
HV_TYPED_NUMBER_CLASS(DAdsorbateMolWeight, double);
HV_TYPED_NUMBER_CLASS(DAlphaS, double);
HV_TYPED_NUMBER_CLASS(DDCF, double);
HV_TYPED_NUMBER_CLASS(DDFTVolRelError, double);
HV_TYPED_NUMBER_CLASS(DGeneric, double);
HV_TYPED_NUMBER_CLASS(DGeneric0, double);
HV_TYPED_NUMBER_CLASS(DGeneric1, double);
HV_TYPED_NUMBER_CLASS(DGeneric4, double);
HV_TYPED_NUMBER_CLASS(DGeneric6, double);
HV_TYPED_NUMBER_CLASS(DHKEnteredIP, double);
HV_TYPED_NUMBER_CLASS(DHKParamDensity, double);
HV_TYPED_NUMBER_CLASS(DHKParamMagSuscept, double);
HV_TYPED_NUMBER_CLASS(DHKParamPolar, double);
HV_TYPED_NUMBER_CLASS(DMaxDecants, double);
HV_TYPED_NUMBER_CLASS(DMFCGasConstant, double);
HV_TYPED_NUMBER_CLASS(DNonIdeality, double);
HV_TYPED_NUMBER_CLASS(DNSigma, double);
HV_TYPED_NUMBER_CLASS(DPressure, double);
HV_TYPED_NUMBER_CLASS(DRefTemp, double);
HV_TYPED_NUMBER_CLASS(DRepeatInt, double);
HV_TYPED_NUMBER_CLASS(DScrK614Slope, double);
HV_TYPED_NUMBER_CLASS(DScrK614WaitPressure, double);
HV_TYPED_NUMBER_CLASS(DScrKTRInterval, double);
HV_TYPED_NUMBER_CLASS(DScrKTRMantleNum, double);
HV_TYPED_NUMBER_CLASS(DScrKTRPressSlope, double);
HV_TYPED_NUMBER_CLASS(DScrKTRStablePoints, double);
HV_TYPED_NUMBER_CLASS(DScrKTRTempSlope, double);
HV_TYPED_NUMBER_CLASS(DScrTime, double);
HV_TYPED_NUMBER_CLASS(DThermalConductivity, double);
HV_TYPED_NUMBER_CLASS(DVaporParamA, double);
HV_TYPED_NUMBER_CLASS(DVaporParamB, double);
HV_TYPED_NUMBER_CLASS(DVaporParamC, double);
HV_TYPED_NUMBER_CLASS(IMSIntensity, short);
HV_TYPED_NUMBER_CLASS(IMSMZRatio, short);
HV_TYPED_NUMBER_CLASS(UCalRepeatCount, unsigned short);
HV_TYPED_NUMBER_CLASS(UINQuantityAdsPoints, unsigned short);

// Degas programs elsewhere name the program ramp rate so.
using DQZRampRate = DQVRampRate;

namespace NRSDefaults {
HV_TYPED_NUMBER_CLASS(DRSBitmapHeight, double);
HV_TYPED_NUMBER_CLASS(DRSBitmapWidth, double);
}  // namespace NRSDefaults

// Value classes of classes that live in other subsystems; the owning class brings its class in with
// a member alias (using DRegParam = NDFTRegularization::DRegParam).
namespace NDFTRegularization {
HV_TYPED_NUMBER_CLASS(DRegParam, double);
}  // namespace NDFTRegularization

namespace NMCCtrlStdServoValve {
// The servo target of the manual-control servo valve. The valve control replaces the whole
// definition (units, formats, range, default) when it is set up; existing values follow it.
class DDispServoTarget : public TFormattedNumeric<double> {
 public:
  DDispServoTarget() : TFormattedNumeric<double>(&Definition()) {}
  explicit DDispServoTarget(double value) : TFormattedNumeric<double>(&Definition(), value) {}
  static const STypedNumberDef<double>& Definition();
  static void ReplaceDefinition(const STypedNumberDef<double>& definition);
};
}  // namespace NMCCtrlStdServoValve

// Definitions without a class of their own, handed directly to the code that uses them.
const STypedNumberDef<double>& DiagPressureDef();
const STypedNumberDef<double>& PrepVacuumTargetAltDef();
const STypedNumberDef<double>& PrepVacuumTargetDef();
const STypedNumberDef<double>& VacLevelAltDef();
const STypedNumberDef<double>& SpcSurfaceAreaDef();
const STypedNumberDef<double>& SpcValue3Def();
const STypedNumberDef<double>& SpcValue6Def();
const STypedNumberDef<double>& SpcValue7Def();
const STypedNumberDef<double>& SpcValue9Def();
const STypedNumberDef<double>& SpcVolumeDef();

// The evacuation target of the preparation editors, at its definition's default: the alternative
// definition when the configuration asks for it (flag 1058).
TFormattedNumeric<double> MakePrepVacuumTarget(bool alternative);
// The standard vacuum level, at its definition's default: the alternative definition when the
// configuration asks for it (flag 3074), else that of DVacLevelStd.
TFormattedNumeric<double> MakeStandardVacuumLevel(bool alternative);
