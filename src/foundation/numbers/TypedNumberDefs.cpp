/*
 * Builds the number definitions: each has a unit list, an edit-field and a text format, limits and
 * a default. A table row expands to a function whose static definition is made on the first call
 * and then handed out by reference, so numbers can keep a plain pointer to it. One definition can
 * be overwritten in place at run time, and numbers that point to it follow the change. Two
 * factories choose between a standard and an alternative definition, and a static initializer at
 * the end calls the definition functions once.
 */
#include "foundation/numbers/TypedNumberDefs.h"

namespace {

// Width counts the decimal point as well as the digits, and it is a minimum: the stream pads with
// blanks and never cuts. Fix(7, 4) is just filled by 10.0000, and Fix(4, 0) by 1000. Width 0 means
// no padding. When the display unit has another scale, MakeWidthNumberFormat derives new numbers
// from these: with a scale of 10, Fix(7, 2) becomes width 7 with 1 decimal, and Fix(0, 2) keeps
// width 0 and also gets 1 decimal.
SNumberFormat Fix(int32_t width, int32_t decimals) { return SNumberFormat(width, decimals, SNumberFormat::kFixed); }
// Scientific notation suits limits that fixed decimals would flatten: 1e-07 in Fix(9, 2) would
// read 0.00, the same as zero, while Sci(9, 2) gives 1.00e-07 with one blank before it.
// MakeWidthNumberFormat hands such a format back unchanged, so its mantissa digits do not depend
// on the display unit.
SNumberFormat Sci(int32_t width, int32_t decimals) {
  // The bounds and the alternate decimals stay 0 here and in Fix, since MakeRangeNumberFormat
  // reads them for automatic notation alone. A definition made in this file therefore keeps one
  // notation for small and large values.
  return SNumberFormat(width, decimals, SNumberFormat::kScientific);
}

// The macros name T explicitly. Left to deduction, a row with 0, 999 and 77.3 would offer both int
// and double for the same T and not compile. With Make<double> the integers are converted, and
// with Make<unsigned short> limits such as 5 and 20 become unsigned short.
template <typename T>
STypedNumberDef<T> Make(const CUnitList& units, SNumberFormat field, SNumberFormat text, T minimum, T maximum,
                        T defaultValue) {
  // The field format comes before the text format, and as both have the same type, swapping them
  // would still compile. The order matters beyond looks: range test and snapping write the value
  // with the field format, so its decimals set how far past a limit a value still counts as in
  // range. With 0 field decimals, a maximum of 1000 and no unit conversion, 1000.4 shows as 1000
  // and is snapped, while 1000.6 shows as 1001 and is kept as it is.
  STypedNumberDef<T> def(units, field, text);
  // Limits are in internal units whatever unit the user has chosen, because ClampAsDisplayed
  // compares them directly with the stored value and converts them only for the comparison as
  // displayed. A limit known in some other unit must be converted before it goes into a row.
  def.minimum = minimum;
  def.maximum = maximum;
  // A number built from the definition alone starts with this value as it stands, in internal
  // units; that constructor does not pass it through ClampAsDisplayed.
  def.defaultValue = defaultValue;
  return def;
}

}  // namespace

// Defines the static member function of a class declared elsewhere; a nested name such as
// NRSDefaults::DRSBitmapHeight works too, since the name is pasted in front of ::Definition. The
// local static is made once, on the first call, even if several threads make that call together,
// and its address then stays the same until the program ends. The unit and format arguments are
// evaluated during that first call only. This also lets static objects of other files call
// Definition() while they are being set up, whatever order the files start in.
#define HV_CLASS_DEFINITION(Class, T, units, field, text, minimum, maximum, defaultValue)              \
  const STypedNumberDef<T>& Class::Definition() {                                                      \
    static const STypedNumberDef<T> def = Make<T>(units, field, text, minimum, maximum, defaultValue); \
    return def;                                                                                        \
  }

// The same for a definition that belongs to no class: a free function, and for double only. Code
// that needs one of these passes on the returned reference or its address; a copy would be a
// separate definition with its own limits and formats.
#define HV_DEFINITION(Name, units, field, text, minimum, maximum, defaultValue)                                  \
  const STypedNumberDef<double>& Name() {                                                                        \
    static const STypedNumberDef<double> def = Make<double>(units, field, text, minimum, maximum, defaultValue); \
    return def;                                                                                                  \
  }

// Unit type UT_AbsAnlTemp
HV_CLASS_DEFINITION(DBathTemp, double, GetUT_AbsAnlTemp(), Fix(7, 3), Fix(0, 3), 0, 999, 77.3)
HV_CLASS_DEFINITION(DPsatTemperature, double, GetUT_AbsAnlTemp(), Fix(6, 2), Fix(0, 2), 0, 999, 0)

// Unit type UT_AbsTemp
HV_CLASS_DEFINITION(DAmbientTemperature, double, GetUT_AbsTemp(), Fix(6, 2), Fix(0, 2), 283.1499938964844,
                    323.1499938964844, 295.1499938964844)
HV_CLASS_DEFINITION(DKelvin0, double, GetUT_AbsTemp(), Fix(4, 0), Fix(0, 0), 0, 1000, 0)
HV_CLASS_DEFINITION(DKelvin1, double, GetUT_AbsTemp(), Fix(6, 1), Fix(0, 1), 0, 1000, 0)
HV_CLASS_DEFINITION(DKelvin2, double, GetUT_AbsTemp(), Fix(7, 2), Fix(0, 2), 0, 1000, 0)
HV_CLASS_DEFINITION(DKelvin3, double, GetUT_AbsTemp(), Fix(8, 3), Fix(0, 3), 0, 1000, 0)
HV_CLASS_DEFINITION(DManifoldTemp, double, GetUT_AbsTemp(), Fix(6, 2), Fix(0, 2), 283.15, 373.15, 298.78)
HV_CLASS_DEFINITION(DManifoldTemperature, double, GetUT_AbsTemp(), Fix(7, 2), Fix(0, 2), 273.1499938964844,
                    1273.1499938964844, 293.1499938964844)
