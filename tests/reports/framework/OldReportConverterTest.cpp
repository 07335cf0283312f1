// The isotherm options taken over from imported instrument records.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "reports/framework/types/OldReportConverter.h"

namespace {

using SOptions = SIsothermConvertedOptions;

// The buffer is zero-filled, so a byte the test does not set reads as 0 in the conversion.
std::vector<uint8_t> Record(size_t size) { return std::vector<uint8_t>(size, 0); }

// Copies the floats back to back in the host's byte order. There is no bounds check, so offset
// plus four bytes per value must fit the record: four values at 48 fill bytes 48 to 63 and stop
// just before the style byte at 64.
void PutFloats(std::vector<uint8_t>& record, size_t offset, std::initializer_list<float> values) {
  for (float value : values) {
    std::memcpy(record.data() + offset, &value, sizeof value);
    offset += sizeof value;
  }
}

TEST(OldReportConverterTest, ExtendedRecordsSetPartsBranchesAndBothPlots) {
  std::vector<uint8_t> record = Record(COldIsoReportConverter::kExtendedFieldEnd);
  record[36] = 1;
  // Read as a signed byte, 0xFF gives the -1 expected for kPlot1 below.
  record[37] = 0xFF;  // any non-zero byte stays non-zero
  record[47] = 0;     // logarithmic plot
  record[64] = 1;     // markers only
  // The first pair is the x range and the second the y range. A pair of zeros means automatic
  // scaling, so x gets 0 to 0.3 with kPlotAutoX off, while y turns kPlotAutoY on.
  PutFloats(record, 48, {0.0f, 0.3f, 0.0f, 0.0f});
  SOptions options;
  // Preset against the expected result: desorption must be overwritten with 0, whereas the y
  // maximum of 500 must survive.
  options.desorption = 1;
  options.plot1.SetPoint(kPlotMaximum, {5.0, 500.0});
  COldIsoReportConverter converter(options);
  converter.ConvertExtendedRecord(CStr(), CRecordBlock(record), CStr());
  EXPECT_EQ(options.parts[SOptions::kTabular], 1);
  EXPECT_EQ(options.parts[SOptions::kPlot1], -1);
  EXPECT_EQ(options.parts[SOptions::kPlot2], 1);
  EXPECT_EQ(options.adsorption, 1);
  EXPECT_EQ(options.desorption, 0);
  EXPECT_EQ(options.plot1.GetFlag(kPlotCurve0), 0);
  EXPECT_EQ(options.plot1.GetFlag(kPlotCurve1), 1);
  for (const CPlotData* plot : {&options.plot1, &options.plot2}) {
    EXPECT_EQ(plot->GetFlag(kPlotAutoX), 0);
    // The stored 0.3f is widened to double and differs from the double 0.3, so the comparison is
    // made in float.
    EXPECT_FLOAT_EQ(static_cast<float>(plot->GetPoint(kPlotMaximum).x), 0.3f);
    EXPECT_EQ(plot->GetFlag(kPlotAutoY), 1);
  }
  // The y range stays as it was.
  EXPECT_EQ(options.plot1.GetPoint(kPlotMaximum).y, 500.0);
}

TEST(OldReportConverterTest, BasicRecordsBranchAndLineStyle) {
  struct SCase {
    uint8_t branch;
    uint8_t style;
    int16_t adsorption;
    int16_t desorption;
    uint16_t connect;
    uint16_t markers;
  };
  // Branch 0 is adsorption, 1 desorption, 2 both and 3 neither. Style 0 gives line and markers, 1
  // markers only, 2 the line only and 3 neither.
  const SCase cases[] = {{0, 0, 1, 0, 1, 1}, {1, 1, 0, 1, 0, 1}, {2, 2, 1, 1, 1, 0}, {3, 3, 0, 0, 0, 0}};
  for (const SCase& c : cases) {
    std::vector<uint8_t> record = Record(COldIsoReportConverter::kBasicFieldEnd);
    record[25] = 1;
    record[50] = c.branch;
    record[51] = c.style;
    SOptions options;
    COldIsoReportConverter converter(options);
    converter.ConvertBasicRecord(CStr(), CRecordBlock(record), CStr());
    EXPECT_EQ(options.adsorption, c.adsorption) << int(c.branch);
    EXPECT_EQ(options.desorption, c.desorption) << int(c.branch);
    EXPECT_EQ(options.plot1.GetFlag(kPlotCurve0), c.connect) << int(c.style);
    EXPECT_EQ(options.plot1.GetFlag(kPlotCurve1), c.markers) << int(c.style);
    EXPECT_EQ(options.parts[SOptions::kTabular], 1);
  }
}

TEST(OldReportConverterTest, KvxRecordsAndRecordsShorterThanTheirFields) {
  std::vector<uint8_t> kvx = Record(COldIsoReportConverter::kKvxFieldEnd);
  kvx[8464] = 1;
  SOptions options;
  // Set beforehand so that the check below proves the conversion clears it.
  options.plot1.SetFlag(kPlotOverlay, 1);
  COldIsoReportConverter converter(options);
  converter.ConvertKvxRecord(CStr(), CRecordBlock(kvx));
  EXPECT_EQ(options.parts[SOptions::kPlot1], 1);
  EXPECT_EQ(options.desorption, 1);
  EXPECT_EQ(options.plot1.GetFlag(kPlotOverlay), 0);

  // A short record changes nothing.
  SOptions untouched;
  // No conversion here yields 5, so finding it afterwards shows that nothing was written.
  untouched.parts[SOptions::kPlot1] = 5;
  COldIsoReportConverter shortConverter(untouched);
  // Forty bytes still hold bytes 25, 36 and 37, yet the records are refused whole instead of being
  // converted up to the cut.
  const std::vector<uint8_t> shortRecord = Record(40);
  shortConverter.ConvertKvxRecord(CStr(), CRecordBlock(shortRecord));
  shortConverter.ConvertExtendedRecord(CStr(), CRecordBlock(shortRecord), CStr());
  shortConverter.ConvertBasicRecord(CStr(), CRecordBlock(shortRecord), CStr());
  EXPECT_EQ(untouched.parts[SOptions::kPlot1], 5);
  EXPECT_EQ(untouched.desorption, 0);
}

}  // namespace
