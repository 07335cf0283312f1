// A report font through the system's font dialog: what the dialog starts from, what comes back, and a
// cancel that changes nothing.
#include <gtest/gtest.h>

#include "platform/win/dialogs/CommonDialogs.h"
#include "reports/render/style/ReportFontChooser.h"

namespace {

namespace win = platform::win;

class ReportFontChooserTest : public ::testing::Test {
 protected:
  // The handler is shared by the whole process and captures local variables of a test, so it must
  // be removed before the next test runs.
  void TearDown() override { win::SetChooseFontHandler({}); }
};

// The handler stands in for the dialog. It changes what a user can choose, and the test then
// checks that escapement, orientation and width, which the handler leaves alone, keep their
// values.
TEST_F(ReportFontChooserTest, TheDialogsChoiceComesBackAndTheRotationStays) {
  SReportFontDesc font;
  font.faceName = u"DejaVu Sans";
  font.height = -25;
  font.weight = 0;
  font.escapement = 900;
  font.orientation = 450;
  font.width = 3;
  CStr style(u"Regular");
  win::ColorRef color = win::Rgb(1, 2, 3);
  win::FontChoice seen;
  win::SetChooseFontHandler([&](win::Hwnd, win::FontChoice& choice) {
    // Copied before the changes below, so that the starting values can be checked after the call.
    seen = choice;
    // Longer than a face name may be; the result must be cut to 31 characters.
    choice.face = std::u16string(40, u'F');
    choice.height = -50;
    choice.weight = 700;
    choice.italic = true;
    choice.strikeOut = true;
    choice.charSet = 0;
    choice.styleName = u"Bold Italic";
    choice.color = win::Rgb(9, 8, 7);
    return true;
  });
  ASSERT_TRUE(ChooseReportFont(win::kNoWindow, font, style, color, 192));
  EXPECT_EQ(seen.face, u"DejaVu Sans");
  EXPECT_EQ(seen.height, -25);
  EXPECT_EQ(seen.ppiY, 192);
  EXPECT_EQ(seen.styleName, u"Regular");
  EXPECT_EQ(seen.color, win::Rgb(1, 2, 3));
  EXPECT_EQ(font.faceName, std::u16string(31, u'F'));  // a face name holds 31 characters
  EXPECT_EQ(font.height, -50);
  EXPECT_EQ(font.weight, 700);
  EXPECT_TRUE(font.italic);
  EXPECT_TRUE(font.strikeOut);
  EXPECT_EQ(font.charSet, 0);
  EXPECT_EQ(font.escapement, 900);
  EXPECT_EQ(font.orientation, 450);
  EXPECT_EQ(font.width, 3);
  EXPECT_EQ(style, CStr(u"Bold Italic"));
  EXPECT_EQ(color, win::Rgb(9, 8, 7));
}

// Two ways to get false: no handler is installed, or the handler returns false.
TEST_F(ReportFontChooserTest, ACancelOrNoDialogChangesNothing) {
  SReportFontDesc font;
  font.faceName = u"DejaVu Sans";
  font.height = -25;
  CStr style(u"Regular");
  win::ColorRef color = 5;
  EXPECT_FALSE(ChooseReportFont(win::kNoWindow, font, style, color, 96));  // headless: none installed
  win::SetChooseFontHandler([](win::Hwnd, win::FontChoice& choice) {
    // The handler changes its choice and then cancels. The caller's font must stay as it was, so
    // the choice may be copied back just after a true result.
    choice.face = u"Changed";
    choice.height = -1;
    return false;
  });
  EXPECT_FALSE(ChooseReportFont(win::kNoWindow, font, style, color, 96));
  EXPECT_EQ(font.faceName, u"DejaVu Sans");
  EXPECT_EQ(font.height, -25);
  EXPECT_EQ(style, CStr(u"Regular"));
  EXPECT_EQ(color, 5u);
}

}  // namespace
