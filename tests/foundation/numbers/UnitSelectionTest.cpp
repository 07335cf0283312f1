/*
 * Checks unit selections, the unit types that convert by them, and lists composed of several
 * types. A CUnitSelection holds the chosen unit id; a unit type looks up the conversion for that
 * id and computes display = factor * internal + offset, and a CUnitList chains its types.
 * Selections are shared by the whole process, so the fixture records the chosen ids and puts them
 * back. Further tests cover the register of live selections, change listeners, loading and saving
 * by label through a store, and the list of offered selections.
 */
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "foundation/numbers/UnitSelection.h"
#include "platform/resources/Resources.h"

namespace {

// Keeps the process-wide selections as they were before each test.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each getter is called first so that its selection exists and is registered before the walk
    // below records it. A selection first created inside a test would not be restored.
    for (auto get : {GetUnitSelection_AbsAnlTemp, GetUnitSelection_AbsTemp, GetUnitSelection_BJHPoreDim,
                     GetUnitSelection_Poresize, GetUnitSelection_GasAdsorbed, GetUnitSelection_GasPressure,
                     GetUnitSelection_GasPressureSym, GetUnitSelection_GaugePressure, GetUnitSelection_Intrusion,
                     GetUnitSelection_Length, GetUnitSelection_Volume_cm}) {
      get();
    }
    ForEachUnitSelection(CStr(), [this](const CStr&, const std::shared_ptr<CUnitSelection>& s) {
      // Holding the shared pointer keeps the selection alive until TearDown.
      m_saved.emplace_back(s, s->GetSelectedId());
    });
  }
  // Only the selected ids are restored. Tests that change string resources or the offered
  // selections have to clean those up themselves.
  void TearDown() override {
    for (auto& [selection, id] : m_saved) selection->Select(id);
  }

 private:
  std::vector<std::pair<std::shared_ptr<CUnitSelection>, int32_t>> m_saved;
};

// Constructing a listener is enough to have it called; destroying it ends that.
struct CountingListener : CUnitSelectionChangeNotify {
  void OnUnitSelectionChanged() override { ++calls; }
  int calls = 0;
};

struct UnitTypeEntry {
  const char* name;
  const CUnitList& (*get)();
};

// The table stores getters instead of lists so that a test can call one twice and compare the
// addresses. A new unit type needs a row here to be covered by the round-trip test.
const UnitTypeEntry kAllUnitTypes[] = {
    {"UT_AtomicArea", GetUT_AtomicArea},
    {"UT_Density", GetUT_Density},
    {"UT_Energy", GetUT_Energy},
    {"UT_GraphicSize", GetUT_GraphicSize},
    {"UT_InvalidUnits", GetUT_InvalidUnits},
    {"UT_Mass", GetUT_Mass},
    {"UT_MolarEnergy", GetUT_MolarEnergy},
    {"UT_Percentage", GetUT_Percentage},
    {"UT_SurfaceArea", GetUT_SurfaceArea},
    {"UT_Time_Hours", GetUT_Time_Hours},
    {"UT_Time_Minutes", GetUT_Time_Minutes},
    {"UT_Time_Seconds", GetUT_Time_Seconds},
    {"UT_Volume", GetUT_Volume},
    {"UT_Volume_STP", GetUT_Volume_STP},
    {"UT_freeSpaceVolume", GetUT_freeSpaceVolume},
    {"UT_AbsAnlTemp", GetUT_AbsAnlTemp},
    {"UT_AbsTemp", GetUT_AbsTemp},
    {"UT_AbsTempInternalC", GetUT_AbsTempInternalC},
    {"UT_AbsTempRate", GetUT_AbsTempRate},
    {"UT_RelTemp", GetUT_RelTemp},
    {"UT_BJHPoreDim", GetUT_BJHPoreDim},
    {"UT_BJHPoreDim_Inv", GetUT_BJHPoreDim_Inv},
    {"UT_CircleArea", GetUT_CircleArea},
    {"UT_SmallLength", GetUT_SmallLength},
    {"UT_SmallLength_Inv", GetUT_SmallLength_Inv},
    {"UT_DifferentialArea", GetUT_DifferentialArea},
    {"UT_DifferentialVolume", GetUT_DifferentialVolume},
    {"UT_GasAmountAdsorbed", GetUT_GasAmountAdsorbed},
    {"UT_GasAmountAdsorbedAbs", GetUT_GasAmountAdsorbedAbs},
    {"UT_GasAmountAdsorbedInv", GetUT_GasAmountAdsorbedInv},
    {"UT_GasLogAmountAdsorbed", GetUT_GasLogAmountAdsorbed},
    {"UT_GasPressure", GetUT_GasPressure},
    {"UT_GasPressureRate", GetUT_GasPressureRate},
    {"UT_GasPressureRateMin", GetUT_GasPressureRateMin},
    {"UT_GasPressureInv", GetUT_GasPressureInv},
    {"UT_GasVacLevel", GetUT_GasVacLevel},
    {"UT_GasLnPressure", GetUT_GasLnPressure},
    {"UT_GasLogPressure", GetUT_GasLogPressure},
    {"UT_GasSqrtPressure", GetUT_GasSqrtPressure},
    {"UT_GaugePressure", GetUT_GaugePressure},
    {"UT_GasPo", GetUT_GasPo},
    {"UT_GasPressureSym", GetUT_GasPressureSym},
    {"UT_RelativePressure", GetUT_RelativePressure},
    {"UT_InvRelativePressure", GetUT_InvRelativePressure},
    {"UT_IntrusionSpecific", GetUT_IntrusionSpecific},
    {"UT_Volume_cm", GetUT_Volume_cm},
};

