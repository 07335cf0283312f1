/*
 * Checks how numbered report fonts become font descriptions for a resolution, how a scope object
 * selects a font and colour on a device context and puts the old ones back, and how paper codes
 * become sizes. Fonts are read from the process-wide report style, so tests that edit the style
 * restore it before they end. Paper sizes are in hundredths of an inch until a resolution turns
 * them into pixels.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/render/style/PaperSize.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

namespace {

// The style stores heights in hundredths of an inch: 13 at 96 dpi is 12.48, cut to 12, and at 600
// dpi exactly 78. The sign is negative because Windows then takes the value as the height of the
// characters, without the leading of the line.
TEST(ReportFontTest, HeightFollowsTheResolution) {
  struct SCase {
    int font, ppi, height;
  };
  for (const SCase& c : {SCase{1, 96, -12}, {1, 600, -78}, {5, 96, -15}, {5, 600, -96}})
    EXPECT_EQ(MakeReportFontDesc(c.font, c.ppi).height, c.height) << c.font << " at " << c.ppi;
  // The third argument is the rotation in tenths of a degree; it goes into both escapement and
  // orientation.
  const SReportFontDesc bold = MakeReportFontDesc(2, 96, 900);
  EXPECT_EQ(bold.weight, 700);
  EXPECT_EQ(bold.escapement, 900);
  EXPECT_EQ(bold.orientation, 900);
  EXPECT_EQ(MakeReportFontDesc(1, 96).weight, 0);
  EXPECT_EQ(MakeReportFontDesc(1, 96).faceName, u"Microsoft Sans Serif");
}

TEST(ReportFontTest, LongFaceNamesAreCut) {
  auto& font = GetReportStyle().fonts[3];
  // The font is a reference into the shared style, so its name is saved here and put back at the
  // end for the tests that follow.
  const CStr saved = font.faceName;
  font.faceName = CStr(std::u16string(40, u'x'));
  EXPECT_EQ(MakeReportFontDesc(3, 96).faceName.size(), 31u);
  font.faceName = saved;
}

// Scopes may be nested: an inner one restores what the outer one had selected, and the outer one
// what was there before. They must end in reverse order, which the braces ensure.
TEST(ReportFontTest, ScopeSelectsAndRestoresFontAndColour) {
  platform::win::RecordingDeviceContext dc(600);
  const platform::win::FontHandle before = dc.CurrentFont();
  dc.SetTextColor(platform::win::Rgb(1, 2, 3));
  {
    CReportFontScope scope(1, platform::win::Rgb(200, 0, 0), dc);
    EXPECT_EQ(dc.CurrentFont(), scope.GetFont());
    EXPECT_EQ(dc.CurrentFont()->desc.pixelHeight, 78);
    EXPECT_EQ(dc.CurrentFont()->desc.escapement, 0);
    EXPECT_EQ(dc.TextColor(), platform::win::Rgb(200, 0, 0));
    {
      // Without a colour argument the scope takes the font's own colour from the style.
      CReportFontScope inner(5, dc);
      EXPECT_EQ(dc.CurrentFont()->desc.weight, 700);
      EXPECT_EQ(dc.CurrentFont()->desc.pixelHeight, 96);
      EXPECT_EQ(dc.TextColor(), GetReportFontColor(5));
    }
    EXPECT_EQ(dc.CurrentFont(), scope.GetFont());
  }
  {
    auto& font = GetReportStyle().fonts[7];
    // Edited before the scope is built, as the scope makes its font from the style's values at
    // that moment.
    font.strikeOut = 1;
    font.charSet = 2;
    CReportFontScope rotated(7, 0, 900, dc);
    EXPECT_EQ(dc.CurrentFont()->desc.escapement, 900);
    EXPECT_TRUE(dc.CurrentFont()->desc.strikeOut);
    EXPECT_EQ(dc.CurrentFont()->desc.charSet, 2);
    // Resets the shared style for later tests. The scope still ends normally afterwards, as it
    // puts back the earlier font and colour.
    font.SetDefaults();
  }
  EXPECT_EQ(dc.CurrentFont(), before);
  EXPECT_EQ(dc.TextColor(), platform::win::Rgb(1, 2, 3));
}

// Unknown codes, here 0 and -5, give the size of code 1. In pixels, 850 hundredths at 96 dpi are
// 816. Code 9 measures 826 by 1169, which at 600 by 300 dpi gives 4956 by 3507, so each axis must
// use its own resolution.
TEST(PaperSizeTest, TableAndPixels) {
  struct SCase {
    int code;
    SPaperSize size;
  };
  for (const SCase& c : {SCase{1, {850, 1100}},
                         {0, {850, 1100}},
                         {3, {1100, 1700}},
                         {17, {1100, 1700}},
                         {4, {1700, 1100}},
                         {14, {850, 1300}},
                         {41, {850, 1300}},
                         {39, {1487, 1100}},
                         {26, {3400, 4400}},
                         {-5, {850, 1100}}})
    EXPECT_EQ(GetPaperSize(c.code), c.size) << c.code;
  EXPECT_EQ(GetPaperPixelSize(1, 96, 96), (SPaperSize{816, 1056}));
  EXPECT_EQ(GetPaperPixelSize(9, 600, 300), (SPaperSize{4956, 3507}));
  platform::win::RecordingDeviceContext printer(platform::win::DeviceCaps{600, 300, true, {}});
  EXPECT_EQ(GetPaperPixelSize(9, printer), (SPaperSize{4956, 3507}));
}

// The sizes are cut, not rounded: 210 mm are 826.77 hundredths and give 826.
TEST(PaperSizeTest, MetricPapersAreMillimetresCutToHundredthsOfAnInch) {
  struct SCase {
    int code;
    double widthMm, heightMm;
  };
  for (const SCase& c :
       {SCase{8, 297, 420}, {9, 210, 297}, {10, 210, 297}, {11, 148, 210}, {12, 250, 354}, {13, 182, 257}}) {
    const SPaperSize size = GetPaperSize(c.code);
    EXPECT_EQ(size.width, static_cast<int32_t>(std::floor(c.widthMm / 25.4 * 100))) << c.code;
    EXPECT_EQ(size.height, static_cast<int32_t>(std::floor(c.heightMm / 25.4 * 100))) << c.code;
  }
}

}  // namespace
