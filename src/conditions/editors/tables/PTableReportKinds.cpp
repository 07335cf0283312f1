// The report kinds of the pressure-table grid: the collected points of a data set with their use-this-point
// check columns (kind 1), and the absolute (4) and relative (5) report pressure lists with their rules for
// new points and entered pressures.
#include <algorithm>
#include <cmath>
#include <memory>

#include "conditions/editors/tables/PTable.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/win/grid/GridCell.h"

namespace {

constexpr int kAbsoluteHeading = 6352, kRelativeHeading = 6351, kQuantityHeading = 6353, kUseHeading = 6308,
              kUseSubHeading = 5068;
constexpr int kAbsoluteSub = 6306, kAbsoluteSubAlternate = 6315, kRelativeSub = 6304, kRelativeSubAlternate = 6314;
constexpr int kReportColumnChars = 7;
// The tolerance is relative: IsEntryValid scales the list minimum by 1 - 1e-12, so a pressure that
// misses the minimum only by floating-point error still passes.
constexpr double kBelowMinimumTolerance = 1e-12;

// The check cell of a report column: a click writes the point's flag at once.
class CReportCheckCell : public platform::win::GridCellCheck {
 public:
  // Row and column count data cells from 0. The grid's own positions are one higher, because row 0
  // and column 0 hold headings and row numbers.
  CReportCheckCell(CPTable& table, int row, int col) : m_table(table), m_row(row), m_col(col) {}
  // The base class handles the click first, so GetCheck() already gives the new state when it is
  // handed on as text. A click the base refuses writes nothing.
  bool OnClick(platform::win::Point p, const platform::win::Rect& cellRect) override {
    if (!GridCellCheck::OnClick(p, cellRect)) return false;
    m_table.CommitCellText(m_row, m_col, CStr(GetCheck() ? u"1" : u"0"));
    return true;
  }

 private:
  CPTable& m_table;
  int m_row, m_col;
};

// Empty text gives 0 and not the fallback. The fallback is returned only for text that does not
// parse or parses to a value that is not finite.
double ParseOr(const STypedNumberDef<double>& definition, const CStr& text, double fallback) {
  CStr trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return 0.0;
  int stop = 0;
  double value = 0.0;
  return definition.ParseUnitText(trimmed, stop, value) && std::isfinite(value) ? value : fallback;
}

}  // namespace

const STypedNumberDef<double>& CPTable::AbsoluteDefinition() const {
  return m_highRange ? DPressureAbsHigh::Definition() : DPressureAbs::Definition();
}

// Every kind other than the absolute list gets the relative definition here.
const STypedNumberDef<double>& CPTable::ListDefinition() const {
  return m_mode == kAbsoluteListKind ? AbsoluteDefinition() : DPressureRel::Definition();
}

double CPTable::ListMaximum() const { return m_mode == kAbsoluteListKind ? AbsoluteDefinition().maximum : 1.0; }

// Formats the value as the field would and parses that text again, so a computed pressure equals
// what the user would get by typing the text shown. If the text cannot be parsed, the value comes
// back unrounded.
double CPTable::RoundShown(double value) const {
  const STypedNumberDef<double>& definition = ListDefinition();
  return ParseOr(definition, definition.FormatNumberForField(value), value);
}

double CPTable::PointPressure(uint32_t index) const { return m_table.GetPoint(index).GetValue(PressureColumn()); }

// In the absolute list the pressure is held twice, in the pressure column and in value 0. Changing
// a point through this method keeps the two equal.
void CPTable::SetPointPressure(CPressureData& point, double value) const {
  point.SetValue(PressureColumn(), value);
  if (m_mode == kAbsoluteListKind) point.SetValue(0, value);
}

// Answers a data column, or -1 while no check columns exist or the type is not in the table. With
// 3 fixed columns and entry 2 the answer is 5, which is grid column 6.
int CPTable::GetReportColumn(int reportTypeId) const {
  if (!m_reportColumns) return -1;
  const int entry = m_table.FindReportEntry(reportTypeId);
  return entry < 0 ? -1 : m_fixedColumns + entry;
}

