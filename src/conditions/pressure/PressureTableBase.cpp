/*
 * Turns a list of pressure points into stored records, dosing targets and report tables, and keeps
 * the mass-spectrum gases that go with it. Target expansion and the target report take each row
 * through the virtual GetTargetStep, so a derived table can supply starts, increments and doses
 * while the stepping stays in ExpandTargetSteps. ReadPoints and WriteMembers share one order,
 * which must change in both together: count, unused word, default point, points, m_absolute. The
 * table owns a filtered clone of the report list, and an entry's position in it is its flag bit in
 * a point.
 */
#include "conditions/pressure/PressureTableBase.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "foundation/text/Format.h"
#include "gas/massspec/MassSpecTable.h"
#include "persistence/containers/DataArchive.h"
#include "reports/render/tables/ReportColumnTable.h"

namespace {

// Half a unit of the last decimal that relative pressures are written with.
double RelativeTolerance() {
  const DPressureRel one(1.0);
  const SNumberFormat format = FormatRangedNumber(one);
  // Three decimals, for example, give 0.5 / 1000 = 0.0005.
  double tolerance = 0.5;
  for (int i = 0; i < format.decimals; ++i) tolerance /= 10.0;
  return tolerance;
}

// Appends to the four lists in step, so an index means the same target in all of them, and drops
// targets once kMaxExpandedTargets is reached. Values come in relative; the absolute list gets
// them times 1000, so 0.5 becomes 500.
class CTargetEmitter {
 public:
  explicit CTargetEmitter(SExpandedTargets& out) : m_out(out) {}
  bool IsFull() const { return m_out.absolute.size() >= kMaxExpandedTargets; }
  void Emit(double value, const STargetStep& step) {
    if (IsFull()) return;
    m_out.absolute.emplace_back(value * 1000.0);
    m_out.relative.emplace_back(value);
    m_out.dose.emplace_back(step.dose);
    m_out.equilibration.emplace_back(static_cast<double>(step.interval));
  }

 private:
  SExpandedTargets& m_out;
};

}  // namespace

SNumberFormat FormatRangedNumber(const TFormattedNumeric<double>& number) {
  const auto& definition = number.GetDefinition();
  return MakeRangeNumberFormat(MakeWidthNumberFormat(definition, definition.textFormat),
                               number.GetRoundedDisplayValue());
}

// Walks from each target to the next in increments and emits the target itself last. A single step
// with start 0.1, target 0.3 and increment 0.1 emits 0.1, 0.2 and 0.3 and counts 3 for adsorption.
void ExpandTargetSteps(const std::vector<STargetStep>& steps, SExpandedTargets& out) {
  // Cleared, not replaced: a caller that expands again keeps the lists' storage.
  out.absolute.clear();
  out.relative.clear();
  out.dose.clear();
  out.equilibration.clear();
  out.adsorptionCount = 0;
  if (steps.empty()) return;
  CTargetEmitter emitter(out);
  // Only the first step's start is used; each later step runs on from the target before it.
  double prev = steps.front().start;
  if (prev > 1e-9) {
    emitter.Emit(prev, steps.front());
    ++out.adsorptionCount;
  }
  // Repeated addition drifts, so an intermediate value this close to the target is left to the
  // target itself; otherwise nearly the same pressure could come out twice.
  const double tolerance = RelativeTolerance();
  // Not reset within a call: after the first target that is not above its predecessor, an equal
  // one included, later rises are emitted but no longer counted as adsorption.
  bool descending = false;
  for (const STargetStep& step : steps) {
    if (emitter.IsFull()) break;
    // A negative increment would never reach the target: it counts as none.
    const bool stepped = step.increment > 0.0;
    if (step.target > prev) {
      // Counted before it is emitted; if the intermediate values fill the lists first, the clamp
      // at the end takes the surplus off.
      if (!descending) ++out.adsorptionCount;
      for (double x = prev + step.increment; stepped && x < step.target - tolerance && !emitter.IsFull();
           x += step.increment) {
        emitter.Emit(x, step);
        if (!descending) ++out.adsorptionCount;
      }
    } else {
      descending = true;
      for (double x = prev - step.increment; stepped && x > step.target + tolerance && !emitter.IsFull();
           x -= step.increment)
        emitter.Emit(x, step);
    }
    emitter.Emit(step.target, step);
    prev = step.target;
  }
  // The count never exceeds the targets actually emitted.
  if (out.adsorptionCount > out.absolute.size()) out.adsorptionCount = static_cast<uint16_t>(out.absolute.size());
}