HV_CLASS_DEFINITION(DTemperature, double, GetUT_AbsTemp(), Fix(5, 2), Fix(0, 2), 10, 50, 25)

// Unit type UT_AbsTempInternalC
HV_CLASS_DEFINITION(DCelsius0, double, GetUT_AbsTempInternalC(), Fix(4, 0), Fix(0, 0), 0, 1000, 0)
HV_CLASS_DEFINITION(DKTRHeaterTemp, double, GetUT_AbsTempInternalC(), Fix(3, 0), Fix(0, 0), 20, 999.9, 30)
HV_CLASS_DEFINITION(DManifoldTemperatureDegC, double, GetUT_AbsTempInternalC(), Fix(5, 2), Fix(0, 2), 20, 50, 45)
HV_CLASS_DEFINITION(DQVTempTarget, double, GetUT_AbsTempInternalC(), Fix(3, 0), Fix(0, 0), 20, 450, 30)
HV_CLASS_DEFINITION(DSoakTemp, double, GetUT_AbsTempInternalC(), Fix(3, 0), Fix(3, 0), 20, 450, 30)
HV_CLASS_DEFINITION(DTempCHeaterDegas, double, GetUT_AbsTempInternalC(), Fix(4, 0), Fix(0, 0), 20, 400, 20)
HV_CLASS_DEFINITION(DVaporTemperature, double, GetUT_AbsTempInternalC(), Fix(4, 1), Fix(0, 1), 20, 43, 43)

// Unit type UT_AbsTempRate
HV_CLASS_DEFINITION(DHeaterRate, double, GetUT_AbsTempRate(), Fix(4, 1), Fix(0, 1), 0.1, 10, 5)
HV_CLASS_DEFINITION(DKTRampRate, double, GetUT_AbsTempRate(), Fix(4, 1), Fix(0, 1), 0.1, 10, 10)
HV_CLASS_DEFINITION(DHeatingMantleRampRate, double, GetUT_AbsTempRate(), Fix(4, 1), Fix(0, 1), 0.1, 20, 10)
HV_CLASS_DEFINITION(DOXRampRate, double, GetUT_AbsTempRate(), Fix(2, 0), Fix(2, 0), 5, 20, 10)
HV_CLASS_DEFINITION(DPrepRampRate, double, GetUT_AbsTempRate(), Fix(4, 1), Fix(0, 1), 0.1, 20, 10)
HV_CLASS_DEFINITION(DQVRampRate, double, GetUT_AbsTempRate(), Fix(4, 1), Fix(0, 1), 0.1, 10, 10)
HV_CLASS_DEFINITION(UIRampRate, unsigned short, GetUT_AbsTempRate(), Fix(2, 0), Fix(2, 0), 5, 20, 10)

// Unit type UT_AtomicArea
HV_CLASS_DEFINITION(DAdsorbateCSArea, double, GetUT_AtomicArea(), Fix(6, 3), Fix(0, 3), 0.001, 99.999, 0.162)

// Unit type UT_Density
HV_CLASS_DEFINITION(DSampleDensity, double, GetUT_Density(), Fix(6, 3), Fix(0, 3), 0, 99.999, 1)

// Unit type UT_Energy
HV_CLASS_DEFINITION(DSurfaceEnergy, double, GetUT_Energy(), Fix(7, 2), Fix(7, 2), 0, 1000, 0)

// Unit type UT_freeSpaceVolume
HV_CLASS_DEFINITION(DFreespaceVolume, double, GetUT_freeSpaceVolume(), Fix(9, 4), Fix(0, 4), 0, 9999, 1)
HV_CLASS_DEFINITION(DFreespaceVolumeCorrection, double, GetUT_freeSpaceVolume(), Fix(9, 4), Fix(0, 4), -99, 99, 0)
HV_CLASS_DEFINITION(DPortVolume, double, GetUT_freeSpaceVolume(), Fix(6, 4), Fix(0, 4), 0, 9.9999, 0)
HV_CLASS_DEFINITION(DSampleTubeVolume, double, GetUT_freeSpaceVolume(), Fix(9, 4), Fix(0, 4), 0, 9999, 1)

// Unit type UT_GasAmountAdsorbed
HV_CLASS_DEFINITION(DDoseAmount, double, GetUT_GasAmountAdsorbed(), Fix(6, 3), Fix(6, 3), 0.001, 10, 0.001)
HV_CLASS_DEFINITION(DDoseIncrement, double, GetUT_GasAmountAdsorbed(), Fix(8, 4), Fix(0, 4), 0, 999, 1)
HV_CLASS_DEFINITION(DLowPressDose, double, GetUT_GasAmountAdsorbed(), Fix(7, 4), Fix(0, 4), 0.01, 50, 0.01)
HV_CLASS_DEFINITION(DMaxVolumeInc, double, GetUT_GasAmountAdsorbed(), Fix(9, 5), Fix(0, 5), 0.001, 999, 25)
HV_CLASS_DEFINITION(DMonolayerCapacity, double, GetUT_GasAmountAdsorbed(), Fix(8, 4), Fix(0, 4), 0.0001, 999.9999, 1)
HV_CLASS_DEFINITION(DVolumeAds, double, GetUT_GasAmountAdsorbed(), Fix(10, 4), Fix(0, 4), 0, 10000, 0.0001)
HV_CLASS_DEFINITION(DVolumeAdsErr, double, GetUT_GasAmountAdsorbed(), Fix(10, 5), Fix(0, 5), -10000, 10000, 0)

