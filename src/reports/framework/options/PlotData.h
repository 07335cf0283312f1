// The plot options of a report graph: which curves are shown, whether each axis scales itself, and the
// fixed axis ranges.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CReportDataItemBase;
class CReportPageData;
class CUnitList;

enum EPlotFlagEnum : int { kPlotCurve0 = 0, kPlotCurve1 = 1, kPlotAutoX = 2, kPlotAutoY = 3, kPlotOverlay = 4 };
enum EPlotScaleEnum : int { kPlotMinimum = 0, kPlotMaximum = 1 };

struct SPlotPoint {
  double x = 0.0;
  double y = 0.0;
};

class CPlotData : public CDataContainer {
 public:
  CPlotData() { CPlotData::SetDefaults(); }
  CPlotData(const CPlotData& other) = default;
  CPlotData& operator=(const CPlotData& other) = default;

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 1; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetFlag(int index) const { return index >= 0 && index < 5 ? m_flags[static_cast<size_t>(index)] : 0; }
  void SetFlag(int index, uint16_t value) {
    if (index >= 0 && index < 5) m_flags[static_cast<size_t>(index)] = value;
  }
  const SPlotPoint& GetPoint(int index) const { return m_points[index == kPlotMaximum ? 1 : 0]; }
  void SetPoint(int index, const SPlotPoint& point) { m_points[index == kPlotMaximum ? 1 : 0] = point; }
  void CopyFrom(const CPlotData& other) { *this = other; }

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
