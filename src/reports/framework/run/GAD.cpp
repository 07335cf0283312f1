/*
 * Holds a sample's isotherm as one point list, adsorption first, with the branches as index ranges
 * over it. Fill takes the record from the collected data, refuses oversized lists and then splits
 * the whole list into series, a step that relies on the record's branch counts. Exclusions are one
 * flag bit per report type, numbered by the type's position in m_reportTypes. The point queries
 * combine branch bounds, exclusion bit and pressure range, and exclusion changes are carried back
 * to the collected table by index.
 */
#include "reports/framework/run/GAD.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "foundation/text/Format.h"
#include "persistence/containers/InterpolationTable.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/ReportType.h"
#include "sample/collected/PeakAndValley.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"

namespace {

// The largest full-scale absolute pressure (internal units) bounds the data set's own range.
constexpr double kFullScalePressure = 1.0e6;

}  // namespace

GAD::GAD(CGasAdsSample* sample) : m_sample(sample) {
  Reset();
  // The types are read here already, so FindBit works before the first Fill.
  if (CGasCollPressTable* table = CollectedTable()) m_reportTypes = table->GetPointTable().GetReportTypes();
}

// Leaves m_reportTypes and the count of refused points alone; Fill sets both itself.
void GAD::Reset() {
  m_record = SIsothermRecord{};
  m_record.m_gasName = u"N2";
  m_whole.clear();
  m_seriesTops.clear();
  m_seriesEnds.clear();
  m_hasSeries = false;
  m_pressureRange.Set(-kFullScalePressure, kFullScalePressure, 0);
}

// Answers -1 without collected data, kTooManyPoints for a refused list, and otherwise the status
// of the record's fill. The earlier contents are gone in all three cases.
int GAD::Fill() {
  Reset();
  CGasAdsCollectedData* data = m_sample ? m_sample->GetCollectedData() : nullptr;
  if (!data) return -1;
  m_refusedPoints = 0;
  const SFillResult result = data->FillIsothermRecord(m_record);
  m_reportTypes = data->GetPressureTable().GetPointTable().GetReportTypes();
  const std::vector<CPressureData>& whole = data->GetPressureTable().GetPointTable().Points();
  // Compared in 64 bits, before the counts are narrowed to the 16-bit branch limits.
  const uint64_t largest = std::max<uint64_t>(
      {m_record.m_adsorptionCount, m_record.m_desorptionCount, m_record.m_points.size(), whole.size()});
  if (largest > kMostPoints) {
    // Counts that would wrap give false branches: nothing of the sample is used.
    Reset();
    m_refusedPoints = static_cast<uint32_t>(std::min<uint64_t>(largest, UINT32_MAX));
    return kTooManyPoints;
  }
  SetWholePointList(whole);
  return result.m_status;
}

CGasCollPressTable* GAD::CollectedTable() const {
  CGasAdsCollectedData* data = m_sample ? m_sample->GetCollectedData() : nullptr;
  return data ? &data->GetPressureTable() : nullptr;
}

void GAD::SetCounts(uint16_t adsorption, uint16_t desorption) {
  m_record.m_adsorptionCount = adsorption;
  m_record.m_desorptionCount = desorption;
}

// The bit is the type's position in the list: with types {102, 103, 105}, id 103 has bit 1. A type
// that is not listed, or stands beyond the last flag, gives -1.
int GAD::FindBit(int reportTypeId) const {
  for (size_t i = 0; i < m_reportTypes.size() && i <= CPressureData::kLastFlag; ++i)
    if (m_reportTypes[i] == static_cast<uint16_t>(reportTypeId)) return static_cast<int>(i);
  return -1;
}

// Answers 1 when both branches count the turning point. With 20 adsorption and 15 desorption
// points over 34 main points, the sum 35 exceeds 34, so one point is shared.
uint16_t GAD::GetOverlap() const {
  const uint32_t sum = m_record.m_adsorptionCount + m_record.m_desorptionCount;
  // Only a sum above the main points shares the turning point; a smaller one leaves the branches apart.
  return sum > m_record.m_points.size() ? 1 : 0;
}