// Unit type UT_GasAmountAdsorbedAbs
HV_CLASS_DEFINITION(DQuantityDosed, double, GetUT_GasAmountAdsorbedAbs(), Fix(10, 4), Fix(0, 4), 0, 10000, 0.0001)
HV_CLASS_DEFINITION(DVolAds1, double, GetUT_GasAmountAdsorbedAbs(), Fix(6, 1), Fix(0, 1), 0, 1000, 0)

// Unit type UT_GasAmountAdsorbedInv
HV_CLASS_DEFINITION(DBETTransform, double, GetUT_GasAmountAdsorbedInv(), Fix(9, 6), Fix(0, 6), 0, 99.999999, 1)
HV_CLASS_DEFINITION(DInverseVolume, double, GetUT_GasAmountAdsorbedInv(), Fix(9, 6), Fix(0, 6), 0, 99.999999, 1)

// Unit type UT_GasLnPressure
HV_CLASS_DEFINITION(DLnPressureAbs, double, GetUT_GasLnPressure(), Fix(8, 5), Fix(0, 5), -12, 7, 0)

// Unit type UT_GasLogAmountAdsorbed
HV_CLASS_DEFINITION(DLogVolumeAds, double, GetUT_GasLogAmountAdsorbed(), Fix(6, 4), Fix(0, 4), -4, 4, -4)

// Unit type UT_GasLogPressure
HV_CLASS_DEFINITION(DLogPressureAbs, double, GetUT_GasLogPressure(), Fix(7, 5), Fix(7, 5), -5, 3, 0)

// Unit type UT_GasPo
HV_CLASS_DEFINITION(DPoPressure, double, GetUT_GasPo(), Fix(10, 3), Fix(0, 3), 0.1, 999999, 760)

