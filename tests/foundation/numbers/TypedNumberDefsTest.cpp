/*
 * Compares the program's number definitions with a table of expected units, formats, limits and
 * defaults, then tests how values behave when unit selections or ranges change. A table row
 * carries a function pointer; calling it returns an SActual read from the definition and, where
 * there is a class, from a new object. ExpectedUnits and ExpectedKind work out the other side from
 * the row's text. Unit selections, number locale and definitions are shared by the whole process,
 * so the fixture resets the first two around its tests, and a test that replaces a definition must
 * put it back.
 */
#include <cfloat>
#include <map>
#include <set>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/text/Locale.h"

namespace {

// Names the value type at run time, so that one table can hold double, unsigned short and short
// rows side by side.
enum EKind { kDouble, kUShort, kShort };

// Maps a value type to its EKind at compile time. Whatever is neither double nor unsigned short
// counts as kShort, so a class with another value type would be reported as short until it gets a
// branch of its own.
template <typename T>
constexpr EKind KindOf() {
  if constexpr (std::is_same_v<T, double>)
    return kDouble;
  else if constexpr (std::is_same_v<T, unsigned short>)
    return kUShort;
  else
    return kShort;
}

// What the program holds for one row: its definition, and what a new object of its class carries.
struct SActual {
  // Points at the program's own definition and not at a copy, so the address can tell whether two
  // rows share one definition.
  const CTypedNumberDefBase* def;
  EKind kind;
  // Integer limits are widened to double, which holds any short or unsigned short exactly, so they
  // can be compared without a tolerance.
  double minimum, maximum, defaultValue;
  // An untyped address fits definitions of any value type. Comparing it with def works as long as
  // the CTypedNumberDefBase part sits at the start of the definition.
  const void* objectDef;
  double objectValue;
};

// Reads a row's data from class C, which needs a static Definition(), a default constructor,
// GetValue() and GetDefinitionPtr(). An instantiation is an ordinary function without parameters,
// so its address fits SRow::actual.
template <typename C>
SActual ActualOf() {
  const auto& d = C::Definition();
  // Neither a value nor a definition is passed, so whatever the object carries was chosen by its
  // class.
  C object;
  using T = std::remove_cvref_t<decltype(object.GetValue())>;
  // T has lost its const and reference. Otherwise std::is_same_v would not match, and a double
  // returned by reference would be reported as kShort.
  return {&d,
          KindOf<T>(),
          double(d.minimum),
          double(d.maximum),
          double(d.defaultValue),
          object.GetDefinitionPtr(),
          double(object.GetValue())};
}

// The counterpart of ActualOf for definitions reached through a function and not through a class.
// The function is a template argument and not a parameter, so that the instantiation keeps the
// signature SRow::actual expects.
template <const STypedNumberDef<double>& (*F)()>
SActual ActualOfDef() {
  const auto& d = F();
  // With no class to construct, the definition takes the object's place. For such rows the two
  // object checks of the table test compare the definition with itself.
  return {&d, kDouble, d.minimum, d.maximum, d.defaultValue, &d, d.defaultValue};
}

// The expected part of an SNumberFormat that differs between rows. Fields without a column here
// are compared with 0 in ExpectFormat.
struct SFormat {
  int width, decimals, notation;
};

// One expected definition. The name is more than a label for failure messages: ExpectedKind
// derives the value type from it, so a mistyped name can fail a row whose numbers are right.
struct SRow {
  const char* name;
  const char* unit;      // empty for no units
  const char* compound;  // second unit type of a compound unit
  // Compared with fieldFormat and textFormat. The text width is often 0 where the field has one,
  // as in {7, 3, 0} beside {0, 3, 0}.
  SFormat field, text;
  // Compared for exact equality, so a literal needs enough digits to give the same double as the
  // definition.
  double minimum, maximum, defaultValue;
  // A pointer and not a result, so the definitions are read when the test runs and not while this
  // table is being initialised.
  SActual (*actual)();
};

// Rows are grouped by unit name; the two compound ones and then those without units follow. A new
// row changes the expected count of 166, and the integer count too if its values are not double; a
// unit used for the first time needs an entry in UnitByName. Limits such as 283.1499938964844 are
// the single-precision 283.15f widened to double, and 2.2250738585072014e-308 is DBL_MIN.
const SRow kTable[] = {
    {"DBathTemp", "UT_AbsAnlTemp", "", {7, 3, 0}, {0, 3, 0}, 0, 999, 77.3, ActualOf<DBathTemp>},
    {"DPsatTemperature", "UT_AbsAnlTemp", "", {6, 2, 0}, {0, 2, 0}, 0, 999, 0, ActualOf<DPsatTemperature>},
    {"DAmbientTemperature",
     "UT_AbsTemp",
     "",
     {6, 2, 0},
     {0, 2, 0},
     283.1499938964844,
     323.1499938964844,
     295.1499938964844,
     ActualOf<DAmbientTemperature>},
    {"DKelvin0", "UT_AbsTemp", "", {4, 0, 0}, {0, 0, 0}, 0, 1000, 0, ActualOf<DKelvin0>},
    {"DKelvin1", "UT_AbsTemp", "", {6, 1, 0}, {0, 1, 0}, 0, 1000, 0, ActualOf<DKelvin1>},
    {"DKelvin2", "UT_AbsTemp", "", {7, 2, 0}, {0, 2, 0}, 0, 1000, 0, ActualOf<DKelvin2>},
    {"DKelvin3", "UT_AbsTemp", "", {8, 3, 0}, {0, 3, 0}, 0, 1000, 0, ActualOf<DKelvin3>},
    {"DManifoldTemp", "UT_AbsTemp", "", {6, 2, 0}, {0, 2, 0}, 283.15, 373.15, 298.78, ActualOf<DManifoldTemp>},
    {"DManifoldTemperature",
     "UT_AbsTemp",
     "",
     {7, 2, 0},
     {0, 2, 0},
     273.1499938964844,
     1273.1499938964844,
     293.1499938964844,
     ActualOf<DManifoldTemperature>},
    {"DTemperature", "UT_AbsTemp", "", {5, 2, 0}, {0, 2, 0}, 10, 50, 25, ActualOf<DTemperature>},
    {"DCelsius0", "UT_AbsTempInternalC", "", {4, 0, 0}, {0, 0, 0}, 0, 1000, 0, ActualOf<DCelsius0>},
    {"DKTRHeaterTemp", "UT_AbsTempInternalC", "", {3, 0, 0}, {0, 0, 0}, 20, 999.9, 30, ActualOf<DKTRHeaterTemp>},
    {"DManifoldTemperatureDegC",
     "UT_AbsTempInternalC",
     "",
     {5, 2, 0},
     {0, 2, 0},
     20,
     50,
     45,
     ActualOf<DManifoldTemperatureDegC>},
    {"DQVTempTarget", "UT_AbsTempInternalC", "", {3, 0, 0}, {0, 0, 0}, 20, 450, 30, ActualOf<DQVTempTarget>},
    {"DSoakTemp", "UT_AbsTempInternalC", "", {3, 0, 0}, {3, 0, 0}, 20, 450, 30, ActualOf<DSoakTemp>},
    {"DTempCHeaterDegas", "UT_AbsTempInternalC", "", {4, 0, 0}, {0, 0, 0}, 20, 400, 20, ActualOf<DTempCHeaterDegas>},
    {"DVaporTemperature", "UT_AbsTempInternalC", "", {4, 1, 0}, {0, 1, 0}, 20, 43, 43, ActualOf<DVaporTemperature>},
    {"DHeaterRate", "UT_AbsTempRate", "", {4, 1, 0}, {0, 1, 0}, 0.1, 10, 5, ActualOf<DHeaterRate>},
    {"DHeatingMantleRampRate",
     "UT_AbsTempRate",
     "",
     {4, 1, 0},
     {0, 1, 0},
     0.1,
     20,
     10,
     ActualOf<DHeatingMantleRampRate>},
    {"DOXRampRate", "UT_AbsTempRate", "", {2, 0, 0}, {2, 0, 0}, 5, 20, 10, ActualOf<DOXRampRate>},
    {"DPrepRampRate", "UT_AbsTempRate", "", {4, 1, 0}, {0, 1, 0}, 0.1, 20, 10, ActualOf<DPrepRampRate>},
    {"DQVRampRate", "UT_AbsTempRate", "", {4, 1, 0}, {0, 1, 0}, 0.1, 10, 10, ActualOf<DQVRampRate>},
    {"UIRampRate", "UT_AbsTempRate", "", {2, 0, 0}, {2, 0, 0}, 5, 20, 10, ActualOf<UIRampRate>},
    {"DAdsorbateCSArea", "UT_AtomicArea", "", {6, 3, 0}, {0, 3, 0}, 0.001, 99.999, 0.162, ActualOf<DAdsorbateCSArea>},
    {"DSampleDensity", "UT_Density", "", {6, 3, 0}, {0, 3, 0}, 0, 99.999, 1, ActualOf<DSampleDensity>},
    {"DSurfaceEnergy", "UT_Energy", "", {7, 2, 0}, {7, 2, 0}, 0, 1000, 0, ActualOf<DSurfaceEnergy>},
    {"DFreespaceVolume", "UT_freeSpaceVolume", "", {9, 4, 0}, {0, 4, 0}, 0, 9999, 1, ActualOf<DFreespaceVolume>},
    {"DFreespaceVolumeCorrection",
     "UT_freeSpaceVolume",
     "",
     {9, 4, 0},
     {0, 4, 0},
     -99,
     99,
     0,
     ActualOf<DFreespaceVolumeCorrection>},
    {"DPortVolume", "UT_freeSpaceVolume", "", {6, 4, 0}, {0, 4, 0}, 0, 9.9999, 0, ActualOf<DPortVolume>},
    {"DSampleTubeVolume", "UT_freeSpaceVolume", "", {9, 4, 0}, {0, 4, 0}, 0, 9999, 1, ActualOf<DSampleTubeVolume>},
    {"DDoseAmount", "UT_GasAmountAdsorbed", "", {6, 3, 0}, {6, 3, 0}, 0.001, 10, 0.001, ActualOf<DDoseAmount>},
    {"DDoseIncrement", "UT_GasAmountAdsorbed", "", {8, 4, 0}, {0, 4, 0}, 0, 999, 1, ActualOf<DDoseIncrement>},
    {"DLowPressDose", "UT_GasAmountAdsorbed", "", {7, 4, 0}, {0, 4, 0}, 0.01, 50, 0.01, ActualOf<DLowPressDose>},
    {"DMaxVolumeInc", "UT_GasAmountAdsorbed", "", {9, 5, 0}, {0, 5, 0}, 0.001, 999, 25, ActualOf<DMaxVolumeInc>},
    {"DMonolayerCapacity",
     "UT_GasAmountAdsorbed",
     "",
     {8, 4, 0},
     {0, 4, 0},
     0.0001,
     999.9999,
     1,
     ActualOf<DMonolayerCapacity>},
    {"DVolumeAds", "UT_GasAmountAdsorbed", "", {10, 4, 0}, {0, 4, 0}, 0, 10000, 0.0001, ActualOf<DVolumeAds>},
    {"DVolumeAdsErr", "UT_GasAmountAdsorbed", "", {10, 5, 0}, {0, 5, 0}, -10000, 10000, 0, ActualOf<DVolumeAdsErr>},
    {"DQuantityDosed",
     "UT_GasAmountAdsorbedAbs",
     "",
     {10, 4, 0},
     {0, 4, 0},
     0,
     10000,
     0.0001,
     ActualOf<DQuantityDosed>},
    {"DVolAds1", "UT_GasAmountAdsorbedAbs", "", {6, 1, 0}, {0, 1, 0}, 0, 1000, 0, ActualOf<DVolAds1>},
    {"DBETTransform", "UT_GasAmountAdsorbedInv", "", {9, 6, 0}, {0, 6, 0}, 0, 99.999999, 1, ActualOf<DBETTransform>},
    {"DInverseVolume", "UT_GasAmountAdsorbedInv", "", {9, 6, 0}, {0, 6, 0}, 0, 99.999999, 1, ActualOf<DInverseVolume>},
    {"DLnPressureAbs", "UT_GasLnPressure", "", {8, 5, 0}, {0, 5, 0}, -12, 7, 0, ActualOf<DLnPressureAbs>},
    {"DLogVolumeAds", "UT_GasLogAmountAdsorbed", "", {6, 4, 0}, {0, 4, 0}, -4, 4, -4, ActualOf<DLogVolumeAds>},
    {"DLogPressureAbs", "UT_GasLogPressure", "", {7, 5, 0}, {7, 5, 0}, -5, 3, 0, ActualOf<DLogPressureAbs>},
    {"DPoPressure", "UT_GasPo", "", {10, 3, 0}, {0, 3, 0}, 0.1, 999999, 760, ActualOf<DPoPressure>},
    {"NMCCtrlStdServoValve::DDispServoTarget",
     "UT_GasPressure",
     "",
     {7, 3, 0},
     {0, 3, 0},
     0,
     1000,
     760,
     ActualOf<NMCCtrlStdServoValve::DDispServoTarget>},
    {"DAbsPressTolerance", "UT_GasPressure", "", {7, 3, 0}, {0, 3, 0}, 0, 760, 5, ActualOf<DAbsPressTolerance>},
    {"DCalibrationPressure", "UT_GasPressure", "", {8, 3, 0}, {0, 3, 0}, 0, 1000, 760, ActualOf<DCalibrationPressure>},
    {"DCalManifoldPress", "UT_GasPressure", "", {7, 2, 0}, {0, 2, 0}, 600, 1000, 760, ActualOf<DCalManifoldPress>},
    {"DCalPress10Torr", "UT_GasPressure", "", {7, 4, 0}, {0, 4, 0}, 8, 9.75, 9, ActualOf<DCalPress10Torr>},
    {"DCalPressure1000Scale",
     "UT_GasPressure",
     "",
     {7, 2, 0},
     {0, 2, 0},
     500,
     1000,
     760,
     ActualOf<DCalPressure1000Scale>},
    {"DCalPressure10Scale", "UT_GasPressure", "", {7, 4, 0}, {0, 4, 0}, 5, 10, 7.6, ActualOf<DCalPressure10Scale>},
    {"DEvacPress", "UT_GasPressure", "", {4, 1, 0}, {0, 1, 0}, 0.5, 30, 5, ActualOf<DEvacPress>},
    {"DiagPressureDef", "UT_GasPressure", "", {7, 2, 0}, {0, 2, 0}, 0, 1000, 0, ActualOfDef<&DiagPressureDef>},
    {"DKTRCalVacuum", "UT_GasPressure", "", {9, 4, 0}, {0, 4, 0}, 0.0001, 999.9999, 0.01, ActualOf<DKTRCalVacuum>},
    {"DManifoldPress", "UT_GasPressure", "", {7, 2, 0}, {0, 2, 0}, 0.01, 7650, 925, ActualOf<DManifoldPress>},
    {"DMC1000Torr", "UT_GasPressure", "", {7, 2, 0}, {0, 2, 0}, 0, 1000, 0, ActualOf<DMC1000Torr>},
    {"DMCServoTarget", "UT_GasPressure", "", {5, 1, 0}, {0, 1, 0}, 0, 925, 760, ActualOf<DMCServoTarget>},
    {"DMCServoTarget0", "UT_GasPressure", "", {3, 0, 0}, {0, 0, 0}, 0, 925, 760, ActualOf<DMCServoTarget0>},
    {"DPoPress", "UT_GasPressure", "", {10, 3, 0}, {0, 3, 0}, 0.1, 999999, 760, ActualOf<DPoPress>},
    {"DPress10Torr", "UT_GasPressure", "", {7, 4, 0}, {0, 4, 0}, 0, 10, 0, ActualOf<DPress10Torr>},
    {"DPressure0", "UT_GasPressure", "", {4, 0, 0}, {0, 0, 0}, 0, 1000, 0, ActualOf<DPressure0>},
    {"DPressure1", "UT_GasPressure", "", {6, 1, 0}, {0, 1, 0}, 0, 1000, 0, ActualOf<DPressure1>},
    {"DPressure2", "UT_GasPressure", "", {7, 2, 0}, {0, 2, 0}, 0, 1000, 0, ActualOf<DPressure2>},
    {"DPressure3", "UT_GasPressure", "", {8, 3, 0}, {0, 3, 0}, 0, 1000, 0, ActualOf<DPressure3>},
    {"DPressure4", "UT_GasPressure", "", {9, 4, 0}, {0, 4, 0}, 0, 1000, 0, ActualOf<DPressure4>},
    {"DPressure5", "UT_GasPressure", "", {10, 5, 0}, {0, 5, 0}, 0, 1000, 0, ActualOf<DPressure5>},
    {"DPressureAbs", "UT_GasPressure", "", {11, 6, 0}, {0, 6, 0}, 0, 1000, 760, ActualOf<DPressureAbs>},
    {"DPressureAbsFull", "UT_GasPressure", "", {6, 0, 0}, {0, 0, 0}, 0, 380000, 760, ActualOf<DPressureAbsFull>},
    {"DPressureAbsHigh", "UT_GasPressure", "", {11, 6, 0}, {0, 6, 0}, 0, 7500, 760, ActualOf<DPressureAbsHigh>},
    {"DQVHoldPress", "UT_GasPressure", "", {4, 0, 0}, {0, 0, 0}, 1, 1000, 100, ActualOf<DQVHoldPress>},
    {"DQVUnresEvac", "UT_GasPressure", "", {4, 1, 0}, {0, 1, 0}, 0.5, 30, 5, ActualOf<DQVUnresEvac>},
    {"DScrServoTarget", "UT_GasPressure", "", {6, 1, 0}, {0, 1, 0}, 0, 1100, 760, ActualOf<DScrServoTarget>},
    {"DServoTarget", "UT_GasPressure", "", {6, 1, 0}, {0, 1, 0}, 0, 1000, 760, ActualOf<DServoTarget>},
    {"DServoTarget3", "UT_GasPressure", "", {8, 3, 0}, {0, 3, 0}, 0, 1000, 760, ActualOf<DServoTarget3>},
    {"DTargetPress1", "UT_GasPressure", "", {7, 1, 0}, {0, 1, 0}, 0, 1050, 925, ActualOf<DTargetPress1>},
    {"DVacLevelStd", "UT_GasPressure", "", {9, 2, 1}, {0, 0, 1}, 1e-07, 1000, 0.01, ActualOf<DVacLevelStd>},
    {"PrepVacuumTargetAltDef",
     "UT_GasPressure",
     "",
     {8, 1, 1},
     {0, 1, 1},
     0.001,
     1,
     0.01,
     ActualOfDef<&PrepVacuumTargetAltDef>},
    {"PrepVacuumTargetDef",
     "UT_GasPressure",
     "",
     {8, 1, 1},
     {0, 1, 1},
     1e-08,
     1,
     0.05,
     ActualOfDef<&PrepVacuumTargetDef>},
    {"VacLevelAltDef", "UT_GasPressure", "", {9, 2, 1}, {0, 0, 1}, 0.001, 1000, 0.5, ActualOfDef<&VacLevelAltDef>},
    {"DInversePressure", "UT_GasPressureInv", "", {9, 6, 0}, {0, 6, 0}, 0, 99.999999, 1, ActualOf<DInversePressure>},
    {"DEvacRate", "UT_GasPressureRate", "", {5, 1, 0}, {0, 1, 0}, 1, 50, 5, ActualOf<DEvacRate>},
    {"DQVEvacRate", "UT_GasPressureRate", "", {4, 1, 0}, {0, 1, 0}, 1, 50, 5, ActualOf<DQVEvacRate>},
    {"DEvacRateMin", "UT_GasPressureRateMin", "", {5, 1, 0}, {0, 1, 0}, 1, 50, 5, ActualOf<DEvacRateMin>},
    {"DQVCalVac", "UT_GasVacLevel", "", {2, 0, 0}, {0, 0, 0}, 1, 30, 1, ActualOf<DQVCalVac>},
    {"DQVVacSet", "UT_GasVacLevel", "", {3, 0, 0}, {0, 0, 0}, 1, 500, 10, ActualOf<DQVVacSet>},
    {"DVacSet", "UT_GasVacLevel", "", {3, 0, 0}, {0, 0, 0}, 1, 500, 10, ActualOf<DVacSet>},
    {"NRSDefaults::DRSBitmapHeight",
     "UT_GraphicSize",
     "",
     {5, 3, 0},
     {0, 3, 0},
     0.1,
     7.5,
     0.25,
     ActualOf<NRSDefaults::DRSBitmapHeight>},
    {"NRSDefaults::DRSBitmapWidth",
     "UT_GraphicSize",
     "",
     {5, 3, 0},
     {0, 3, 0},
     0.1,
     7.5,
     2,
     ActualOf<NRSDefaults::DRSBitmapWidth>},
    {"DSampleMass", "UT_Mass", "", {8, 4, 0}, {0, 4, 0}, 0.0001, 999.9999, 1, ActualOf<DSampleMass>},
    {"DHeatOfAdsorption", "UT_MolarEnergy", "", {8, 3, 0}, {0, 3, 0}, 0.001, 1000, 1, ActualOf<DHeatOfAdsorption>},
    {"DActiveGasPctConc", "UT_Percentage", "", {7, 3, 0}, {0, 3, 0}, 0, 100, 0, ActualOf<DActiveGasPctConc>},
    {"DPctPorosity", "UT_Percentage", "", {9, 2, 0}, {0, 2, 0}, 0, 1000, 0, ActualOf<DPctPorosity>},
    {"DPressureAlphaS", "UT_RelativePressure", "", {11, 9, 0}, {0, 9, 0}, 1e-09, 1, 1, ActualOf<DPressureAlphaS>},
    {"DPressureRel", "UT_RelativePressure", "", {11, 9, 0}, {0, 9, 0}, 0, 1, 1, ActualOf<DPressureRel>},
    {"DTemperatureDifferenceCelcius",
     "UT_RelTemp",
     "",
     {6, 3, 0},
     {6, 3, 0},
     -10,
     10,
     0,
     ActualOf<DTemperatureDifferenceCelcius>},
    {"DHardSphereDiameter", "UT_SmallLength", "", {4, 1, 0}, {0, 1, 0}, 1, 10, 3.86, ActualOf<DHardSphereDiameter>},
    {"DLength", "UT_SmallLength", "", {8, 4, 0}, {0, 4, 0}, 0, 100, 1, ActualOf<DLength>},
    {"DMolecularDiameter", "UT_SmallLength", "", {9, 3, 0}, {0, 3, 0}, 1, 99999.999, 1, ActualOf<DMolecularDiameter>},
    {"DNanoparticleSize", "UT_SmallLength", "", {8, 3, 0}, {0, 3, 0}, 0, 9999.999, 10, ActualOf<DNanoparticleSize>},
    {"DPoreWidth", "UT_SmallLength", "", {8, 2, 0}, {8, 2, 0}, 0.01, 10000, 0.01, ActualOf<DPoreWidth>},
    {"DPoreWidth3", "UT_SmallLength", "", {9, 3, 0}, {0, 3, 0}, 1, 99999.999, 1, ActualOf<DPoreWidth3>},
    {"DThickness", "UT_SmallLength", "", {8, 4, 0}, {0, 4, 0}, 0, 100, 1, ActualOf<DThickness>},
    {"DDFTSurfaceArea", "UT_SurfaceArea", "", {8, 3, 0}, {8, 3, 0}, 0, 2000, 0, ActualOf<DDFTSurfaceArea>},
    {"DSurfaceArea", "UT_SurfaceArea", "", {9, 4, 0}, {0, 4, 0}, 0.0001, 9999.9999, 1, ActualOf<DSurfaceArea>},
    {"DSurfaceArea0", "UT_SurfaceArea", "", {9, 4, 0}, {0, 4, 0}, 0, 9999.9999, 0, ActualOf<DSurfaceArea0>},
    {"SpcSurfaceAreaDef",
     "UT_SurfaceArea",
     "",
     {11, 6, 0},
     {0, 6, 0},
     1e-06,
     9999.999999,
     1,
     ActualOfDef<&SpcSurfaceAreaDef>},
    {"DEvacuationTime", "UT_Time_Hours", "", {6, 2, 0}, {0, 2, 0}, 0, 999.99, 0.1, ActualOf<DEvacuationTime>},
    {"DPoMeasurementInterval",
     "UT_Time_Minutes",
     "",
     {5, 0, 0},
     {5, 0, 0},
     1,
     30000,
     120,
     ActualOf<DPoMeasurementInterval>},
    {"DQVEvacTime", "UT_Time_Minutes", "", {5, 0, 0}, {0, 0, 0}, 0, 99999, 10, ActualOf<DQVEvacTime>},
    {"DScrKTRTimeMin", "UT_Time_Minutes", "", {8, 2, 0}, {0, 2, 0}, 0.01, 71582.78, 1, ActualOf<DScrKTRTimeMin>},
    {"UISoakTime", "UT_Time_Minutes", "", {5, 0, 0}, {5, 0, 0}, 0, 10000, 10, ActualOf<UISoakTime>},
    {"DEquilibrationInterval",
     "UT_Time_Seconds",
     "",
     {5, 0, 0},
     {5, 0, 0},
     1,
     10000,
     5,
     ActualOf<DEquilibrationInterval>},
    {"DHighPressureEquilDelay",
     "UT_Time_Seconds",
     "",
     {5, 0, 0},
     {0, 0, 0},
     1,
     10000,
     600,
     ActualOf<DHighPressureEquilDelay>},
    {"DOutgasDuration", "UT_Time_Seconds", "", {5, 0, 0}, {5, 0, 0}, 60, 99999, 180, ActualOf<DOutgasDuration>},
    {"DScrKTRTimeSec", "UT_Time_Seconds", "", {8, 2, 0}, {0, 2, 0}, 0.01, 99999.99, 1, ActualOf<DScrKTRTimeSec>},
    {"UIEquilibrationInterval",
     "UT_Time_Seconds",
     "",
     {5, 0, 0},
     {5, 0, 0},
     1,
     10000,
     5,
     ActualOf<UIEquilibrationInterval>},
    {"DDFTPoreVolume", "UT_Volume", "", {8, 5, 0}, {8, 5, 0}, 0, 10, 0, ActualOf<DDFTPoreVolume>},
    {"DPoreVolume", "UT_Volume", "", {9, 6, 0}, {0, 6, 0}, 0, 99.999999, 1, ActualOf<DPoreVolume>},
    {"SpcVolumeDef", "UT_Volume", "", {10, 4, 0}, {10, 4, 0}, 0, 10, 0, ActualOfDef<&SpcVolumeDef>},
    {"DKrVolume", "UT_Volume_cm", "", {7, 4, 0}, {0, 4, 0}, 2, 12, 7, ActualOf<DKrVolume>},
    {"DRefVolume", "UT_Volume_cm", "", {8, 4, 0}, {0, 4, 0}, 1, 100, 50, ActualOf<DRefVolume>},
    {"DSysVolume", "UT_Volume_cm", "", {7, 4, 0}, {0, 4, 0}, 10, 25, 18, ActualOf<DSysVolume>},
    {"DLangmuirTransform",
     "UT_GasPressure",
     "UT_GasAmountAdsorbedInv",
     {9, 3, 0},
     {0, 3, 0},
     0,
     99999.999,
     1,
     ActualOf<DLangmuirTransform>},
    {"DPoreSize", "UT_SmallLength", "UT_BJHPoreDim", {9, 3, 0}, {0, 3, 0}, 1, 99999.999, 1, ActualOf<DPoreSize>},
    {"NDFTRegularization::DRegParam", "", "", {8, 5, 0}, {8, 5, 0}, 0, 10, 0, ActualOf<NDFTRegularization::DRegParam>},
    {"DAdsorbateMolWeight", "", "", {7, 2, 0}, {0, 2, 0}, 2, 1000, 28.01, ActualOf<DAdsorbateMolWeight>},
    {"DAlphaS", "", "", {9, 4, 0}, {0, 4, 0}, 0, 1000, 1, ActualOf<DAlphaS>},
    {"DDCF", "", "", {9, 7, 0}, {0, 7, 0}, 1e-07, 1, 0.0015468, ActualOf<DDCF>},
    {"DDFTVolRelError", "", "", {10, 6, 0}, {10, 6, 0}, -9.999999, 9.999999, 0, ActualOf<DDFTVolRelError>},
    {"DGeneric", "", "", {11, 4, 0}, {0, 4, 0}, -10000, 10000, 0, ActualOf<DGeneric>},
    {"DGeneric0",
     "",
     "",
     {12, 0, 0},
     {0, 0, 0},
     2.2250738585072014e-308,
     1.7976931348623157e308,
     0,
     ActualOf<DGeneric0>},
    {"DGeneric1",
     "",
     "",
     {12, 1, 0},
     {0, 1, 0},
     2.2250738585072014e-308,
     1.7976931348623157e308,
     0,
     ActualOf<DGeneric1>},
    {"DGeneric4",
     "",
     "",
     {12, 4, 0},
     {0, 4, 0},
     2.2250738585072014e-308,
     1.7976931348623157e308,
     0,
     ActualOf<DGeneric4>},
    {"DGeneric6",
     "",
     "",
     {12, 6, 0},
     {0, 6, 0},
     2.2250738585072014e-308,
     1.7976931348623157e308,
     0,
     ActualOf<DGeneric6>},
    {"DHKEnteredIP", "", "", {10, 3, 1}, {10, 3, 1}, 1e-46, 9.99e-40, 1e-43, ActualOf<DHKEnteredIP>},
    {"DHKParamDensity", "", "", {10, 3, 1}, {10, 3, 1}, 1e13, 9.99e15, 1e14, ActualOf<DHKParamDensity>},
    {"DHKParamMagSuscept", "", "", {10, 3, 1}, {10, 3, 1}, 1e-30, 9.99e-28, 1e-29, ActualOf<DHKParamMagSuscept>},
    {"DHKParamPolar", "", "", {10, 3, 1}, {10, 3, 1}, 1e-25, 9.99e-23, 1e-24, ActualOf<DHKParamPolar>},
    {"DMaxDecants", "", "", {2, 0, 0}, {0, 0, 0}, 0, 6, 6, ActualOf<DMaxDecants>},
    {"DMFCGasConstant", "", "", {5, 3, 0}, {0, 3, 0}, 0.01, 2, 1, ActualOf<DMFCGasConstant>},
    {"DNonIdeality", "", "", {10, 7, 0}, {0, 7, 0}, -1, 1, 6.2e-05, ActualOf<DNonIdeality>},
    {"DNSigma", "", "", {3, 1, 0}, {0, 1, 0}, 0, 9, 3, ActualOf<DNSigma>},
    {"DPressure", "", "", {9, 2, 0}, {0, 2, 0}, 0, 1000, 760, ActualOf<DPressure>},
    {"DRefTemp", "", "", {6, 2, 0}, {0, 2, 0}, -10, 50, 0, ActualOf<DRefTemp>},
    {"DRepeatInt", "", "", {3, 0, 0}, {0, 0, 0}, 1, 50, 1, ActualOf<DRepeatInt>},
    {"DScrK614Slope", "", "", {10, 6, 0}, {10, 6, 0}, 1e-06, 500, 100, ActualOf<DScrK614Slope>},
    {"DScrK614WaitPressure", "", "", {10, 6, 0}, {10, 6, 0}, 1, 900, 760, ActualOf<DScrK614WaitPressure>},
    {"DScrKTRInterval", "", "", {8, 2, 0}, {0, 2, 0}, 1, 1000, 1, ActualOf<DScrKTRInterval>},
    {"DScrKTRMantleNum", "", "", {1, 0, 0}, {0, 0, 0}, 1, 6, 1, ActualOf<DScrKTRMantleNum>},
    {"DScrKTRPressSlope", "", "", {10, 6, 0}, {0, 6, 0}, 1e-06, 500, 1, ActualOf<DScrKTRPressSlope>},
    {"DScrKTRStablePoints", "", "", {4, 0, 0}, {0, 0, 0}, 11, 99, 11, ActualOf<DScrKTRStablePoints>},
    {"DScrKTRTempSlope", "", "", {4, 1, 0}, {0, 1, 0}, 0.1, 50, 1, ActualOf<DScrKTRTempSlope>},
    {"DScrTime", "", "", {8, 2, 0}, {8, 2, 0}, 0.01, 99999.99, 1, ActualOf<DScrTime>},
    {"DThermalConductivity", "", "", {6, 2, 0}, {0, 2, 0}, 0.01, 100, 1, ActualOf<DThermalConductivity>},
    {"DVaporParamA", "", "", {9, 4, 0}, {0, 4, 0}, 0, 9999.9999, 0, ActualOf<DVaporParamA>},
    {"DVaporParamB", "", "", {9, 4, 0}, {0, 4, 0}, 0, 9999.9999, 0, ActualOf<DVaporParamB>},
    {"DVaporParamC", "", "", {9, 4, 0}, {0, 4, 0}, -400, 0, 0, ActualOf<DVaporParamC>},
    {"IMSIntensity", "", "", {4, 0, 0}, {0, 0, 0}, 0, 9999, 9999, ActualOf<IMSIntensity>},
    {"IMSMZRatio", "", "", {3, 0, 0}, {0, 0, 0}, 1, 999, 1, ActualOf<IMSMZRatio>},
    {"SpcValue3Def", "", "", {10, 3, 0}, {10, 3, 0}, 0, 10, 0, ActualOfDef<&SpcValue3Def>},
    {"SpcValue6Def", "", "", {10, 6, 0}, {10, 6, 0}, 1, 900, 760, ActualOfDef<&SpcValue6Def>},
    {"SpcValue7Def", "", "", {9, 7, 0}, {9, 7, 0}, 0, 9.9999999, 0, ActualOfDef<&SpcValue7Def>},
    {"SpcValue9Def",
     "",
     "",
     {12, 9, 0},
     {0, 9, 0},
     2.2250738585072014e-308,
     1.7976931348623157e308,
     0,
     ActualOfDef<&SpcValue9Def>},
    {"UCalRepeatCount", "", "", {1, 0, 0}, {1, 0, 0}, 1, 9, 3, ActualOf<UCalRepeatCount>},
    {"UINQuantityAdsPoints", "", "", {4, 0, 0}, {4, 0, 0}, 2, 1000, 10, ActualOf<UINQuantityAdsPoints>},
};

// Turns the unit name of a row into the program's unit list. The reference is the one the getter
// returns, so the caller gets the list itself and not a copy.
const CUnitList& UnitByName(const std::string& name) {
  // Built once, on the first call. It stores getters and not lists, so a list is fetched only when
  // a row asks for it.
  static const std::map<std::string, const CUnitList& (*)()> units = {
      {"UT_AbsAnlTemp", GetUT_AbsAnlTemp},
      {"UT_AbsTemp", GetUT_AbsTemp},
      {"UT_AbsTempInternalC", GetUT_AbsTempInternalC},
      {"UT_AbsTempRate", GetUT_AbsTempRate},
      {"UT_AtomicArea", GetUT_AtomicArea},
      {"UT_BJHPoreDim", GetUT_BJHPoreDim},
      {"UT_Density", GetUT_Density},
      {"UT_Energy", GetUT_Energy},
      {"UT_freeSpaceVolume", GetUT_freeSpaceVolume},
      {"UT_GasAmountAdsorbed", GetUT_GasAmountAdsorbed},
      {"UT_GasAmountAdsorbedAbs", GetUT_GasAmountAdsorbedAbs},
      {"UT_GasAmountAdsorbedInv", GetUT_GasAmountAdsorbedInv},
      {"UT_GasLnPressure", GetUT_GasLnPressure},
      {"UT_GasLogAmountAdsorbed", GetUT_GasLogAmountAdsorbed},
      {"UT_GasLogPressure", GetUT_GasLogPressure},
      {"UT_GasPo", GetUT_GasPo},
      {"UT_GasPressure", GetUT_GasPressure},
      {"UT_GasPressureInv", GetUT_GasPressureInv},
      {"UT_GasPressureRate", GetUT_GasPressureRate},
      {"UT_GasPressureRateMin", GetUT_GasPressureRateMin},
      {"UT_GasVacLevel", GetUT_GasVacLevel},
      {"UT_GraphicSize", GetUT_GraphicSize},
      {"UT_Mass", GetUT_Mass},
      {"UT_MolarEnergy", GetUT_MolarEnergy},
      {"UT_Percentage", GetUT_Percentage},
      {"UT_RelativePressure", GetUT_RelativePressure},
      {"UT_RelTemp", GetUT_RelTemp},
      {"UT_SmallLength", GetUT_SmallLength},
      {"UT_SurfaceArea", GetUT_SurfaceArea},
      {"UT_Time_Hours", GetUT_Time_Hours},
      {"UT_Time_Minutes", GetUT_Time_Minutes},
      {"UT_Time_Seconds", GetUT_Time_Seconds},
      {"UT_Volume", GetUT_Volume},
      {"UT_Volume_cm", GetUT_Volume_cm},
  };
  // For a name that has no entry, at() throws std::out_of_range. A misspelt unit thus fails the
  // test instead of passing as a row without units.
  return units.at(name)();
}

// Builds the unit list a row should have. It returns by value because the empty and the composed
// list are made here and have no other owner.
CUnitList ExpectedUnits(const SRow& row) {
  // This test has to come first, because the empty name is not a key of the map and the lookup
  // would throw.
  if (*row.unit == 0) return CUnitList();
  if (*row.compound == 0) return UnitByName(row.unit);
  // The row's unit comes first and its compound second: DPoreSize gets UT_SmallLength composed
  // with UT_BJHPoreDim.
  return UnitByName(row.unit).Compose(UnitByName(row.compound));
}

EKind ExpectedKind(const std::string& name) {
  // Drops a namespace. In NRSDefaults::DRSBitmapWidth the last colon stands just before
  // DRSBitmapWidth; without this step the letter tested would be N.
  const std::string base = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
  // Tested before the first letter, because the rows ending in Def are read through ActualOfDef,
  // which reports double. The size check keeps base.size() - 3 from wrapping around for very short
  // names.
  if (base.size() > 3 && base.compare(base.size() - 3, 3, "Def") == 0) return kDouble;
  if (base[0] == 'U') return kUShort;
  if (base[0] == 'I') return kShort;
  return kDouble;
}

// The checks do not stop at the first mismatch, so a failing row shows all its wrong fields at
// once.
void ExpectFormat(const SNumberFormat& actual, const SFormat& expected) {
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.decimals, expected.decimals);
  EXPECT_EQ(actual.notation, expected.notation);
  // The table has no column for this field, so a definition that sets it needs a new column before
  // it can be listed.
  EXPECT_EQ(actual.alternateDecimals, 0);
  // The bounds are checked for fixed notation alone; rows in another notation make no statement
  // about theirs.
  if (expected.notation == SNumberFormat::kFixed) {
    EXPECT_EQ(actual.upperBound, 0);
    EXPECT_EQ(actual.lowerBound, 0);
  }
}

