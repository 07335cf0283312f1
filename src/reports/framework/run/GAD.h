// A data set of a report run: the isotherm of one sample with its branches, the whole point list with
// its further loops, and the per-report-type exclusion bits of each point. GADList holds the data sets
// of one run: the sample first, then its overlays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "conditions/pressure/PressureData.h"
#include "foundation/text/Str.h"
#include "reports/framework/options/PressureRange.h"
#include "sample/collected/GasAdsCollectedData.h"

class CGasAdsSample;
class CReportType;

// An (x, y) pair handed out by the point queries.
using TPointPairs = std::vector<std::pair<double, double>>;

// Columns of a point used here.
enum EDataSetColumn : int { kRelativeColumn = 1, kAbsoluteColumn = 3, kQuantityColumn = 4 };
// Branches of the point queries: adsorption, desorption, the whole isotherm.
enum EDataSetBranch : int { kAdsorptionBranch = 0, kDesorptionBranch = 1, kWholeIsotherm = 2 };

class GAD {
 public:
  static constexpr uint32_t kMaxSeries = 10000;
  // The branch counts and indices of a data set are 16-bit: a sample of more points is refused.
  static constexpr uint32_t kMostPoints = 0xFFFF;
  static constexpr int kTooManyPoints = -2;

  explicit GAD(CGasAdsSample* sample);

  // Gas "N2", header zeroed, points and series emptied.
  void Reset();
  // Fills the data set from the sample's collected data; the collected data's problem code (0: usable), or
  // kTooManyPoints with the data set left empty when a branch or the whole holds more than kMostPoints.
  int Fill();
  // The number of points of the sample that Fill refused (0 when it took them).
  uint32_t GetRefusedPointCount() const { return m_refusedPoints; }

  // Header.
  SIsothermRecord& Record() { return m_record; }
  const SIsothermRecord& Record() const { return m_record; }
  uint16_t GetAdsorptionCount() const { return static_cast<uint16_t>(m_record.m_adsorptionCount); }
  uint16_t GetDesorptionCount() const { return static_cast<uint16_t>(m_record.m_desorptionCount); }
  void SetCounts(uint16_t adsorption, uint16_t desorption);
  const CStr& GetGasName() const { return m_record.m_gasName; }
  char16_t GetModelLetter() const { return m_record.m_modelLetter; }
  CPressureRange& GetPressureRange() { return m_pressureRange; }
  const CPressureRange& GetPressureRange() const { return m_pressureRange; }

  // Points: the main isotherm, and every collected point in measurement order.
  void CopyMainPoints(const std::vector<CPressureData>& points) { m_record.m_points = points; }
  const std::vector<CPressureData>& GetMainPoints() const { return m_record.m_points; }
  void SetWholePointList(const std::vector<CPressureData>& points);
  const std::vector<CPressureData>& GetWholePointList() const { return m_whole; }
  // Entry n of the list owns flag bit n.
  void SetReportTypes(std::vector<uint16_t> types) { m_reportTypes = std::move(types); }
  const std::vector<uint16_t>& GetReportTypes() const { return m_reportTypes; }
  // The flag bit of a report-type id; -1 when it has none.
  int FindBit(int reportTypeId) const;

  // 1 when the branches share their turning point: the counts' sum exceeds the main points.
  uint16_t GetOverlap() const;
  uint16_t GetBranchStart(bool adsorption) const;
  uint16_t GetBranchEnd(bool adsorptionOnly) const;

  CStr GetTitle() const;
  CStr GetSampleFileName() const;
  CGasAdsSample* GetSample() const { return m_sample; }
  CReportType* FindReportType(int id) const;

  void GetExclusions(bool adsorption, int id, std::vector<uint16_t>& flags) const;
  void SetExclusions(bool adsorption, int id, const std::vector<uint16_t>& flags);
  void WriteExclusionsBack(int id);

  void GetPointsInRange(TPointPairs& points, int valueColumn, int id, const CPressureRange& range, int branch,
                        bool skipNegative) const;
  void GetPlotPoints(TPointPairs& points, int valueColumn, const CReportType& reportType) const;
  void GetPlotArrays(std::vector<double>& xs, std::vector<double>& ys, int valueColumn, int id,
                     const CPressureRange& range, int branch) const;
  bool FindQuantityAtPressure(double& pressure, double& quantity, int id, const CPressureRange& range, int branch,
                              bool interpolate) const;
  double GetTopCompressibility(double& temperatureShift) const;