void CPTable::SetUpReportColumns() {
  CHVGridField* grid = GetGrid();
  // Going back to one column drops those of an earlier fill, so the columns below are not added
  // twice.
  grid->SetColumnCount(1);
  int col = 0;
  if (m_mode == kCollectedKind) {
    GridAddNumericColumn<double>(col++, CStr::CStrFromId(kAbsoluteHeading), CStr(), &AbsoluteDefinition(), *grid);
    if (!m_table.HasAbsolutePressures())
      GridAddNumericColumn<double>(col++, CStr::CStrFromId(kRelativeHeading), CStr(), &DPressureRel::Definition(),
                                   *grid);
    GridAddNumericColumn<double>(col++, CStr::CStrFromId(kQuantityHeading), CStr(), &DVolumeAds::Definition(), *grid);
    // The check columns start here: at 3 with the relative pressure column, at 2 without it. Flag
    // bits are found by subtracting this number from the data column.
    m_fixedColumns = col;
    CStr heading = CStr::CStrFromId(kUseHeading);
    heading.ReplaceCharUntilGone(u' ', u'\n');
    for (size_t i = 0; i < m_table.GetReportTypes().size(); ++i) {
      const int added = AppendColumn(heading, kReportColumnChars, CStr::CStrFromId(kUseSubHeading));
      // Each check column starts with width 0 and stays hidden until ShowReportColumn gives it a
      // width.
      SetColumnWidthChars(added + 1, 0);
    }
    return;
  }
  const bool absolute = m_mode == kAbsoluteListKind;
  const int sub = absolute ? (m_alternate ? kAbsoluteSubAlternate : kAbsoluteSub)
                           : (m_alternate ? kRelativeSubAlternate : kRelativeSub);
  GridAddNumericColumn<double>(0, CStr::CStrFromId(absolute ? kAbsoluteHeading : kRelativeHeading),
                               CStr::CStrFromId(sub), &ListDefinition(), *grid);
  m_fixedColumns = 1;
}

// The order matters. The flag is off while the columns are rebuilt, so GetReportColumn answers -1
// meanwhile, and it must be set again before RefillReport, because WriteReportRow makes check
// cells only when it is on.
void CPTable::FillReportGrid() {
  m_reportColumns = false;
  SetUpReportColumns();
  m_reportColumns = m_mode == kCollectedKind;
  RefillReport();
  if (m_mode != kCollectedKind) SetFocusColumn(0);
}

void CPTable::RefillReport() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // A report pressure list always shows at least one row, so an empty one first gets a point at
  // the list minimum. Collected points may be empty.
  if (m_mode != kCollectedKind && m_table.GetCount() == 0) {
    CPressureData placeholder;
    SetPointPressure(placeholder, ListMinimum());
    m_table.Add(placeholder);
  }
  SetRowCount(0);
  for (uint32_t i = 0; i < m_table.GetCount(); ++i) WriteReportRow(static_cast<int>(i));
  SetRowCount(static_cast<int>(m_table.GetCount()));
  ApplyReadOnly(IsReadOnlyApplied());
  // The row numbers' autosize also widens the report columns: only the one asked for shows.
  if (m_reportColumns) {
    for (size_t i = 0; i < m_table.GetReportTypes().size(); ++i)
      SetColumnWidthChars(m_fixedColumns + static_cast<int>(i) + 1, 0);
    // A remembered report type of 0 means that no column has been asked for, and all of them stay
    // hidden.
    if (m_shownReport != 0) ShowReportColumn(m_shownReport, m_shownWidth);
  }
  grid->RestoreFocusCell();
}

