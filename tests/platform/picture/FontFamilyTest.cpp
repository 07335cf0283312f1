/*
 * Checks which installed family stands in for a requested face: dialog, serif and fixed-width
 * faces map to their DejaVu counterparts, and unknown or empty names fall back to DejaVu Sans.
 * EnsureGuiApplication must run before the lookups.
 */
#include <gtest/gtest.h>

#include "platform/picture/FontFamily.h"
#include "platform/picture/GuiApplication.h"

namespace platform::picture {
namespace {

TEST(FontFamilyTest, DialogAndReportFacesMapToInstalledFamilies) {
  EnsureGuiApplication();
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"MS Shell Dlg 2", u"DejaVu Sans"},
      {u"ms sans serif", u"DejaVu Sans"},
      {u"Times New Roman", u"DejaVu Serif"},
      {u"Courier New", u"DejaVu Sans Mono"},
      {u"DejaVu Serif", u"DejaVu Serif"},
      {u"No Such Face 42", u"DejaVu Sans"},
      {u"", u"DejaVu Sans"},
  };
  for (const auto& [face, family] : cases)
    EXPECT_EQ(InstalledFontFamily(face), family) << std::string(face.begin(), face.end());
}

}  // namespace
}  // namespace platform::picture
