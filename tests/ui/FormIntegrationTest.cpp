// A record form end to end: a dialog template read by the resource module's loader, a record with a
// snapshot, and the fields of each kind working together under the modal loop.
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/containers/DataContainer.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

using namespace platform::win;
namespace res = platform::resources;

namespace {

const std::string kModuleFolder = ALDRANE_SOURCE_DIR "/resources";
const std::string kFormFolder = ALDRANE_SOURCE_DIR "/tests/ui/data/resources";

constexpr uint32_t kRecordDialogId = 7301;
// These ids have to match the controls in the dialog template. The three scale buttons are
// numbered in sequence because the radio field is given only the first and the last id.
enum : int {
  kName = 100,
  kNameLabel = 101,
  kPressure = 110,
  kPressureLabel = 111,
  kPressureUnit = 112,
  kSetPressure = 120,
  kScale10 = 130,
  kScale100 = 131,
  kScale1000 = 132,
};
constexpr int32_t kKilopascal = 32;
constexpr int32_t kMillimetreHg = 34;  // the internal pressure unit
// The record's scale is an index into this table, so its order must be that of the radio buttons:
// 0 stands for 10, 1 for 100 and 2 for 1000.
constexpr double kScaleMaximum[] = {10, 100, 1000};

struct SRunRecord : CDataContainer {
  CStr name{u"run-1"};
  double startPressure = 50;  // internal unit
  short setPressure = 1;
  short scale = 1;  // index into kScaleMaximum
  // Repeats the initial values of the members above; a change to one has to be made in both
  // places.
  void SetDefaults() override {
    name = CStr(u"run-1");
    startPressure = 50;
    setPressure = 1;
    scale = 1;
  }
  // No name goes along with a value, so the order of the transfers alone ties each value to its
  // member.
  void SerializeMembers(CDataArchive& ar, uint8_t) override {
    ar.Transfer(name);
    ar.Transfer(startPressure);
    ar.Transfer(setPressure);
    ar.Transfer(scale);
  }
};

// The record's form: the start pressure is only used when the flag is set, and must not lie above
// the maximum of the chosen scale (an inconsistent pair).
class CRunDialog : public CHVFormDialog {
 public:
  // The fields get pointers straight into the record, and CheckPair reads it through a reference,
  // so the record must outlive the dialog. The tests declare it first for that reason.
  explicit CRunDialog(SRunRecord& rec) : CHVFormDialog(kNoWindow, kRecordDialogId), m_rec(rec) {
    AddDataContainer(rec);
    name = AddTextEditField(&rec.name, 32, kCharFileName, kName, kNameLabel);
    setPressure = AddCheckField(&rec.setPressure, kSetPressure);
    pressure = Add(std::make_unique<CHVNumericEditField<double>>(kPressure, &rec.startPressure, 8, 3, kPressureLabel,
                                                                 kPressureUnit, GetUT_GasPressure()));
    // These limits belong to the field alone. A value inside them can still be too high for the
    // chosen scale, which is what CheckPair looks at.
    pressure->SetLimits(0, 1000);
    scale = AddRadioField(&rec.scale, kScale10, kScale1000);
    setPressure->EnableWhenChecked(pressure);
    // Either field can break the pair or mend it, so both run the same check when their value
    // changes.
    auto check = [this](zEvent*) {
      CheckPair();
      return 0;
    };
    pressure->ChangedEvents().AddBinding(this, kEventValueChanged, 0, 0, check);
    scale->ChangedEvents().AddBinding(this, kEventValueChanged, 0, 0, check);
  }

  void CheckPair() {
    // Only the pair's own warning is set or cleared here; a field's input error stays.
    if (pressure->GetErrorCode() != kFieldValid && pressure->GetErrorCode() != kFieldInconsistent) return;
    // Compares the values in the record, not the text on screen, so a pressure still being typed
    // has no effect until it is committed. With 80 and scale 0 the maximum is 10 and the pair is
    // inconsistent; a pressure equal to the maximum is allowed.
    const bool inconsistent = m_rec.startPressure > kScaleMaximum[m_rec.scale];
    pressure->UpdateValidation(!inconsistent, kFieldInconsistent, true);
    pressure->Invalidate(true);
  }

  Hwnd Ctl(int id) const { return System().GetDlgItem(GetEditorWindow(), id); }

  // These point to fields that the form holds, and they are there to give the tests direct access.
  CHVTextEditField* name;
  CHVCheckField* setPressure;
  CHVNumericEditField<double>* pressure;
  CHVRadioField* scale;

