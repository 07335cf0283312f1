// The option faces of the surface-area types on the resource module's templates, headless: the pages
// through the face table, the modal dialogs' Cancel, and the "RestrictUser" option.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/DefaultObjectFileSubsystem.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/BETEditors.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/LangmuirEditors.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;

namespace surface_faces_test {

// Opens the BET and Langmuir option faces as child pages and as modal dialogs, and checks which
// clicks and typed texts reach the report type. Page tests create the face with MakeOptionsEditor
// and address its controls by id. The dialog test queues InputScript steps beforehand, because
// EditOptionsModal returns only once a step has ended the dialog. FaceRecordBytes turns the
// written record of a type into a string, so a snapshot on either side of a cancelled dialog shows
// a change in any written byte.
std::string FaceRecordBytes(CDataContainer& type) {
  std::ostringstream out;
  EXPECT_TRUE(type.Write(out));
  return out.str();
}

class RestrictedFileSubsystem : public CDefaultObjectFileSubsystem {
 public:
  RestrictedFileSubsystem() : CDefaultObjectFileSubsystem(nullptr) {}
  bool IsRestrictUser() const override { return true; }
};

// The member editor holds the window of the page now open, and Item looks controls up in it. A
// test that destroys the window itself must set editor back to kNoWindow, or TearDown would
// destroy it a second time.
class SurfaceFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
  }
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    MainWindowTest::TearDown();
  }
  CBETEditor* OpenPage() {
    CHVEditor* page = type.MakeOptionsEditor(main);
    // The window is recorded before the cast, so a page of an unexpected class still gets
    // destroyed in TearDown although the caller receives null.
    if (page) editor = page->GetSafeHwnd();
    return dynamic_cast<CBETEditor*>(page);
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Item(id)); }
  // Gives null both for an id without a field and for a field of another type, which is why the
  // table loops assert the pointer before using it.
  CHVNumericEditField<double>* Number(CHVEditorBase& face, int id) const {
    return dynamic_cast<CHVNumericEditField<double>*>(face.FindFieldById(id));
  }

  CBETReportType type{nullptr};
  Hwnd editor = kNoWindow;
};

TEST_F(SurfaceFacesTest, PlotChecksEnableTheirDependantsAndAutoscaleDisablesTheLimits) {
  CLangmuirReportType langmuir(nullptr);
  // Both types go through the same loop because their pages use the same control ids for the two
  // plot blocks.
  for (CReportType* report : {static_cast<CReportType*>(&type), static_cast<CReportType*>(&langmuir)}) {
    SCOPED_TRACE(report->GetReportTypeId());
    report->SetDefaults();
    CHVEditor* page = report->MakeOptionsEditor(main);
    ASSERT_TRUE(page);
    editor = page->GetSafeHwnd();
    const auto checked = [this](int id) { return s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0; };
    const auto set = [&](int id, bool on) {
      // A click toggles the check, so it is sent only when the state differs. That makes the
      // sequence independent of the defaults.
      if (checked(id) != on) s.Click(Item(id));
    };
    // The ids of one plot's controls: show governs the overlay and both autoscale checks, and each
    // autoscale check governs the two limits of its own axis.
    struct Block {
      int show, overlay, autoX, autoY, minX, maxX, minY, maxY;
    };
    for (const Block& b : {Block{11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037},
                           Block{11015, 11047, 11040, 11041, 11042, 11043, 11044, 11045}}) {
      set(b.show, true);
      set(b.autoX, false);
      set(b.autoY, false);
      for (int id : {b.overlay, b.autoX, b.autoY, b.minX, b.maxX, b.minY, b.maxY}) EXPECT_TRUE(Enabled(id)) << id;
      set(b.show, false);
      for (int id : {b.overlay, b.autoX, b.autoY}) EXPECT_FALSE(Enabled(id)) << id;
      set(b.show, true);
      set(b.autoX, true);
      // Autoscaling x locks the x limits alone; the y limits stay open until their own check is
      // set.
      for (int id : {b.minX, b.maxX}) EXPECT_FALSE(Enabled(id)) << id;
      for (int id : {b.minY, b.maxY}) EXPECT_TRUE(Enabled(id)) << id;
      set(b.autoY, true);
      for (int id : {b.minY, b.maxY}) EXPECT_FALSE(Enabled(id)) << id;
      set(b.autoX, false);
      // The y autoscale is still on here, so the x limits must come back on their own.
      for (int id : {b.minX, b.maxX}) EXPECT_TRUE(Enabled(id)) << id;
    }
    // The page is closed before the next type opens one, and the handle is cleared so TearDown
    // leaves it alone.
    s.DestroyWindow(editor);
    editor = kNoWindow;
  }
  // The clicks went into the members.
  EXPECT_EQ(type.GetFlag(CBETReportType::TransformAutoY), 1);
  // Each block ends with show on, x autoscale off and y autoscale on, and the values of 1 expected
  // here are what those last clicks leave behind.
  EXPECT_EQ(langmuir.GetIsothermPlotOptions().GetFlag(3), 1);
  EXPECT_EQ(langmuir.GetShowIsothermPlot(), 1);
}