// Unit type UT_GasPressure
namespace {
// The one definition whose static is not const. This function hands out write access, and the
// unnamed namespace keeps it inside this file, so other code can change the definition only
// through ReplaceDefinition.
STypedNumberDef<double>& DispServoTargetDef() {
  // These are the values until the first replacement; the initializer runs once, so later calls
  // return whatever was assigned last and do not bring them back. The default fills the field
  // width exactly as 760.000. The maximum, 1000.000, needs 8 characters and is still written in
  // full, as the width of 7 is only a minimum.
  static STypedNumberDef<double> def = Make<double>(GetUT_GasPressure(), Fix(7, 3), Fix(0, 3), 0, 1000, 760);
  return def;
}
}  // namespace
// Returns the very object that ReplaceDefinition assigns to, but as const. A pointer taken from
// here before a replacement is still valid after it.
const STypedNumberDef<double>& NMCCtrlStdServoValve::DDispServoTarget::Definition() { return DispServoTargetDef(); }
// Overwrites units, formats, limits and default in place, so existing numbers show and check their
// values by the new definition from then on. Their stored values are not touched: a number holding
// 900 still holds 900 when the new maximum is 800. It then answers that it is out of range, and a
// new SetValue is needed to have a value compared with the new limits and stored.
void NMCCtrlStdServoValve::DDispServoTarget::ReplaceDefinition(const STypedNumberDef<double>& definition) {
  // The assignment copies member by member into the existing static, so the caller's definition
  // need not outlive the call. Storing a pointer to it instead would tie every number to the
  // caller's object.
  DispServoTargetDef() = definition;
}
HV_CLASS_DEFINITION(DAbsPressTolerance, double, GetUT_GasPressure(), Fix(7, 3), Fix(0, 3), 0, 760, 5)
HV_CLASS_DEFINITION(DCalibrationPressure, double, GetUT_GasPressure(), Fix(8, 3), Fix(0, 3), 0, 1000, 760)
HV_CLASS_DEFINITION(DCalManifoldPress, double, GetUT_GasPressure(), Fix(7, 2), Fix(0, 2), 600, 1000, 760)
HV_CLASS_DEFINITION(DCalPress10Torr, double, GetUT_GasPressure(), Fix(7, 4), Fix(0, 4), 8, 9.75, 9)
HV_CLASS_DEFINITION(DCalPressure1000Scale, double, GetUT_GasPressure(), Fix(7, 2), Fix(0, 2), 500, 1000, 760)
HV_CLASS_DEFINITION(DCalPressure10Scale, double, GetUT_GasPressure(), Fix(7, 4), Fix(0, 4), 5, 10, 7.6)
HV_CLASS_DEFINITION(DEvacPress, double, GetUT_GasPressure(), Fix(4, 1), Fix(0, 1), 0.5, 30, 5)
HV_DEFINITION(DiagPressureDef, GetUT_GasPressure(), Fix(7, 2), Fix(0, 2), 0, 1000, 0)
HV_CLASS_DEFINITION(DKTRCalVacuum, double, GetUT_GasPressure(), Fix(9, 4), Fix(0, 4), 0.0001, 999.9999, 0.01)
HV_CLASS_DEFINITION(DManifoldPress, double, GetUT_GasPressure(), Fix(7, 2), Fix(0, 2), 0.01, 7650, 925)
HV_CLASS_DEFINITION(DMC1000Torr, double, GetUT_GasPressure(), Fix(7, 2), Fix(0, 2), 0, 1000, 0)
HV_CLASS_DEFINITION(DMCServoTarget, double, GetUT_GasPressure(), Fix(5, 1), Fix(0, 1), 0, 925, 760)
HV_CLASS_DEFINITION(DMCServoTarget0, double, GetUT_GasPressure(), Fix(3, 0), Fix(0, 0), 0, 925, 760)
HV_CLASS_DEFINITION(DPoPress, double, GetUT_GasPressure(), Fix(10, 3), Fix(0, 3), 0.1, 999999, 760)
HV_CLASS_DEFINITION(DPress10Torr, double, GetUT_GasPressure(), Fix(7, 4), Fix(0, 4), 0, 10, 0)
HV_CLASS_DEFINITION(DPressure0, double, GetUT_GasPressure(), Fix(4, 0), Fix(0, 0), 0, 1000, 0)
HV_CLASS_DEFINITION(DPressure1, double, GetUT_GasPressure(), Fix(6, 1), Fix(0, 1), 0, 1000, 0)
HV_CLASS_DEFINITION(DPressure2, double, GetUT_GasPressure(), Fix(7, 2), Fix(0, 2), 0, 1000, 0)
HV_CLASS_DEFINITION(DPressure3, double, GetUT_GasPressure(), Fix(8, 3), Fix(0, 3), 0, 1000, 0)
HV_CLASS_DEFINITION(DPressure4, double, GetUT_GasPressure(), Fix(9, 4), Fix(0, 4), 0, 1000, 0)
HV_CLASS_DEFINITION(DPressure5, double, GetUT_GasPressure(), Fix(10, 5), Fix(0, 5), 0, 1000, 0)
HV_CLASS_DEFINITION(DPressureAbs, double, GetUT_GasPressure(), Fix(11, 6), Fix(0, 6), 0, 1000, 760)
HV_CLASS_DEFINITION(DPressureAbsFull, double, GetUT_GasPressure(), Fix(6, 0), Fix(0, 0), 0, 380000, 760)
HV_CLASS_DEFINITION(DPressureAbsHigh, double, GetUT_GasPressure(), Fix(11, 6), Fix(0, 6), 0, 7500, 760)
HV_CLASS_DEFINITION(DQVHoldPress, double, GetUT_GasPressure(), Fix(4, 0), Fix(0, 0), 1, 1000, 100)
HV_CLASS_DEFINITION(DQVUnresEvac, double, GetUT_GasPressure(), Fix(4, 1), Fix(0, 1), 0.5, 30, 5)
HV_CLASS_DEFINITION(DScrServoTarget, double, GetUT_GasPressure(), Fix(6, 1), Fix(0, 1), 0, 1100, 760)
HV_CLASS_DEFINITION(DServoTarget, double, GetUT_GasPressure(), Fix(6, 1), Fix(0, 1), 0, 1000, 760)
HV_CLASS_DEFINITION(DServoTarget3, double, GetUT_GasPressure(), Fix(8, 3), Fix(0, 3), 0, 1000, 760)
HV_CLASS_DEFINITION(DTargetPress1, double, GetUT_GasPressure(), Fix(7, 1), Fix(0, 1), 0, 1050, 925)
HV_CLASS_DEFINITION(DVacLevelStd, double, GetUT_GasPressure(), Sci(9, 2), Sci(0, 0), 1e-07, 1000, 0.01)
HV_DEFINITION(PrepVacuumTargetAltDef, GetUT_GasPressure(), Sci(8, 1), Sci(0, 1), 0.001, 1, 0.01)
HV_DEFINITION(PrepVacuumTargetDef, GetUT_GasPressure(), Sci(8, 1), Sci(0, 1), 1e-08, 1, 0.05)
HV_DEFINITION(VacLevelAltDef, GetUT_GasPressure(), Sci(9, 2), Sci(0, 0), 0.001, 1000, 0.5)

// Unit type UT_GasPressureInv
HV_CLASS_DEFINITION(DInversePressure, double, GetUT_GasPressureInv(), Fix(9, 6), Fix(0, 6), 0, 99.999999, 1)

// Unit type UT_GasPressureRate
HV_CLASS_DEFINITION(DEvacRate, double, GetUT_GasPressureRate(), Fix(5, 1), Fix(0, 1), 1, 50, 5)
HV_CLASS_DEFINITION(DQVEvacRate, double, GetUT_GasPressureRate(), Fix(4, 1), Fix(0, 1), 1, 50, 5)

// Unit type UT_GasPressureRateMin
HV_CLASS_DEFINITION(DEvacRateMin, double, GetUT_GasPressureRateMin(), Fix(5, 1), Fix(0, 1), 1, 50, 5)

// Unit type UT_GasVacLevel
HV_CLASS_DEFINITION(DQVCalVac, double, GetUT_GasVacLevel(), Fix(2, 0), Fix(0, 0), 1, 30, 1)
HV_CLASS_DEFINITION(DQVVacSet, double, GetUT_GasVacLevel(), Fix(3, 0), Fix(0, 0), 1, 500, 10)
HV_CLASS_DEFINITION(DVacSet, double, GetUT_GasVacLevel(), Fix(3, 0), Fix(0, 0), 1, 500, 10)

// Unit type UT_GraphicSize
HV_CLASS_DEFINITION(NRSDefaults::DRSBitmapHeight, double, GetUT_GraphicSize(), Fix(5, 3), Fix(0, 3), 0.1, 7.5, 0.25)
HV_CLASS_DEFINITION(NRSDefaults::DRSBitmapWidth, double, GetUT_GraphicSize(), Fix(5, 3), Fix(0, 3), 0.1, 7.5, 2)