uint16_t GAD::GetBranchStart(bool adsorption) const {
  if (adsorption) return 0;
  const uint32_t adsorptionCount = m_record.m_adsorptionCount;
  // In that example desorption starts at 20 - 1 = 19, the last adsorption point; over 35 main
  // points it would start at 20. The comparison keeps a zero count from wrapping below zero.
  return static_cast<uint16_t>(adsorptionCount >= GetOverlap() ? adsorptionCount - GetOverlap() : 0);
}

uint16_t GAD::GetBranchEnd(bool adsorptionOnly) const {
  if (adsorptionOnly) return static_cast<uint16_t>(m_record.m_adsorptionCount);
  const uint32_t end = m_record.m_adsorptionCount + m_record.m_desorptionCount;
  return static_cast<uint16_t>(end >= GetOverlap() ? end - GetOverlap() : 0);
}

// Gives a half-open range, 19 to 34 for desorption in the example above. Both ends are cut to the
// number of main points, so callers can index m_points without a further check.
std::pair<uint32_t, uint32_t> GAD::BranchBounds(int branch) const {
  const auto n = static_cast<uint32_t>(m_record.m_points.size());
  uint32_t first = 0;
  uint32_t last = GetBranchEnd(true);
  if (branch == kDesorptionBranch) {
    first = GetBranchStart(false);
    last = first + m_record.m_desorptionCount;
  } else if (branch == kWholeIsotherm) {
    last = GetBranchEnd(false);
  }
  return {std::min(first, n), std::min(last, n)};
}

CStr GAD::GetTitle() const {
  CStr name;
  CStr description;
  if (m_sample) {
    name = m_sample->GetFileName().GetName();
    if (const CSampleInformationBase* info = m_sample->GetSampleInfo()) description = info->GetDescription();
  }
  return FormatId(5059, name, description);
}

CStr GAD::GetSampleFileName() const { return m_sample ? m_sample->GetFileName().GetFileName() : CStr(); }

// Finds the type as set in the sample's own report options. The result is null without a sample,
// with options of another class, or when the id is not in their list.
CReportType* GAD::FindReportType(int id) const {
  if (!m_sample) return nullptr;
  auto* options = dynamic_cast<CReportOptionsBase*>(m_sample->GetReportOptions());
  return options ? dynamic_cast<CReportType*>(options->GetReportList()->FindTypeById(id)) : nullptr;
}

// The flags are numbered from the start of the branch, not of the point list: flags[0] of
// desorption belongs to the point at GetBranchStart(false).
void GAD::GetExclusions(bool adsorption, int id, std::vector<uint16_t>& flags) const {
  const uint32_t start = GetBranchStart(adsorption);
  const uint32_t count = adsorption ? m_record.m_adsorptionCount : m_record.m_desorptionCount;
  // A vector that is too short is rebuilt, and an empty branch empties it. A longer one keeps its
  // size, and its entries past the branch are not touched.
  if (flags.size() < count || count == 0) flags.assign(count, 0);
  const int bit = FindBit(id);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = start + i;
    flags[i] = index < m_record.m_points.size() && IsExcluded(m_record.m_points[index], bit) ? 1 : 0;
  }
}

// Takes flags numbered as in GetExclusions and writes them to the working points and the collected
// table. A type without a bit changes nothing.
void GAD::SetExclusions(bool adsorption, int id, const std::vector<uint16_t>& flags) {
  const int bit = FindBit(id);
  if (bit < 0) return;
  const uint32_t start = GetBranchStart(adsorption);
  CGasCollPressTable* table = CollectedTable();
  for (uint32_t i = 0; i < flags.size(); ++i) {
    const uint32_t index = start + i;
    if (index < m_record.m_points.size()) m_record.m_points[index].SetFlag(bit, flags[i] != 0);
    // The same index is used in the collected table, so its points must stand in the same order as
    // the main points.
    if (table)
      if (CPressureData* point = table->GetPointTable().PointAt(index)) point->SetFlag(bit, flags[i] != 0);
  }
}