void CPTable::WriteReportRow(int row) {
  CHVGridField& grid = *GetGrid();
  const CPressureData& point = m_table.GetPoint(static_cast<uint32_t>(row));
  // The relative list shows value 1 of the point, the other kinds value 3. Collected points add
  // value 1 as a second column if the table has no absolute pressures, then value 4 as the
  // quantity.
  const double first = m_mode == kRelativeListKind ? point.GetValue(1) : point.GetValue(3);
  GridInsertNumericCell<double>(row, 0, grid, first, false);
  if (m_mode == kCollectedKind) {
    int col = 1;
    if (!m_table.HasAbsolutePressures()) GridInsertNumericCell<double>(row, col++, grid, point.GetValue(1), false);
    GridInsertNumericCell<double>(row, col, grid, point.GetValue(4), false);
  }
  if (!m_reportColumns) return;
  for (size_t i = 0; i < m_table.GetReportTypes().size(); ++i) {
    const int col = m_fixedColumns + static_cast<int>(i);
    platform::win::GridCellBase* old = grid.GetCell(row + 1, col + 1);
    // Only an existing cell can be turned into a check cell, since its settings are copied below.
    if (!old) continue;
    auto cell = std::make_unique<CReportCheckCell>(*this, row, col);
    // The copy comes first, so that the colour and check state set afterwards are not overwritten
    // by those of the old cell.
    cell->CopyFrom(*old);
    cell->SetBackClr(grid.GetDefaultBackColor(false));
    // Bit i belongs to the i-th report type. CommitReportCell and SetReportFlagOnAll use the same
    // numbering, so the order of the report types must agree with the stored flags.
    cell->SetCheck(point.IsFlagSet(static_cast<int>(i)));
    grid.ReplaceCell(row + 1, col + 1, std::move(cell));
  }
}

void CPTable::ApplyReadOnly(bool readOnly) {
  // The base class goes first, so that the column locks below are laid over whatever state it
  // applies.
  CHVGridSubEditor::ApplyReadOnly(readOnly);
  // The collected points' pressures and quantities are never edited here.
  if (m_mode == kCollectedKind)
    for (int c = 0; c < m_fixedColumns && c < GetDataColumnCount(); ++c) SetColumnReadOnly(c);
}

// Only the pressure column of the two list kinds is checked, and other cells pass. An entry is
// tested for readable text, the minimum, the shape of the list and equality with its neighbours,
// in that order.
bool CPTable::IsEntryValid(int row, int col, const CStr& text) const {
  if (!IsReportKind() || m_mode == kCollectedKind || col != 0) return true;
  const int count = static_cast<int>(m_table.GetCount());
  if (row < 0 || row >= count) return true;
  const STypedNumberDef<double>& definition = ListDefinition();
  CStr trimmed = text;
  trimmed.Trim();
  int stop = 0;
  double value = 0.0;
  // An empty text reads as 0, which lies below every list's minimum.
  if (!trimmed.IsEmpty() && (!definition.ParseUnitText(trimmed, stop, value) || !std::isfinite(value))) return false;
  if (value < ListMinimum() * (1.0 - kBelowMinimumTolerance)) return false;
  // The first point has no row before it, so its own step start serves as the lower bound, and the
  // pressure must lie above it.
  if (row == 0 && m_table.GetPoint(0).GetStepStart() >= value) return false;
  const auto at = [&](int r) { return PointPressure(static_cast<uint32_t>(r)); };
  // Unless the alternate form is on, the list may rise and then fall, but must not rise again
  // after a fall. The three tests look for such a turn with the new value in the middle, at the
  // end and at the start of three rows.
  if (!m_alternate) {
    // Refuses a dip: 0.2 between 0.5 and 0.4 would fall and then rise.
    if (row > 0 && row + 1 < count && at(row - 1) > value && at(row + 1) > value) return false;
    // Refuses a rise after a fall: 0.6 after 0.8 and 0.5.
    if (row >= 2 && at(row - 2) > at(row - 1) && value > at(row - 1)) return false;
    // Refuses a fall before an existing rise: 0.6 ahead of 0.3 and 0.5.
    if (row + 2 < count && value > at(row + 1) && at(row + 2) > at(row + 1)) return false;
  }
  // Neighbours are compared by their displayed text, so two pressures that differ only in hidden
  // digits count as equal. Points further away are not compared: 0.5, 0.9, 0.5 is allowed, once on
  // the way up and once on the way down.
  const CStr shown = definition.FormatNumberForField(RoundShown(value));
  CStr mine = shown;
  mine.Trim();
  const auto same = [&](int r) {
    CStr other = definition.FormatNumberForField(at(r));
    return other.Trim() == mine;
  };
  if ((row > 0 && same(row - 1)) || (row + 1 < count && same(row + 1))) return false;
  return true;
}

