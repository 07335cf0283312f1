/*
 * Holds a sample's gas pressure points in one table and fills it from arrays, foreign records or a
 * stored copy. The record fillers start from SetDefaults, add points with the absolute pressure in
 * both columns 0 and 3, and then set the adsorption count, which splits the table: points before
 * it are the adsorption branch, the rest desorption. Each point also carries flag bits, and a
 * bit's number is the position of a report type in the table's list. ConvertPointSelections reads
 * those bits as selections, derives report ranges from them and writes the same bits back as
 * exclusions.
 */
#include "sample/collected/GasCollPressTable.h"

#include <algorithm>
#include <cfloat>

namespace {

// Largest gas pressure, mmHg: the end of an absolute range.
constexpr double kMaxGasPressure = 1000.0;
// Selection bytes an older record holds before its pressures.
constexpr size_t kSelectionBytes = 27;

}  // namespace

// The Po-point switch and the range selection are not touched here, so they outlast each refill
// that starts with this call.
void CGasCollPressTable::SetDefaults() {
  while (m_table.GetCount() > 0) m_table.RemoveAt(m_table.GetCount() - 1);
  m_table.SetDefaults();
  m_adsorptionCount = 0;
  m_enteredType = 0;
}

void CGasCollPressTable::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_table);
  if (!archive.IsGood()) return;
  archive.Transfer(m_adsorptionCount);
  archive.Transfer(m_enteredType);
  // Only records up to version 2 carry the range selection. It is read last and not written back;
  // for later records the member keeps the value it has.
  if (archive.IsLoading() && version <= 2) archive.Transfer(m_rangeSelection);
}

uint16_t CGasCollPressTable::GetReportAdsorptionCount() const {
  if (m_adsorptionCount == 0) return 0;
  return m_poPointSwitch != 0 ? m_adsorptionCount : static_cast<uint16_t>(m_adsorptionCount - 1);
}

uint16_t CGasCollPressTable::SetPoint(uint32_t index, double pressure, double dosed, uint16_t minutes, bool advance) {
  m_table.SetCount(index + 1);
  CPressureData& point = *m_table.PointAt(index);
  point.SetValue(0, pressure);
  point.SetValue(3, pressure);
  point.SetValue(2, dosed);
  point.SetMinutes(minutes);
  // Raising comes before the answer is taken, lowering after it. With a count of 5, setting index
  // 2 leaves 3 points, answers 5 and lowers the count to 3. With a count of 2 and advance set, the
  // count rises to 3 and 3 is answered.
  if (advance && m_adsorptionCount < index + 1) m_adsorptionCount = static_cast<uint16_t>(index + 1);
  const uint16_t before = m_adsorptionCount;
  if (index + 1 < m_adsorptionCount) m_adsorptionCount = static_cast<uint16_t>(index + 1);
  return before;
}

void CGasCollPressTable::SetPointsFromArrays(const std::vector<double>& absolute, const std::vector<double>& relative,
                                             const std::vector<double>& adsorbed, const std::vector<double>& dosed,
                                             uint32_t split) {
  m_table.RemoveAll();
  const size_t n = absolute.size();
  if (n == 0 || relative.size() != n || adsorbed.size() != n || dosed.size() != n || split >= n) return;
  // split is the index of the last adsorption point, so 4 gives a count of 5.
  m_adsorptionCount = static_cast<uint16_t>(split + 1);
  for (size_t i = 0; i < n; ++i) {
    CPressureData point;
    point.SetValue(0, absolute[i]);
    point.SetValue(3, absolute[i]);
    point.SetValue(1, relative[i]);
    point.SetValue(4, adsorbed[i]);
    point.SetValue(2, dosed[i]);
    m_table.Add(point);
  }
}

void CGasCollPressTable::ResetToOnePoint() {
  SetDefaults();
  m_table.RemoveAll();
  m_table.Add(CPressureData());
  m_adsorptionCount = 1;
}

int CGasCollPressTable::MergeStoredPoints(const CGasCollPressTable& stored) {
  m_adsorptionCount = stored.m_adsorptionCount;
  m_poPointSwitch = stored.m_poPointSwitch;
  const uint32_t own = m_table.GetCount();
  const uint32_t theirs = stored.m_table.GetCount();
  if (theirs < own) return 0;
  for (uint32_t i = own; i < theirs; ++i) m_table.Add(stored.m_table.GetPoint(i));
  if (m_table.GetCount() != theirs) return 0;
  for (uint32_t i = 0; i < own; ++i) {
    const CPressureData& from = stored.m_table.GetPoint(i);
    CPressureData& to = *m_table.PointAt(i);
    // Earlier points keep their own relative pressure (column 1), quantity adsorbed (column 4) and
    // flags; only the points added above come over whole.
    for (int column : {0, 3, 2}) to.SetValue(column, from.GetValue(column));
    to.SetMinutes(from.GetMinutes());
  }
  return 1;
}