// Copies only this type's bit for each main point, so the exclusions of other report types in the
// collected table are kept.
void GAD::WriteExclusionsBack(int id) {
  const int bit = FindBit(id);
  CGasCollPressTable* table = CollectedTable();
  if (bit < 0 || !table) return;
  for (uint32_t i = 0; i < m_record.m_points.size(); ++i)
    if (CPressureData* point = table->GetPointTable().PointAt(i))
      point->SetFlag(bit, m_record.m_points[i].IsFlagSet(bit));
}

void GAD::GetPointsInRange(TPointPairs& points, int valueColumn, int id, const CPressureRange& range, int branch,
                           bool skipNegative) const {
  points.clear();
  const int bit = FindBit(id);
  const auto [first, last] = BranchBounds(branch);
  for (uint32_t i = first; i < last; ++i) {
    const CPressureData& point = m_record.m_points[i];
    if (IsExcluded(point, bit)) continue;
    const double quantity = point.GetValue(kQuantityColumn);
    if (skipNegative && quantity < 0.0) continue;
    // The range decides which pressure is tested, independently of valueColumn. A relative range
    // can therefore filter points whose absolute pressures are returned.
    const double pressure = point.GetValue(range.IsRelative() ? kRelativeColumn : kAbsoluteColumn);
    if (!range.Contains(pressure)) continue;
    points.emplace_back(point.GetValue(valueColumn), quantity);
  }
}

void GAD::GetPlotPoints(TPointPairs& points, int valueColumn, const CReportType& reportType) const {
  const int id = reportType.GetReportTypeId();
  // These two types need the desorption points too; the others are plotted from the adsorption
  // branch.
  const int branch = id == 107 || id == 121 ? kWholeIsotherm : kAdsorptionBranch;
  const CReportType* own = FindReportType(id);
  // The pressure range in the sample's own options goes before that of the report type passed in,
  // so an overlay is cut by its own settings.
  GetPointsInRange(points, valueColumn, id, own ? own->GetPressureRange() : reportType.GetPressureRange(), branch,
                   true);
}

// Appends to both arrays without clearing them, so repeated calls collect their points one after
// another.
void GAD::GetPlotArrays(std::vector<double>& xs, std::vector<double>& ys, int valueColumn, int id,
                        const CPressureRange& range, int branch) const {
  TPointPairs points;
  GetPointsInRange(points, valueColumn, id, range, branch, true);
  for (const auto& [x, y] : points) {
    xs.push_back(x);
    ys.push_back(y);
  }
}

