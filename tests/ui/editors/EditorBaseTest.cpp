/*
 * Checks how CHVEditorBase manages its fields, sub-editors and data containers on top of a
 * simulated window system. Most tests follow one order: create the child controls, set the
 * editor's window, add fields by control id, then call AttachFields, which binds each field to its
 * control and loads the bound value. What follows is judged by control texts, focus, pending
 * messages or the records themselves. The field size tests also write a settings file and read
 * back the log made while the controls are visited.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/settings/AppDefaults.h"
#include "common/EditorTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

using namespace edtest;

namespace {

// A field without a control of its own, with a chosen attach answer.
struct CFakeField : CHVField {
  CFakeField(int id, bool canAttach) : CHVField(id), attachOk(canAttach) {}
  bool attachOk;
  int attaches = 0;
  int updates = 0;
  // Starts as true so that a later false can only come from an UpdateControl call made with
  // notification off.
  bool notifyDuringUpdate = true;
  bool AttachToEditor(CHVEditorBase* editor) override {
    ++attaches;
    SetEditorPointer(editor);
    return attachOk;
  }
  Hwnd GetControl() const override { return kNoWindow; }
  CFieldWindow* GetWindow() override { return nullptr; }
  void* GetBoundData() const override { return nullptr; }
  void UpdateControl() override {
    ++updates;
    notifyDuringUpdate = IsNotifyEnabled();
  }
};

// Keeps the order of the editor's list, so tests can check positions as well as contents.
std::vector<int> Ids(const CHVEditorBase& e) {
  std::vector<int> ids;
  for (size_t i = 0; i < e.GetFieldCount(); ++i) ids.push_back(e.GetField(i)->GetControlId());
  return ids;
}

struct CCountedSubEditor : CSubEditor {
  using CSubEditor::CSubEditor;
  // Shared by all instances so that the count outlives them; a test has to set it to zero before
  // it starts.
  static inline int destroyed = 0;
  int refreshes = 0;
  ~CCountedSubEditor() override { ++destroyed; }
  void Refresh() override { ++refreshes; }
};

}  // namespace

TEST_F(EditorTest, AddFieldKeepsIdsUniqueAndTheBottomSentinelLast) {
  CHVEditorBase e;
  EXPECT_NE(e.AddButtonField(kBottomTabSentinelId), nullptr);
  // The sentinel was added first, yet it has to stay last, so a plain add goes in front of it and
  // not at the end.
  e.AddButtonField(10);                      // a list holding only the sentinel gets the field in front of it
  EXPECT_EQ(e.AddButtonField(10), nullptr);  // duplicate: discarded, list unchanged
  e.AddButtonField(11);
  e.InsertField(std::make_unique<CHVButtonField>(9), 0);
  e.InsertField(std::make_unique<CHVButtonField>(12), 99);  // outside the list: as AddField
  EXPECT_EQ(Ids(e), (std::vector<int>{9, 10, 11, 12, kBottomTabSentinelId}));
}

TEST_F(EditorTest, AttachFieldsBindsAndLoadsWithoutEventsOrModified) {
  const Hwnd top = Top();
  Child(top, kEditClass, 100, WS_TABSTOP | WS_BORDER);
  Child(top, kButtonClass, 101, BS_AUTOCHECKBOX | WS_TABSTOP, u"Flag");
  SRecord rec;
  CCountingEditor e;
  e.SetEditorWindow(top);
  CHVTextEditField* name = e.AddTextEditField(100, &rec.name);
  CHVCheckField* flag = e.AddCheckField(&rec.flag, 101);
  // No control with id 102 exists yet, so this field takes the path for a missing control.
  auto* missing = e.Add(std::make_unique<CFakeField>(102, true));
  // All the bindings below share this counter, so a zero after AttachFields covers the text field
  // and the check box together.
  int events = 0;
  for (CEventServer* server : {&name->ChangedEvents(), &flag->ClickedEvents(), &flag->ChangedEvents()})
    server->AddBinding(this, 0, 0, 0, [&](zEvent*) { return ++events, 0; });
  for (int code : {kEventClicked, kEventValueChanged, kEventTextEdited})
    name->ChangedEvents().AddBinding(this, code, 0, 0, [&](zEvent*) { return ++events, 0; });

  EXPECT_TRUE(e.AttachFields());
  EXPECT_EQ(s.GetWindowText(name->GetControl()), u"alpha");
  EXPECT_EQ(button::GetCheck(flag->GetControl()), BST_CHECKED);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(e.modifiedCalls, 0);
  EXPECT_FALSE(e.IsModified());
  // The field without a control is loaded (notify off) but not bound, and a later pass does not bind it.
  EXPECT_EQ(missing->attaches, 0);
  EXPECT_EQ(missing->updates, 1);
  EXPECT_FALSE(missing->notifyDuringUpdate);
  EXPECT_TRUE(missing->IsNotifyEnabled());
  // The control turns up only after the first pass. That pass has already initialised the field,
  // so the second one neither binds nor loads it again.
  Child(top, kStaticClass, 102, 0);
  EXPECT_TRUE(e.AttachFields());
  EXPECT_EQ(missing->attaches, 0);
  EXPECT_EQ(missing->updates, 1);
}

TEST_F(EditorTest, AFailedBindingStopsThePassButEveryFieldIsInitialised) {
  const Hwnd top = Top();
  Child(top, kStaticClass, 103, 0);
  Child(top, kEditClass, 104, WS_TABSTOP);
  SRecord rec;
  CHVEditorBase e;
  e.SetEditorWindow(top);
  // The control for 103 exists, so AttachToEditor is called and its false answer is what ends the
  // binding.
  auto* failing = e.Add(std::make_unique<CFakeField>(103, false));
  CHVTextEditField* later = e.AddTextEditField(104, &rec.name);
  EXPECT_FALSE(e.AttachFields());
  EXPECT_EQ(failing->attaches, 1);
  // The control for 104 exists too, but the pass stopped before reaching it. The field is still
  // marked as initialised, and for that reason the next AttachFields skips it and answers true; a
  // failed pass is not made up for later.
  EXPECT_EQ(later->GetControl(), kNoWindow);
  EXPECT_TRUE(later->IsInitialised());
  EXPECT_TRUE(e.AttachFields());  // nothing left to bind
  EXPECT_EQ(later->GetControl(), kNoWindow);
}

TEST_F(EditorTest, OnlyEnabledFieldErrorsAreVisibleButSubEditorsCountAll) {
  CHVEditorBase e;
  // The sub-editor registers with its owner on construction and is deleted by it, so the test must
  // not delete it. Fields added through it land in the owner's list as well.
  auto* sub = new CSubEditor(&e);
  auto* bad = sub->Add(std::make_unique<CFakeField>(1, true));
  auto* good = e.Add(std::make_unique<CFakeField>(2, true));
  // An enabled field without an error makes sure that HasVisibleError looks for an error and not
  // just for an enabled field.
  good->Enable(true);
  bad->SetErrorCode(kFieldEmpty);
  bad->Disable();
  // The same error gives two answers: the owner passes over the disabled field, while the
  // sub-editor counts it regardless of its state.
  EXPECT_FALSE(e.HasVisibleError());
  EXPECT_TRUE(sub->HasFieldError());
  bad->Enable(true);
  EXPECT_TRUE(e.HasVisibleError());
  EXPECT_FALSE(sub->HasPendingEdit());
  bad->SetDirty(true);
  EXPECT_TRUE(sub->HasPendingEdit());
}

TEST_F(EditorTest, ReloadContainersRestoresTheSnapshotsAndShowsThem) {
  const Hwnd top = Top();
  Child(top, kEditClass, 100, WS_TABSTOP);
  SRecord rec, other;
  CHVEditorBase e;
  e.SetEditorWindow(top);
  // The snapshot is taken here, so containers must be added before their contents are edited;
  // otherwise a reload would bring back the edited values.
  e.AddDataContainer(rec);
  e.AddDataContainer(other);
  CHVTextEditField* name = e.AddTextEditField(100, &rec.name);
  e.AttachFields();
  rec.name = CStr(u"changed");
  rec.flag = 7;
  other.note = CStr(u"changed too");
  // Moves the changed record into the control, so that the later return to "alpha" on screen must
  // come from the reload.
  e.RefreshFields();
  EXPECT_EQ(s.GetWindowText(name->GetControl()), u"changed");
  e.ReloadContainers();
  EXPECT_EQ(rec.name, CStr(u"alpha"));
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(other.note, CStr(u"n"));
  EXPECT_EQ(s.GetWindowText(name->GetControl()), u"alpha");

  // Dropping with restore puts the old contents back once; a replaced container is no longer restored.
  SRecord third;
  rec.flag = 5;
  // With true the record gets its snapshot back, 5 becoming 1 again, before the editor lets go of
  // it.
  e.DropDataContainer(rec, true);
  EXPECT_EQ(rec.flag, 1);
  e.ReplaceDataContainer(other, third);
  other.flag = 9;
  third.flag = 8;
  e.ReloadContainers();
  // The 9 stays because this record left the editor when it was replaced. Its successor returns to
  // 1, the value it had at the time of the replacement.
  EXPECT_EQ(other.flag, 9);
  EXPECT_EQ(third.flag, 1);
  // Two containers were added and one was dropped; replacing keeps the number.
  EXPECT_EQ(e.GetDataContainerCount(), 1u);
}

TEST_F(EditorTest, SubEditorsAreOwnedOnceAndForgottenWhenDestroyedEarly) {
  CCountedSubEditor::destroyed = 0;
  {
    const Hwnd top = Top();
    CHVEditorBase e;
    e.SetEditorWindow(top);
    // Passing the owner is enough to register: the owner refreshes and deletes this one even
    // though it is not adopted.
    auto* registered = new CCountedSubEditor(&e);
    auto* adopted = new CCountedSubEditor(&e);
    e.AdoptSubEditor(adopted);
    // A second adoption must change nothing, or the list would hold the same pointer twice and the
    // owner would delete it twice.
    e.AdoptSubEditor(adopted);
    delete new CCountedSubEditor(&e);  // leaves the owner's set at once
    // The list of child containers holds adopted sub-editors only; the registered one is missing
    // here but is still refreshed below.
    EXPECT_EQ(e.GetChildContainers(), (std::vector<CSubEditor*>{adopted}));

    EXPECT_NE(registered->AddButtonField(5), nullptr);
    EXPECT_EQ(registered->AddButtonField(5), nullptr);  // the owner discards it; nothing dangles here
    // The sub-editor keeps plain pointers to fields that its owner holds, so a field the owner
    // discards must not enter this list.
    EXPECT_EQ(registered->GetFields().size(), 1u);
    EXPECT_EQ(e.GetFieldCount(), 1u);
    EXPECT_EQ(registered->FindFieldById(5), e.FindFieldById(5));
    CSubEditor orphan;
    // Without an owner there is nobody to hold the field, so the add is refused.
    EXPECT_EQ(orphan.AddButtonField(6), nullptr);

    e.AttachFields();  // every sub-editor is refreshed once its owner has a window
    EXPECT_EQ(registered->refreshes, 1);
    EXPECT_EQ(adopted->refreshes, 1);
    EXPECT_EQ(CCountedSubEditor::destroyed, 1);
  }
  // One was deleted early by hand, and the other two went with the editor at the end of the block,
  // each exactly once.
  EXPECT_EQ(CCountedSubEditor::destroyed, 3);
}

TEST_F(EditorTest, FocusSearchSkipsInactiveFieldsAndPrefersTheChosenOne) {
  const Hwnd top = Top();
  const Hwnd hidden = Child(top, kButtonClass, 1, WS_TABSTOP, u"a");
  Child(top, kButtonClass, 2, WS_TABSTOP, u"b");
  Child(top, kButtonClass, 3, WS_TABSTOP, u"c");
  // The hidden button has the lowest id and comes first in the list, so a search that ignored
  // visibility would answer 1 instead of 2.
  s.ShowWindow(hidden, SW_HIDE);
  CHVEditorBase e;
  e.SetEditorWindow(top);
  for (int id : {1, 2, 3}) e.AddButtonField(id);
  e.AttachFields();
  EXPECT_EQ(e.FindFirstFocusableField(), e.FindFieldById(2));
  EXPECT_EQ(e.FindLastFocusableField(), e.FindFieldById(3));
  e.SetPreferredFields(e.FindFieldById(3), nullptr);
  EXPECT_EQ(e.PreferredOrFirstField(), e.FindFieldById(3));
  s.SetActiveWindow(top);
  e.SetInitialFocus();
  // The system's focus and the editor's own current field have to name the same control.
  EXPECT_EQ(s.GetFocus(), e.FindFieldById(3)->GetControl());
  EXPECT_EQ(e.GetCurrentField(), e.FindFieldById(3));
}

TEST_F(EditorTest, MnemonicsReachOnlyVisibleEnabledFieldsThatAcceptThem) {
  const Hwnd top = Top();
  SRecord rec;
  rec.name = CStr(u"&apple");
  Child(top, kStaticClass, 400, 0, u"&Apple");  // no field
  Child(top, kEditClass, 401, WS_TABSTOP);      // edit texts are data
  const Hwnd hidden = Child(top, kButtonClass, 402, WS_TABSTOP, u"&Again");
  const Hwnd disabled = Child(top, kButtonClass, 403, WS_TABSTOP, u"&Able");
  // The match is on the letter after the ampersand, not on the first letter of the caption.
  const Hwnd target = Child(top, kButtonClass, 404, WS_TABSTOP, u"B&ake");
  CHVEditorBase e;
  e.SetEditorWindow(top);
  e.AddTextEditField(401, &rec.name);
  for (int id : {402, 403, 404}) e.AddButtonField(id);
  e.AttachFields();
  // Hiding and disabling happen after the fields were attached, so the search must ask for the
  // present state of each control.
  s.ShowWindow(hidden, SW_HIDE);
  s.EnableWindow(disabled, false);
  // Empties the queue so that the single message found below can only come from HandleMnemonic.
  s.DispatchPending();

  EXPECT_FALSE(e.HandleMnemonic(u'z'));
  EXPECT_TRUE(e.HandleMnemonic(u'a'));
  // The key is posted to the control and not handled at once, which is why it can still be found
  // in the queue.
  const std::vector<Message> pending = s.PendingMessages();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].hwnd, target);
  EXPECT_EQ(pending[0].msg, static_cast<unsigned>(WM_SYSCHAR));
  EXPECT_EQ(pending[0].wParam, static_cast<WParam>(u'a'));
  EXPECT_EQ(pending[0].lParam, 0x20000000);
}

// Gives each test an empty folder for the settings file and the log, and clears the log's
// remembered state on both sides, because that state would otherwise carry over from one test to
// the next.
class FieldSizeLogTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Tests run as parallel processes: each takes a folder of its own.
    folder = ::testing::TempDir() + "editors_fieldsizes-" + std::to_string(::getpid()) + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    NFieldSizeLog::Reset();
  }
  void TearDown() override {
    NFieldSizeLog::Reset();
    std::filesystem::remove_all(folder);
    EditorTest::TearDown();
  }
  // Answers an empty list when the log does not exist, since reading from a stream that failed to
  // open ends at once.
  std::vector<std::string> LogLines() {
    std::ifstream in(folder + "FieldSizes.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string folder;
};

TEST_F(FieldSizeLogTest, ReportsOnlyCaptionsWiderThanTheirControls) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the settings are read from it.
  std::ofstream(folder + "app.ini") << "[private]\nLogDlgSizeError=1\n";
  CAppDefaults defaults(CFileSpec(CStr::FromUtf8(folder + "app.ini")));
  const Hwnd top = Top();
  // "Abc" is 18 pixels wide; a check box needs 18 more.
  Child(top, kButtonClass, 201, BS_AUTOCHECKBOX, u"A&bc", Rect{0, 0, 36, 12});
  // Needs 18 for the text plus 18 for the box, 36 in all. The control above is 36 wide and just
  // fits; this one is 35 and is reported. The ampersand adds no width.
  Child(top, kButtonClass, 202, BS_AUTOCHECKBOX, u"A&bc", Rect{0, 20, 35, 32});
  // A control of no width is left out of the report although its caption cannot fit.
  Child(top, kButtonClass, 203, BS_AUTOCHECKBOX, u"A&bc", Rect{0, 40, 0, 52});
  // A push button needs 8 more than its text: 18 + 8 = 26, one more than the 25 it has.
  Child(top, kButtonClass, 204, BS_PUSHBUTTON, u"Abc", Rect{0, 60, 25, 72});
  Child(top, kStaticClass, 205, 0, u"Abc", Rect{0, 80, 19, 92});  // no field: no margin, fits
  SRecord rec;
  CHVEditorBase e(77);
  e.SetEditorWindow(top);
  for (int id : {201, 202, 203}) e.AddCheckField(&rec.flag, id);
  e.AddButtonField(204);
  e.AttachFields();

  const std::vector<std::string> lines = LogLines();
  // A separator, a start line and the two controls that are one pixel short.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(69, '-'));
  // Searching backwards from position 0 can match only at the beginning, so this tests the prefix.
  EXPECT_EQ(lines[1].rfind("Start:", 0), 0u);
  EXPECT_GT(lines[1].size(), 6u);
  EXPECT_EQ(lines[2], "Dialog 77: Control 202: need 36  avail 35 ");
  EXPECT_EQ(lines[3], "Dialog 77: Control 204: need 26  avail 25 ");
}

TEST_F(FieldSizeLogTest, NothingIsWrittenWhileTheSettingIsOff) {
  std::ofstream(folder + "app.ini") << "[private]\nLogDlgSizeError=0\n";
  CAppDefaults defaults(CFileSpec(CStr::FromUtf8(folder + "app.ini")));
  const Hwnd top = Top();
  // Far too narrow, 5 against the needed 36, so it would be reported if the log were on.
  Child(top, kButtonClass, 202, BS_AUTOCHECKBOX, u"Abc", Rect{0, 20, 5, 32});
  SRecord rec;
  CHVEditorBase e(77);
  e.SetEditorWindow(top);
  e.AddCheckField(&rec.flag, 202);
  e.AttachFields();
  // The answer is remembered for the run: switching it on later changes nothing.
  std::ofstream(folder + "app.ini") << "[private]\nLogDlgSizeError=1\n";
  // Runs the check over the same narrow control again, now with the setting written as on.
  e.VisitChildControls();
  EXPECT_FALSE(std::filesystem::exists(folder + "FieldSizes.txt"));
}

TEST_F(EditorTest, RangedNumericMakerAddsLimitsAndFollowsItsEnablingRadioButton) {
  const Hwnd top = Top();
  Child(top, kButtonClass, 300, BS_AUTORADIOBUTTON | WS_TABSTOP, u"Off");
  Child(top, kButtonClass, 301, BS_AUTORADIOBUTTON, u"On");
  Child(top, kEditClass, 310, WS_TABSTOP);
  short choice = 0;
  double value = 4;
  CHVEditorBase e;
  e.SetEditorWindow(top);
  CHVRadioField* radio = e.AddRadioField(&choice, 300, 301);
  // The last two arguments tie the field to the radio group: it is enabled only while button 301
  // is the chosen one.
  auto* field = AddNumericEditFieldRanged(e, 310, &value, 8, 2, 0.0, 10.0, radio, 301);
  ASSERT_NE(field, nullptr);
  // The id is taken, so the maker hands on the null that adding a duplicate gives.
  EXPECT_EQ(AddNumericEditFieldRanged(e, 310, &value, 8, 2, 0.0, 10.0), nullptr);
  e.AttachFields();
  // choice is 0, which selects the first button, 300, so the field starts disabled.
  EXPECT_FALSE(s.IsWindowEnabled(field->GetControl()));
  s.Click(s.GetDlgItem(top, 301));
  s.DispatchPending();
  // The bound value is the position within the group, counted from 0: 301 - 300 = 1.
  EXPECT_EQ(choice, 1);
  EXPECT_TRUE(s.IsWindowEnabled(field->GetControl()));
  EXPECT_FALSE(field->IsInRange(11.0));
}