// Calls the function of each row and compares the result field by field, with the row's name in
// the failure messages. The checks before and after the loop look at the table as a whole: its
// length, repeated definitions and the number of integer rows.
TEST(TypedNumberDefsTest, EveryDefinitionOfTheTableIsPresent) {
  // The loop can check only the rows that exist, so a row that was dropped would go unnoticed
  // without this count.
  ASSERT_EQ(std::size(kTable), 166u);
  std::set<const CTypedNumberDefBase*> distinct;
  int integers = 0;
  for (const SRow& row : kTable) {
    SCOPED_TRACE(row.name);
    const SActual a = row.actual();
    distinct.insert(a.def);
    // The comparison yields 0 or 1, so this counts the rows whose values are not double.
    integers += a.kind != kDouble;
    EXPECT_EQ(a.kind, ExpectedKind(row.name));
    // Whole unit lists are compared. A row without units must match an empty CUnitList.
    EXPECT_TRUE(a.def->units.IsSameAs(ExpectedUnits(row)));
    ExpectFormat(a.def->fieldFormat, row.field);
    ExpectFormat(a.def->textFormat, row.text);
    EXPECT_EQ(a.minimum, row.minimum);
    EXPECT_EQ(a.maximum, row.maximum);
    EXPECT_EQ(a.defaultValue, row.defaultValue);
    EXPECT_EQ(a.objectDef, a.def);               // a new object is bound to its definition...
    EXPECT_EQ(a.objectValue, row.defaultValue);  // ...and starts at the default
  }
  // Definitions are told apart by address. A row that names the same class as another by mistake
  // would leave 165 addresses for 166 rows.
  EXPECT_EQ(distinct.size(), std::size(kTable));
  // Five are unsigned short (UIRampRate, UISoakTime, UIEquilibrationInterval, UCalRepeatCount and
  // UINQuantityAdsPoints) and two are short (IMSIntensity and IMSMZRatio).
  EXPECT_EQ(integers, 7);
}