CPressureTableBase::CPressureTableBase(const CReportListFace* reports) { CopyReportList(reports); }

CPressureTableBase::CPressureTableBase(const CPressureTableBase& other)
    : CDataContainer(other), TDynamicTableBase<CPressureData, 0>(other), CAssignmentTable(other) {
  m_absolute = other.m_absolute;
  CopyReportList(other.m_reports.get());
  m_gases.CopyFrom(other.m_gases);
}

CPressureTableBase& CPressureTableBase::operator=(const CPressureTableBase& other) {
  Assign(other);
  return *this;
}

CPressureTableBase::~CPressureTableBase() = default;

void CPressureTableBase::CopyReportList(const CReportListFace* reports) {
  m_reports = reports ? reports->Clone() : nullptr;
  if (!m_reports) return;
  for (int i = 0; i < m_reports->GetCount(); ++i) {
    const CReportTypeFace* type = m_reports->GetAt(i);
    // Stepping back re-examines the slot that the next entry has moved into. Bits follow the
    // filtered order: of A, B, C with B removed, C is entry 1 and owns bit 1. The caller's list is
    // untouched.
    if (!type || !type->AcceptsPointAssignments()) m_reports->RemoveAt(i--);
  }
}

int CPressureTableBase::FindReportEntry(int reportTypeId) const {
  const int entry = m_reports ? m_reports->IndexOfReportTypeId(reportTypeId) : -1;
  return entry <= CPressureData::kLastFlag ? entry : -1;
}

void CPressureTableBase::Assign(const CPressureTableBase& other) {
  // Without this test, self-assignment would clear the gases and then copy them from the emptied
  // list.
  if (this == &other) return;
  CDataContainer::operator=(other);
  TDynamicTableBase<CPressureData, 0>::Assign(other);
  m_default = other.m_default;
  m_column = other.m_column;
  m_marker = other.m_marker;
  m_absolute = other.m_absolute;
  CopyReportList(other.m_reports.get());
  m_gases.Clear();
  m_gases.CopyFrom(other.m_gases);
}

void CPressureTableBase::SetDefaults() {
  m_absolute = 1;
  for (CPressureData& point : m_elements) point = CPressureData();
}

uint16_t CPressureTableBase::SetAbsoluteIfEmpty(uint16_t flag) {
  if (IsEmpty()) m_absolute = flag;
  return m_absolute;
}

bool CPressureTableBase::ReadPoint(std::istream& in, CPressureData& point) {
  CDataArchive archive(in);
  // Transfer carries the columns, minutes, mark and bits; the ids and dosing step already in the
  // point stay as they are.
  point.Transfer(archive);
  return archive.IsGood();
}

bool CPressureTableBase::ReadPointWithByte(std::istream& in, CPressureData& point) {
  if (!ReadPoint(in, point)) return false;
  uint8_t byte = 0;
  CDataArchive archive(in);
  archive.Transfer(byte);
  return archive.IsGood();
}

bool CPressureTableBase::WritePoint(std::ostream& out, const CPressureData& point) const {
  CDataArchive archive(out);
  // Transfer serves loading as well and so is not const; the copy lets it run on a const point.
  CPressureData copy = point;
  copy.Transfer(archive);
  return archive.IsGood();
}

STargetStep CPressureTableBase::GetTargetStep(uint32_t index) const {
  STargetStep step;
  step.target = GetEntry(index).GetValue(1);
  return step;
}

bool CPressureTableBase::ReadPoints(std::istream& in, bool olderLayout) {
  CDataArchive archive(in);
  uint16_t count = 0;
  uint16_t unused = 0;
  archive.Transfer(count);
  archive.Transfer(unused);
  if (!archive.IsGood()) return false;
  // A default point that fails to read is not left half filled.
  if (!ReadPoint(in, m_default)) m_default = CPressureData();
  // Every stored point takes at least one byte.
  if (!archive.CheckCount(count, 1)) return false;
  // With an equal count the newer layout overwrites the points in place, so their ids and dosing
  // steps, which this record does not carry, survive.
  if (olderLayout || count != GetCount()) Resize(count);
  if (olderLayout) {
    uint8_t ignored = 0;
    archive.Transfer(ignored);
  }
  for (CPressureData& point : m_elements)
    if (!(olderLayout ? ReadPointWithByte(in, point) : ReadPoint(in, point))) return false;
  archive.Transfer(m_absolute);
  // Runs once all points are in, even when m_absolute failed to read; a failure before that
  // returns without it.
  OnAfterRead();
  return archive.IsGood();
}

