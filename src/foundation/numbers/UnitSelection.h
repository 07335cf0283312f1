// Units of physical values: the user's unit selections, the unit types that follow them, unit
// lists that convert internal values to display values and back, and the listeners told after
// the user changed units.
//
// Every value is held in one fixed internal unit per quantity; conversions are linear:
// display = factor * internal + offset, applied per unit type in list order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/Str.h"

class CUnitSelection;

namespace NBaseUnit {

// One choice of a selection: the unit id (unique across all selections) and the string id of
// its name as the unit dialog shows it and the settings file stores it.
struct SChoice {
  int32_t unitId = 0;
  uint16_t labelId = 0;
};

// One conversion of a unit type: the choice it serves (0 for fixed types), the string id of the
// label that follows a number, and display = factor * internal + offset.
struct SConversion {
  int32_t unitId = 0;
  uint16_t labelId = 0;
  double factor = 1.0;
  double offset = 0.0;
};

// Unit ids that replace the selected unit of the selections named (same selection object).
using TUnitOverrides = std::map<std::shared_ptr<CUnitSelection>, int32_t>;

// A unit type: one conversion per choice of the selection it follows (one for fixed types).
struct SSimpleUnit {
  std::string name;  // "UT_GasPressure"; empty for the no-unit type
  bool labelledInCompounds = true;
  std::vector<SConversion> conversions;
  std::shared_ptr<CUnitSelection> selection;  // null for fixed types

  // The conversion of the unit id, else the first conversion.
  const SConversion& GetConversionFor(int32_t unitId) const;
  // The conversion of the selection's selected id; the first one without a selection.
  const SConversion& GetCurrentConversion() const;
  // As GetCurrentConversion, with the overrides replacing the selected id of their selections.
  const SConversion& GetConversion(const TUnitOverrides& overrides) const;
};

}  // namespace NBaseUnit

// The user's shared choice among the units of one quantity. Always held by a shared pointer;
// every selection is registered process-wide while it exists.
class CUnitSelection : public std::enable_shared_from_this<CUnitSelection> {
 public:
  static std::shared_ptr<CUnitSelection> Create(const CStr& name, std::vector<NBaseUnit::SChoice> choices);
  ~CUnitSelection();
  CUnitSelection(const CUnitSelection&) = delete;
  CUnitSelection& operator=(const CUnitSelection&) = delete;

  // Stores the id as selected; neither checks it against the choices nor notifies.
  void Select(int32_t unitId);
  // Selects the first choice whose label text equals the text (collating comparison); nothing
  // changes when none does.
  void SelectByLabel(const CStr& text);
  void SelectByText(const CStr& text) { SelectByLabel(text); }

  int32_t GetSelectedId() const { return m_selected; }
  // The label text of the selected choice; empty when the selected id is not a choice.
  CStr GetSelectedText() const;
  CStr GetName() const { return m_name; }
  const std::vector<NBaseUnit::SChoice>& GetChoices() const { return m_choices; }

 private:
  CUnitSelection(const CStr& name, std::vector<NBaseUnit::SChoice> choices);

  CStr m_name;
  int32_t m_selected = 0;
  std::vector<NBaseUnit::SChoice> m_choices;
};

using TUnitSelectionCallback = std::function<void(const CStr& context, const std::shared_ptr<CUnitSelection>&)>;

// Calls the callback for every registered selection, in registration order, with the context
// passed through unchanged.
void ForEachUnitSelection(const CStr& context, const TUnitSelectionCallback& callback);

// Listener of unit-selection changes: registers on construction, unregisters on destruction.
// A listener must not register or unregister from inside OnUnitSelectionChanged.
class CUnitSelectionChangeNotify {
 public:
  CUnitSelectionChangeNotify();
  CUnitSelectionChangeNotify(const CUnitSelectionChangeNotify&);
  CUnitSelectionChangeNotify& operator=(const CUnitSelectionChangeNotify&) { return *this; }
  virtual ~CUnitSelectionChangeNotify();
  virtual void OnUnitSelectionChanged() {}
};

// Tells every listener, in registration order. Called once after a batch of selection changes.
void NotifyUnitSelectionChanged();
inline void NotifyUnitSelectionChange() { NotifyUnitSelectionChanged(); }

// The unit of one value: an ordered list of unit types (two or more for a compound unit).
// Copies share the unit types.
class CUnitList {
 public:
  using TUnitPtr = std::shared_ptr<const NBaseUnit::SSimpleUnit>;

  // The no-unit list: the one process-wide no-unit type (factor 1, offset 0, empty label).
  CUnitList();
  explicit CUnitList(TUnitPtr unit);
  explicit CUnitList(std::vector<TUnitPtr> units);

  // This list's unit types followed by the other's.
  CUnitList Compose(const CUnitList& other) const;
  // Same length and the same unit-type objects at every position.
  bool IsSameAs(const CUnitList& other) const;
  // Some unit-type object of the other list occurs in this list.
  bool SharesUnitWith(const CUnitList& other) const;

  // The product of the current factors (offsets ignored).
  double GetScale() const;
  double ToDisplay(double internal) const;
  double ToDisplayWith(double internal, const NBaseUnit::TUnitOverrides& overrides) const;
  double ToInternal(double display, const NBaseUnit::TUnitOverrides& overrides = {}) const;
  // The label of the current unit; compound labels are joined with a middle dot unless the next
  // label begins with "/".
  CStr GetLabel() const;

