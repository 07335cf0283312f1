// Every shipped dialog template laid out with the shipped fonts, at the screen's density and at twice it:
// captions inside their controls, no overlapping controls, every control inside its dialog.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/picture/RealFontMetrics.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/dialogs/PageHost.h"
#include "platform/win/WindowSystem.h"

namespace {

namespace win = platform::win;
namespace res = platform::resources;

class TemplateLayout : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    win::System().Reset();
    // A 1280 x 1024 screen, of twice the pixels at twice the density.
    const int scale = GetParam() / 96;
    win::System().SetScreenRect(win::Rect{0, 0, 1280 * scale, 1024 * scale});
    win::SetFontMetricsModel(&platform::picture::RealFontMetrics());
  }
  void TearDown() override {
    win::SetFontMetricsModel(nullptr);
    win::System().Reset();
  }
};

TEST_P(TemplateLayout, EveryTemplateFitsItsTexts) {
  const int dpi = GetParam();
  std::vector<std::string> findings;
  const std::vector<std::uint32_t> ids = res::DialogTemplateIds();
  ASSERT_FALSE(ids.empty());
  for (std::uint32_t id : ids) {
    std::optional<win::DialogTemplate> t = res::FindDialogTemplate(id);
    ASSERT_TRUE(t) << id;
    // A page is measured as a dialog of its own; its host is measured with it elsewhere.
    t->style = (t->style & ~static_cast<std::uint32_t>(win::WS_CHILD | win::WS_VISIBLE)) | win::WS_POPUP;
    t->font.pixelHeight = win::CreateFont(t->font, dpi)->PixelHeight();
    const win::Hwnd dlg = win::CreateDialogIndirect(*t, win::kNoWindow, nullptr);
    ASSERT_NE(dlg, win::kNoWindow) << id;
    const std::string name = "template " + std::to_string(id) + " at " + std::to_string(dpi) + " dpi";
    for (const win::LayoutFinding& f : win::CheckLayout(dlg)) findings.push_back(win::DescribeFinding(name, f));
    win::System().DestroyWindow(dlg);
  }
  std::string all;
  for (const std::string& f : findings) all += f + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

win::DialogTemplate AtDensity(std::uint32_t id, int dpi) {
  std::optional<win::DialogTemplate> t = res::FindDialogTemplate(id);
  EXPECT_TRUE(t) << id;
  if (!t) return {};
  t->style &= ~static_cast<std::uint32_t>(win::WS_VISIBLE);
  t->font.pixelHeight = win::CreateFont(t->font, dpi)->PixelHeight();
  return *t;
}

// The report options dialog (5111) with its editor (5110) shows each option page, and the pages those open,
// beside the report list.
TEST_P(TemplateLayout, TheReportOptionsDialogHoldsEveryOptionPage) {
  const int dpi = GetParam();
  const std::uint32_t pages[] = {5112, 5113, 5159, 5160, 5149, 5276, 5277, 5270, 5272, 5114, 5220, 5152, 5129, 5119,
                                 5125, 5326, 5171, 5165, 5170, 5150, 5140, 5151, 5144, 5284, 5285, 5467, 5103};
  win::WindowSystem& s = win::System();
  std::vector<std::string> findings;
  for (std::uint32_t id : pages) {
    const win::Hwnd dialog = win::CreateDialogIndirect(AtDensity(5111, dpi), win::kNoWindow, nullptr);
    win::DialogTemplate editorTemplate = AtDensity(5110, dpi);
    editorTemplate.style |= win::WS_VISIBLE | win::DS_CONTROL;
    const win::Hwnd editor = win::CreateDialogIndirect(editorTemplate, dialog, nullptr);
    win::DialogTemplate pageTemplate = AtDensity(id, dpi);
    pageTemplate.style |= win::DS_CONTROL;
    const win::Hwnd page = win::CreateDialogIndirect(pageTemplate, editor, nullptr);
    ASSERT_NE(page, win::kNoWindow) << id;
    win::ShowPageBeside(editor, page);
    const std::string name = "report options with page " + std::to_string(id) + " at " + std::to_string(dpi) + " dpi";
    for (const win::LayoutFinding& f : win::CheckLayout(dialog)) findings.push_back(win::DescribeFinding(name, f));
    s.DestroyWindow(dialog);
  }
  std::string all;
  for (const std::string& f : findings) all += f + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Densities, TemplateLayout, ::testing::Values(96, 192));

}  // namespace
