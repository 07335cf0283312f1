/*
 * Converts and labels values by the units selected at the moment, and keeps the process-wide lists
 * of selections, listeners and offered dialog rows. A CUnitList looks up its unit types'
 * conversions whenever it converts or labels, and a type that follows a selection reads the
 * selected id then, so a changed selection takes effect without rebuilding a list. Selections and
 * listeners enter and leave their lists in constructors and destructors. Select itself stays
 * silent: code that changes selections calls NotifyUnitSelectionChanged afterwards, as loading
 * from the store does.
 */
#include "foundation/numbers/UnitSelection.h"

#include <algorithm>

namespace {

// The registries live until the process ends, so that selections and listeners with static
// storage may leave them in any order at exit.
std::vector<CUnitSelection*>& SelectionRegistry() {
  // Holds bare pointers that own nothing; the selection's destructor takes its entry out.
  static auto* registry = new std::vector<CUnitSelection*>();
  return *registry;
}

std::vector<CUnitSelectionChangeNotify*>& ListenerList() {
  static auto* listeners = new std::vector<CUnitSelectionChangeNotify*>();
  return *listeners;
}

std::vector<SOfferedUnitSelection>& OfferedSelections() {
  static auto* offered = new std::vector<SOfferedUnitSelection>();
  return *offered;
}

const NBaseUnit::SConversion& IdentityConversion() {
  // Static, because callers get a reference that must outlive the call.
  static const NBaseUnit::SConversion identity{};
  return identity;
}

// One shared object serves every unitless list, so that IsSameAs, which compares pointers, finds
// two default lists equal.
std::shared_ptr<const NBaseUnit::SSimpleUnit> NoUnitType() {
  static const auto noUnit = [] {
    auto unit = std::make_shared<NBaseUnit::SSimpleUnit>();
    unit->labelledInCompounds = false;
    unit->conversions.push_back(NBaseUnit::SConversion{0, 0, 1.0, 0.0});
    return std::shared_ptr<const NBaseUnit::SSimpleUnit>(unit);
  }();
  return noUnit;
}

// Every selection the system defines exists before the settings are read or written.
void CreateSystemSelections() {
  // The results are dropped, since each getter keeps its selection in a static; the call matters
  // for the registration. A selection without a line here is loaded and saved only if other code
  // has already created it.
  GetUnitSelection_AbsAnlTemp();
  GetUnitSelection_AbsTemp();
  GetUnitSelection_BJHPoreDim();
  GetUnitSelection_Poresize();
  GetUnitSelection_GasAdsorbed();
  GetUnitSelection_GasPressure();
  GetUnitSelection_GasPressureSym();
  GetUnitSelection_GaugePressure();
  GetUnitSelection_Intrusion();
  GetUnitSelection_Length();
  GetUnitSelection_Volume_cm();
}

}  // namespace

namespace NBaseUnit {

const SConversion& SSimpleUnit::GetConversionFor(int32_t unitId) const {
  if (conversions.empty()) return IdentityConversion();
  for (const SConversion& c : conversions) {
    if (c.unitId == unitId) return c;
  }
  // A type may serve fewer ids than its selection offers: with conversions for 32, 33 and 34, id
  // 35 gets the one for 32, factor and label alike.
  return conversions.front();
}

const SConversion& SSimpleUnit::GetCurrentConversion() const {
  if (conversions.empty()) return IdentityConversion();
  if (!selection) return conversions.front();
  return GetConversionFor(selection->GetSelectedId());
}

const SConversion& SSimpleUnit::GetConversion(const TUnitOverrides& overrides) const {
  if (!selection || overrides.empty()) return GetCurrentConversion();
  auto it = overrides.find(selection);
  // An override with an id this type lacks ends at the first conversion, not at the selected one.
  return GetConversionFor(it != overrides.end() ? it->second : selection->GetSelectedId());
}

}  // namespace NBaseUnit

// ---- CUnitSelection

CUnitSelection::CUnitSelection(const CStr& name, std::vector<NBaseUnit::SChoice> choices)
    : m_name(name), m_choices(std::move(choices)) {
  // The first choice is the default until something is selected; without choices the id stays 0.
  if (!m_choices.empty()) m_selected = m_choices.front().unitId;
  SelectionRegistry().push_back(this);
}

