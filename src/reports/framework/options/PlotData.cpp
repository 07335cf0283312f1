/*
 * Keeps a graph's curve, auto-scale and overlay flags with its two range points, stores them,
 * takes over ranges from older packed blocks and prints them as a table. A point holds one end of
 * both axes: m_points[0] the minima, m_points[1] the maxima. The auto-scale flags decide whether a
 * range is printed, and conversion sets them from the range itself.
 */
#include "reports/framework/options/PlotData.h"

#include <cstring>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/options/OptionDescriptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"

SOldPlotBlock SOldPlotBlock::FromBytes(const uint8_t* bytes, size_t size) {
  // Copying into a zeroed buffer first lets the fixed offsets below be read whatever the size of
  // the input; bytes past kSize are ignored.
  uint8_t packed[kSize] = {};
  std::memcpy(packed, bytes, size < kSize ? size : kSize);
  SOldPlotBlock block;
  block.byte0 = packed[0];
  block.byte1 = packed[1];
  float* floats[] = {&block.xMin, &block.xMax, &block.yMin, &block.yMax};
  for (size_t i = 0; i < 4; ++i) {
    uint32_t bits = 0;
    // Assembling the bits by shifts makes the result independent of the machine's byte order: 00
    // 00 80 3F becomes 0x3F800000, which is 1.0f.
    for (size_t b = 0; b < 4; ++b) bits |= static_cast<uint32_t>(packed[2 + 4 * i + b]) << (8 * b);
    std::memcpy(floats[i], &bits, sizeof bits);
  }
  block.curves = packed[18];
  return block;
}

CPlotData::CPlotData() {
  RegisterOptionDescriptions();
  CPlotData::SetDefaults();
}

void CPlotData::SetDefaults() {
  m_flags = {1, 1, 1, 1, 0};
  m_points = {SPlotPoint{0.0, 0.0}, SPlotPoint{1.0, 1000.0}};
}

// The order of the transfers is the stored layout. The word before each point must stay in it,
// although the value read back is not used. A point whose loading fails is reset to zeros rather
// than left half read.
void CPlotData::TransferBase(CDataArchive& archive) {
  for (uint16_t& flag : m_flags) archive.Transfer(flag);
  for (SPlotPoint& point : m_points) {
    uint16_t word = 2;
    archive.Transfer(word);
    archive.Transfer(point.x);
    archive.Transfer(point.y);
    if (archive.IsLoading() && !archive.IsGood()) point = SPlotPoint{};
  }
}

void CPlotData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) { TransferBase(archive); }

void CPlotData::ConvertOldOptions(const SOldPlotBlock& block) {
  m_flags[kPlotCurve0] = block.curves != 1 ? 1 : 0;
  m_flags[kPlotCurve1] = block.curves != 2 ? 1 : 0;
  SetRangesFromOldBlock(block.xMin, block.xMax, block.yMin, block.yMax);
}

void CPlotData::SetRangesFromOldBlock(float xMin, float xMax, float yMin, float yMax) {
  // Only a pair of exact zeros means auto-scale; 0 to 500 is a fixed range. On an auto-scaled axis
  // the points keep their earlier values.
  const bool autoX = xMin == 0.0f && xMax == 0.0f;
  const bool autoY = yMin == 0.0f && yMax == 0.0f;
  m_flags[kPlotAutoX] = autoX ? 1 : 0;
  m_flags[kPlotAutoY] = autoY ? 1 : 0;
  if (!autoX) {
    m_points[0].x = xMin;
    m_points[1].x = xMax;
  }
  if (!autoY) {
    m_points[0].y = yMin;
    m_points[1].y = yMax;
  }
}

CReportDataItemBase* CPlotData::AppendAxisSummary(CReportPageData& page, CReportDataItemBase* after,
                                                  const CUnitList& xUnits, const CUnitList& yUnits, const CStr& heading,
                                                  bool showDisplayFlags, bool showOverlay, bool showTitle) const {
  const SUnitAwareText title(heading.Concat(CStr(u" axis data")));
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(showTitle, &page, title, 75, 775);
  if (showDisplayFlags) {
    table->AddYesNoRow(1905, m_flags[kPlotCurve0] != 0);
    table->AddYesNoRow(1906, m_flags[kPlotCurve1] != 0);
  }
  if (showOverlay) table->AddYesNoRow(1909, m_flags[kPlotOverlay] != 0);
  // Limits are converted to the display unit before formatting, so the numbers agree with the unit
  // label printed after them.
  const auto range = [&](uint32_t label, double minimum, double maximum, const CUnitList& units) {
    const DGeneric1 low(units.ToDisplay(minimum));
    const DGeneric1 high(units.ToDisplay(maximum));
    table->AddTextRowById(label,
                          FormatStr(CStr(u"%1% - %2% %3%"), low.FormatValue(), high.FormatValue(), units.GetLabel()));
  };
  table->AddYesNoRow(1907, m_flags[kPlotAutoX] != 0);
  if (m_flags[kPlotAutoX] == 0) range(1910, m_points[0].x, m_points[1].x, xUnits);
  table->AddYesNoRow(1908, m_flags[kPlotAutoY] != 0);
  if (m_flags[kPlotAutoY] == 0) range(1911, m_points[0].y, m_points[1].y, yUnits);
  return table->PlaceAfter(after);
}