// Unit type UT_Mass
HV_CLASS_DEFINITION(DSampleMass, double, GetUT_Mass(), Fix(8, 4), Fix(0, 4), 0.0001, 999.9999, 1)

// Unit type UT_MolarEnergy
HV_CLASS_DEFINITION(DHeatOfAdsorption, double, GetUT_MolarEnergy(), Fix(8, 3), Fix(0, 3), 0.001, 1000, 1)

// Unit type UT_Percentage
HV_CLASS_DEFINITION(DActiveGasPctConc, double, GetUT_Percentage(), Fix(7, 3), Fix(0, 3), 0, 100, 0)
HV_CLASS_DEFINITION(DPctPorosity, double, GetUT_Percentage(), Fix(9, 2), Fix(0, 2), 0, 1000, 0)

// Unit type UT_RelativePressure
HV_CLASS_DEFINITION(DPressureAlphaS, double, GetUT_RelativePressure(), Fix(11, 9), Fix(0, 9), 1e-09, 1, 1)
HV_CLASS_DEFINITION(DPressureRel, double, GetUT_RelativePressure(), Fix(11, 9), Fix(0, 9), 0, 1, 1)

// Unit type UT_RelTemp
HV_CLASS_DEFINITION(DTemperatureDifferenceCelcius, double, GetUT_RelTemp(), Fix(6, 3), Fix(6, 3), -10, 10, 0)

// Unit type UT_SmallLength
HV_CLASS_DEFINITION(DHardSphereDiameter, double, GetUT_SmallLength(), Fix(4, 1), Fix(0, 1), 1, 10, 3.86)
HV_CLASS_DEFINITION(DLength, double, GetUT_SmallLength(), Fix(8, 4), Fix(0, 4), 0, 100, 1)
HV_CLASS_DEFINITION(DMolecularDiameter, double, GetUT_SmallLength(), Fix(9, 3), Fix(0, 3), 1, 99999.999, 1)
HV_CLASS_DEFINITION(DNanoparticleSize, double, GetUT_SmallLength(), Fix(8, 3), Fix(0, 3), 0, 9999.999, 10)
HV_CLASS_DEFINITION(DPoreWidth, double, GetUT_SmallLength(), Fix(8, 2), Fix(8, 2), 0.01, 10000, 0.01)
HV_CLASS_DEFINITION(DPoreWidth3, double, GetUT_SmallLength(), Fix(9, 3), Fix(0, 3), 1, 99999.999, 1)
HV_CLASS_DEFINITION(DThickness, double, GetUT_SmallLength(), Fix(8, 4), Fix(0, 4), 0, 100, 1)

// Unit type UT_SurfaceArea
HV_CLASS_DEFINITION(DDFTSurfaceArea, double, GetUT_SurfaceArea(), Fix(8, 3), Fix(8, 3), 0, 2000, 0)
HV_CLASS_DEFINITION(DSurfaceArea, double, GetUT_SurfaceArea(), Fix(9, 4), Fix(0, 4), 0.0001, 9999.9999, 1)
HV_CLASS_DEFINITION(DSurfaceArea0, double, GetUT_SurfaceArea(), Fix(9, 4), Fix(0, 4), 0, 9999.9999, 0)
HV_DEFINITION(SpcSurfaceAreaDef, GetUT_SurfaceArea(), Fix(11, 6), Fix(0, 6), 1e-06, 9999.999999, 1)

// Unit type UT_Time_Hours
HV_CLASS_DEFINITION(DEvacuationTime, double, GetUT_Time_Hours(), Fix(6, 2), Fix(0, 2), 0, 999.99, 0.1)

// Unit type UT_Time_Minutes
HV_CLASS_DEFINITION(DPoMeasurementInterval, double, GetUT_Time_Minutes(), Fix(5, 0), Fix(5, 0), 1, 30000, 120)
HV_CLASS_DEFINITION(DQVEvacTime, double, GetUT_Time_Minutes(), Fix(5, 0), Fix(0, 0), 0, 99999, 10)
HV_CLASS_DEFINITION(DScrKTRTimeMin, double, GetUT_Time_Minutes(), Fix(8, 2), Fix(0, 2), 0.01, 71582.78, 1)
HV_CLASS_DEFINITION(UISoakTime, unsigned short, GetUT_Time_Minutes(), Fix(5, 0), Fix(5, 0), 0, 10000, 10)

// Unit type UT_Time_Seconds
HV_CLASS_DEFINITION(DEquilibrationInterval, double, GetUT_Time_Seconds(), Fix(5, 0), Fix(5, 0), 1, 10000, 5)
HV_CLASS_DEFINITION(DHighPressureEquilDelay, double, GetUT_Time_Seconds(), Fix(5, 0), Fix(0, 0), 1, 10000, 600)
HV_CLASS_DEFINITION(DOutgasDuration, double, GetUT_Time_Seconds(), Fix(5, 0), Fix(5, 0), 60, 99999, 180)
HV_CLASS_DEFINITION(DScrKTRTimeSec, double, GetUT_Time_Seconds(), Fix(8, 2), Fix(0, 2), 0.01, 99999.99, 1)
HV_CLASS_DEFINITION(UIEquilibrationInterval, unsigned short, GetUT_Time_Seconds(), Fix(5, 0), Fix(5, 0), 1, 10000, 5)