bool CPressureTableBase::ReadMembers(std::istream& in) { return ReadPoints(in, false); }

bool CPressureTableBase::ReadRecordV3V4(std::istream& in) { return ReadPoints(in, true); }

bool CPressureTableBase::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  // The stored count is 16-bit: the points beyond it are not written.
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(m_elements.size(), 0xFFFF));
  uint16_t unused = 0;
  archive.Transfer(count);
  archive.Transfer(unused);
  WritePoint(out, m_default);
  for (uint16_t i = 0; i < count; ++i)
    if (!WritePoint(out, m_elements[i])) break;
  archive.Transfer(m_absolute);
  return archive.IsGood();
}

bool CPressureTableBase::IsAssignedAt(uint32_t index) const { return GetEntry(index).IsFlagSet(m_column); }

void CPressureTableBase::SetColumn(uint16_t column) { m_column = column; }

void CPressureTableBase::SetAllAssignments(bool on) {
  // Only the bits change; the assigned ids stay as they are.
  for (CPressureData& point : m_elements) point.SetFlags(on ? 0x7FFFFFFFu : 0u);
}

void CPressureTableBase::MakeCurvePoints(CHVPointList& points, int column) const {
  points.Clear();
  // Column 4 supplies the second coordinate; a column outside 0 to 9 reads the eleventh value.
  for (const CPressureData& point : m_elements) points.Add(CHVPoint(point.GetValue(column), point.GetValue(4)));
}

void CPressureTableBase::ExpandTargets(SExpandedTargets& out) const {
  std::vector<STargetStep> steps;
  steps.reserve(GetCount());
  for (uint32_t i = 0; i < GetCount(); ++i) steps.push_back(GetTargetStep(i));
  ExpandTargetSteps(steps, out);
}

void CPressureTableBase::ExpandAbsoluteTargets(std::vector<DPressureAbs>& absolute) const {
  SExpandedTargets out;
  ExpandTargets(out);
  absolute = std::move(out.absolute);
}

// Makes m_gases follow the names in gases. Entries already held and still named are kept as they
// are; new ones are copied from reference, not from gases, and only when their first intensity
// there is above 0.
void CPressureTableBase::SyncMassSpecGases(const CMassSpecList& gases, const CMassSpecList& reference) {
  // Names are collected first because removing entries while walking m_gases would upset the loop.
  std::vector<CStr> dropped;
  for (const SMassSpecTableEntry& entry : m_gases)
    if (gases.IndexOf(entry.name) < 0) dropped.push_back(entry.name);
  for (const CStr& name : dropped) m_gases.Remove(name);
  for (const SMassSpecTableEntry& gas : gases) {
    const int32_t at = reference.IndexOf(gas.name);
    if (at < 0) continue;
    const SMassSpecTableEntry& entry = reference.GetAt(at);
    if (entry.intensities.GetCount() > 0 && entry.intensities[0] > 0.0 && m_gases.IndexOf(gas.name) < 0)
      m_gases.Append(entry);
  }
}

void CPressureTableBase::SyncMassSpecGases(const CMassSpecList& gases) {
  SyncMassSpecGases(gases, GetMassSpecTable().GetList());
}

namespace {

// Takes a relative pressure; the absolute text uses the same factor of 1000 as the target
// expansion, so 0.25 is formatted as 250.
CStr PressureText(double stored, bool absolute) {
  return absolute ? DPressureAbs(stored * 1000.0).FormatValue() : DPressureRel(stored).FormatValue();
}

}  // namespace

