// The plot options of a report graph: which curves are shown, whether each axis scales itself, and the
// fixed axis ranges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CReportDataItemBase;
class CReportPageData;
class CUnitList;

enum EPlotFlagEnum : int { kPlotCurve0 = 0, kPlotCurve1 = 1, kPlotAutoX = 2, kPlotAutoY = 3, kPlotOverlay = 4 };
enum EPlotScaleEnum : int { kPlotMinimum = 0, kPlotMaximum = 1 };
// The x axis of the pore-size plots: 0 logarithmic and 1 linear pore dimension, 2 to 4 further choices.
enum EPlotXAxisEnum : uint16_t { kPlotXLog = 0, kPlotXLinear = 1 };

// Texts of the array elements and of the x-axis choice; the no-value text outside their range.
CStr PlotFlagName(int32_t index);
CStr PlotScaleName(int32_t index);
CStr PlotXAxisName(int32_t value);

struct SPlotPoint {
  double x = 0.0;
  double y = 0.0;
};

// A plot option block of the older report records, packed: two bytes, the x and y ranges as floats, then
// a three-way curve choice (0 both curves, 1 the first only, 2 the second only).
struct SOldPlotBlock {
  static constexpr size_t kSize = 19;
  uint8_t byte0 = 0;
  uint8_t byte1 = 0;
  float xMin = 0.0f;
  float xMax = 0.0f;
  float yMin = 0.0f;
  float yMax = 0.0f;
  uint8_t curves = 0;

  // From the packed little-endian bytes; a shorter block reads as zeros past its end.
  static SOldPlotBlock FromBytes(const uint8_t* bytes, size_t size);
};

class CPlotData : public CDataContainer {
 public:
  CPlotData();
  CPlotData(const CPlotData& other) = default;
  CPlotData& operator=(const CPlotData& other) = default;

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 1; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetFlag(int index) const { return index >= 0 && index < 5 ? m_flags[static_cast<size_t>(index)] : 0; }
  void SetFlag(int index, uint16_t value) {
    if (index >= 0 && index < 5) m_flags[static_cast<size_t>(index)] = value;
  }
  const std::array<uint16_t, 5>& GetFlags() const { return m_flags; }
  const std::array<SPlotPoint, 2>& GetPoints() const { return m_points; }
  const SPlotPoint& GetPoint(int index) const { return m_points[index == kPlotMaximum ? 1 : 0]; }
  void SetPoint(int index, const SPlotPoint& point) { m_points[index == kPlotMaximum ? 1 : 0] = point; }
  // The container base, the five flags and both points.
  // The members the option faces bind their fields to.
  uint16_t* FlagData(int index) { return &m_flags[static_cast<size_t>(index) % m_flags.size()]; }
  SPlotPoint& PointData(int index) { return m_points[index == kPlotMaximum ? 1 : 0]; }
  void CopyFrom(const CPlotData& other) { CPlotData::operator=(other); }

  // The curve flags from the block's choice, then its ranges.
  virtual void ConvertOldOptions(const SOldPlotBlock& block);
  // An old block's four floats: an axis with both values 0 scales itself, otherwise takes the range.
  void SetRangesFromOldBlock(float xMin, float xMax, float yMin, float yMax);

  // The options lines of the plot: a label/value table titled "<heading> axis data" below after, with
  // the two display flags and the overlay flag when asked, then each axis's auto-scale flag and, when
  // it is off, its range in the display unit of its unit list. Answers the table.
  CReportDataItemBase* AppendAxisSummary(CReportPageData& page, CReportDataItemBase* after, const CUnitList& xUnits,
                                         const CUnitList& yUnits, const CStr& heading, bool showDisplayFlags,
                                         bool showOverlay, bool showTitle) const;

 protected:
  void TransferBase(CDataArchive& archive);

 private:
  std::array<uint16_t, 5> m_flags{};
  std::array<SPlotPoint, 2> m_points{};
};
