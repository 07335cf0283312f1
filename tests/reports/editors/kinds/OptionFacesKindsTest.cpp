// Every installed option face, headless on the resource module's templates: a dialog's Cancel leaves the
// type's record byte for byte as it was, and a restricted user gets every field of a page disabled.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DefaultObjectFileSubsystem.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/BETEditors.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"
#include "reports/editors/kinds/dubinin/DubininEditors.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/FPlotEditors.h"
#include "reports/editors/kinds/LangmuirEditors.h"
#include "reports/editors/kinds/ModelFitEditors.h"
#include "reports/editors/kinds/TPlotEditors.h"

using namespace platform::win;

namespace option_kinds_test {

// Writes the whole record to a string, so that two states can be compared without naming their
// fields. A failed write is reported but does not stop the test, since a fatal assertion cannot be
// used in a function that returns a value.
std::string KindRecordBytes(CDataContainer& type) {
  std::ostringstream out;
  EXPECT_TRUE(type.Write(out));
  return out.str();
}

class KindsRestrictedFiles : public CDefaultObjectFileSubsystem {
 public:
  KindsRestrictedFiles() : CDefaultObjectFileSubsystem(nullptr) {}
  bool IsRestrictUser() const override { return true; }
};

// One row of the table that both tests walk. The type is held as a maker, so each test gets a
// fresh object and no state passes from one to the other. Where hasDialog is false, modal editing
// must return false at once.
struct KindCase {
  const char* name;
  std::function<std::unique_ptr<CReportType>()> make;
  bool hasDialog;
  std::vector<int> clicks;  // check boxes and radio buttons clicked before Cancel
};

// Each id listed for a kind with a dialog must exist on that dialog, as the Cancel test asserts it
// before clicking. The ids differ even between close relatives: BJH adsorption uses 11140 where
// desorption uses 11143. A new kind needs a row here to be covered by both tests.
std::vector<KindCase> KindCases() {
  return {
      {"BET", [] { return std::make_unique<CBETReportType>(nullptr); }, true, {11016, 11014, 11015}},
      {"Langmuir", [] { return std::make_unique<CLangmuirReportType>(nullptr); }, true, {11016, 11014, 11015}},
      {"t-plot", [] { return std::make_unique<CTPlotReportType>(nullptr); }, true, {11140, 11259, 11016, 11014}},
      {"alpha-s", [] { return std::make_unique<CAlphaSReportType>(nullptr); }, true, {11016, 11014}},
      {"f-plot", [] { return std::make_unique<CFPlotReportType>(nullptr); }, false, {11016, 11014}},
      {"Freundlich", [] { return std::make_unique<CFreundlichReportType>(nullptr); }, false, {11016, 11014}},
      {"Temkin", [] { return std::make_unique<CTemkinReportType>(nullptr); }, false, {11016, 11014}},
      {"BJH adsorption",
       [] { return std::make_unique<CBJHAdReportType>(nullptr); },
       true,
       {11140, 11164, 11166, 11169}},
      {"BJH desorption", [] { return std::make_unique<CBJHDesReportType>(nullptr); }, true, {11143, 11165, 11169}},
      {"DH adsorption", [] { return std::make_unique<CDHAdReportType>(nullptr); }, true, {11142, 11164, 11169}},
      {"DH desorption", [] { return std::make_unique<CDHDesReportType>(nullptr); }, true, {11141, 11164}},
      {"Dubinin", [] { return std::make_unique<CDubininReportType>(nullptr); }, true, {11443, 11444, 11442}},
  };
}

// Prepares only the templates and the installed faces; the types are made inside the loops, one
// for each row.
class OptionFacesKindsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
  }
};

TEST_F(OptionFacesKindsTest, CancelOfEveryDialogLeavesTheRecordByteIdentical) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CReportType> type = c.make();
    type->SetDefaults();
    // Taken after the defaults and before the dialog exists, so any later difference comes from
    // the dialog.
    const std::string before = KindRecordBytes(*type);
    if (!c.hasDialog) {
      EXPECT_FALSE(type->EditOptionsModal(nullptr));
      continue;
    }
    testsupport::InputScript steps;
    // A fatal assertion inside the step leaves only the step, not the test. The flag is set after
    // the last click, so it also shows when the dialog never ran or stopped halfway.
    bool clicked = false;
    // Runs inside EditOptionsModal, while the locals it captures by reference are still alive.
    steps.Then([&](Hwnd dialog) {
      for (int id : c.clicks) {
        ASSERT_NE(s.GetDlgItem(dialog, id), kNoWindow) << id;
        s.Click(s.GetDlgItem(dialog, id));
      }
      clicked = true;
      s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    steps.Install();
    EXPECT_FALSE(type->EditOptionsModal(nullptr));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(KindRecordBytes(*type), before);
  }
}

TEST_F(OptionFacesKindsTest, ARestrictedUserGetsEveryFieldOfEveryPageDisabled) {
  // Stands before the loop so that the restriction is already in force when each page is made, and
  // stays so through the checks.
  KindsRestrictedFiles files;
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CReportType> type = c.make();
    CHVEditor* page = type->MakeOptionsEditor(main);
    ASSERT_TRUE(page);
    const Hwnd window = page->GetSafeHwnd();
    int fields = 0;
    // The list joins the ids of all the kinds' templates, so a given page has just some of them
    // and the rest are skipped.
    for (int id : {11016, 11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11017, 11020, 11140, 11010,
                   11244, 101,   103,   104,   107,   11164, 11160, 11165, 11168, 11151, 11154, 11162, 11011,
                   11007, 11442, 11443, 11444, 11447, 11448, 12449, 100,   2160,  2162,  2163,  2164}) {
      if (!page->FindFieldById(id)) continue;
      ++fields;
      EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(window, id))) << id;
    }
    // Keeps the skipping from hiding an empty check: a page on which only 11016 and 11014 were
    // found would count 2 and fail.
    EXPECT_GE(fields, 8);
    // Each page is destroyed within its round, before the type it edits is released at the end of
    // the loop body.
    s.DestroyWindow(window);
  }
}

}  // namespace option_kinds_test