void CGasCollPressTable::CopyPointFlags(const CGasCollPressTable& other) {
  for (uint32_t i = 0; i < other.m_table.GetCount(); ++i) {
    CPressureData* to = m_table.PointAt(i);
    if (to == nullptr) break;
    const CPressureData& from = other.m_table.GetPoint(i);
    for (int bit = 0; bit <= 29; ++bit) to->SetFlag(bit, from.IsFlagSet(bit));
  }
}

void CGasCollPressTable::ConvertPointSelections(const PointRangeLookup& reports, bool force) {
  // In range mode a set flag changes its meaning from selected to excluded, so a second conversion
  // would read exclusions as selections. The version test keeps out records already stored in the
  // newer form; force bypasses it.
  if (!force && GetStoredVersion() >= 2) return;
  const auto& types = m_table.GetReportTypes();
  for (size_t entry = 0; entry < types.size() && entry <= CPressureData::kLastFlag; ++entry) {
    CPointRangeReport* report = reports ? reports(types[entry]) : nullptr;
    if (report != nullptr) ConvertEntry(static_cast<int>(entry), types[entry], *report);
  }
}

void CGasCollPressTable::ConvertEntry(int entry, uint16_t reportType, CPointRangeReport& report) {
  const uint32_t n = m_table.GetCount();
  const uint32_t reportCount = std::min<uint32_t>(GetReportAdsorptionCount(), n);
  const bool desorption = reportType == 107 || reportType == 121;
  // Desorption starts at the report count, not the adsorption count. With 5 adsorption points and
  // the Po-point switch off, the report count is 4, so index 4 belongs to both branches; with the
  // switch on, desorption starts at index 5.
  const uint32_t first = desorption ? reportCount : 0;
  const uint32_t end = desorption ? n : std::min<uint32_t>(m_adsorptionCount, n);
  std::vector<bool> marks(n, false);
  auto selected = [&](uint32_t i) { return m_table.GetPoint(i).IsFlagSet(entry); };

  if (m_rangeSelection != 0) {
    const bool relative = report.IsRelative();
    const int column = relative ? 1 : 0;
    const double rangeEnd = relative ? 1.0 : kMaxGasPressure;
    auto value = [&](uint32_t i) { return m_table.GetPoint(i).GetValue(column); };
    if (reportType == 100) {
      double lastAdsorption = -1.0;
      double lastDesorption = -1.0;
      for (uint32_t i = 0; i < n; ++i) {
        if (!selected(i)) continue;
        (i < m_adsorptionCount ? lastAdsorption : lastDesorption) = m_table.GetPoint(i).GetValue(1);
      }
      // A value of -1 means the branch had no selected point. Marks stay false for this type, so
      // its flag is cleared on all points at the end.
      report.SetReportValue(0, lastAdsorption);
      report.SetReportValue(1, lastDesorption);
      report.SetRange(0.0, 1.0, relative);
    } else if (reportType == 102) {
      report.SetRange(0.0, 1.0, relative);
    } else {
      int64_t firstSelected = -1;
      int64_t lastSelected = -1;
      for (uint32_t i = first; i < end; ++i) {
        if (!selected(i)) continue;
        if (firstSelected < 0) firstSelected = i;
        lastSelected = i;
      }
      const double branchStart = desorption ? rangeEnd : 0.0;
      const double branchEnd = desorption ? 0.0 : rangeEnd;
      double bound1 = branchStart;
      double bound2 = branchEnd;
      // A bound lies halfway between the outermost selected point and its unselected neighbour;
      // without a neighbour in the branch it stays at the branch's end. For adsorption values
      // 0.05, 0.10, 0.15, 0.20, 0.30 with 0.10 and 0.20 selected, the bounds are 0.075 and 0.25.
      if (firstSelected > 0 && firstSelected != first) {
        const auto f = static_cast<uint32_t>(firstSelected);
        bound1 = (value(f) + value(f - 1)) / 2.0;
      }
      if (lastSelected >= 0 && lastSelected + 1 < end) {
        const auto l = static_cast<uint32_t>(lastSelected);
        bound2 = (value(l) + value(l + 1)) / 2.0;
      }
      double upper = std::max(bound1, bound2);
      double lower = std::max(0.0, std::min(bound1, bound2));
      // Without a selected point the range collapses to its end value, so no point lies strictly
      // inside it and none is marked below.
      if (firstSelected < 0 || lower == DBL_MAX || upper < 0.0) lower = upper = rangeEnd;
      report.SetRange(lower, upper, relative);
      // A range alone would take in unselected points between selected ones, so these are marked
      // as excluded: 0.15 in the example above.
      for (uint32_t i = first; i < end; ++i)
        if (!selected(i) && value(i) > lower && value(i) < upper) marks[i] = true;
    }
  } else {
    for (uint32_t i = 0; i < n; ++i) marks[i] = m_table.GetPoint(i).GetMark() != 0;
  }
  // Flags are written only after all selections have been read, because both use the same bit.
  for (uint32_t i = 0; i < n; ++i) m_table.PointAt(i)->SetFlag(entry, marks[i]);
}