// False means that there is no such point or that the entry was refused. Cells that cannot be
// edited answer true without a change.
bool CPTable::CommitReportCell(int row, int col, const CStr& text) {
  CPressureData* point = row >= 0 ? m_table.PointAt(static_cast<uint32_t>(row)) : nullptr;
  if (!point || col < 0) return false;
  if (m_reportColumns && col >= m_fixedColumns) {
    const int bit = col - m_fixedColumns;
    // The check cell itself holds the state (a row validation hands its empty text on).
    bool on = text == CStr(u"1");
    if (auto* cell = dynamic_cast<platform::win::GridCellCheck*>(GetGrid()->GetCell(row + 1, col + 1)))
      on = cell->GetCheck();
    // Only a real change marks the grid as modified, so validating a row again leaves the document
    // unmodified.
    if (point->IsFlagSet(bit) != on) {
      point->SetFlag(bit, on);
      GetGrid()->NotifyModified();
    }
    return true;
  }
  if (m_mode == kCollectedKind || col != 0) return true;
  if (!IsEntryValid(row, col, text)) return false;
  // IsEntryValid has already refused unreadable text, so the fallback is not reached here.
  const double value = ParseOr(ListDefinition(), text, 0.0);
  if (PointPressure(static_cast<uint32_t>(row)) != value) {
    SetPointPressure(*point, value);
    GetGrid()->NotifyModified();
  }
  return true;
}

// Picks a pressure that fits the place of insertion: the maximum for an empty list, half the
// pressure of a sole point, the mean of the two neighbours in the middle, or a continuation of the
// first step at the front. A full list refuses the point.
bool CPTable::InsertReportPoint(int row) {
  const int count = static_cast<int>(m_table.GetCount());
  if (m_mode == kCollectedKind || row < 0 || count >= kMaxReportPoints) return false;
  const double minimum = ListMinimum(), maximum = ListMaximum();
  CPressureData point;
  double value = maximum;
  if (count == 1) {
    value = PointPressure(0) / 2.0;
  } else if (row > 0 && row < count) {
    const CPressureData& before = m_table.GetPoint(static_cast<uint32_t>(row - 1));
    value = (PointPressure(static_cast<uint32_t>(row - 1)) + PointPressure(static_cast<uint32_t>(row))) / 2.0;
    // A middle point starts its step at the pressure before it and takes over that point's dose
    // increment and interval.
    point.SetStepStart(PointPressure(static_cast<uint32_t>(row - 1)));
    point.SetDoseIncrement(before.GetDoseIncrement());
    point.SetEquilibrationInterval(before.GetEquilibrationInterval());
  } else if (count >= 2) {
    // Extends the first step backwards: 0.2 and 0.3 give 0.1. If the result exceeds the maximum,
    // the second pressure is used: 0.9 and 0.7 give 1.1, so 0.7. Below the minimum, the first is
    // halved: 0.1 and 0.3 give -0.1, so 0.05.
    const double next = 2.0 * PointPressure(0) - PointPressure(1);
    value = next > maximum ? PointPressure(1) : next < minimum ? PointPressure(0) / 2.0 : next;
    point.SetDoseIncrement(m_table.GetPoint(0).GetDoseIncrement());
    point.SetEquilibrationInterval(m_table.GetPoint(0).GetEquilibrationInterval());
  }
  SetPointPressure(point, RoundShown(value));
  std::vector<CPressureData> points = m_table.Points();
  const int at = std::min(row, count);
  points.insert(points.begin() + at, point);
  if (at + 1 < static_cast<int>(points.size())) points[static_cast<size_t>(at + 1)].SetStepStart(value);
  m_table.RemoveAll();
  for (const CPressureData& p : points) m_table.Add(p);
  RefillReport();
  return true;
}