TEST_F(SurfaceFacesTest, LangmuirLimitsAndFormats) {
  CLangmuirReportType langmuir(nullptr);
  CHVEditor* page = langmuir.MakeOptionsEditor(main);
  ASSERT_TRUE(dynamic_cast<CLangmuirEditor*>(page));
  editor = page->GetSafeHwnd();
  struct Case {
    int id;
    double value;
    bool inRange;
  };
  // The cases sit close to the limits: 11034 takes 1000.0 but not 1000.5, and -99999.999 passes in
  // 11036 while 100000.0 fails in 11037.
  for (const Case& c : {Case{11034, 1000.0, true},
                        {11034, 1000.5, false},
                        {11043, -1.0, false},
                        {11036, -99999.999, true},
                        {11037, 100000.0, false},
                        {11044, -10000.0, true},
                        {11678, 0.0, true},
                        {11680, 1001.0, false}}) {
    CHVNumericEditField<double>* field = Number(*page, c.id);
    ASSERT_TRUE(field) << c.id;
    EXPECT_EQ(field->IsInRange(c.value), c.inRange) << c.id << " " << c.value;
  }
  // The two x fields of the isotherm plot show different formats.
  EXPECT_EQ(Number(*page, 11042)->GetNumber().GetDefinition().fieldFormat.decimals, 5);
  EXPECT_EQ(Number(*page, 11043)->GetNumber().GetDefinition().fieldFormat.decimals, 6);
}

TEST_F(SurfaceFacesTest, LimitsOfTheRangeFields) {
  CBETEditor* page = OpenPage();
  ASSERT_TRUE(page);
  struct Case {
    int id;
    double value;
    bool inRange;
  };
  // The same id can have other limits than on the Langmuir page: 11034 ends at 1.0 here and
  // refuses 1.2, where the Langmuir field takes 1000.0.
  for (const Case& c : {Case{11034, 1.2, false},
                        {11034, 1.0, true},
                        {11034, -0.1, false},
                        {11036, -99.999999, true},
                        {11036, -100.5, false},
                        {11044, -10000.0, true},
                        {11045, 10001.0, false},
                        {11678, 1.2, false},
                        {11679, 0.3, true}}) {
    CHVNumericEditField<double>* field = Number(*page, c.id);
    ASSERT_TRUE(field) << c.id;
    EXPECT_EQ(field->IsInRange(c.value), c.inRange) << c.id << " " << c.value;
  }
  // The maximum x fields carry no limits.
  EXPECT_TRUE(Number(*page, 11035)->IsInRange(3.0));
  // No field for a control the option set does not name.
  EXPECT_EQ(page->FindFieldById(11020), nullptr);
}

TEST_F(SurfaceFacesTest, TypedEntriesGoIntoTheTypeAndAnOutOfRangeEntryIsRefused) {
  CBETEditor* page = OpenPage();
  ASSERT_TRUE(page);
  s.SetFocus(Item(11679));
  s.SetWindowText(Item(11679), u"0.25");
  ASSERT_TRUE(page->CommitAll());
  EXPECT_DOUBLE_EQ(type.GetFitRangeEnd(), 0.25);
  // The stored corner is read before the bad entry, so the last check compares with the real
  // earlier value and not with an assumed default.
  const double before = type.GetCorner(CBETReportType::TransformAxisMin).GetX();
  s.SetWindowText(Item(11034), u"1.2");
  CHVNumericEditField<double>* field = Number(*page, 11034);
  // A result other than 0 is a refusal; 1.2 lies above the field's limit of 1.0.
  EXPECT_NE(field->Validate(), 0);
  EXPECT_DOUBLE_EQ(type.GetCorner(CBETReportType::TransformAxisMin).GetX(), before);
}

TEST_F(SurfaceFacesTest, CancelOfTheDialogLeavesTheRecordByteIdentical) {
  type.SetDefaults();
  {
    CLangmuirReportType langmuir(nullptr);
    const std::string before = FaceRecordBytes(langmuir);
    testsupport::InputScript steps;
    // The step toggles a check and types into a field before cancelling, so there are edits for
    // Cancel to take back. TypeText goes to the focused control, hence SetFocus first.
    steps.Then([this](Hwnd dialog) {
      s.Click(s.GetDlgItem(dialog, 11015));
      s.SetFocus(s.GetDlgItem(dialog, 11680));
      s.TypeText(u"9");
      s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    steps.Install();
    EXPECT_FALSE(langmuir.EditOptionsModal(nullptr));
    EXPECT_EQ(FaceRecordBytes(langmuir), before);
  }
  const std::string before = FaceRecordBytes(type);
  testsupport::InputScript steps;
  steps.Then([this](Hwnd dialog) {
    s.Click(s.GetDlgItem(dialog, 11016));
    s.Click(s.GetDlgItem(dialog, 11014));
    s.SetFocus(s.GetDlgItem(dialog, 11678));
    s.TypeText(u"0.1");
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
  EXPECT_EQ(FaceRecordBytes(type), before);

  // The counterpart with OK: the same click on 11016 now has to change the type, which shows that
  // the equal records above are due to Cancel and not to a click without effect.
  steps.Then([this](Hwnd dialog) {
    s.Click(s.GetDlgItem(dialog, 11016));
    s.SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  steps.Install();
  // The click toggles the check, so the test compares with the earlier value instead of expecting
  // a fixed one.
  const uint16_t tabular = type.GetPart(CBETReportType::ShowTabular);
  EXPECT_TRUE(type.EditOptionsModal(nullptr));
  EXPECT_NE(type.GetPart(CBETReportType::ShowTabular), tabular);
}

TEST_F(SurfaceFacesTest, ARestrictedUserGetsEveryFieldDisabled) {
  // It is passed to nothing, so constructing it must be enough to put it in force. It therefore
  // comes before OpenPage and lives until the test ends.
  RestrictedFileSubsystem files;
  CBETEditor* page = OpenPage();
  ASSERT_TRUE(page);
  for (int id : {11016, 11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11015,
                 11047, 11040, 11041, 11042, 11043, 11044, 11045, 11678, 11679, 11017}) {
    // The field must exist first; otherwise a missing control could pass as a disabled one.
    ASSERT_TRUE(page->FindFieldById(id)) << id;
    EXPECT_FALSE(s.IsWindowEnabled(Item(id))) << id;
  }
}

}  // namespace surface_faces_test