void CGasCollPressTable::FillFromKvxRecord(const CRecordBlock& record) {
  constexpr size_t kCount = 8600, kPressures = 8604, kQuantities = 12604, kMinutes = 16604, kMass = 8520;
  const uint16_t count = std::min(record.U16(kCount), kKvxCapacity);
  const double mass = record.F32(kMass);
  SetDefaults();
  uint16_t adsorption = count;
  for (uint16_t i = 0; i < count; ++i) {
    const double p = record.F32At(kPressures, i);
    const double q = record.F32At(kQuantities, i);
    // Desorption begins at the first point where pressure and quantity both fall; the test on
    // adsorption keeps later falls from moving it. Pressures 100, 500, 900, 700 with quantities
    // 10, 20, 30, 28 give an adsorption count of 3.
    if (i > 0 && adsorption == count && p < m_table.GetPoint(i - 1).GetValue(0) &&
        q < record.F32At(kQuantities, i - 1u))
      adsorption = i;
    CPressureData point;
    point.SetValue(0, p);
    point.SetValue(3, p);
    if (mass > 0.0) point.SetValue(4, q / mass);
    point.SetMinutes(record.U16At(kMinutes, i));
    m_table.Add(point);
  }
  m_adsorptionCount = adsorption;
  MapKvxSelections(record);
}

void CGasCollPressTable::MapKvxSelections(const CRecordBlock& record) {
  constexpr size_t kPo = 8524, kSummaryMode = 8334, kSelections = 18604;
  const float po = record.F32(kPo);
  const uint8_t mode = record.U8(kSummaryMode);
  const int first = m_table.FindReportEntry(103), second = m_table.FindReportEntry(104);
  const int third = m_table.FindReportEntry(105), adsorption = m_table.FindReportEntry(106);
  const int desorption = m_table.FindReportEntry(107), summary = m_table.FindReportEntry(100);
  const uint32_t n = m_table.GetCount();
  auto assign = [this](uint32_t i, int entry) {
    if (entry >= 0) m_table.PointAt(i)->SetFlag(entry, true);
  };
  auto relative = [&](uint32_t i) { return static_cast<float>(m_table.GetPoint(i).GetValue(0)) / po; };
  for (uint32_t i = 0; i < n; ++i)
    for (int entry : {first, second, third, adsorption, desorption, summary})
      if (entry >= 0) m_table.PointAt(i)->SetFlag(entry, false);
  bool adsorbing = true;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t bits = record.U8(kSelections + i);
    // A negative entry means the table lists no such report type. This bit selects for 103 and 104
    // together, or for neither when one is missing.
    if ((bits & 1) != 0 && first >= 0 && second >= 0) {
      assign(i, first);
      assign(i, second);
    }
    if ((bits & 2) != 0) assign(i, third);
    const float m = relative(i);
    // The first fall in pressure ends adsorption for good, whatever the quantity does. After the
    // loop, adsorbing is still true only if the pressure never fell, which the summary selection
    // below relies on.
    if (i > 0 && m < relative(i - 1)) adsorbing = false;
    if (m < 1.0f) assign(i, adsorbing ? adsorption : desorption);
  }
  if (mode == 0 || n == 0) return;
  int highest = -1;
  for (uint32_t i = 0; i < n; ++i) {
    const double p = m_table.GetPoint(i).GetValue(0);
    // The strict comparison keeps the earliest of several equal highest pressures.
    if (p > 0.0 && (highest < 0 || p > m_table.GetPoint(static_cast<uint32_t>(highest)).GetValue(0)))
      highest = static_cast<int>(i);
  }
  if (highest < 0) return;
  int found = -1;
  // Mode 1 looks back from the highest point, itself included, and mode 2 looks forward after it,
  // each for the nearest pressure below Po. Other modes select nothing.
  if (mode == 1) {
    for (int i = highest; i >= 0 && found < 0; --i)
      if (m_table.GetPoint(static_cast<uint32_t>(i)).GetValue(0) < po) found = i;
  } else if (mode == 2) {
    for (auto i = static_cast<uint32_t>(highest) + 1; i < n && found < 0; ++i)
      if (m_table.GetPoint(i).GetValue(0) < po) found = static_cast<int>(i);
  }
  if (found < 0) return;
  assign(static_cast<uint32_t>(found), summary);
  // Without a desorption branch, mode 1 selects a second adsorption point. At Po 760, pressures
  // 300, 600, 740 select indexes 2 and 1; with 300, 600, 700, 760 the last point is at Po, and
  // indexes 2 and 0 are selected.
  if (adsorbing && mode == 1 && summary >= 0) {
    if (relative(n - 1) < 1.0f && found > 0)
      assign(static_cast<uint32_t>(found - 1), summary);
    else if (found >= 2)
      assign(static_cast<uint32_t>(found - 2), summary);
  }
}