// Every unit type, under every choice it converts for, gives back the internal value it was given.
TEST_F(UnitsTest, EveryUnitTypeRoundTripsUnderEveryChoice) {
  // Zero and the negative value exercise the offsets, and the spread from 1e-7 to about 1e5 shows
  // a loss of precision at either end.
  const double values[] = {0.0, 1e-7, 0.162, 77.35, 760.0, -12.5, 99999.999};
  for (const UnitTypeEntry& entry : kAllUnitTypes) {
    const CUnitList& list = entry.get();
    // Each basic list holds exactly one unit type; front() below relies on it.
    ASSERT_EQ(list.GetUnits().size(), 1u) << entry.name;
    const NBaseUnit::SSimpleUnit& unit = *list.GetUnits().front();
    EXPECT_EQ(unit.name, entry.name);
    EXPECT_TRUE(&list == &entry.get()) << entry.name << " is built once";
    ASSERT_FALSE(unit.conversions.empty()) << entry.name;
    for (const NBaseUnit::SConversion& conversion : unit.conversions) {
      // Some types may have no selection. Nothing can switch their conversion, so the next check
      // then passes only for a type with a single row.
      if (unit.selection) unit.selection->Select(conversion.unitId);
      // Comparing addresses also catches two rows with the same id, since selecting that id can
      // reach only one of them.
      EXPECT_EQ(&unit.GetCurrentConversion(), &conversion) << entry.name << " unit " << conversion.unitId;
      // A factor of zero would lose the value and could not be undone by ToInternal.
      EXPECT_NE(conversion.factor, 0.0) << entry.name;
      for (double x : values) {
        double display = list.ToDisplay(x);
        EXPECT_DOUBLE_EQ(display, conversion.factor * x + conversion.offset) << entry.name;
        // The tolerance is absolute below 1 and relative above. An offset near 273 leaves steps of
        // about 5.7e-14, so a value such as 1e-7 cannot come back bit for bit.
        EXPECT_NEAR(list.ToInternal(display), x, 1e-12 * std::max(1.0, std::abs(x)))
            << entry.name << " unit " << conversion.unitId << " value " << x;
      }
    }
  }
}