CUnitSelection::~CUnitSelection() {
  auto& registry = SelectionRegistry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

std::shared_ptr<CUnitSelection> CUnitSelection::Create(const CStr& name, std::vector<NBaseUnit::SChoice> choices) {
  // The constructor is private, so make_shared cannot reach it. Handing the object to a shared_ptr
  // is also what makes weak_from_this work in ForEachUnitSelection.
  return std::shared_ptr<CUnitSelection>(new CUnitSelection(name, std::move(choices)));
}

void CUnitSelection::Select(int32_t unitId) { m_selected = unitId; }

void CUnitSelection::SelectByLabel(const CStr& text) {
  for (const NBaseUnit::SChoice& choice : m_choices) {
    if (CStr::CStrFromId(choice.labelId).IsEqual(text)) {
      Select(choice.unitId);
      return;
    }
  }
}

CStr CUnitSelection::GetSelectedText() const {
  for (const NBaseUnit::SChoice& choice : m_choices) {
    if (choice.unitId == m_selected) return CStr::CStrFromId(choice.labelId);
  }
  return CStr();
}

void ForEachUnitSelection(const CStr& context, const TUnitSelectionCallback& callback) {
  // A copy, so that a callback that creates a selection does not disturb the walk.
  const std::vector<CUnitSelection*> registry = SelectionRegistry();
  for (CUnitSelection* selection : registry) {
    // The lock fails for a selection no shared pointer owns, such as one still being constructed,
    // and that one is skipped.
    if (auto shared = selection->weak_from_this().lock()) callback(context, shared);
  }
}

// ---- listeners

CUnitSelectionChangeNotify::CUnitSelectionChangeNotify() { ListenerList().push_back(this); }

CUnitSelectionChangeNotify::CUnitSelectionChangeNotify(const CUnitSelectionChangeNotify&) {
  // The copy is a listener of its own and needs its own entry.
  ListenerList().push_back(this);
}

CUnitSelectionChangeNotify::~CUnitSelectionChangeNotify() {
  auto& listeners = ListenerList();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void NotifyUnitSelectionChanged() {
  auto& listeners = ListenerList();
  for (size_t i = 0; i < listeners.size(); ++i) listeners[i]->OnUnitSelectionChanged();
}

// ---- CUnitList

CUnitList::CUnitList() : m_units{NoUnitType()} {}

CUnitList::CUnitList(TUnitPtr unit) : m_units{unit ? std::move(unit) : NoUnitType()} {}

CUnitList::CUnitList(std::vector<TUnitPtr> units) : m_units(std::move(units)) {
  for (TUnitPtr& unit : m_units) {
    // Replacing null here lets the other methods dereference without a check. An empty vector
    // stays empty and then converts nothing and has an empty label.
    if (!unit) unit = NoUnitType();
  }
}

CUnitList CUnitList::Compose(const CUnitList& other) const {
  std::vector<TUnitPtr> units = m_units;
  // Appending a no-unit list still adds an element: the values stay the same, but the result is a
  // compound for GetLabel and no longer IsSameAs the original.
  units.insert(units.end(), other.m_units.begin(), other.m_units.end());
  return CUnitList(std::move(units));
}

bool CUnitList::IsSameAs(const CUnitList& other) const { return m_units == other.m_units; }

bool CUnitList::SharesUnitWith(const CUnitList& other) const {
  // Two unitless lists do share a unit, the no-unit type.
  for (const TUnitPtr& unit : other.m_units) {
    if (std::find(m_units.begin(), m_units.end(), unit) != m_units.end()) return true;
  }
  return false;
}

double CUnitList::GetScale() const {
  double scale = 1.0;
  // Suits differences between values, where offsets cancel out.
  for (const TUnitPtr& unit : m_units) scale *= unit->GetCurrentConversion().factor;
  return scale;
}

double CUnitList::ToDisplay(double internal) const {
  double x = internal;
  for (const TUnitPtr& unit : m_units) {
    const NBaseUnit::SConversion& c = unit->GetCurrentConversion();
    // Each type works on the result of the one before, so order counts once offsets occur: 3
    // through (factor 2, offset 1) and then (factor 10, offset 0) gives 7, then 70; the other way
    // round it gives 61.
    x = c.factor * x + c.offset;
  }
  return x;
}

double CUnitList::ToDisplayWith(double internal, const NBaseUnit::TUnitOverrides& overrides) const {
  double x = internal;
  for (const TUnitPtr& unit : m_units) {
    const NBaseUnit::SConversion& c = unit->GetConversion(overrides);
    x = c.factor * x + c.offset;
  }
  return x;
}

double CUnitList::ToInternal(double display, const NBaseUnit::TUnitOverrides& overrides) const {
  double x = display;
  for (const TUnitPtr& unit : m_units) {
    const NBaseUnit::SConversion& c = unit->GetConversion(overrides);
    x = (x - c.offset) / c.factor;
  }
  return x;
}

CStr CUnitList::GetLabel() const {
  // A single unit shows its label even when labelledInCompounds is false.
  if (m_units.size() == 1) return CStr::CStrFromId(m_units.front()->GetCurrentConversion().labelId);
  CStr label;
  for (const TUnitPtr& unit : m_units) {
    if (!unit->labelledInCompounds) continue;
    CStr part = CStr::CStrFromId(unit->GetCurrentConversion().labelId);
    // Skipping empty parts avoids a stray dot and ensures GetAt(0) below has a character to read.
    // Parts "a", "/b" and "c" join to "a/b·c".
    if (part.IsEmpty()) continue;
    if (!label.IsEmpty() && part.GetAt(0) != u'/') label.AppendChar(u'\u00B7');
    label.Append(part);
  }
  return label;
}

// ---- offered selections and the settings

const std::vector<SOfferedUnitSelection>& GetOfferedUnitSelections() { return OfferedSelections(); }

void SetOfferedUnitSelections(const std::vector<SOfferedUnitSelection>& offered) { OfferedSelections() = offered; }

void LoadUnitSelectionsFromStore(CUnitSelectionStore& store) {
  CreateSystemSelections();
  const CStr section(kUnitSelectionSection);
  ForEachUnitSelection(section, [&store](const CStr& sect, const std::shared_ptr<CUnitSelection>& selection) {
    // The current text serves as the default, so a key the store lacks can leave the selection as
    // it is.
    CStr text = store.ReadText(sect, selection->GetName(), selection->GetSelectedText());
    if (text.GetLength() > kUnitSelectionTextLimit) text = text.Left(kUnitSelectionTextLimit);
    selection->SelectByLabel(text);
  });
  // Comes after the whole walk, so that listeners see all selections in their new state.
  NotifyUnitSelectionChanged();
}

void SaveUnitSelectionsToStore(CUnitSelectionStore& store) {
  CreateSystemSelections();
  const CStr section(kUnitSelectionSection);
  ForEachUnitSelection(section, [&store](const CStr& sect, const std::shared_ptr<CUnitSelection>& selection) {
    store.WriteText(sect, selection->GetName(), selection->GetSelectedText());
  });
}