// On entry pressure is the relative pressure sought; on return it may have moved to that of the
// point used. An exact match ends the search at once. Otherwise the value is interpolated, or
// taken from the nearest point. If no point serves, quantity keeps the caller's value and the
// answer is judged from that, so it should come in as zero.
bool GAD::FindQuantityAtPressure(double& pressure, double& quantity, int id, const CPressureRange& range, int branch,
                                 bool interpolate) const {
  CPressureRange bounds;
  bounds.CopyFrom(range);
  // An empty or reversed range is replaced by the one in the sample's own options, if the type is
  // found there.
  if (!(range.GetStart() < range.GetEnd()))
    if (const CReportType* own = FindReportType(id)) bounds.CopyFrom(own->GetPressureRange());
  const double low = std::min(bounds.GetStart(), bounds.GetEnd());
  const double high = std::max(bounds.GetStart(), bounds.GetEnd());
  const int bit = FindBit(id);
  const auto [first, last] = BranchBounds(branch);
  std::vector<double> xs;
  std::vector<double> ys;
  // Starting distance of the nearest-point search; a point 10 or more away is not taken.
  double nearest = 10.0;
  const CPressureData* nearestPoint = nullptr;
  for (uint32_t i = first; i < last; ++i) {
    const CPressureData& point = m_record.m_points[i];
    const double relative = point.GetValue(kRelativeColumn);
    if (relative < low || relative > high || IsExcluded(point, bit)) continue;
    if (relative == pressure) {
      quantity = point.GetValue(kQuantityColumn);
      return quantity > 0.0;
    }
    if (interpolate) {
      xs.push_back(relative);
      ys.push_back(point.GetValue(kQuantityColumn));
    } else if (std::fabs(relative - pressure) < nearest) {
      nearest = std::fabs(relative - pressure);
      nearestPoint = &point;
    }
  }
  // Interpolation needs two points; with fewer, neither pressure nor quantity is changed.
  if (interpolate && xs.size() >= 2) {
    const double a = xs.front();
    const double b = xs.back();
    // Both directions are tested because desorption pressures usually fall. With ends 0.3 and
    // 0.05, a target of 0.1 is interpolated, while 0.5 lies outside and is moved to 0.3, the
    // nearer end, with that point's quantity.
    if ((a <= pressure && pressure <= b) || (b <= pressure && pressure <= a)) {
      CInterpolationTable table(static_cast<uint32_t>(xs.size()), xs.data(), ys.data(), CInterpolationTable::kAkima);
      quantity = table.ValueAt(pressure);
    } else if (std::fabs(a - pressure) < std::fabs(b - pressure)) {
      pressure = a;
      quantity = ys.front();
    } else {
      pressure = b;
      quantity = ys.back();
    }
  } else if (!interpolate && nearestPoint) {
    pressure = nearestPoint->GetValue(kRelativeColumn);
    quantity = nearestPoint->GetValue(kQuantityColumn);
  }
  return quantity > 0.0;
}

// Evaluates the gas at the absolute pressure of the last adsorption point. It answers 0 when the
// sample, its points or the source is missing.
double GAD::GetTopCompressibility(double& temperatureShift) const {
  temperatureShift = 0.0;
  if (m_record.m_adsorptionCount == 0 || !m_sample || !m_sample->GetCollectedData()) return 0.0;
  // The branch count can be set apart from the points by SetCounts, so it is limited to the points
  // held.
  const uint32_t last = std::min<uint32_t>(m_record.m_adsorptionCount, static_cast<uint32_t>(m_record.m_points.size()));
  if (last == 0) return 0.0;
  CGasCompressibilityBase* source = m_sample->GetCollectedData()->GetCompressibilitySource();
  if (!source) return 0.0;
  // The source keeps the analysis temperature as given.
  return source->CalcCompressibility(m_record.m_points[last - 1].GetValue(kAbsoluteColumn),
                                     m_record.m_analysisTemperature);
}

// Splits the list into series, each with the index of its top and of its end. Entry 0 is the main
// isotherm and comes from the record's counts, which must be set before this call.
void GAD::SetWholePointList(const std::vector<CPressureData>& points) {
  m_whole = points;
  m_seriesTops.clear();
  m_seriesEnds.clear();
  m_hasSeries = false;
  const auto n = static_cast<uint32_t>(m_whole.size());
  if (n == 0) return;
  std::vector<double> relative;
  relative.reserve(n);
  for (const CPressureData& point : m_whole) relative.push_back(point.GetValue(kRelativeColumn));
  const uint32_t adsorption = m_record.m_adsorptionCount;
  const uint32_t mainEnd = GetBranchEnd(false);
  // With 20 adsorption and 15 desorption points sharing one, the main top is index 19 and the main
  // end is 33; the search for further series starts at 34.
  m_seriesTops.push_back(adsorption > 0 ? adsorption - 1 : 0);
  m_seriesEnds.push_back(mainEnd > 0 ? mainEnd - 1 : 0);
  uint32_t m = mainEnd;
  // Runs one short of kMaxSeries because the main isotherm already takes a place.
  for (uint32_t added = 0; m < n && added < kMaxSeries - 1; ++added) {
    const SPeakAndValley turn = FindPeakAndValley(relative, m, true);
    uint32_t top = std::min<uint32_t>(static_cast<uint32_t>(turn.m_peak), n - 1);
    uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(turn.m_valley), n - 1);
    // Keeps the end from lying before the top, so m moves forward on every pass.
    end = std::max(end, top);
    m_seriesTops.push_back(top);
    m_seriesEnds.push_back(end);
    m_hasSeries = true;
    if (top >= n - 1 || end >= n - 1) break;
    // The next series starts after this end: a series ending at index 45 in a list of 60 makes the
    // next search start at 46.
    m = end + 1;
  }
}

