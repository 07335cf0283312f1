// The unit selections and unit types of the system, each built on first use.
#include <cmath>

#include "foundation/numbers/UnitSelection.h"

namespace {

using NBaseUnit::SChoice;
using NBaseUnit::SConversion;
using NBaseUnit::SSimpleUnit;

// 273.15 as stored in single precision, widened.
const double kCelsiusZero = static_cast<double>(273.15f);

// Factors of the gas-pressure choices 32 to 37 (kPa, mbar, mmHg, atm, bar, psia per mmHg).
constexpr int32_t kPressureIds[] = {32, 33, 34, 35, 36, 37};
// Matched with kPressureIds by index, so both arrays must keep the same order and length. The
// internal unit is mmHg, id 34 with factor 1: an internal 760 becomes 101.325024 kPa, 1 atm or
// 14.696 psia.
constexpr double kPressureFactors[] = {0.1333224, 1.333224, 1.0, 1.0 / 760.0, 0.00133322, 0.01933684210526316};

// mmol and µmol per cm³ STP.
constexpr double kMmolPerCm3 = 0.04461477373617499;
// A thousand times kMmolPerCm3; change the two together.
constexpr double kUmolPerCm3 = 44.614773736174996;

// Makes a type whose values are shown as they are held. Each call creates a new object, and lists
// are compared by object, so a getter calls this once and keeps the result in a static.
CUnitList Fixed(const char* name, uint16_t labelId) {
  auto unit = std::make_shared<SSimpleUnit>();
  unit->name = name;
  unit->labelledInCompounds = true;
  unit->conversions.push_back(SConversion{0, labelId, 1.0, 0.0});
  return CUnitList(std::shared_ptr<const SSimpleUnit>(std::move(unit)));
}

// Makes a type that follows a selection. The conversions carry the unit ids of that selection's
// choices, and the first one also serves any id that is not in the list.
CUnitList Selectable(const char* name, std::shared_ptr<CUnitSelection> selection, bool labelledInCompounds,
                     std::vector<SConversion> conversions) {
  auto unit = std::make_shared<SSimpleUnit>();
  unit->name = name;
  unit->labelledInCompounds = labelledInCompounds;
  unit->conversions = std::move(conversions);
  unit->selection = std::move(selection);
  return CUnitList(std::shared_ptr<const SSimpleUnit>(std::move(unit)));
}

// The six gas-pressure conversions with their labels, factor and offset derived from the
// pressure factor c of the same unit id.
template <typename Derive>
std::vector<SConversion> PressureConversions(const uint16_t (&labels)[6], Derive derive) {
  std::vector<SConversion> conversions;
  for (int i = 0; i < 6; ++i) {
    // Starts as the identity, so derive sets only what differs: the factor for plain pressures,
    // the offset for logarithms. The labels must stand in the order of kPressureIds.
    SConversion c{kPressureIds[i], labels[i], 1.0, 0.0};
    derive(kPressureFactors[i], c);
    conversions.push_back(c);
  }
  return conversions;
}

}  // namespace

// ---- selections

