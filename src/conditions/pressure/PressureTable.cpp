/*
 * Keeps the points of a pressure table with their report selections, reads and writes them as
 * versioned records, and fills the selections from older record layouts. Each point holds a
 * selection twice, as a flag bit and as a report-type id; the position of an id in m_reportTypes
 * is its bit number. Loading derives the bits from the stored ids and saving derives the ids from
 * the bits, so m_reportTypes must be set before either. Older layouts find their bits through
 * FindReportEntry, and a type outside the list is skipped silently.
 */
#include "conditions/pressure/PressureTable.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "persistence/containers/DataArchive.h"
#include "reports/framework/types/ReportTypeFace.h"

CPressureTable::CPressureTable(const CReportListFace* reports) : CPressureTableBase(reports) {
  const CReportListFace* list = GetReportList();
  // List order matters: the position an id gets here is the flag bit it owns in each point.
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (const CReportTypeFace* type = list->GetAt(i))
      m_reportTypes.push_back(static_cast<uint16_t>(type->GetReportTypeId()));
}

void CPressureTable::SetDefaults() {
  ResetTargets();
  m_validRelative = false;
  m_storedSwitch = 0;
  m_absolute = 1;
  m_unstoredWord = 0;
}

void CPressureTable::ResetTargets() {
  CPressureData point;
  point.SetValue(3, 1e-5);
  point.SetValue(1, 1e-9);
  // Assigning the whole point also drops its ids, bits and dosing step; the interval returns to 5.
  for (CPressureData& each : m_elements) each = point;
}

void CPressureTable::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (!archive.IsGood()) return;
  const bool ok =
      archive.IsLoading() ? ReadTargetRecord(archive.GetInput(), version) : WriteTargetRecord(archive.GetOutput());
  if (!ok) archive.SetFail();
}

STargetStep CPressureTable::GetTargetStep(uint32_t index) const {
  const CPressureData& point = GetPoint(index);
  STargetStep step;
  step.start = point.GetStepStart();
  step.target = point.GetValue(1);
  step.increment = point.GetStepPressure();
  step.dose = point.GetDoseIncrement();
  step.interval = point.GetEquilibrationInterval();
  return step;
}

bool CPressureTable::RemoveAt(uint32_t index) {
  if (index >= m_elements.size()) return false;
  m_elements.erase(m_elements.begin() + index);
  return true;
}

const CPressureData& CPressureTable::GetPoint(uint32_t index) const {
  static const CPressureData kDefault;
  return index < m_elements.size() ? m_elements[index] : kDefault;
}

int CPressureTable::FindReportEntry(uint16_t reportType) const {
  auto it = std::find(m_reportTypes.begin(), m_reportTypes.end(), reportType);
  if (it == m_reportTypes.end()) return -1;
  auto entry = static_cast<int>(it - m_reportTypes.begin());
  return entry <= CPressureData::kLastFlag ? entry : -1;
}

void MapLegacyPointSelections(CPressureTable& table, ELegacySelectionLayout layout,
                              const std::vector<uint8_t>& selections) {
  const bool k609 = layout == ELegacySelectionLayout::K609;
  // One selection bit can drive two types. With K609 the byte 5 (1 + 4) sets 103, 104 and 108 and
  // clears 105, 109 and 110, as far as the list holds them. Only bits change here; the ids follow
  // when the table is written.
  const std::pair<uint8_t, uint16_t> rules[] = {
      {1, 103}, {1, 104}, {2, 105}, {4, k609 ? 108 : 106}, {8, k609 ? 109 : 107}, {16, k609 ? 110 : 100}};
  const auto n = std::min<size_t>(selections.size(), table.GetCount());
  for (uint32_t i = 0; i < n; ++i) {
    CPressureData* point = table.PointAt(i);
    for (const auto& [bit, type] : rules) {
      const int entry = table.FindReportEntry(type);
      if (entry >= 0) point->SetFlag(entry, (selections[i] & bit) != 0);
    }
  }
}

