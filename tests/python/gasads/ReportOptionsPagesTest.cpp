// A report type's options page opened from a report-options file's window, headless on the resource
// module's templates: the child frame it opens in shows every button of the page and of its bar inside
// its client area, for the types whose pages differ most in size.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "python/gasads/UDRGasType.h"
#include "reports/editors/kinds/SampleWindowFixture.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "ui/fields/ButtonField.h"
#include "ui/lists/CheckListBoxField.h"

namespace report_options_pages_test {

namespace win = platform::win;
using NGasAds::CUDRType;

class ReportOptionsPagesTest : public sample_window_test::SampleWindowTest {
 protected:
  // The isotherm type is only listed; the test opens the pages of the other three.
  void AddTypes(CReportListBase& list) override {
    list.Add(new CIsothermReportType(nullptr));
    list.Add(new CBETReportType(nullptr));
    list.Add(new CBJHAdReportType(nullptr));
    list.Add(new CUDRType(nullptr));
  }
  void SetUp() override {
    SampleWindowTest::SetUp();
    NGasAds::InstallUDRType();
  }
  // Drops the faces held under the user report's type id, so that they do not stay behind for
  // later tests in the same process.
  void TearDown() override {
    SampleWindowTest::TearDown();
    RemoveReportTypeFaces(CUDRType::kReportTypeId);
  }

  // The visible buttons under the window, its own included when it is one.
  void CollectButtons(win::Hwnd h, std::vector<win::Hwnd>& out) const {
    // A hidden window ends the walk for its whole subtree, so buttons on a hidden page are not
    // measured.
    if (!s.IsWindowVisible(h)) return;
    if (s.GetClassName(h) == u"Button") out.push_back(h);
    for (win::Hwnd child : s.Children(h)) CollectButtons(child, out);
  }
  // Client coordinates start at the window's own corner, while GetWindowRect answers in screen
  // coordinates. Moving the corner and adding the size makes the two comparable: a 300 by 200
  // client area whose corner is at 50,40 on screen becomes 50,40,350,240.
  win::Rect ScreenClient(win::Hwnd h) const {
    const win::Rect client = s.GetClientRect(h);
    const win::Point topLeft = s.ClientToScreen(h, {client.left, client.top});
    return {topLeft.x, topLeft.y, topLeft.x + client.Width(), topLeft.y + client.Height()};
  }
};

TEST_F(ReportOptionsPagesTest, ATypesPageShowsAllItsButtonsInsideItsFrame) {
  for (int id : {CBETReportType::kReportTypeId, CBJHAdReportType::kReportTypeId, CUDRType::kReportTypeId}) {
    SCOPED_TRACE(id);
    const CFileSpec path(CStr::FromUtf8((tmp.Path() / ("T" + std::to_string(id) + ".RPO")).string()));
    std::unique_ptr<CCoordSubset> options = CreateGasAdsReportOpt(path, kHVIEditing);
    ASSERT_TRUE(options);
    auto* window = new CContainerForSubset(options.get(), false);  // deleted with its window
    ASSERT_TRUE(window->CreateFrame(win::Rect{}));
    auto* editor = Page<CGasAdsReportOptEditor>(window);
    ASSERT_NE(editor, nullptr);
    // The list is selected by row, not by type id, so the id's position among the listed ids is
    // looked up first.
    const std::vector<int>& listed = editor->GetListedIds();
    const auto at = std::find(listed.begin(), listed.end(), id);
    ASSERT_NE(at, listed.end());
    editor->GetTypeList()->SetSelection(static_cast<int>(at - listed.begin()), true);
    ASSERT_TRUE(editor->OpenSelectedTypeOptions());
    ASSERT_EQ(window->GetChildCount(), 1u);
    CContainer* child = window->GetChild(0);
    // Messages still queued from opening the child are handled before anything is measured.
    s.DispatchPending();

    const win::Hwnd childFrame = child->GetSafeHwnd();
    ASSERT_TRUE(s.IsWindowVisible(childFrame));
    const win::Rect client = ScreenClient(childFrame);
    std::vector<win::Hwnd> buttons;
    CollectButtons(childFrame, buttons);
    ASSERT_NE(child->GetCloseButton(), nullptr);
    // Finding the close button among the collected ones also proves that the walk reached the bar
    // and that the loop below does not pass on an empty list.
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), child->GetCloseButton()->GetControl()), buttons.end());
    for (win::Hwnd button : buttons) {
      const win::Rect r = s.GetWindowRect(button);
      // Right and bottom edges are exclusive, so a button may touch them and still be inside.
      EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom)
          << std::string(CStr(s.GetWindowText(button)).ToUtf8()) << " at " << r.left << "," << r.top << "," << r.right
          << "," << r.bottom << " in " << client.left << "," << client.top << "," << client.right << ","
          << client.bottom;
    }
    // The window works on the options subset, so it is destroyed here, while the options pointer
    // of this round is still alive.
    s.DestroyWindow(window->GetSafeHwnd());
    s.DispatchPending();
  }
}

}  // namespace report_options_pages_test
