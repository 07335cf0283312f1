/*
 * Translates three layouts of old isotherm record into the options object the converter was given
 * by reference. Each Convert method first checks the record's length, then reads fields at fixed
 * byte offsets and writes part, branch and plot flags. Two of them share helpers for the line
 * style byte and the block of four axis floats.
 */
#include "reports/framework/types/OldReportConverter.h"

namespace {

// A byte flag in its 16-bit option, sign extended.
int16_t ByteFlag(const CRecordBlock& record, size_t offset) {
  // The cast through int8_t makes a stored 0xFF come out as -1, not 255.
  return static_cast<int16_t>(static_cast<int8_t>(record.U8(offset)));
}

}  // namespace

void COldIsoReportConverter::ConvertKvxRecord(const CStr&, const CRecordBlock& record) {
  if (record.GetSize() < kKvxFieldEnd) return;
  auto& parts = m_options.parts;
  parts[SIsothermConvertedOptions::kTabular] = 1;
  parts[SIsothermConvertedOptions::kPlot1] = record.U16(8464) != 0 ? 1 : 0;
  parts[SIsothermConvertedOptions::kPlot2] = 0;
  m_options.adsorption = 1;
  m_options.desorption = 1;
  CPlotData& plot = m_options.plot1;
  for (int flag : {kPlotCurve0, kPlotCurve1, kPlotAutoX, kPlotAutoY}) plot.SetFlag(flag, 1);
  plot.SetFlag(kPlotOverlay, 0);
}

void COldIsoReportConverter::ConvertExtendedRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  if (record.GetSize() < kExtendedFieldEnd) return;
  auto& parts = m_options.parts;
  parts[SIsothermConvertedOptions::kTabular] = ByteFlag(record, 36);
  parts[SIsothermConvertedOptions::kPlot1] = ByteFlag(record, 37);
  // This byte is inverted: zero turns plot 2 on.
  parts[SIsothermConvertedOptions::kPlot2] = record.U8(47) == 0 ? 1 : 0;
  parts[SIsothermConvertedOptions::kPlot3] = parts[SIsothermConvertedOptions::kPlot4] =
      parts[SIsothermConvertedOptions::kPlot5] = 0;
  m_options.adsorption = 1;
  m_options.desorption = 0;
  ApplyLineStyle(record.U8(64));
  // Both plots take their ranges from the same four floats, bytes 48 to 63, just before the style
  // byte at 64.
  ApplyAxisBlock(m_options.plot1, record, 48);
  ApplyAxisBlock(m_options.plot2, record, 48);
  m_options.plot1.SetFlag(kPlotOverlay, 0);
}

void COldIsoReportConverter::ConvertBasicRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  if (record.GetSize() < kBasicFieldEnd) return;
  auto& parts = m_options.parts;
  parts[SIsothermConvertedOptions::kTabular] = ByteFlag(record, 25);
  parts[SIsothermConvertedOptions::kPlot1] = ByteFlag(record, 26);
  for (int plot = SIsothermConvertedOptions::kPlot2; plot <= SIsothermConvertedOptions::kPlot5; ++plot) parts[plot] = 0;
  const uint8_t branch = record.U8(50);
  // Branch 0 gives adsorption, 1 desorption, 2 both; any other value turns both off.
  m_options.adsorption = branch == 0 || branch == 2 ? 1 : 0;
  m_options.desorption = branch == 1 || branch == 2 ? 1 : 0;
  ApplyLineStyle(record.U8(51));
  ApplyAxisBlock(m_options.plot1, record, 34);
  m_options.plot1.SetFlag(kPlotOverlay, 0);
}

void COldIsoReportConverter::ApplyLineStyle(uint8_t style) {
  // Style 0 sets both curve flags, 1 only kPlotCurve1, 2 only kPlotCurve0, and any other value
  // clears both.
  m_options.plot1.SetFlag(kPlotCurve0, style == 0 || style == 2 ? 1 : 0);
  m_options.plot1.SetFlag(kPlotCurve1, style == 0 || style == 1 ? 1 : 0);
}

void COldIsoReportConverter::ApplyAxisBlock(CPlotData& plot, const CRecordBlock& record, size_t offset) {
  plot.SetRangesFromOldBlock(record.F32At(offset, 0), record.F32At(offset, 1), record.F32At(offset, 2),
                             record.F32At(offset, 3));
}