// The conversion a unit type uses must match the unit id its selection offers; catches swapped
// or mistyped rows of the tables.
TEST_F(UnitsTest, ConversionsGiveTheValuesOfTheirUnits) {
  // The conversions use this value and not 273.15. The two differ by about 6e-6, which the
  // tolerance of 1e-9 times the displayed value would reject.
  const double celsiusZero = 273.1499938964844;
  struct Case {
    // A reference is enough because each getter returns a list that is built once and stays in
    // place.
    const CUnitList& list;
    std::shared_ptr<CUnitSelection> selection;
    int32_t unitId;
    double internal;
    double display;
    const char16_t* label;
  };
  // Inverse types use the reciprocal factor. Logarithmic types turn the factor into an offset, as
  // ln(760) + ln(0.1333224) = ln(101.325024), and have an empty label. A pore size of 40 shown as
  // a radius gives 20.
  const Case cases[] = {
      {GetUT_GasPressure(), GetUnitSelection_GasPressure(), 32, 760.0, 101.325024, u"kPa"},
      {GetUT_GasPressure(), GetUnitSelection_GasPressure(), 35, 760.0, 1.0, u"atm"},
      {GetUT_GasPressure(), GetUnitSelection_GasPressure(), 37, 760.0, 14.696, u"psia"},
      {GetUT_GasPressureInv(), GetUnitSelection_GasPressure(), 32, 1.0 / 760.0, 1.0 / 101.325024, u"1/kPa"},
      {GetUT_GasLnPressure(), GetUnitSelection_GasPressure(), 32, std::log(760.0), std::log(101.325024), u""},
      {GetUT_GasLogPressure(), GetUnitSelection_GasPressure(), 33, std::log10(760.0), std::log10(1013.25024), u""},
      {GetUT_GasSqrtPressure(), GetUnitSelection_GasPressure(), 32, std::sqrt(760.0), std::sqrt(101.325024), u"√kPa"},
      {GetUT_AbsTemp(), GetUnitSelection_AbsTemp(), 53, 77.35, 77.35 - celsiusZero, u"°C"},
      {GetUT_AbsTemp(), GetUnitSelection_AbsTemp(), 54, 77.35, 77.35, u"K"},
      {GetUT_AbsAnlTemp(), GetUnitSelection_AbsAnlTemp(), 56, 77.35, 77.35 - celsiusZero, u"°C"},
      {GetUT_AbsTempInternalC(), GetUnitSelection_AbsTemp(), 54, 20.0, 20.0 + celsiusZero, u"K"},
      {GetUT_AbsTempInternalC(), GetUnitSelection_AbsTemp(), 53, 20.0, 20.0, u"°C"},
      {GetUT_SmallLength(), GetUnitSelection_Length(), 0, 35.0, 3.5, u"nm"},
      {GetUT_SmallLength(), GetUnitSelection_Length(), 18, 35.0, 0.0035, u"µm"},
      {GetUT_GasAmountAdsorbed(), GetUnitSelection_GasAdsorbed(), 26, 22.4141, 1.0, u"mmol/g"},
      {GetUT_GasAmountAdsorbed(), GetUnitSelection_GasAdsorbed(), 28, 22.4141, 1000.0, u"µmol/g"},
      {GetUT_GasLogAmountAdsorbed(), GetUnitSelection_GasAdsorbed(), 26, std::log10(22.4141), 0.0, u""},
      {GetUT_GaugePressure(), GetUnitSelection_GaugePressure(), 21, 1.0, 6.8947332607512255, u"kPag"},
      {GetUT_BJHPoreDim(), GetUnitSelection_BJHPoreDim(), 30, 40.0, 20.0, u"Radius"},
      {GetUT_CircleArea(), GetUnitSelection_Poresize(), 3, 40.0, 20.0, u"Radius"},
      {GetUT_Volume_cm(), GetUnitSelection_Volume_cm(), 52, 16.387064, 1.0, u"in³"},
      {GetUT_IntrusionSpecific(), GetUnitSelection_Intrusion(), 67, 0.5, 500.0, u"µL/g"},
  };
  for (const Case& c : cases) {
    // Rows share selections, so the unit is chosen again right before each conversion.
    c.selection->Select(c.unitId);
    EXPECT_NEAR(c.list.ToDisplay(c.internal), c.display, 1e-9 * std::max(1.0, std::abs(c.display)))
        << c.list.GetUnits().front()->name << " unit " << c.unitId;
    EXPECT_EQ(c.list.GetLabel(), CStr(c.label)) << c.list.GetUnits().front()->name << " unit " << c.unitId;
  }
}

// Compares without a tolerance, so a change in how the factor is applied or undone that costs even
// the last bit shows up here.
TEST_F(UnitsTest, KilopascalRoundTripIsExact) {
  GetUnitSelection_GasPressure()->Select(32);
  const CUnitList& list = GetUT_GasPressure();
  double display = list.ToDisplay(760.0);
  EXPECT_EQ(display, 760.0 * 0.1333224);
  EXPECT_EQ(list.ToInternal(display), 760.0);
}