CReportDataItemBase* CPressureTableBase::AddTargetPressureReport(CReportPageData* page, CReportDataItemBase* previous,
                                                                 bool absolute, bool withDosing,
                                                                 const SPressureReportOptions* options) const {
  if (!options) return previous;
  // The columns are start, increment, with dosing also dose and interval, and then the target,
  // which thus sits at index 4 or 2.
  const uint16_t columns = withDosing ? 5 : 3;
  CReportColumnTable table(options->showTitle != 0, page, CStr::CStrFromId(6293), columns, 75, 775);
  const CStr unit = absolute ? DPressureAbs().GetUnitLabel() : DPressureRel().GetUnitLabel();
  table.SetColumnHeadingText(0, FormatId(8628, unit));
  table.SetColumnHeadingText(1, FormatId(8630, unit));
  if (withDosing) {
    table.SetColumnHeadingText(2, FormatId(6311, DVolumeAds().GetUnitLabel()));
    table.SetColumnHeadingText(3, CStr::CStrFromId(6312));
  }
  const uint16_t last = columns - 1;
  table.SetColumnHeadingText(last, FormatId(8629, unit));
  for (uint32_t i = 0; i < GetCount(); ++i) {
    const STargetStep step = GetTargetStep(i);
    table.AppendCellText(0, PressureText(step.start, absolute));
    // An increment of 0 or less shows blank, as the expansion takes no steps for it. An empty cell
    // is still appended so that the columns stay level row by row.
    table.AppendCellText(1, step.increment > 0.0 ? PressureText(step.increment, absolute) : CStr());
    if (withDosing) {
      table.AppendCellText(2, step.dose > 0.0 ? DDoseIncrement(step.dose).FormatValue() : CStr(u" "));
      table.AppendCellText(3, step.interval != 0 ? UIEquilibrationInterval(step.interval).FormatValue() : CStr());
    }
    table.AppendCellText(last, PressureText(step.target, absolute));
  }
  return table.PlaceAfter(previous);
}

CReportDataItemBase* CPressureTableBase::AddCollectedPressureReport(CReportPageData* page,
                                                                    CReportDataItemBase* previous, bool titleFlag,
                                                                    const SPressureReportOptions* options) const {
  if (!options) return previous;
  enum EColumn { kAbsolute, kRelative, kDosed, kAdsorbed, kWord };
  std::vector<EColumn> chosen;
  const bool relative = HasRelativePressures();
  // With relative pressures, the pressures option alone gives relative and adsorbed, details alone
  // gives absolute, dosed and minutes, and both give all five. Without them, absolute stands in
  // for relative.
  if (options->details || (options->pressures && !relative)) chosen.push_back(kAbsolute);
  if (options->pressures && relative) chosen.push_back(kRelative);
  if (options->details) chosen.push_back(kDosed);
  if (options->pressures) chosen.push_back(kAdsorbed);
  if (options->details) chosen.push_back(kWord);
  if (chosen.empty()) return previous;
  CReportColumnTable table(options->showTitle != 0, page, CStr::CStrFromId(titleFlag ? 6297 : 6296),
                           static_cast<uint16_t>(chosen.size()), 75, 775);
  for (uint16_t c = 0; c < chosen.size(); ++c) {
    switch (chosen[c]) {
      case kAbsolute: table.SetColumnHeadingText(c, FormatId(6300, DPressureAbs().GetUnitLabel())); break;
      case kRelative: table.SetColumnHeadingText(c, FormatId(6295, DPressureRel().GetUnitLabel())); break;
      case kDosed: table.SetColumnHeadingText(c, FormatId(6309, DQuantityDosed().GetUnitLabel())); break;
      case kAdsorbed: table.SetColumnHeadingText(c, FormatId(6301, DVolumeAds().GetUnitLabel())); break;
      case kWord:
        table.SetColumnHeadingText(c, FormatStr(CStr(u"%1% (%2%)"), CStr::CStrFromId(6294), CStr::CStrFromId(10279)));
        break;
    }
  }
  for (const CPressureData& point : m_elements) {
    for (uint16_t c = 0; c < chosen.size(); ++c) {
      switch (chosen[c]) {
        // Column 3 is formatted as it is, without the factor of 1000 that the target report
        // applies to its relative values.
        case kAbsolute: table.AppendCellText(c, DPressureAbs(point.GetValue(3)).FormatValue()); break;
        case kRelative: table.AppendCellText(c, DPressureRel(point.GetValue(1)).FormatValue()); break;
        case kDosed: table.AppendCellText(c, DQuantityDosed(point.GetValue(2)).FormatValue()); break;
        case kAdsorbed: table.AppendCellText(c, DVolumeAds(point.GetValue(4)).FormatValue()); break;
        case kWord: table.AppendCellText(c, FormatStr(CStr(u"%1%"), point.GetMinutes())); break;
      }
    }
  }
  return table.PlaceAfter(previous);
}