bool CPressureTable::ReadTargetPoints(std::istream& in, bool withFlag) {
  CDataArchive archive(in);
  uint16_t count = 0;
  uint16_t word = 0;
  archive.Transfer(count);
  archive.Transfer(word);
  if (!archive.IsGood()) return false;
  auto readPoint = [&](CPressureData& point) { return withFlag ? point.ReadPointWithFlag(in) : point.ReadPoint(in); };
  CPressureData defaultPoint;
  // Read only to move the stream past the stored default point; its values are dropped.
  if (!readPoint(defaultPoint)) return false;
  // Appended as read: a count the stream cannot hold fails at its end, never allocates ahead of the bytes there
  // are (a point takes at least kSmallestPoint of them).
  constexpr uint64_t kSmallestPoint = 28;
  // The 28 bytes are the oldest layout without ids: three doubles, two bytes of minutes, a count
  // byte and a skipped byte. Points collect in a local list, so a failed read leaves the table's
  // own points in place.
  std::vector<CPressureData> points;
  if (const std::optional<uint64_t> remaining = StreamRemaining(in))
    points.reserve(static_cast<size_t>(std::min<uint64_t>(count, *remaining / kSmallestPoint)));
  for (uint16_t i = 0; i < count; ++i) {
    CPressureData point;
    if (!readPoint(point)) return false;
    points.push_back(std::move(point));
  }
  archive.Transfer(m_absolute);
  if (!archive.IsGood()) return false;
  // Layouts without a stored start leave it at 0; such a point starts at the target of the one
  // before it. Targets 0.1 and 0.2 without starts give the second a start of 0.1, while the first
  // keeps 0.
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i].GetStepStart() == 0.0) points[i].SetStepStart(points[i - 1].GetValue(1));
  for (CPressureData& point : points) point.BitsFromIds(m_reportTypes);
  m_elements = std::move(points);
  m_unstoredWord = 0;
  return true;
}

bool CPressureTable::ReadTargetRecord(std::istream& in, uint8_t version) {
  const bool older = version == 3 || version == 4;
  if (!ReadTargetPoints(in, older)) return false;
  CDataArchive archive(in);
  std::string dropped;
  auto drop = [&](size_t n) {
    dropped.resize(n);
    archive.Transfer(dropped.data(), n);
  };
  // These bytes are read past and not kept. Version 2 drops 20, versions 3 to 5 drop 20 + 2 + 36 =
  // 58, version 6 drops 36, versions 1 and 7 none.
  if (version >= 2 && version <= 5) drop(2 + 8 + 8 + 2);
  if (version >= 3 && version <= 5) drop(2);
  if (version >= 3 && version <= 6) drop(1 + 8 + 8 + 2 + 2 + 1 + 7 * 2);
  if (version >= 4)
    archive.Transfer(m_storedSwitch);
  else
    m_storedSwitch = 0;
  return archive.IsGood();
}

bool CPressureTable::WriteTargetRecord(std::ostream& out) {
  // A table the 16-bit count cannot hold is refused rather than stored short.
  if (m_elements.size() > 0xFFFF) return false;
  CDataArchive archive(out);
  auto count = static_cast<uint16_t>(m_elements.size());
  uint16_t word = 0;
  archive.Transfer(count);
  archive.Transfer(word);
  CPressureData().WritePoint(out);
  for (uint16_t i = 0; i < count; ++i) {
    // The bits decide: a listed type whose bit is off loses its id here, while ids of unlisted
    // types are stored again.
    m_elements[i].IdsFromBits(m_reportTypes);
    m_elements[i].WritePoint(out);
  }
  archive.Transfer(m_absolute);
  archive.Transfer(m_storedSwitch);
  return archive.IsGood();
}

int CPressureTable::UpgradeFromVersion1(uint8_t storedVersion) {
  if (storedVersion > 1) return 0;
  m_absolute = 0;
  return 1;
}

// Bits mean nothing without the list that numbers them, so m_reportTypes travels with the points.
// Components, gases and the base's own report list stay as they were.
void CPressureTable::CopyFrom(const CPressureTable& other) {
  m_storedSwitch = other.m_storedSwitch;
  m_elements = other.m_elements;
  m_reportTypes = other.m_reportTypes;
  m_absolute = other.m_absolute;
}

void CPressureTable::ClearAssignments() {
  for (CPressureData& point : m_elements) point.ClearAssignments();
}

void CPressureTable::Assign(uint32_t index, uint16_t reportType) {
  const int entry = FindReportEntry(reportType);
  CPressureData* point = PointAt(index);
  if (entry < 0 || point == nullptr) return;
  // Bit and id are set together, so deriving either from the other keeps the assignment.
  point->SetFlag(entry, true);
  point->SetAssignedId(reportType, true);
}