// Gives its tests the same starting selections. Resetting before a test undoes what earlier code
// selected, and resetting after it keeps a unit switch from reaching later tests. TearDown also
// runs when a fatal assertion has ended the test body early.
class TypedNumberDefsUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    // The expected texts are written with a decimal point, which another number locale could
    // replace with a comma.
    platform::locale::SetNumberLocaleByName("C");
    // With these three selections a temperature of 77.3 shows as 77.300 and a pore size of 100 as
    // 100.000, so stored and shown values agree at the start of a test.
    GetUnitSelection_AbsAnlTemp()->Select(57);
    GetUnitSelection_Length()->Select(1);
    GetUnitSelection_BJHPoreDim()->Select(29);
  }
};

TEST_F(TypedNumberDefsUnitsTest, TemperaturesHoldSinglePrecisionKelvin) {
  EXPECT_EQ(DAmbientTemperature::Definition().minimum, double(283.15f));
  EXPECT_EQ(DAmbientTemperature::Definition().maximum, double(323.15f));
  EXPECT_EQ(DAmbientTemperature::Definition().defaultValue, double(295.15f));
  EXPECT_EQ(DManifoldTemperature::Definition().minimum, double(273.15f));
  // The sum is formed in double, so it keeps the error of 273.15f and gives 1273.1499938964844.
  // Widening 1273.15f would give about 1273.1500244 and fail.
  EXPECT_EQ(DManifoldTemperature::Definition().maximum, double(273.15f) + 1000);
  // A plain double, although DAmbientTemperature uses 283.15f for the same temperature.
  EXPECT_EQ(DManifoldTemp::Definition().minimum, 283.15);

  // The object is not set again in this test. The stored 77.3 stays in kelvin, and the selection
  // decides what is shown.
  DBathTemp bath;
  EXPECT_EQ(bath.FormatValue().ToUtf8(), "77.300");
  GetUnitSelection_AbsAnlTemp()->Select(56);  // degrees Celsius
  // 77.3 - 273.15 = -195.85, shown with the same three decimals.
  EXPECT_EQ(bath.FormatValue().ToUtf8(), "-195.850");
  // The text has eight characters although the field format has a width of 7, so the width does
  // not cut it off.
  EXPECT_EQ(bath.FormatForField().ToUtf8(), "-195.850");
}