  const std::vector<TUnitPtr>& GetUnits() const { return m_units; }

 private:
  std::vector<TUnitPtr> m_units;
};

// One row of the unit-selection dialog: the selection, the control id of the first radio button
// of its group (the buttons have consecutive ids) and the unit ids offered in button order.
struct SOfferedUnitSelection {
  std::shared_ptr<CUnitSelection> selection;
  uint16_t firstControlId = 0;
  std::vector<int32_t> unitIds;
};
using SUnitGroup = SOfferedUnitSelection;

const std::vector<SOfferedUnitSelection>& GetOfferedUnitSelections();
void SetOfferedUnitSelections(const std::vector<SOfferedUnitSelection>& offered);
inline const std::vector<SOfferedUnitSelection>& GetUnitGroups() { return GetOfferedUnitSelections(); }
inline void SetUnitGroups(const std::vector<SOfferedUnitSelection>& groups) { SetOfferedUnitSelections(groups); }

// Key access to the settings file through which the defaults keep the selections.
class CUnitSelectionStore {
 public:
  virtual ~CUnitSelectionStore() = default;
  virtual CStr ReadText(const CStr& section, const CStr& key, const CStr& defaultText) = 0;
  virtual void WriteText(const CStr& section, const CStr& key, const CStr& value) = 0;
};

// The settings section of the selections; each key is a selection's name, its value the label
// text of the selected choice.
inline constexpr const char16_t* kUnitSelectionSection = u"private";
inline constexpr int kUnitSelectionTextLimit = 160;

// Reads every selection (a text that matches no choice keeps the current one), then notifies
// the listeners once.
void LoadUnitSelectionsFromStore(CUnitSelectionStore& store);
// Writes every selection's selected label text.
void SaveUnitSelectionsToStore(CUnitSelectionStore& store);

// The selections of the system.
std::shared_ptr<CUnitSelection> GetUnitSelection_AbsAnlTemp();
std::shared_ptr<CUnitSelection> GetUnitSelection_AbsTemp();
std::shared_ptr<CUnitSelection> GetUnitSelection_BJHPoreDim();
std::shared_ptr<CUnitSelection> GetUnitSelection_Poresize();
std::shared_ptr<CUnitSelection> GetUnitSelection_GasAdsorbed();
std::shared_ptr<CUnitSelection> GetUnitSelection_GasPressure();
std::shared_ptr<CUnitSelection> GetUnitSelection_GasPressureSym();
std::shared_ptr<CUnitSelection> GetUnitSelection_GaugePressure();
std::shared_ptr<CUnitSelection> GetUnitSelection_Intrusion();
std::shared_ptr<CUnitSelection> GetUnitSelection_Length();
std::shared_ptr<CUnitSelection> GetUnitSelection_Volume_cm();

// Fixed unit types.
const CUnitList& GetUT_AtomicArea();
const CUnitList& GetUT_Density();
const CUnitList& GetUT_Energy();
const CUnitList& GetUT_GraphicSize();
const CUnitList& GetUT_InvalidUnits();
const CUnitList& GetUT_Mass();
const CUnitList& GetUT_MolarEnergy();
const CUnitList& GetUT_Percentage();
const CUnitList& GetUT_SurfaceArea();
const CUnitList& GetUT_Time_Hours();
const CUnitList& GetUT_Time_Minutes();
const CUnitList& GetUT_Time_Seconds();
const CUnitList& GetUT_Volume();
const CUnitList& GetUT_Volume_STP();
const CUnitList& GetUT_freeSpaceVolume();

// Selectable unit types.
const CUnitList& GetUT_AbsAnlTemp();
const CUnitList& GetUT_AbsTemp();
const CUnitList& GetUT_AbsTempInternalC();
const CUnitList& GetUT_AbsTempRate();
const CUnitList& GetUT_RelTemp();
const CUnitList& GetUT_BJHPoreDim();
const CUnitList& GetUT_BJHPoreDim_Inv();
const CUnitList& GetUT_CircleArea();
const CUnitList& GetUT_SmallLength();
const CUnitList& GetUT_SmallLength_Inv();
const CUnitList& GetUT_DifferentialArea();
const CUnitList& GetUT_DifferentialVolume();
const CUnitList& GetUT_GasAmountAdsorbed();
const CUnitList& GetUT_GasAmountAdsorbedAbs();
const CUnitList& GetUT_GasAmountAdsorbedInv();
const CUnitList& GetUT_GasLogAmountAdsorbed();
const CUnitList& GetUT_GasPressure();
const CUnitList& GetUT_GasPressureRate();
const CUnitList& GetUT_GasPressureRateMin();
const CUnitList& GetUT_GasPressureInv();
const CUnitList& GetUT_GasVacLevel();
const CUnitList& GetUT_GasLnPressure();
const CUnitList& GetUT_GasLogPressure();
const CUnitList& GetUT_GasSqrtPressure();
const CUnitList& GetUT_GaugePressure();
const CUnitList& GetUT_GasPo();
const CUnitList& GetUT_GasPressureSym();
const CUnitList& GetUT_RelativePressure();
const CUnitList& GetUT_InvRelativePressure();
const CUnitList& GetUT_IntrusionSpecific();
const CUnitList& GetUT_Volume_cm();