// A composed list multiplies the factors of its parts and joins their labels with a dot, both in
// the order of composition.
TEST_F(UnitsTest, CompoundListsConvertAndLabelInOrder) {
  GetUnitSelection_GasAdsorbed()->Select(26);
  GetUnitSelection_GasPressure()->Select(32);
  CUnitList perPressure = GetUT_GasAmountAdsorbed().Compose(GetUT_GasPressureInv());
  ASSERT_EQ(perPressure.GetUnits().size(), 2u);
  // The factors are 1 / 22.4141 for mmol/g and 1 / 0.1333224 for 1/kPa.
  EXPECT_DOUBLE_EQ(perPressure.GetScale(), 0.04461477373617499 * 7.500615050434135);
  EXPECT_DOUBLE_EQ(perPressure.ToDisplay(2.0), 2.0 * 0.04461477373617499 * 7.500615050434135);
  EXPECT_EQ(perPressure.GetLabel(), CStr(u"mmol/g·1/kPa"));

  // A label beginning with "/" joins without the dot.
  constexpr uint16_t kSlashLabel = 60917;
  // The conversion below refers to its label by this string id, so the string has to stay
  // registered until GetLabel has been called.
  platform::resources::SetString(kSlashLabel, u"/min");
  auto perMinute = std::make_shared<NBaseUnit::SSimpleUnit>();
  perMinute->name = "UT_TestPerMinute";
  // The only row, with factor 1 and offset 0. There is no selection, so this row is the one in
  // use.
  perMinute->conversions.push_back({0, kSlashLabel, 1.0, 0.0});
  CUnitList rate = GetUT_GasPressure().Compose(CUnitList(perMinute));
  EXPECT_EQ(rate.GetLabel(), CStr(u"kPa/min"));
  platform::resources::RemoveString(kSlashLabel);

  // Types not labelled in compounds and empty labels are left out of a compound label.
  GetUnitSelection_Length()->Select(0);
  GetUnitSelection_BJHPoreDim()->Select(30);
  CUnitList poreSize = GetUT_SmallLength().Compose(GetUT_BJHPoreDim());
  // The length factor 0.1 turns 100 into 10 nm, and the radius factor 0.5 halves that to 5.
  EXPECT_DOUBLE_EQ(poreSize.ToDisplay(100.0), 5.0);
  EXPECT_DOUBLE_EQ(poreSize.ToInternal(5.0), 100.0);
  EXPECT_EQ(poreSize.GetLabel(), CStr(u"nm"));
  EXPECT_EQ(GetUT_GasLogPressure().Compose(GetUT_GasPressure()).GetLabel(), CStr(u"kPa"));
  EXPECT_TRUE(GetUT_BJHPoreDim().Compose(GetUT_GasPressureSym()).GetLabel().IsEmpty());
  // Alone, a type not labelled in compounds still has its label.
  EXPECT_EQ(GetUT_BJHPoreDim().GetLabel(), CStr(u"Radius"));
}

// An override applies to a single conversion call and leaves the selection itself alone.
TEST_F(UnitsTest, OverridesReplaceOnlyTheSelectionsTheyName) {
  GetUnitSelection_GasPressure()->Select(32);
  GetUnitSelection_GasAdsorbed()->Select(26);
  CUnitList langmuir = GetUT_GasPressure().Compose(GetUT_GasAmountAdsorbedInv());
  // With mmHg the pressure factor becomes 1, so only the factor 22.4141 of the inverse amount
  // remains. That type still follows its own selection, mmol/g.
  NBaseUnit::TUnitOverrides overrides{{GetUnitSelection_GasPressure(), 34}};
  EXPECT_DOUBLE_EQ(langmuir.ToDisplayWith(3.0, overrides), 3.0 * 22.4141);
  EXPECT_DOUBLE_EQ(langmuir.ToInternal(3.0 * 22.4141, overrides), 3.0);
  EXPECT_DOUBLE_EQ(langmuir.ToDisplayWith(3.0, {}), langmuir.ToDisplay(3.0));
  // Without overrides the selected kPa counts again, which shows that the calls above did not
  // change it.
  EXPECT_DOUBLE_EQ(langmuir.ToDisplay(3.0), 3.0 * 0.1333224 * 22.4141);
  // An override to an id the type does not know falls back to the first conversion.
  overrides[GetUnitSelection_GasPressure()] = 99;
  EXPECT_DOUBLE_EQ(GetUT_GasPressure().ToDisplayWith(1.0, overrides), 0.1333224);
}