// DBL_MIN is the smallest positive normal double and not the most negative one, so 0 lies just
// below it as a plain number. The range check must still accept 0, which looks the same as the
// minimum at the decimals shown, and must refuse -1.
TEST_F(TypedNumberDefsUnitsTest, SmallestNormalMinimumAdmitsZeroButNotNegatives) {
  for (const STypedNumberDef<double>* def : {&DGeneric0::Definition(), &DGeneric1::Definition(),
                                             &DGeneric4::Definition(), &DGeneric6::Definition(), &SpcValue9Def()}) {
    // The five definitions have 0, 1, 4, 6 and 9 decimals, so this number tells which one failed.
    SCOPED_TRACE(def->fieldFormat.decimals);
    EXPECT_EQ(def->minimum, DBL_MIN);
    EXPECT_EQ(def->maximum, DBL_MAX);
    EXPECT_TRUE(def->IsValueInUnitRange(0));
    EXPECT_FALSE(def->IsValueInUnitRange(-1));
    // The upper limit itself belongs to the range.
    EXPECT_TRUE(def->IsValueInUnitRange(DBL_MAX));
  }
  // Starts at 5, so that the results below come from SetValue and not from the initial value.
  DGeneric0 g(5);
  EXPECT_EQ(g.SetValue(0), DBL_MIN);  // shows as 0: snapped to the minimum
  EXPECT_EQ(g.FormatValue().ToUtf8(), "0");
  // A value that is really out of range comes back as given and is not moved to the limit.
  EXPECT_EQ(g.SetValue(-1), -1);
}