void GAD::GetWholePoints(TPointPairs& relativePoints, TPointPairs& absolutePoints) const {
  relativePoints.clear();
  absolutePoints.clear();
  for (const CPressureData& point : m_whole) {
    relativePoints.emplace_back(point.GetValue(kRelativeColumn), point.GetValue(kQuantityColumn));
    absolutePoints.emplace_back(point.GetValue(kAbsoluteColumn), point.GetValue(kQuantityColumn));
  }
}

void GAD::GetSeriesPoints(TPointPairs& relativePoints, TPointPairs& absolutePoints, uint32_t index, int part) const {
  relativePoints.clear();
  absolutePoints.clear();
  // Index 0 is the main isotherm, which has no previous end to start from, so it gives empty
  // lists.
  if (index < 1 || index >= GetSeriesCount() || index >= m_seriesTops.size()) return;
  // With a previous end at 33, a top at 40 and an end at 45, part 1 covers 40 to 45, part 2 covers
  // 33 to 45, and other values cover 33 to 40. Starting at the previous end joins the curve to the
  // series before it.
  uint32_t from = m_seriesEnds[index - 1];
  uint32_t to = m_seriesTops[index];
  if (part == 1) {
    from = m_seriesTops[index];
    to = m_seriesEnds[index];
  } else if (part == 2) {
    to = m_seriesEnds[index];
  }
  // Both limits belong to the series, so the top appears in the rising and the falling part.
  for (uint32_t i = from; i <= to && i < m_whole.size(); ++i) {
    const CPressureData& point = m_whole[i];
    relativePoints.emplace_back(point.GetValue(kRelativeColumn), point.GetValue(kQuantityColumn));
    absolutePoints.emplace_back(point.GetValue(kAbsoluteColumn), point.GetValue(kQuantityColumn));
  }
}

bool GAD::HasNewPoints() const {
  const CGasCollPressTable* table = CollectedTable();
  if (!table) return false;
  const uint32_t collected = table->GetPointCount();
  // The whole list can be longer than the main points, so both are compared; otherwise points
  // already held in one of them would count as new.
  return collected > m_record.m_points.size() && collected > m_whole.size();
}

void GADList::InsertAt(uint32_t index, std::unique_ptr<GAD> set) {
  // An index past the end appends: 9 in a list of 3 inserts at 3.
  m_sets.insert(m_sets.begin() + std::min<size_t>(index, m_sets.size()), std::move(set));
}

bool GADList::RemoveAt(uint32_t index) {
  if (index >= m_sets.size()) return false;
  // Destroys the data set, so pointers to it obtained earlier become invalid.
  m_sets.erase(m_sets.begin() + index);
  return true;
}

SNamedDataSeries::SNamedDataSeries(const CStr& seriesName, const CStr& secondText, const CDoubleArray& x,
                                   const CDoubleArray& y)
    : name(seriesName), text(secondText) {
  // The length comes from x alone; y is read at the same indices and needs at least as many
  // values.
  const uint32_t n = x.GetCount();
  for (uint32_t i = 0; i < n; ++i) {
    xs.push_back(x.GetAt(i));
    ys.push_back(y.GetAt(i));
  }
}

// Reads at most the buffer's size and answers the number of bytes read; a shorter file leaves
// zeros behind its data. An unreadable file and an empty one both answer 0, but only the
// unreadable one has the marker written to the first byte.
size_t ReadFileImage(std::array<uint8_t, kFileImageSize>& buffer, const CFileSpec& file) {
  buffer.fill(0);
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) {
    buffer[0] = kUnreadableFileImage;
    return 0;
  }
  in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
  return static_cast<size_t>(in.gcount());
}