 private:
  SRunRecord& m_rec;
};

// Runs the form modally and feeds its loop one step each time it runs out of messages.
class FormIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    ASSERT_TRUE(res::LoadFolder(kFormFolder));
    // Every problem is reported as a failure of its own before the ASSERT below can end the
    // set-up, so a broken template file shows all its faults at once.
    for (const auto& p : res::TemplateProblems()) ADD_FAILURE() << p.Text();
    ASSERT_TRUE(res::HasDialogTemplate(kRecordDialogId));
    // The unit selection is shared by the whole process. The old choice is kept so that TearDown
    // can put it back for the tests that follow.
    savedUnit = GetUnitSelection_GasPressure()->GetSelectedId();
    GetUnitSelection_GasPressure()->Select(kMillimetreHg);
    steps.Install();
  }
  void TearDown() override {
    GetUnitSelection_GasPressure()->Select(savedUnit);
    NotifyUnitSelectionChanged();
    // Loads the module's own templates again in place of the test folder's, so that later tests do
    // not depend on which test ran before them.
    res::LoadFolder(kModuleFolder);
    ResetUserMessagesForTest();
    s.Reset();
  }

  std::u16string Text(const CRunDialog& d, int id) { return s.GetWindowText(d.Ctl(id)); }
  // Replaces the whole text of an edit, as focusing it selects everything.
  void Retype(const CRunDialog& d, int id, std::u16string_view text) {
    // Moving the focus also makes the field that had it commit its entry, so the order of these
    // calls decides what is in the record.
    s.SetFocus(d.Ctl(id));
    s.TypeText(text);
  }
  // The background the dialog paints the control with, through the colour message.
  ColorRef Background(const CRunDialog& d, int id) {
    RecordingDeviceContext dc;
    const Hwnd h = d.Ctl(id);
    // Windows asks for the colours of a disabled edit with the message for static controls, so the
    // wrong message here would not show how the control is really painted.
    const unsigned msg = s.IsWindowEnabled(h) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    auto c = BrushColor(s.SendMessage(d.GetEditorWindow(), msg, reinterpret_cast<WParam>(&dc), ToLParam(h)));
    // Without a brush the result is a value that equals none of the colours the tests expect.
    return c ? *c : CLR_NONE;
  }
  bool OkEnabled(const CRunDialog& d) { return s.IsWindowEnabled(d.Ctl(IDOK)); }

  WindowSystem& s = System();
  testsupport::InputScript steps;
  int32_t savedUnit = 0;
};

constexpr ColorRef kWhite = CHVEditField::kNormalColour;
constexpr ColorRef kRed = CHVEditField::kErrorColour;
constexpr ColorRef kYellow = CHVEditField::kWarningColour;

}  // namespace

TEST_F(FormIntegrationTest, LoadsQuietlyFiltersKeystrokesAndCommitsOnFocusLoss) {
  SRunRecord rec;
  CRunDialog d(rec);
  std::vector<int> events;
  auto log = [&](zEvent* e) {
    events.push_back(e->code);
    return 0;
  };
  // Listens for all three codes on every server, so that any event raised while the form is
  // loading ends up in the list.
  for (CEventServer* server : {&d.name->ChangedEvents(), &d.pressure->ChangedEvents(), &d.setPressure->ChangedEvents(),
                               &d.setPressure->ClickedEvents(), &d.scale->ChangedEvents(), &d.scale->ClickedEvents()})
    for (int code : {kEventClicked, kEventValueChanged, kEventTextEdited}) server->AddBinding(this, code, 0, 0, log);

  // Filling the controls from the record must not look like input by the user: no event has been
  // raised, the form is unmodified and no field is marked.
  steps.Then([&] {
    EXPECT_EQ(s.GetWindowText(d.GetEditorWindow()), u"Record");  // the caption of the template file
    EXPECT_EQ(Text(d, kName), u"run-1");
    EXPECT_EQ(Text(d, kPressure), u"50.000");
    EXPECT_EQ(Text(d, kPressureUnit), u"mmHg");
    EXPECT_EQ(button::GetCheck(d.Ctl(kSetPressure)), BST_CHECKED);
    EXPECT_EQ(button::GetCheck(d.Ctl(kScale10)), BST_UNCHECKED);
    EXPECT_EQ(button::GetCheck(d.Ctl(kScale100)), BST_CHECKED);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(d.IsModified());
    for (int id : {kName, kPressure}) EXPECT_EQ(Background(d, id), kWhite) << id;
    // A file name takes no '/', '*' or '.'; a number takes no letters.
    Retype(d, kName, u"run/2*.x");
    Retype(d, kPressure, u"7q5");
  });
  // The results are checked in a new step, once the loop has dealt with the messages of the last
  // one. The refused characters are simply missing, so "run/2*.x" has become "run2x" and "7q5" has
  // become "75".
  steps.Then([&] {
    EXPECT_EQ(Text(d, kName), u"run2x");
    EXPECT_EQ(Text(d, kPressure), u"75");
    EXPECT_EQ(rec.name, CStr(u"run2x"));  // left for the pressure: committed
    EXPECT_EQ(rec.startPressure, 50);     // still focused: pending
    EXPECT_EQ(d.name->GetErrorCode(), kFieldValid);
    EXPECT_TRUE(d.IsModified());
    s.SetFocus(d.Ctl(kName));
  });
  steps.Then([&] {
    EXPECT_EQ(rec.startPressure, 75);
    // One commit is that of the name and the other that of the pressure. The single keystrokes
    // must not count as value changes.
    EXPECT_EQ(std::count(events.begin(), events.end(), int{kEventValueChanged}), 2);  // one per commit
    s.PressKey(VK_RETURN);
  });
  EXPECT_TRUE(d.RunModal());
  EXPECT_EQ(rec.name, CStr(u"run2x"));
  EXPECT_EQ(rec.startPressure, 75);
}

