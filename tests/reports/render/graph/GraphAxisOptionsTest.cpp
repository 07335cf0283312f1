/*
 * Checks how axis options are read, written, copied and reset. Records are built byte by byte with
 * Le16 and Le64 and passed through string streams, so the tests pin the stored layout itself: a
 * version byte, a 16-bit flag and two doubles, followed in version 2 by a 16-bit scale. The
 * remaining tests use no stream and look at construction, copying, scale texts and defaults.
 */
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "reports/render/graph/GraphAxisOptions.h"

namespace {

std::string Le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le64(double d) {
  // Copies the double in the host's byte order, so the result is little-endian on a little-endian
  // host.
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &d, 8);
  return bytes;
}

TEST(GraphAxisOptionsTest, VersionOneReadsAsLinearAndIsWrittenBackAsVersionTwo) {
  CGraphAxisOptions options;
  // Starts from the other scale, so the linear result below has to come from Read and not from a
  // fresh object.
  options.SetScale(kAxisLogarithmic);
  std::istringstream in(std::string(1, '\x01') + Le16(0) + Le64(0.25) + Le64(4.0));
  ASSERT_TRUE(options.Read(in));
  EXPECT_FALSE(options.IsAutomatic());
  EXPECT_EQ(options.GetMinimum().GetValue(), 0.25);
  EXPECT_EQ(options.GetMaximum().GetValue(), 4.0);
  EXPECT_EQ(options.GetScale(), kAxisLinear);

  std::ostringstream out;
  ASSERT_TRUE(options.Write(out));
  EXPECT_EQ(out.str(), std::string(1, '\x02') + Le16(0) + Le64(0.25) + Le64(4.0) + Le16(0));
}

TEST(GraphAxisOptionsTest, NewerAndShortRecordsAreRefused) {
  // A complete version 2 body of 20 bytes. Under version 3 just the version byte is wrong; cut to
  // 11 bytes, it ends one byte into the maximum (2 + 8 + 1).
  const std::string body = Le16(1) + Le64(0) + Le64(1) + Le16(1);
  for (const std::string& bytes : {std::string(1, '\x03') + body, std::string(1, '\x02') + body.substr(0, 11)}) {
    CGraphAxisOptions options;
    std::istringstream in(bytes);
    EXPECT_FALSE(options.Read(in)) << bytes.size();
  }
}

TEST(GraphAxisOptionsTest, ConstructionCopyAndScaleTexts) {
  const CGraphAxisOptions plain;
  EXPECT_TRUE(plain.IsAutomatic());
  EXPECT_EQ(plain.GetFlag(), 1);
  const CGraphAxisOptions fromNumber(TFormattedNumeric<double>(&GetPlainNumberDef(2), 7.5));
  EXPECT_EQ(fromNumber.GetFlag(), 0);
  EXPECT_EQ(fromNumber.GetMinimum().GetValue(), 7.5);
  EXPECT_EQ(fromNumber.GetMaximum().GetValue(), 7.5);
  const CGraphAxisOptions copy(fromNumber);
  EXPECT_EQ(copy.GetFlag(), 0);
  EXPECT_EQ(copy.GetMaximum().GetDefinitionPtr(), &GetPlainNumberDef(2));

  EXPECT_EQ(GetLogLinearAxisText(kAxisLinear), CStr(u"Linear"));
  EXPECT_EQ(GetLogLinearAxisText(kAxisLogarithmic), CStr(u"Logarithmic"));
  EXPECT_EQ(GetLogLinearAxisText(2), CStr::CStrFromId(3433));
}

TEST(GraphAxisOptionsTest, DefaultsTakeTheLimitsOfTheNumbersDefinitions) {
  CGraphAxisOptions options(TFormattedNumeric<double>(&GetPlainNumberDef(0), 3.0));
  options.SetAutomatic(false);
  options.SetScale(kAxisLogarithmic);
  options.SetDefaults();
  EXPECT_TRUE(options.IsAutomatic());
  EXPECT_EQ(options.GetMinimum().GetValue(), GetPlainNumberDef(0).minimum);
  EXPECT_EQ(options.GetMaximum().GetValue(), GetPlainNumberDef(0).maximum);
  EXPECT_EQ(options.GetScale(), kAxisLinear);
}

}  // namespace