// Lists are the same when they consist of the same unit types; equal numbers are not enough. A
// list without units converts by the identity and has no label.
TEST_F(UnitsTest, ListIdentityAndTheNoUnitList) {
  CUnitList none;
  EXPECT_TRUE(none.IsSameAs(CUnitList()));
  EXPECT_FALSE(none.IsSameAs(GetUT_Percentage()));
  EXPECT_EQ(none.GetScale(), 1.0);
  EXPECT_EQ(none.ToDisplay(4.25), 4.25);
  EXPECT_TRUE(none.GetLabel().IsEmpty());

  CUnitList copy = GetUT_GasPressure();
  EXPECT_TRUE(copy.IsSameAs(GetUT_GasPressure()));
  // Same conversions, different unit type.
  EXPECT_FALSE(GetUT_AbsTemp().IsSameAs(GetUT_RelTemp()));
  CUnitList compound = GetUT_GasAmountAdsorbed().Compose(GetUT_GasPressureInv());
  EXPECT_FALSE(compound.IsSameAs(GetUT_GasAmountAdsorbed()));
  // Sharing needs the very same type in both lists: the pressure and its inverse follow one
  // selection but are different types.
  EXPECT_TRUE(compound.SharesUnitWith(GetUT_GasPressureInv()));
  EXPECT_FALSE(compound.SharesUnitWith(GetUT_GasPressure()));
}

TEST_F(UnitsTest, SelectingByIdAndByLabel) {
  auto pressure = GetUnitSelection_GasPressure();
  EXPECT_EQ(pressure->GetName(), CStr(u"GasPressure"));
  pressure->SelectByLabel(CStr(u"psia"));
  EXPECT_EQ(pressure->GetSelectedId(), 37);
  EXPECT_EQ(pressure->GetSelectedText(), CStr(u"psia"));
  pressure->SelectByText(CStr(u"Torr"));  // no such label: unchanged
  EXPECT_EQ(pressure->GetSelectedId(), 37);

  // An id that is not a choice is kept; unit types then use their first conversion.
  pressure->Select(99);
  EXPECT_EQ(pressure->GetSelectedId(), 99);
  EXPECT_TRUE(pressure->GetSelectedText().IsEmpty());
  // The first row of the pressure type is kPa, so 760 mmHg gives 101.325024.
  EXPECT_DOUBLE_EQ(GetUT_GasPressure().ToDisplay(760.0), 101.325024);
}

// The register does not keep a selection alive: once the last shared pointer goes, the walk no
// longer reports it.
TEST_F(UnitsTest, SelectionsAreRegisteredWhileTheyLive) {
  auto count = [] {
    int n = 0;
    ForEachUnitSelection(CStr(u"ctx"), [&n](const CStr& context, const std::shared_ptr<CUnitSelection>&) {
      EXPECT_EQ(context, CStr(u"ctx"));
      ++n;
    });
    return n;
  };
  // Counted relative to the current state, because the shared selections are registered as well.
  int before = count();
  {
    auto local = CUnitSelection::Create(u"TestSelection", {{7, 10075}, {8, 10077}});
    // A new selection starts with its first choice.
    EXPECT_EQ(local->GetSelectedId(), 7);
    EXPECT_EQ(count(), before + 1);
  }
  EXPECT_EQ(count(), before);
}

TEST_F(UnitsTest, ListenersAreToldInOrderUntilDestroyed) {
  // Declared before the recorders, which refer to it and so must be destroyed first.
  std::vector<int> order;
  struct Recorder : CUnitSelectionChangeNotify {
    Recorder(std::vector<int>& o, int i) : out(o), id(i) {}
    void OnUnitSelectionChanged() override { out.push_back(id); }
    std::vector<int>& out;
    int id;
  };
  Recorder first(order, 1);
  {
    Recorder second(order, 2);
    // A copy has to register itself too. If the base class were copied without that, the second 2
    // would be missing below.
    Recorder copy(second);
    NotifyUnitSelectionChanged();
  }
  // Both notify functions reach the same listeners. Only the first recorder is left by now, hence
  // the single 1 at the end.
  NotifyUnitSelectionChange();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2, 1}));
}