TEST_F(FormIntegrationTest, ErrorsShowRedOrYellowAndHoldOkUntilMended) {
  SRunRecord rec;
  CRunDialog d(rec);
  steps.Then([&] { Retype(d, kPressure, u"2000"); });  // above the field's range
  steps.Then([&] {
    EXPECT_EQ(d.pressure->GetErrorCode(), kFieldOutOfRange);
    EXPECT_EQ(Background(d, kPressure), kRed);
    EXPECT_FALSE(OkEnabled(d));
    // Return and the form's own OK command are two ways to close the dialog, and neither may get
    // past the error. The next step finds the window still open.
    s.PressKey(VK_RETURN);
    s.PostMessage(d.GetEditorWindow(), WM_COMMAND, MakeWParam(kFormOkCommandId, 0), 0);
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(d.GetEditorWindow()));
    EXPECT_EQ(rec.startPressure, 50);
    s.SetFocus(d.Ctl(kName));  // an invalid entry is not committed on focus loss
    EXPECT_EQ(rec.startPressure, 50);
    EXPECT_EQ(Background(d, kPressure), kRed);
    Retype(d, kPressure, u"80");
  });
  steps.Then([&] {
    EXPECT_EQ(Background(d, kPressure), kWhite);
    EXPECT_TRUE(OkEnabled(d));
    // The order matters: the focus leaves the pressure first, and 80 is committed while the
    // maximum is still 100. Only then does the scale change to 0, and 80 is above 10.
    s.Click(d.Ctl(kScale10));  // commits 80, then a scale of 10 is below it
  });
  steps.Then([&] {
    EXPECT_EQ(rec.startPressure, 80);
    EXPECT_EQ(rec.scale, 0);
    EXPECT_EQ(d.pressure->GetErrorCode(), kFieldInconsistent);
    EXPECT_EQ(Background(d, kPressure), kYellow);
    EXPECT_EQ(d.pressure->GetErrorText(), CStr::CStrFromId(1706));
    // A yellow warning blocks OK just as a red error does, and the IDOK command posted next must
    // not close the form either.
    EXPECT_FALSE(OkEnabled(d));
    s.PostMessage(d.GetEditorWindow(), WM_COMMAND, MakeWParam(IDOK, 0), 0);
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(d.GetEditorWindow()));
    // Raising the maximum to 1000 mends the pair without touching the pressure, because the
    // scale's change event runs CheckPair as well.
    s.Click(d.Ctl(kScale1000));
  });
  steps.Then([&] {
    EXPECT_EQ(Background(d, kPressure), kWhite);
    EXPECT_TRUE(OkEnabled(d));
    s.SetFocus(d.Ctl(kName));
    // One backspace is enough, as focusing the edit has selected the whole name.
    s.PressKey(VK_BACK);  // a required name, now empty
  });
  steps.Then([&] {
    EXPECT_EQ(Background(d, kName), kRed);
    EXPECT_FALSE(OkEnabled(d));
    s.PressKey(VK_RETURN);
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(d.GetEditorWindow()));
    // The name still has the focus and is empty, so the text can be typed without selecting
    // anything first.
    s.TypeText(u"run-9");
  });
  steps.Then([&] {
    EXPECT_EQ(Background(d, kName), kWhite);
    EXPECT_TRUE(OkEnabled(d));
    s.Click(d.Ctl(IDOK));
  });
  EXPECT_TRUE(d.RunModal());
  EXPECT_EQ(rec.name, CStr(u"run-9"));
  EXPECT_EQ(rec.startPressure, 80);
  EXPECT_EQ(rec.scale, 2);
}