void CGasCollPressTable::FillFromHighPressureData(const std::vector<double>& pressures,
                                                  const std::vector<double>& quantities, uint32_t highestIndex) {
  SetDefaults();
  const size_t n = std::min(pressures.size(), quantities.size());
  for (size_t i = 0; i < n; ++i) {
    CPressureData point;
    point.SetValue(0, pressures[i]);
    point.SetValue(3, pressures[i]);
    point.SetValue(2, quantities[i]);
    m_table.Add(point);
  }
  // highestIndex is the last adsorption point: 4 among 8 points gives 5, and the count cannot
  // exceed the points added.
  m_adsorptionCount = static_cast<uint16_t>(std::min<size_t>(highestIndex + 1, n));
  m_enteredType = static_cast<uint16_t>(NGasCollPressTable::EEnteredType::HighPressure);
  m_table.SetStoredSwitch(1);
}

void CGasCollPressTable::FillFromOlderRecord(const CRecordBlock& record, const SLayout& layout, double pressureFactor) {
  constexpr size_t kMass = 193;
  const uint16_t count = std::min(record.U16(layout.m_count), kOlderCapacity);
  const double mass = record.F32(kMass);
  SetDefaults();
  std::vector<uint8_t> selections;
  for (uint16_t i = 0; i < count; ++i) {
    const double p = record.F32At(layout.m_pressures, i) * pressureFactor;
    CPressureData point;
    point.SetValue(0, p);
    point.SetValue(3, p);
    if (mass > 0.0) point.SetValue(4, record.F32At(layout.m_quantities, i) / mass);
    point.SetMinutes(record.U16At(layout.m_minutes, i));
    m_table.Add(point);
    // The selection bytes end where the pressures begin (718 + 27 = 745, 702 + 27 = 729), so
    // reading on would take pressure data for selections. Later points have no selection byte.
    if (i < kSelectionBytes) selections.push_back(record.U8(layout.m_selections + i));
  }
  const uint16_t adsorption = layout.m_adsorptionCount != 0 ? record.U16(layout.m_adsorptionCount) : count;
  // The point count was capped at the array capacity, so the stored adsorption count is held to it
  // as well.
  m_adsorptionCount = std::min(adsorption, count);
  MapLegacyPointSelections(m_table, layout.m_selectionLayout, selections);
}

void CGasCollPressTable::FillFromK601K605Record(const CRecordBlock& record, double po) {
  const bool entered = record.U8(0) == 4;
  // With a first byte of 4 the stored pressures are scaled by po: 0.5 at a po of 760 becomes 380.
  FillFromOlderRecord(record, {1746, 1748, 745, 1750, 2550, 718, ELegacySelectionLayout::K601K605}, entered ? po : 1.0);
  if (entered) m_enteredType = 0;
}

void CGasCollPressTable::FillFromK606Record(const CRecordBlock& record) {
  FillFromOlderRecord(record, {1746, 1748, 745, 1750, 2550, 718, ELegacySelectionLayout::K606}, 1.0);
}

void CGasCollPressTable::FillFromK609Record(const CRecordBlock& record, double po) {
  const bool entered = record.U8(0) == 4;
  // This layout has no adsorption count; the 0 makes all points adsorption points.
  FillFromOlderRecord(record, {1739, 0, 729, 1741, 2541, 702, ELegacySelectionLayout::K609}, entered ? po : 1.0);
  if (entered) m_enteredType = 0;
}