// The stored size is a diameter in angstrom. The length unit and the pore dimension both take part
// in converting it, for display as well as for typed input.
TEST_F(TypedNumberDefsUnitsTest, PoreSizeFollowsLengthAndPoreDimension) {
  DPoreSize size(100);  // angstrom
  EXPECT_EQ(size.FormatValue().ToUtf8(), "100.000");
  GetUnitSelection_Length()->Select(0);       // nm
  GetUnitSelection_BJHPoreDim()->Select(30);  // radius: halved
  // 100 angstrom are 10 nm, and the radius is half of that, 5. The text format has three decimals;
  // with nm selected a fourth is shown.
  EXPECT_EQ(size.FormatValue().ToUtf8(), "5.0000");
  // The label is that of the length units alone, although the definition composes two unit lists.
  EXPECT_EQ(size.GetUnitLabel(), GetUT_SmallLength().GetLabel());
  // Input undoes both steps: a radius of 2.5 nm is a diameter of 5 nm, which is 50 angstrom.
  EXPECT_EQ(size.SetFromText(u"2.5"), 50.0);
}

// Reading a text and checking the range are separate steps. A whole number is stored even outside
// the limits, and IsInRangeAsDisplayed reports the violation afterwards, so a caller has to ask
// for it.
TEST_F(TypedNumberDefsUnitsTest, MassSpectrumValuesAreShortWholeNumbers) {
  IMSMZRatio ratio;
  IMSIntensity intensity;
  EXPECT_EQ(ratio.GetValue(), 1);
  EXPECT_EQ(intensity.GetValue(), 9999);
  EXPECT_EQ(ratio.SetFromText(u"1000"), 1000);  // parses, but is out of range
  EXPECT_FALSE(ratio.IsInRangeAsDisplayed());
  // This is not a whole number, so the text is not taken over and the earlier 1000 remains.
  EXPECT_EQ(ratio.SetFromText(u"12.5"), 1000);
  // Below the minimum of 0 and still kept. The value type is a signed short, so -3 does not wrap
  // to a large positive number.
  EXPECT_EQ(intensity.SetFromText(u"-3"), -3);
  EXPECT_FALSE(intensity.IsInRangeAsDisplayed());
}