TEST_F(FormIntegrationTest, PressureFollowsTheUnitSelectionWhileTheRecordKeepsItsInternalValue) {
  SRunRecord rec;
  CRunDialog d(rec);
  steps.Then([&] {
    EXPECT_EQ(Text(d, kPressure), u"50.000");
    GetUnitSelection_GasPressure()->Select(kKilopascal);
    NotifyUnitSelectionChanged();
    // 50 times 0.1333224 is 6.66612, shown with four decimals. Only the display is converted: the
    // record still holds 50 and the form does not count as modified.
    EXPECT_EQ(Text(d, kPressure), u"6.6661");  // 50 mmHg; a smaller unit shows one more decimal
    EXPECT_EQ(Text(d, kPressureUnit), u"kPa");
    EXPECT_EQ(rec.startPressure, 50);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(Background(d, kPressure), kWhite);
    Retype(d, kPressure, u"10");  // kPa, typed in the unit shown
  });
  steps.Then([&] {
    s.SetFocus(d.Ctl(kName));
    // Leaving the field converts the 10 kPa typed to the internal unit, 75.00615. The record keeps
    // that value, and the text 75.006 further down is merely rounded for display.
    EXPECT_NEAR(rec.startPressure, 10 / 0.1333224, 1e-3);
    GetUnitSelection_GasPressure()->Select(kMillimetreHg);
    NotifyUnitSelectionChanged();
    EXPECT_EQ(Text(d, kPressure), u"75.006");
    EXPECT_EQ(Text(d, kPressureUnit), u"mmHg");
    s.Click(d.Ctl(IDOK));
  });
  EXPECT_TRUE(d.RunModal());
  EXPECT_NEAR(rec.startPressure, 75.006, 1e-3);
}

TEST_F(FormIntegrationTest, TheFlagSwitchesThePressureAndCancelRestoresTheRecord) {
  SRunRecord rec;
  CRunDialog d(rec);
  steps.Then([&] {
    EXPECT_TRUE(d.pressure->IsEnabled());
    s.Click(d.Ctl(kSetPressure));
  });
  steps.Then([&] {
    EXPECT_EQ(rec.setPressure, 0);
    // The flag governs the label and the unit text along with the edit, so all three have to
    // follow it.
    for (int id : {kPressure, kPressureLabel, kPressureUnit}) EXPECT_FALSE(s.IsWindowEnabled(d.Ctl(id))) << id;
    EXPECT_EQ(Background(d, kPressure), GetSysColor(COLOR_BTNFACE));
    s.Click(d.Ctl(kSetPressure));
  });
  steps.Then([&] {
    EXPECT_EQ(rec.setPressure, 1);
    for (int id : {kPressure, kPressureLabel, kPressureUnit}) EXPECT_TRUE(s.IsWindowEnabled(d.Ctl(id))) << id;
    Retype(d, kPressure, u"5");
  });
  steps.Then([&] {
    // Clicking the scale commits the 5 first. It lies below the new maximum of 10, so no warning
    // appears.
    s.Click(d.Ctl(kScale10));
    Retype(d, kName, u"other");
  });
  steps.Then([&] {
    // By the end of this step all four members differ from their initial values and are already in
    // the record. Cancelling therefore has to bring each of them back; dropping pending input
    // would not be enough.
    s.Click(d.Ctl(kSetPressure));  // leaves the name: committed
    EXPECT_EQ(rec.name, CStr(u"other"));
    EXPECT_EQ(rec.startPressure, 5);
    EXPECT_EQ(rec.scale, 0);
    EXPECT_EQ(rec.setPressure, 0);
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(d.RunModal());
  EXPECT_TRUE(d.IsCancelled());
  EXPECT_EQ(rec.name, CStr(u"run-1"));
  EXPECT_EQ(rec.startPressure, 50);
  EXPECT_EQ(rec.scale, 1);
  EXPECT_EQ(rec.setPressure, 1);
}