// Unit type UT_Volume
HV_CLASS_DEFINITION(DDFTPoreVolume, double, GetUT_Volume(), Fix(8, 5), Fix(8, 5), 0, 10, 0)
HV_CLASS_DEFINITION(DPoreVolume, double, GetUT_Volume(), Fix(9, 6), Fix(0, 6), 0, 99.999999, 1)
HV_DEFINITION(SpcVolumeDef, GetUT_Volume(), Fix(10, 4), Fix(10, 4), 0, 10, 0)

// Unit type UT_Volume_cm
HV_CLASS_DEFINITION(DKrVolume, double, GetUT_Volume_cm(), Fix(7, 4), Fix(0, 4), 2, 12, 7)
HV_CLASS_DEFINITION(DRefVolume, double, GetUT_Volume_cm(), Fix(8, 4), Fix(0, 4), 1, 100, 50)
HV_CLASS_DEFINITION(DSysVolume, double, GetUT_Volume_cm(), Fix(7, 4), Fix(0, 4), 10, 25, 18)

// UT_GasPressure followed by UT_GasAmountAdsorbedInv
HV_CLASS_DEFINITION(DLangmuirTransform, double, GetUT_GasPressure().Compose(GetUT_GasAmountAdsorbedInv()), Fix(9, 3),
                    Fix(0, 3), 0, 99999.999, 1)

// UT_SmallLength followed by UT_BJHPoreDim
HV_CLASS_DEFINITION(DPoreSize, double, GetUT_SmallLength().Compose(GetUT_BJHPoreDim()), Fix(9, 3), Fix(0, 3), 1,
                    99999.999, 1)

// No units
HV_CLASS_DEFINITION(NDFTRegularization::DRegParam, double, CUnitList(), Fix(8, 5), Fix(8, 5), 0, 10, 0)
HV_CLASS_DEFINITION(DAdsorbateMolWeight, double, CUnitList(), Fix(7, 2), Fix(0, 2), 2, 1000, 28.01)
HV_CLASS_DEFINITION(DAlphaS, double, CUnitList(), Fix(9, 4), Fix(0, 4), 0, 1000, 1)
HV_CLASS_DEFINITION(DDCF, double, CUnitList(), Fix(9, 7), Fix(0, 7), 1e-07, 1, 0.0015468)
HV_CLASS_DEFINITION(DDFTVolRelError, double, CUnitList(), Fix(10, 6), Fix(10, 6), -9.999999, 9.999999, 0)
HV_CLASS_DEFINITION(DGeneric, double, CUnitList(), Fix(11, 4), Fix(0, 4), -10000, 10000, 0)
HV_CLASS_DEFINITION(DGeneric0, double, CUnitList(), Fix(12, 0), Fix(0, 0), 2.2250738585072014e-308,
                    1.7976931348623157e308, 0)
HV_CLASS_DEFINITION(DGeneric1, double, CUnitList(), Fix(12, 1), Fix(0, 1), 2.2250738585072014e-308,
                    1.7976931348623157e308, 0)
HV_CLASS_DEFINITION(DGeneric4, double, CUnitList(), Fix(12, 4), Fix(0, 4), 2.2250738585072014e-308,
                    1.7976931348623157e308, 0)
HV_CLASS_DEFINITION(DGeneric6, double, CUnitList(), Fix(12, 6), Fix(0, 6), 2.2250738585072014e-308,
                    1.7976931348623157e308, 0)