// A settings store in memory, keyed by section and key.
class MemoryStore : public CUnitSelectionStore {
 public:
  // A missing entry yields the caller's default text, so it can be told apart from a stored one.
  CStr ReadText(const CStr& section, const CStr& key, const CStr& defaultText) override {
    auto it = values.find({section.ToUtf8(), key.ToUtf8()});
    return it == values.end() ? defaultText : CStr::FromUtf8(it->second);
  }
  void WriteText(const CStr& section, const CStr& key, const CStr& value) override {
    values[{section.ToUtf8(), key.ToUtf8()}] = value.ToUtf8();
  }
  std::map<std::pair<std::string, std::string>, std::string> values;
};

// Entries are looked up under the section "private" with the selection's name as key, and matched
// by label. Text that fits no label leaves the selection as it was, and so does an entry in
// another section.
TEST_F(UnitsTest, LoadingSelectsByStoredLabelsAndNotifiesOnce) {
  GetUnitSelection_Length()->Select(1);
  GetUnitSelection_AbsTemp()->Select(54);
  GetUnitSelection_GasAdsorbed()->Select(27);
  MemoryStore store;
  store.values[{"private", "GasPressure"}] = "bar";
  store.values[{"private", "AbsTemp"}] = "°C";
  store.values[{"private", "Length"}] = "Ångström (translated)";  // matches no label
  store.values[{"public", "GasAdsorbed"}] = "µmol/g";             // another section
  // Created after the Select calls above, so it counts only what loading causes. Two selections
  // change, yet listeners are called once for the whole load.
  CountingListener listener;
  LoadUnitSelectionsFromStore(store);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(GetUnitSelection_GasPressure()->GetSelectedId(), 36);
  EXPECT_EQ(GetUnitSelection_AbsTemp()->GetSelectedId(), 53);
  EXPECT_EQ(GetUnitSelection_Length()->GetSelectedId(), 1);
  EXPECT_EQ(GetUnitSelection_GasAdsorbed()->GetSelectedId(), 27);
}

TEST_F(UnitsTest, SavingWritesEverySelectionsLabel) {
  GetUnitSelection_GasPressure()->Select(33);
  GetUnitSelection_Volume_cm()->Select(52);
  GetUnitSelection_Intrusion()->Select(99);  // not a choice: empty text
  MemoryStore store;
  CountingListener listener;
  SaveUnitSelectionsToStore(store);
  EXPECT_EQ(listener.calls, 0);
  const char* names[] = {"AbsAnlTemp",     "AbsTemp",       "BJHPoreDim", "Poresize", "GasAdsorbed", "GasPressure",
                         "GasPressureSym", "GaugePressure", "Intrusion",  "Length",   "Volume_cm"};
  // Every selection gets an entry, including the one whose id is not a choice.
  for (const char* name : names) EXPECT_EQ(store.values.count({"private", name}), 1u) << name;
  EXPECT_EQ((store.values[{"private", "GasPressure"}]), "mbar");
  EXPECT_EQ((store.values[{"private", "Volume_cm"}]), "in³");
  EXPECT_EQ((store.values[{"private", "Intrusion"}]), "");

  // What was saved reads back to the same choices.
  GetUnitSelection_GasPressure()->Select(32);
  GetUnitSelection_Volume_cm()->Select(51);
  LoadUnitSelectionsFromStore(store);
  EXPECT_EQ(GetUnitSelection_GasPressure()->GetSelectedId(), 33);
  EXPECT_EQ(GetUnitSelection_Volume_cm()->GetSelectedId(), 52);
}

// GetUnitGroups and GetOfferedUnitSelections give the same list, and SetUnitGroups replaces it
// just as SetOfferedUnitSelections does.
TEST_F(UnitsTest, OfferedSelectionsAreReplacedByACopy) {
  std::vector<SOfferedUnitSelection> offered{{GetUnitSelection_GasPressure(), 5400, {32, 34, 37}},
                                             {GetUnitSelection_Length(), 5410, {1, 0}}};
  SetOfferedUnitSelections(offered);
  // Emptying the caller's vector shows that the stored list is independent of it.
  offered.clear();
  ASSERT_EQ(GetUnitGroups().size(), 2u);
  EXPECT_EQ(GetOfferedUnitSelections()[0].unitIds, (std::vector<int32_t>{32, 34, 37}));
  EXPECT_EQ(GetOfferedUnitSelections()[1].firstControlId, 5410);
  // Also leaves the process-wide list empty for later tests, since TearDown does not reset it.
  SetUnitGroups({});
  EXPECT_TRUE(GetOfferedUnitSelections().empty());
}

}  // namespace