std::shared_ptr<CUnitSelection> GetUnitSelection_AbsAnlTemp() {
  // The name is the key in the settings and the choice's label text is the stored value. If either
  // changes, settings saved earlier no longer match and the default, the first choice listed,
  // stays.
  static const auto s = CUnitSelection::Create(u"AbsAnlTemp", {{57, 10123}, {56, 10121}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_AbsTemp() {
  // Shares its label ids with AbsAnlTemp but has unit ids of its own, so the two temperatures are
  // selected independently.
  static const auto s = CUnitSelection::Create(u"AbsTemp", {{54, 10123}, {53, 10121}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_BJHPoreDim() {
  static const auto s = CUnitSelection::Create(u"BJHPoreDim", {{29, 10107}, {30, 10011}, {31, 10009}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_Poresize() {
  static const auto s = CUnitSelection::Create(u"Poresize", {{2, 10009}, {3, 10011}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_GasAdsorbed() {
  // The default, 26, is not the internal unit, which is 27 with factor 1 in the types that follow
  // this selection. Without saved settings an internal 1 is therefore shown as about 0.0446.
  static const auto s = CUnitSelection::Create(u"GasAdsorbed", {{26, 10103}, {27, 10105}, {28, 10186}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_GasPressure() {
  // The default is 32 although values are held in the unit of 34, so an internal 760 first appears
  // as 101.325024.
  static const auto s = CUnitSelection::Create(
      u"GasPressure", {{32, 10074}, {33, 10109}, {34, 10076}, {35, 10184}, {36, 10182}, {37, 10051}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_GasPressureSym() {
  // The types that follow this selection have factor 1 and offset 0 for both ids; choosing here
  // changes labels, not numbers.
  static const auto s = CUnitSelection::Create(u"GasPressureSym", {{38, 10113}, {39, 10117}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_GaugePressure() {
  static const auto s = CUnitSelection::Create(u"GaugePressure", {{12, 10191}, {21, 10193}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_Intrusion() {
  static const auto s = CUnitSelection::Create(u"Intrusion", {{66, 10266}, {67, 10268}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_Length() {
  // Id 0 is a real choice here. It does not clash with the 0 in fixed types, because those have no
  // selection and are never searched by id.
  static const auto s = CUnitSelection::Create(u"Length", {{1, 10006}, {0, 10003}, {18, 10057}});
  return s;
}

std::shared_ptr<CUnitSelection> GetUnitSelection_Volume_cm() {
  static const auto s = CUnitSelection::Create(u"Volume_cm", {{51, 10199}, {52, 10205}});
  return s;
}

// ---- fixed unit types

#define ALDRANE_FIXED_UNIT(name, label)                      \
  const CUnitList& GetUT_##name() {                          \
    static const CUnitList list = Fixed("UT_" #name, label); \
    return list;                                             \
  }

// Each line defines one getter with its own static list, named by the macro argument, here
// "UT_AtomicArea". Types with equal conversions, such as Volume and Volume_STP, thus remain
// distinct for IsSameAs and SharesUnitWith.
ALDRANE_FIXED_UNIT(AtomicArea, 10294)
ALDRANE_FIXED_UNIT(Density, 10328)
ALDRANE_FIXED_UNIT(Energy, 10028)
ALDRANE_FIXED_UNIT(GraphicSize, 10202)
ALDRANE_FIXED_UNIT(InvalidUnits, 10046)
ALDRANE_FIXED_UNIT(Mass, 10056)
ALDRANE_FIXED_UNIT(MolarEnergy, 10043)
ALDRANE_FIXED_UNIT(Percentage, 10014)
ALDRANE_FIXED_UNIT(SurfaceArea, 10030)
ALDRANE_FIXED_UNIT(Time_Hours, 10304)
ALDRANE_FIXED_UNIT(Time_Minutes, 10065)
ALDRANE_FIXED_UNIT(Time_Seconds, 10067)
ALDRANE_FIXED_UNIT(Volume, 10024)
ALDRANE_FIXED_UNIT(Volume_STP, 10026)
ALDRANE_FIXED_UNIT(freeSpaceVolume, 10291)

#undef ALDRANE_FIXED_UNIT

// ---- selectable unit types

const CUnitList& GetUT_AbsAnlTemp() {
  // Asking for the selection creates and registers it if this is its first use. Values are held in
  // kelvin: 300 stays 300 for id 57 and becomes about 26.85 for id 56.
  static const CUnitList list = Selectable("UT_AbsAnlTemp", GetUnitSelection_AbsAnlTemp(), true,
                                           {{57, 10122, 1.0, 0.0}, {56, 10120, 1.0, -kCelsiusZero}});
  return list;
}

const CUnitList& GetUT_AbsTemp() {
  static const CUnitList list = Selectable("UT_AbsTemp", GetUnitSelection_AbsTemp(), true,
                                           {{54, 10122, 1.0, 0.0}, {53, 10120, 1.0, -kCelsiusZero}});
  return list;
}

const CUnitList& GetUT_AbsTempInternalC() {
  // Follows the same selection as UT_AbsTemp but for values held in degrees Celsius, so the offset
  // moves to the other id: an internal 25 shows as about 298.15 for id 54 and as 25 for id 53.
  static const CUnitList list = Selectable("UT_AbsTempInternalC", GetUnitSelection_AbsTemp(), true,
                                           {{54, 10122, 1.0, kCelsiusZero}, {53, 10120, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_AbsTempRate() {
  // A rate has no zero point to shift, so both offsets are 0 and only the label changes. In a
  // compound that label is left out.
  static const CUnitList list =
      Selectable("UT_AbsTempRate", GetUnitSelection_AbsTemp(), false, {{54, 10130, 1.0, 0.0}, {53, 10128, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_RelTemp() {
  // For temperature differences: 300 K less 290 K is 10 in either unit, and the offset of
  // UT_AbsTemp would spoil it.
  static const CUnitList list =
      Selectable("UT_RelTemp", GetUnitSelection_AbsTemp(), true, {{54, 10122, 1.0, 0.0}, {53, 10120, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_BJHPoreDim() {
  // Only id 30 changes the number, halving it: 40 is shown as 20. In a compound the factor still
  // applies although the label is left out.
  static const CUnitList list = Selectable("UT_BJHPoreDim", GetUnitSelection_BJHPoreDim(), false,
                                           {{29, 10106, 1.0, 0.0}, {30, 10010, 0.5, 0.0}, {31, 10008, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_BJHPoreDim_Inv() {
  // Reciprocal factors of UT_BJHPoreDim, for values per unit of that dimension: 0.05 becomes 0.1
  // for id 30. Keep the two tables in step.
  static const CUnitList list = Selectable("UT_BJHPoreDim_Inv", GetUnitSelection_BJHPoreDim(), false,
                                           {{29, 10106, 1.0, 0.0}, {30, 10010, 2.0, 0.0}, {31, 10008, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_CircleArea() {
  // Halves the value for id 3, as UT_BJHPoreDim does for id 30, but follows the Poresize
  // selection, so the two can differ on screen.
  static const CUnitList list =
      Selectable("UT_CircleArea", GetUnitSelection_Poresize(), false, {{2, 10008, 1.0, 0.0}, {3, 10010, 0.5, 0.0}});
  return list;
}

const CUnitList& GetUT_SmallLength() {
  // An internal 250 is shown as 250 for id 1, 25 for id 0 and 0.025 for id 18.
  static const CUnitList list = Selectable("UT_SmallLength", GetUnitSelection_Length(), true,
                                           {{1, 10005, 1.0, 0.0}, {0, 10002, 0.1, 0.0}, {18, 10058, 0.0001, 0.0}});
  return list;
}

const CUnitList& GetUT_SmallLength_Inv() {
  // Reciprocals of the UT_SmallLength factors: 0.004 per internal unit of length is 0.04 for id 0
  // and 40 for id 18.
  static const CUnitList list = Selectable("UT_SmallLength_Inv", GetUnitSelection_Length(), true,
                                           {{1, 10049, 1.0, 0.0}, {0, 10047, 10.0, 0.0}, {18, 10060, 10000.0, 0.0}});
  return list;
}

const CUnitList& GetUT_DifferentialArea() {
  // A quantity per length grows with the unit of length, hence the factors of UT_SmallLength_Inv
  // and not those of UT_SmallLength.
  static const CUnitList list = Selectable("UT_DifferentialArea", GetUnitSelection_Length(), true,
                                           {{1, 10038, 1.0, 0.0}, {0, 10036, 10.0, 0.0}, {18, 10313, 10000.0, 0.0}});
  return list;
}

const CUnitList& GetUT_DifferentialVolume() {
  // Same factors as UT_DifferentialArea; only the labels differ.
  static const CUnitList list = Selectable("UT_DifferentialVolume", GetUnitSelection_Length(), true,
                                           {{1, 10034, 1.0, 0.0}, {0, 10032, 10.0, 0.0}, {18, 10311, 10000.0, 0.0}});
  return list;
}

const CUnitList& GetUT_GasAmountAdsorbed() {
  // Held in cm³ STP, id 27: an internal 10 is shown as about 0.446 for id 26 and 446.1 for id 28.
  static const CUnitList list =
      Selectable("UT_GasAmountAdsorbed", GetUnitSelection_GasAdsorbed(), true,
                 {{26, 10102, kMmolPerCm3, 0.0}, {27, 10104, 1.0, 0.0}, {28, 10185, kUmolPerCm3, 0.0}});
  return list;
}

const CUnitList& GetUT_GasAmountAdsorbedAbs() {
  // Converts exactly as UT_GasAmountAdsorbed does, with other labels. It is a separate object, so
  // IsSameAs tells the two apart.
  static const CUnitList list =
      Selectable("UT_GasAmountAdsorbedAbs", GetUnitSelection_GasAdsorbed(), true,
                 {{26, 10098, kMmolPerCm3, 0.0}, {27, 10100, 1.0, 0.0}, {28, 10187, kUmolPerCm3, 0.0}});
  return list;
}

const CUnitList& GetUT_GasAmountAdsorbedInv() {
  // For values per amount of gas. 22.4141 and 0.0224141 are the reciprocals of kMmolPerCm3 and
  // kUmolPerCm3, so a change there must be made here too.
  static const CUnitList list =
      Selectable("UT_GasAmountAdsorbedInv", GetUnitSelection_GasAdsorbed(), true,
                 {{26, 10142, 22.4141, 0.0}, {27, 10144, 1.0, 0.0}, {28, 10189, 0.0224141, 0.0}});
  return list;
}

const CUnitList& GetUT_GasLogAmountAdsorbed() {
  // The internal value is already a logarithm, and log10(f * x) = log10(x) + log10(f), so the
  // unit's factor turns into an offset. An internal 2, that is 100 cm³, becomes about 0.649 for id
  // 26, the logarithm of 4.461.
  static const CUnitList list = Selectable(
      "UT_GasLogAmountAdsorbed", GetUnitSelection_GasAdsorbed(), true,
      {{26, 10046, 1.0, std::log10(kMmolPerCm3)}, {27, 10046, 1.0, 0.0}, {28, 10046, 1.0, std::log10(kUmolPerCm3)}});
  return list;
}

const CUnitList& GetUT_GasPressure() {
  static const CUnitList list = Selectable("UT_GasPressure", GetUnitSelection_GasPressure(), true,
                                           PressureConversions({10075, 10108, 10077, 10183, 10181, 10052},
                                                               [](double c, SConversion& conv) { conv.factor = c; }));
  return list;
}

const CUnitList& GetUT_GasPressureRate() {
  // The factors are written out here and in UT_GasPressureRateMin; a change to kPressureFactors
  // does not reach either table.
  static const CUnitList list = Selectable("UT_GasPressureRate", GetUnitSelection_GasPressure(), true,
                                           {{32, 10132, 0.133322, 0.0},
                                            {33, 10134, 1.33322, 0.0},
                                            {34, 10136, 1.0, 0.0},
                                            {35, 10253, 1.0 / 760.0, 0.0},
                                            {36, 10255, 0.00133322, 0.0},
                                            {37, 10257, 0.01933684210526316, 0.0}});
  return list;
}

const CUnitList& GetUT_GasPressureRateMin() {
  static const CUnitList list = Selectable("UT_GasPressureRateMin", GetUnitSelection_GasPressure(), true,
                                           {{32, 10154, 0.133322, 0.0},
                                            {33, 10156, 1.33322, 0.0},
                                            {34, 10158, 1.0, 0.0},
                                            {35, 10259, 1.0 / 760.0, 0.0},
                                            {36, 10261, 0.00133322, 0.0},
                                            {37, 10263, 0.01933684210526316, 0.0}});
  return list;
}

const CUnitList& GetUT_GasPressureInv() {
  // For values per unit of pressure, so the factors are reciprocals: 0.001 per mmHg is 0.76 per
  // atm, id 35. They are also written out and must follow kPressureFactors by hand.
  static const CUnitList list = Selectable("UT_GasPressureInv", GetUnitSelection_GasPressure(), true,
                                           {{32, 10087, 7.500615050434135, 0.0},
                                            {33, 10160, 0.7500615050434136, 0.0},
                                            {34, 10089, 1.0, 0.0},
                                            {35, 10250, 760.0, 0.0},
                                            {36, 10252, 1.0 / 0.00133322, 0.0},
                                            {37, 10083, 51.71475231355471, 0.0}});
  return list;
}

const CUnitList& GetUT_GasVacLevel() {
  // Serves only three of the six pressure choices. With 35, 36 or 37 selected the lookup falls
  // back to the first entry, so the value is shown with the factor and label of id 32.
  static const CUnitList list =
      Selectable("UT_GasVacLevel", GetUnitSelection_GasPressure(), true,
                 {{32, 10124, 0.133322, 0.0}, {33, 10110, 1.33322, 0.0}, {34, 10126, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_GasLnPressure() {
  // As the value held is the natural logarithm of a pressure in mmHg, the factor c adds ln(c). For
  // 760 mmHg about 6.633 is held; id 35 adds ln(1/760), about -6.633, and shows 0, the logarithm
  // of 1 atm.
  static const CUnitList list =
      Selectable("UT_GasLnPressure", GetUnitSelection_GasPressure(), true,
                 PressureConversions({10046, 10046, 10046, 10046, 10046, 10046},
                                     [](double c, SConversion& conv) { conv.offset = std::log(c); }));
  return list;
}

const CUnitList& GetUT_GasLogPressure() {
  // As UT_GasLnPressure but to base 10; a value held as a natural logarithm would be shifted
  // wrongly here.
  static const CUnitList list =
      Selectable("UT_GasLogPressure", GetUnitSelection_GasPressure(), true,
                 PressureConversions({10046, 10046, 10046, 10046, 10046, 10046},
                                     [](double c, SConversion& conv) { conv.offset = std::log10(c); }));
  return list;
}

const CUnitList& GetUT_GasSqrtPressure() {
  // sqrt(c * p) = sqrt(c) * sqrt(p), so a root converts by the root of the factor: about 27.57,
  // held for 760 mmHg, becomes 1 for id 35.
  static const CUnitList list =
      Selectable("UT_GasSqrtPressure", GetUnitSelection_GasPressure(), true,
                 PressureConversions({10225, 10227, 10229, 10231, 10233, 10235},
                                     [](double c, SConversion& conv) { conv.factor = std::sqrt(c); }));
  return list;
}

const CUnitList& GetUT_GaugePressure() {
  // Independent of the GasPressure selection and held in the unit of id 12, not in mmHg: an
  // internal 100 is shown as about 689.47 for id 21.
  static const CUnitList list = Selectable("UT_GaugePressure", GetUnitSelection_GaugePressure(), true,
                                           {{12, 10192, 1.0, 0.0}, {21, 10194, 6.8947332607512255, 0.0}});
  return list;
}

const CUnitList& GetUT_GasPo() {
  static const CUnitList list =
      Selectable("UT_GasPo", GetUnitSelection_GasPressureSym(), true, {{38, 10114, 1.0, 0.0}, {39, 10118, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_GasPressureSym() {
  // Its label is left out of compounds, unlike those of the other three types that follow this
  // selection.
  static const CUnitList list = Selectable("UT_GasPressureSym", GetUnitSelection_GasPressureSym(), false,
                                           {{38, 10112, 1.0, 0.0}, {39, 10116, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_RelativePressure() {
  static const CUnitList list = Selectable("UT_RelativePressure", GetUnitSelection_GasPressureSym(), true,
                                           {{38, 10138, 1.0, 0.0}, {39, 10140, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_InvRelativePressure() {
  static const CUnitList list = Selectable("UT_InvRelativePressure", GetUnitSelection_GasPressureSym(), true,
                                           {{38, 10306, 1.0, 0.0}, {39, 10305, 1.0, 0.0}});
  return list;
}

const CUnitList& GetUT_IntrusionSpecific() {
  // An internal 0.25 is shown as 250 for id 67.
  static const CUnitList list = Selectable("UT_IntrusionSpecific", GetUnitSelection_Intrusion(), true,
                                           {{66, 10269, 1.0, 0.0}, {67, 10271, 1000.0, 0.0}});
  return list;
}

const CUnitList& GetUT_Volume_cm() {
  // An internal 100 is shown as about 6.102 for id 52.
  static const CUnitList list = Selectable("UT_Volume_cm", GetUnitSelection_Volume_cm(), true,
                                           {{51, 10200, 1.0, 0.0}, {52, 10206, 0.06102374409473227, 0.0}});
  return list;
}