HV_CLASS_DEFINITION(DHKEnteredIP, double, CUnitList(), Sci(10, 3), Sci(10, 3), 1e-46, 9.99e-40, 1e-43)
HV_CLASS_DEFINITION(DHKParamDensity, double, CUnitList(), Sci(10, 3), Sci(10, 3), 1e13, 9.99e15, 1e14)
HV_CLASS_DEFINITION(DHKParamMagSuscept, double, CUnitList(), Sci(10, 3), Sci(10, 3), 1e-30, 9.99e-28, 1e-29)
HV_CLASS_DEFINITION(DHKParamPolar, double, CUnitList(), Sci(10, 3), Sci(10, 3), 1e-25, 9.99e-23, 1e-24)
HV_CLASS_DEFINITION(DMaxDecants, double, CUnitList(), Fix(2, 0), Fix(0, 0), 0, 6, 6)
HV_CLASS_DEFINITION(DMFCGasConstant, double, CUnitList(), Fix(5, 3), Fix(0, 3), 0.01, 2, 1)
HV_CLASS_DEFINITION(DNonIdeality, double, CUnitList(), Fix(10, 7), Fix(0, 7), -1, 1, 6.2e-05)
HV_CLASS_DEFINITION(DNSigma, double, CUnitList(), Fix(3, 1), Fix(0, 1), 0, 9, 3)
HV_CLASS_DEFINITION(DPressure, double, CUnitList(), Fix(9, 2), Fix(0, 2), 0, 1000, 760)
HV_CLASS_DEFINITION(DRefTemp, double, CUnitList(), Fix(6, 2), Fix(0, 2), -10, 50, 0)
HV_CLASS_DEFINITION(DRepeatInt, double, CUnitList(), Fix(3, 0), Fix(0, 0), 1, 50, 1)
HV_CLASS_DEFINITION(DScrK614Slope, double, CUnitList(), Fix(10, 6), Fix(10, 6), 1e-06, 500, 100)
HV_CLASS_DEFINITION(DScrK614WaitPressure, double, CUnitList(), Fix(10, 6), Fix(10, 6), 1, 900, 760)
HV_CLASS_DEFINITION(DScrKTRInterval, double, CUnitList(), Fix(8, 2), Fix(0, 2), 1, 1000, 1)
HV_CLASS_DEFINITION(DScrKTRMantleNum, double, CUnitList(), Fix(1, 0), Fix(0, 0), 1, 6, 1)
HV_CLASS_DEFINITION(DScrKTRPressSlope, double, CUnitList(), Fix(10, 6), Fix(0, 6), 1e-06, 500, 1)
HV_CLASS_DEFINITION(DScrKTRStablePoints, double, CUnitList(), Fix(4, 0), Fix(0, 0), 11, 99, 11)
HV_CLASS_DEFINITION(DScrKTRTempSlope, double, CUnitList(), Fix(4, 1), Fix(0, 1), 0.1, 50, 1)
HV_CLASS_DEFINITION(DScrTime, double, CUnitList(), Fix(8, 2), Fix(8, 2), 0.01, 99999.99, 1)
HV_CLASS_DEFINITION(DThermalConductivity, double, CUnitList(), Fix(6, 2), Fix(0, 2), 0.01, 100, 1)
HV_CLASS_DEFINITION(DVaporParamA, double, CUnitList(), Fix(9, 4), Fix(0, 4), 0, 9999.9999, 0)
HV_CLASS_DEFINITION(DVaporParamB, double, CUnitList(), Fix(9, 4), Fix(0, 4), 0, 9999.9999, 0)
HV_CLASS_DEFINITION(DVaporParamC, double, CUnitList(), Fix(9, 4), Fix(0, 4), -400, 0, 0)
HV_CLASS_DEFINITION(IMSIntensity, short, CUnitList(), Fix(4, 0), Fix(0, 0), 0, 9999, 9999)
HV_CLASS_DEFINITION(IMSMZRatio, short, CUnitList(), Fix(3, 0), Fix(0, 0), 1, 999, 1)
HV_DEFINITION(SpcValue3Def, CUnitList(), Fix(10, 3), Fix(10, 3), 0, 10, 0)
HV_DEFINITION(SpcValue6Def, CUnitList(), Fix(10, 6), Fix(10, 6), 1, 900, 760)
HV_DEFINITION(SpcValue7Def, CUnitList(), Fix(9, 7), Fix(9, 7), 0, 9.9999999, 0)
HV_DEFINITION(SpcValue9Def, CUnitList(), Fix(12, 9), Fix(0, 9), 2.2250738585072014e-308, 1.7976931348623157e308, 0)
HV_CLASS_DEFINITION(UCalRepeatCount, unsigned short, CUnitList(), Fix(1, 0), Fix(1, 0), 1, 9, 3)
HV_CLASS_DEFINITION(UINQuantityAdsPoints, unsigned short, CUnitList(), Fix(4, 0), Fix(4, 0), 2, 1000, 10)

TFormattedNumeric<double> MakePrepVacuumTarget(bool alternative) {
  // Must stay a reference, because the number made from it keeps its address; a local copy would
  // be gone when the function returns. The two definitions share unit, formats and the maximum of
  // 1, but the alternative one starts at 0.001 and the standard one at 1e-08. A value of 1e-05 is
  // thus in range for the standard definition and out of range for the alternative.
  const STypedNumberDef<double>& def = alternative ? PrepVacuumTargetAltDef() : PrepVacuumTargetDef();
  // The constructor without a value takes the definition's default, so the number starts at 0.01
  // with the alternative definition and at 0.05 with the standard one, in internal units.
  return TFormattedNumeric<double>(&def);
}

// Works as MakePrepVacuumTarget does, with another pair of definitions. The choice is made once,
// when the number is created; a number that should follow a later change of the flag has to be
// made anew.
TFormattedNumeric<double> MakeStandardVacuumLevel(bool alternative) {
  // One definition comes from a free function and the other from a class, but both functions
  // return the same reference type, so the choice makes no copy. Formats and the maximum of 1000
  // agree. The minimum is 0.001 for the alternative and 1e-07 for the standard definition, which
  // decides whether a small value such as 1e-05 is in range.
  const STypedNumberDef<double>& def = alternative ? VacLevelAltDef() : DVacLevelStd::Definition();
  // Starts at 0.5 or at 0.01. The text format has no mantissa decimals, so without a unit
  // conversion these read 5e-01 and 1e-02, while the field shows 5.00e-01 and 1.00e-02, each with
  // one blank in front.
  return TFormattedNumeric<double>(&def);
}