  void GetWholePoints(TPointPairs& relativePoints, TPointPairs& absolutePoints) const;
  bool HasSeries() const { return m_hasSeries; }
  uint32_t GetSeriesCount() const { return m_hasSeries ? static_cast<uint32_t>(m_seriesTops.size()) : 1; }
  // Part 0: the rise, 1: the fall, 2: both, of series 1 and above.
  void GetSeriesPoints(TPointPairs& relativePoints, TPointPairs& absolutePoints, uint32_t index, int part) const;
  // The scans of a data set are its series: series 0 is the main isotherm, the scans follow from 1.
  uint32_t GetScanCount() const { return GetSeriesCount(); }
  // The points of scan i (part as GetSeriesPoints: 1 the fall) as (relative pressure, quantity).
  void GetScanPoints(TPointPairs& points, uint32_t i, int part) const {
    TPointPairs absolute;
    GetSeriesPoints(points, absolute, i, part);
  }
  void GetBranchPoints(TPointPairs& points, int valueColumn, int id, const CPressureRange& range, int branch,
                       bool skipNegative) const {
    GetPointsInRange(points, valueColumn, id, range, branch, skipNegative);
  }
  void GetBranchPointVectors(std::vector<double>& xs, std::vector<double>& ys, int valueColumn, int id,
                             const CPressureRange& range, int branch) const {
    GetPlotArrays(xs, ys, valueColumn, id, range, branch);
  }
  const std::vector<uint32_t>& GetSeriesTops() const { return m_seriesTops; }
  const std::vector<uint32_t>& GetSeriesEnds() const { return m_seriesEnds; }
  bool HasNewPoints() const;

 private:
  // First index and the index past the last of a branch.
  std::pair<uint32_t, uint32_t> BranchBounds(int branch) const;
  bool IsExcluded(const CPressureData& point, int bit) const { return bit >= 0 && point.IsFlagSet(bit); }
  CGasCollPressTable* CollectedTable() const;

  CGasAdsSample* m_sample;
  SIsothermRecord m_record;
  std::vector<CPressureData> m_whole;
  std::vector<uint16_t> m_reportTypes;
  uint32_t m_refusedPoints = 0;
  CPressureRange m_pressureRange;
  std::vector<uint32_t> m_seriesTops;
  std::vector<uint32_t> m_seriesEnds;
  bool m_hasSeries = false;
};

// The data sets of one run; it owns them.
class GADList {
 public:
  GADList() = default;
  GADList(const GADList&) = delete;
  GADList& operator=(const GADList&) = delete;
  virtual ~GADList() = default;

  uint32_t GetCount() const { return static_cast<uint32_t>(m_sets.size()); }
  // None outside the list.
  GAD* GetAt(uint32_t index) const { return index < m_sets.size() ? m_sets[index].get() : nullptr; }
  void Add(std::unique_ptr<GAD> set) { m_sets.push_back(std::move(set)); }
  void InsertAt(uint32_t index, std::unique_ptr<GAD> set);
  bool RemoveAt(uint32_t index);
  void RemoveAll() { m_sets.clear(); }

 private:
  std::vector<std::unique_ptr<GAD>> m_sets;
};

// A named series handed to the user-defined reports.
struct SNamedDataSeries {
  explicit SNamedDataSeries(const CStr& seriesName) : name(seriesName) {}
  SNamedDataSeries(const CStr& seriesName, const CStr& secondText, const CDoubleArray& x, const CDoubleArray& y);

  CStr name;
  std::vector<std::pair<CStr, CStr>> values;
  CStr text;
  std::vector<double> xs;
  std::vector<double> ys;
};

constexpr size_t kFileImageSize = 3072;
constexpr uint8_t kUnreadableFileImage = 127;
// Reads the first 3072 bytes of the file; the bytes past a shorter file are zero. The number of bytes
// read; byte 0 becomes 127 (and 0 is answered) when the file cannot be read.
size_t ReadFileImage(std::array<uint8_t, kFileImageSize>& buffer, const CFileSpec& file);