// Continues the list by repeating its last step, with the last point's dose increment and
// interval. An empty list starts at the maximum.
bool CPTable::AppendReportPoint() {
  const uint32_t count = m_table.GetCount();
  if (m_mode == kCollectedKind || count >= static_cast<uint32_t>(kMaxReportPoints)) return false;
  const double minimum = ListMinimum(), maximum = ListMaximum();
  CPressureData point;
  double value = RoundShown(maximum);
  if (count > 0) {
    const CPressureData& last = m_table.GetPoint(count - 1);
    // A sole point counts as a step up from 0, so its pressure is doubled: 0.3 is followed by 0.6.
    const double previous = count >= 2 ? RoundShown(PointPressure(count - 2)) : 0.0;
    const double lastValue = RoundShown(PointPressure(count - 1));
    const double next = RoundShown(lastValue + (lastValue - previous));
    value = next;
    // Past either end the step cannot be repeated. 0.3 and 0.1 would give -0.1, so half the last,
    // 0.05, is used if it is not below the minimum. 0.7 and 0.9 would give 1.1, so the list turns
    // back to 0.7; a sole 0.6 goes to 0.3.
    if (next <= minimum)
      value = std::max(minimum, lastValue / 2.0);
    else if (next > maximum)
      value = count >= 2 ? previous : lastValue / 2.0;
    point.SetStepStart(lastValue);
    point.SetDoseIncrement(last.GetDoseIncrement());
    point.SetEquilibrationInterval(last.GetEquilibrationInterval());
  }
  SetPointPressure(point, RoundShown(value));
  m_table.Add(point);
  RefillReport();
  // Grid rows count from 1 below the heading, so the point count is also the row of the new point.
  GetGrid()->SetFocusCell(static_cast<int>(m_table.GetCount()), 1);
  return true;
}

bool CPTable::DeleteReportPoint(int row) {
  // The removal stands last in the condition and runs only when the other checks pass. The last
  // remaining point cannot be deleted.
  if (m_mode == kCollectedKind || m_table.GetCount() < 2 || row < 0 || !m_table.RemoveAt(static_cast<uint32_t>(row)))
    return false;
  // After the removal this index holds the point that followed. Its step now starts at the
  // pressure before the gap, or at 0 if it has become the first; null means the end of the list
  // was deleted.
  if (CPressureData* now = m_table.PointAt(static_cast<uint32_t>(row)))
    now->SetStepStart(row > 0 ? PointPressure(static_cast<uint32_t>(row - 1)) : 0.0);
  RefillReport();
  return true;
}

// Unlike DeleteReportPoint, this removes even the last point. The next RefillReport puts a point
// at the minimum into the empty list.
void CPTable::ClearReportPoints() {
  if (m_mode == kCollectedKind) return;
  while (m_table.GetCount() > 0) m_table.RemoveAt(m_table.GetCount() - 1);
  ResetGrid();
}

// Writes the flags straight into the table, past the check cells, so the owner must be told of the
// change and the grid reset to show it.
void CPTable::SetReportFlagOnAll(int reportTypeId, bool on) {
  if (!m_reportColumns) return;
  const int bit = m_table.FindReportEntry(reportTypeId);
  if (bit < 0) return;
  for (uint32_t i = 0; i < m_table.GetCount(); ++i) m_table.PointAt(i)->SetFlag(bit, on);
  if (CHVEditorBase* owner = GetOwner()) owner->SetModified(true);
  ResetGrid();
}

void CPTable::ShowReportColumn(int reportTypeId, int widthChars) {
  const int col = GetReportColumn(reportTypeId);
  if (col < 0) return;
  // Type and width are remembered because RefillReport hides all check columns and then shows this
  // one again.
  m_shownReport = reportTypeId;
  m_shownWidth = widthChars;
  SetColumnWidthChars(col + 1, widthChars);
}