namespace {

// Takes the definition functions as a pack of pointers, since their return types differ between
// double, short and unsigned short definitions and no single array could hold them. The comma fold
// calls them from left to right and drops the returned references; the calls matter only because
// each makes its function's local static. They run while the program's static objects are being
// set up, so the functions that supply the unit lists must already work at that stage, whatever
// order the files are initialized in.
template <typename... F>
bool BuildAll(F... definition) {
  (definition(), ...);
  // The result only gives kBuilt an initializer, which is what makes the calls happen. Nothing
  // reads kBuilt afterwards, hence its maybe_unused mark; removing it as unused would put off each
  // definition to its first use.
  return true;
}

// Every definition exists before the main function runs.
[[maybe_unused]] const bool kBuilt = BuildAll(
    &DBathTemp::Definition, &DPsatTemperature::Definition, &DAmbientTemperature::Definition, &DKelvin0::Definition,
    &DKelvin1::Definition, &DKelvin2::Definition, &DKelvin3::Definition, &DManifoldTemp::Definition,
    &DManifoldTemperature::Definition, &DTemperature::Definition, &DCelsius0::Definition, &DKTRHeaterTemp::Definition,
    &DManifoldTemperatureDegC::Definition, &DQVTempTarget::Definition, &DSoakTemp::Definition,
    &DTempCHeaterDegas::Definition, &DVaporTemperature::Definition, &DHeaterRate::Definition,
    &DHeatingMantleRampRate::Definition, &DKTRampRate::Definition, &DOXRampRate::Definition, &DPrepRampRate::Definition,
    &DQVRampRate::Definition, &UIRampRate::Definition, &DAdsorbateCSArea::Definition, &DSampleDensity::Definition,
    &DSurfaceEnergy::Definition, &DFreespaceVolume::Definition, &DFreespaceVolumeCorrection::Definition,
    &DPortVolume::Definition, &DSampleTubeVolume::Definition, &DDoseAmount::Definition, &DDoseIncrement::Definition,
    &DLowPressDose::Definition, &DMaxVolumeInc::Definition, &DMonolayerCapacity::Definition, &DVolumeAds::Definition,
    &DVolumeAdsErr::Definition, &DQuantityDosed::Definition, &DVolAds1::Definition, &DBETTransform::Definition,
    &DInverseVolume::Definition, &DLnPressureAbs::Definition, &DLogVolumeAds::Definition, &DLogPressureAbs::Definition,
    &DPoPressure::Definition, &NMCCtrlStdServoValve::DDispServoTarget::Definition, &DAbsPressTolerance::Definition,
    &DCalibrationPressure::Definition, &DCalManifoldPress::Definition, &DCalPress10Torr::Definition,
    &DCalPressure1000Scale::Definition, &DCalPressure10Scale::Definition, &DEvacPress::Definition, &DiagPressureDef,
    &DKTRCalVacuum::Definition, &DManifoldPress::Definition, &DMC1000Torr::Definition, &DMCServoTarget::Definition,
    &DMCServoTarget0::Definition, &DPoPress::Definition, &DPress10Torr::Definition, &DPressure0::Definition,
    &DPressure1::Definition, &DPressure2::Definition, &DPressure3::Definition, &DPressure4::Definition,
    &DPressure5::Definition, &DPressureAbs::Definition, &DPressureAbsFull::Definition, &DPressureAbsHigh::Definition,
    &DQVHoldPress::Definition, &DQVUnresEvac::Definition, &DScrServoTarget::Definition, &DServoTarget::Definition,
    &DServoTarget3::Definition, &DTargetPress1::Definition, &DVacLevelStd::Definition, &PrepVacuumTargetAltDef,
    &PrepVacuumTargetDef, &VacLevelAltDef, &DInversePressure::Definition, &DEvacRate::Definition,
    &DQVEvacRate::Definition, &DEvacRateMin::Definition, &DQVCalVac::Definition, &DQVVacSet::Definition,
    &DVacSet::Definition, &NRSDefaults::DRSBitmapHeight::Definition, &NRSDefaults::DRSBitmapWidth::Definition,
    &DSampleMass::Definition, &DHeatOfAdsorption::Definition, &DActiveGasPctConc::Definition, &DPctPorosity::Definition,
    &DPressureAlphaS::Definition, &DPressureRel::Definition, &DTemperatureDifferenceCelcius::Definition,
    &DHardSphereDiameter::Definition, &DLength::Definition, &DMolecularDiameter::Definition,
    &DNanoparticleSize::Definition, &DPoreWidth::Definition, &DPoreWidth3::Definition, &DThickness::Definition,
    &DDFTSurfaceArea::Definition, &DSurfaceArea::Definition, &DSurfaceArea0::Definition, &SpcSurfaceAreaDef,
    &DEvacuationTime::Definition, &DPoMeasurementInterval::Definition, &DQVEvacTime::Definition,
    &DScrKTRTimeMin::Definition, &UISoakTime::Definition, &DEquilibrationInterval::Definition,
    &DHighPressureEquilDelay::Definition, &DOutgasDuration::Definition, &DScrKTRTimeSec::Definition,
    &UIEquilibrationInterval::Definition, &DDFTPoreVolume::Definition, &DPoreVolume::Definition, &SpcVolumeDef,
    &DKrVolume::Definition, &DRefVolume::Definition, &DSysVolume::Definition, &DLangmuirTransform::Definition,
    &DPoreSize::Definition, &NDFTRegularization::DRegParam::Definition, &DAdsorbateMolWeight::Definition,
    &DAlphaS::Definition, &DDCF::Definition, &DDFTVolRelError::Definition, &DGeneric::Definition,
    &DGeneric0::Definition, &DGeneric1::Definition, &DGeneric4::Definition, &DGeneric6::Definition,
    &DHKEnteredIP::Definition, &DHKParamDensity::Definition, &DHKParamMagSuscept::Definition,
    &DHKParamPolar::Definition, &DMaxDecants::Definition, &DMFCGasConstant::Definition, &DNonIdeality::Definition,
    &DNSigma::Definition, &DPressure::Definition, &DRefTemp::Definition, &DRepeatInt::Definition,
    &DScrK614Slope::Definition, &DScrK614WaitPressure::Definition, &DScrKTRInterval::Definition,
    &DScrKTRMantleNum::Definition, &DScrKTRPressSlope::Definition, &DScrKTRStablePoints::Definition,
    &DScrKTRTempSlope::Definition, &DScrTime::Definition, &DThermalConductivity::Definition, &DVaporParamA::Definition,
    &DVaporParamB::Definition, &DVaporParamC::Definition, &IMSIntensity::Definition, &IMSMZRatio::Definition,
    &SpcValue3Def, &SpcValue6Def, &SpcValue7Def, &SpcValue9Def, &UCalRepeatCount::Definition,
    &UINQuantityAdsPoints::Definition);

}  // namespace