void CPressureTable::AssignFromFlags(const CRecordBlock& record, bool pore) {
  constexpr size_t kFlagsAt = 827;
  ClearAssignments();
  const bool betAndLangmuir = FindReportEntry(kBet) >= 0 && FindReportEntry(kLangmuir) >= 0;
  // Entry b answers to mask 0x04 << b. Without pore, flags 0x0D assign kBet and kLangmuir (0x01),
  // kHorvathKawazoe (0x04) and kDubinin (0x08), if listed.
  const uint16_t byBit[3] = {pore ? kBjhAdsorption : kHorvathKawazoe, pore ? kBjhDesorption : kDubinin,
                             pore ? kSummary : kMicroPore};
  for (uint32_t i = 0; i < GetCount() && record.Holds(kFlagsAt + i, 1); ++i) {
    const uint8_t flags = record.U8(kFlagsAt + i);
    if ((flags & 0x01) != 0 && betAndLangmuir) {
      Assign(i, kBet);
      Assign(i, kLangmuir);
    }
    if ((flags & 0x02) != 0) Assign(i, kTPlot);
    for (int b = 0; b < 3; ++b)
      if ((flags & (0x04 << b)) != 0) Assign(i, byBit[b]);
  }
}

void CPressureTable::AssignFromImportedIsotherm(const CRecordBlock& record) {
  constexpr size_t kPoAt = 8524, kModeAt = 8334, kPressuresAt = 8604, kFlagsAt = 18604;
  ClearAssignments();
  const bool betAndLangmuir = FindReportEntry(kBet) >= 0 && FindReportEntry(kLangmuir) >= 0;
  const float po = record.F32(kPoAt);
  // Points the record holds both a pressure and a flag for.
  const uint32_t n = std::min<uint32_t>(
      GetCount(), static_cast<uint32_t>(std::min(record.Capacity(kPressuresAt, 4), record.Capacity(kFlagsAt, 1))));
  auto pressure = [&](uint32_t i) { return record.F32At(kPressuresAt, i); };
  bool adsorption = true;
  float previous = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t flags = record.U8(kFlagsAt + i);
    const float m = pressure(i) / po;
    if ((flags & 0x01) != 0 && betAndLangmuir) {
      Assign(i, kBet);
      Assign(i, kLangmuir);
    }
    if ((flags & 0x02) != 0) Assign(i, kTPlot);
    // One drop ends adsorption for good, the dropping point included: relative pressures 0.5, 0.9,
    // 0.7, 0.8 assign kBjhAdsorption twice, then kBjhDesorption twice.
    if (i > 0 && m < previous) adsorption = false;
    if (m < 1.0f) Assign(i, adsorption ? kBjhAdsorption : kBjhDesorption);
    previous = m;
  }
  const uint8_t mode = record.U8(kModeAt);
  if (mode == 0 || n == 0) return;
  // The first point of highest positive pressure.
  int64_t highest = -1;
  for (uint32_t i = 0; i < n; ++i)
    if (pressure(i) > 0.0f && (highest < 0 || pressure(i) > pressure(static_cast<uint32_t>(highest)))) highest = i;
  if (highest < 0) return;
  int64_t found = -1;
  // Mode 1 searches back from the peak itself, mode 2 forward from the point after it, for the
  // first pressure below Po. With pressures 700, 770, 740 and Po 760, mode 1 finds point 0 and
  // mode 2 finds point 2; other modes find none.
  if (mode == 1) {
    for (int64_t i = highest; i >= 0 && found < 0; --i)
      if (pressure(static_cast<uint32_t>(i)) < po) found = i;
  } else if (mode == 2) {
    for (int64_t i = highest + 1; i < n && found < 0; ++i)
      if (pressure(static_cast<uint32_t>(i)) < po) found = i;
  }
  if (found < 0) return;
  Assign(static_cast<uint32_t>(found), kSummary);
  if (adsorption && mode == 1 && FindReportEntry(kSummary) >= 0) {
    // A second summary point precedes the found one: its neighbour when the last point lies below
    // Po, otherwise the one two before. Found 5 thus adds point 4 or point 3.
    if (pressure(n - 1) / po < 1.0f && found > 0)
      Assign(static_cast<uint32_t>(found - 1), kSummary);
    else if (found >= 2)
      Assign(static_cast<uint32_t>(found - 2), kSummary);
  }
}