// Covers two ways of picking a definition at run time: factory functions that choose between two
// by a flag, and ReplaceDefinition, which changes the definition of a whole class, including
// objects that already exist.
TEST_F(TypedNumberDefsUnitsTest, RunTimeChoicesOfDefinition) {
  // The object returned is a temporary, but the address compared is that of the shared definition
  // it refers to.
  EXPECT_EQ(&MakePrepVacuumTarget(true).GetDefinition(), &PrepVacuumTargetAltDef());
  // The default shows which definition was chosen: PrepVacuumTargetDef starts at 0.05, the
  // alternative at 0.01.
  EXPECT_EQ(MakePrepVacuumTarget(false).GetValue(), 0.05);
  EXPECT_EQ(&MakeStandardVacuumLevel(false).GetDefinition(), &DVacLevelStd::Definition());
  // 0.5 is the default of VacLevelAltDef; DVacLevelStd would give 0.01.
  EXPECT_EQ(MakeStandardVacuumLevel(true).GetValue(), 0.5);

  using NMCCtrlStdServoValve::DDispServoTarget;
  // A copy and not a reference, because the original values have to survive the replacement to be
  // restored at the end.
  const STypedNumberDef<double> saved = DDispServoTarget::Definition();
  // Created before the replacement, to show that an existing object follows it.
  DDispServoTarget target;
  // Differs from the original in units, decimals, range and default, so that a leftover of the old
  // definition would show.
  STypedNumberDef<double> replacement(GetUT_GaugePressure(), SNumberFormat(6, 2), SNumberFormat(0, 2));
  replacement.minimum = 0;
  replacement.maximum = 20;
  replacement.defaultValue = 14.7;
  DDispServoTarget::ReplaceDefinition(replacement);
  EXPECT_EQ(&target.GetDefinition(), &DDispServoTarget::Definition());
  // 20.001 is well inside the old range of 0 to 1000, so a result of 20.0 points to the new
  // maximum.
  EXPECT_EQ(target.SetValue(20.001), 20.0);  // the new range applies to existing values
  EXPECT_EQ(DDispServoTarget().GetValue(), 14.7);
  // The fixture does not reset definitions. Without this step the table test, if it ran later in
  // the same process, would find a maximum of 20 instead of 1000 for this class.
  DDispServoTarget::ReplaceDefinition(saved);
  EXPECT_EQ(DDispServoTarget().GetValue(), 760.0);
}

}  // namespace
