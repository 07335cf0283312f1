/*
 * Exercises the form dialogs from opening to closing: modal runs driven by scripted input,
 * modeless ones held by an owner, and the message and error variants. Three fields are bound to
 * one record; typed text stays in the control until the focus leaves or Enter commits it, and
 * Cancel puts the record back. OK goes through only when no field is invalid and the dialog itself
 * agrees. Static counters show that a modeless dialog is destroyed once, whoever closes it.
 */
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/EditorTestSupport.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "foundation/messages/UserMessage.h"
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/dialogs/PostErrorDlg.h"
#include "ui/fields/CheckField.h"

using namespace edtest;

namespace {

// Builds the template in memory, so no resource is needed. The ids 100 to 102 must match those
// CRecordDialog binds its fields to. The modal tests leave the dialog invisible at first; the
// modeless ones ask for WS_VISIBLE.
DialogTemplate FormTemplate(bool withButtons = true, bool visible = false) {
  DialogTemplate t;
  t.caption = u"Form";
  t.rect = DluRect{0, 0, 200, 100};
  if (visible) t.style |= WS_VISIBLE;
  t.items.push_back({100, kEditClass, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, {7, 7, 100, 12}, u""});
  t.items.push_back({101, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, {7, 25, 100, 10}, u"&Flag"});
  t.items.push_back({102, kEditClass, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, {7, 40, 100, 12}, u""});
  if (withButtons) {
    t.items.push_back({IDOK, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {90, 80, 50, 14}, u"OK"});
    t.items.push_back({IDCANCEL, kButtonClass, WS_VISIBLE | WS_TABSTOP, 0, {143, 80, 50, 14}, u"Cancel"});
  }
  return t;
}

// Puts the same fields and counters on either base class, so that the plain form and the message
// form can be tested alike.
template <class Base>
struct CRecordDialog : Base {
  // The fields are given the addresses of the record's members, so the record must outlive the
  // dialog; the tests declare it first for that reason.
  template <typename... A>
  CRecordDialog(SRecord& rec, const DialogTemplate& t, A... more) : Base(kNoWindow, 5000, more...) {
    this->SetDialogTemplate(t);
    this->AddDataContainer(rec);
    name = this->AddTextEditField(&rec.name, 255, kCharFreeText, 100);  // an entry is required
    flag = this->AddCheckField(&rec.flag, 101);
    note = this->AddTextEditField(102, &rec.note);
    this->SetOnOk([this] { ++oks; });
    this->SetOnCancel([this] { ++cancels; });
  }
  ~CRecordDialog() override { ++destroyed; }
  // Lets a test refuse an OK that the fields alone would allow.
  bool ConfirmOk() override { return !veto; }
  Hwnd Ctl(int id) const { return System().GetDlgItem(this->GetEditorWindow(), id); }

  CHVTextEditField* name;
  CHVCheckField* flag;
  CHVTextEditField* note;
  bool veto = false;
  int oks = 0;
  int cancels = 0;
  // Static, because it is read after the object has deleted itself. Each instantiation has its own
  // counter, so the two dialog types count apart.
  static inline int destroyed = 0;
};
using CTestDialog = CRecordDialog<CHVFormDialog>;
using CTestMessageDialog = CRecordDialog<CMessageFormDlg>;

// Feeds a modal loop one step each time it runs out of messages.
class FormDialogTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The counters live on from test to test and have to start again at zero.
    CTestDialog::destroyed = 0;
    CTestMessageDialog::destroyed = 0;
    steps.Install();
  }
  void TearDown() override {
    ResetUserMessagesForTest();
    EditorTest::TearDown();
  }
  void Type(Hwnd edit, std::u16string_view text) {
    // Taking the focus selects the old text, so what is typed replaces it: alpha becomes beta, not
    // alphabeta.
    s.SetFocus(edit);
    s.TypeText(text);
  }
  testsupport::InputScript steps;
};

}  // namespace

TEST_F(FormDialogTest, ModalDialogLoadsQuietlyCommitsOnFocusLossAndEndsWithOk) {
  SRecord rec;
  CTestDialog d(rec, FormTemplate());
  steps.Then([&] {
    EXPECT_EQ(s.GetWindowText(d.Ctl(100)), u"alpha");
    EXPECT_EQ(button::GetCheck(d.Ctl(101)), BST_CHECKED);
    EXPECT_FALSE(d.IsModified());
    // True from the start; it turns false once OK has gone through.
    EXPECT_TRUE(d.IsCancelled());
    ASSERT_NE(d.GetOkField(), nullptr);
    EXPECT_EQ(d.GetOkField()->GetControlId(), IDOK);
    Type(d.Ctl(100), u"beta");
  });
  steps.Then([&] {
    EXPECT_EQ(rec.name, CStr(u"alpha"));  // typed, not yet committed
    // The commit happens within this call, so the record can be checked on the next line without
    // dispatching messages.
    s.SetFocus(d.Ctl(102));
    EXPECT_EQ(rec.name, CStr(u"beta"));
    EXPECT_TRUE(d.IsModified());
    Type(d.Ctl(102), u"pending");
  });
  // Enter commits the focused field's pending edit.
  steps.Then([&] { s.PressKey(VK_RETURN); });
  EXPECT_TRUE(d.RunModal());
  EXPECT_EQ(rec.note, CStr(u"pending"));
  EXPECT_FALSE(d.IsCancelled());
  EXPECT_EQ(d.oks, 1);
  EXPECT_EQ(d.cancels, 0);
}

TEST_F(FormDialogTest, OkIsRefusedWhileAFieldIsInvalidAndCancelRestoresTheRecord) {
  SRecord rec;
  CTestDialog d(rec, FormTemplate());
  steps.Then([&] {
    s.SetFocus(d.Ctl(100));
    // The focus has selected all of alpha, so one backspace empties the field, and this field
    // requires an entry.
    s.PressKey(VK_BACK);  // the text becomes empty: invalid
  });
  steps.Then([&] {
    EXPECT_FALSE(s.IsWindowEnabled(d.Ctl(IDOK)));
    s.PressKey(VK_RETURN);
    // Enter and the OK command are both tried, since disabling the button by itself stops only
    // clicks on it.
    s.PostMessage(d.GetEditorWindow(), WM_COMMAND, MakeWParam(kFormOkCommandId, 0), 0);
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(d.GetEditorWindow()));
    EXPECT_EQ(d.oks, 0);
    // The invalid empty text was not written to the record.
    EXPECT_EQ(rec.name, CStr(u"alpha"));
    s.TypeText(u"gamma");
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowEnabled(d.Ctl(IDOK)));
    s.Click(d.Ctl(101));  // focus leaves the name (commit), the check box writes at once
  });
  steps.Then([&] {
    EXPECT_EQ(rec.name, CStr(u"gamma"));
    EXPECT_EQ(rec.flag, 0);
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(d.RunModal());
  EXPECT_TRUE(d.IsCancelled());
  // Cancel takes back values already committed: the name goes from gamma to alpha and the flag
  // from 0 to 1.
  EXPECT_EQ(rec.name, CStr(u"alpha"));
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(d.cancels, 1);
  EXPECT_EQ(d.oks, 0);
}

TEST_F(FormDialogTest, TheDialogMayVetoOkAndCommand2124IsOk) {
  SRecord rec;
  CTestDialog d(rec, FormTemplate());
  // The fields are all valid here, so it is ConfirmOk alone that keeps the dialog open after the
  // first click.
  d.veto = true;
  steps.Then([&] { s.Click(d.Ctl(IDOK)); });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(d.GetEditorWindow()));
    EXPECT_EQ(d.oks, 0);
    d.veto = false;
    s.PostMessage(d.GetEditorWindow(), WM_COMMAND, MakeWParam(kFormOkCommandId, 0), 0);
  });
  EXPECT_TRUE(d.RunModal());
  EXPECT_EQ(d.oks, 1);
}

TEST_F(FormDialogTest, WithoutAnOkButtonEnterStillRunsTheOkProtocol) {
  SRecord rec;
  CTestDialog d(rec, FormTemplate(false));
  steps.Then([&] {
    // There is no button to press or to disable, yet Enter must still commit omega and end the
    // loop as OK.
    EXPECT_EQ(d.GetOkField(), nullptr);
    EXPECT_EQ(d.GetCancelField(), nullptr);
    Type(d.Ctl(100), u"omega");
  });
  steps.Then([&] { s.PressKey(VK_RETURN); });
  EXPECT_TRUE(d.RunModal());
  EXPECT_EQ(rec.name, CStr(u"omega"));
}

TEST_F(FormDialogTest, AMissingTemplateShowsMessage1403AndCountsAsCancelled) {
  // Shared with the fake log, so the boxes can still be read here after the log has been handed
  // over.
  auto record = std::make_shared<SFakeLogRecord>();
  InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
  // Different cursors before and after construction show which of the two is brought back.
  s.SetCursor(kWaitCursor);
  {
    CHVFormDialog d(kNoWindow, 987654);
    s.SetCursor(kArrowCursor);
    EXPECT_FALSE(d.RunModal());
    EXPECT_TRUE(d.IsCancelled());
  }
  EXPECT_EQ(s.GetCursor(), kWaitCursor);  // the cursor of construction time is back
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr(u"The dialog 987654 could not be opened."));
}

TEST_F(FormDialogTest, AModelessDialogDeletesItselfOnceWhetherItsOwnerOrItsUserClosesIt) {
  SRecord rec;
  // Created with new and not deleted here, because a modeless dialog deletes itself when its
  // window goes.
  auto* first = new CTestDialog(rec, FormTemplate(true, true));
  Hwnd h;
  {
    // The owner ends with this block, and that closes the dialog. The handle is kept outside
    // because first is no longer valid after it.
    auto owner = MakeModelessOwner(first);
    ASSERT_TRUE(owner->CreateDialog(kNoWindow));
    h = first->GetEditorWindow();
    EXPECT_TRUE(first->IsModeless());
    EXPECT_TRUE(s.IsWindowVisible(h));
    Type(first->Ctl(100), u"delta");
    s.DispatchPending();
    s.SetFocus(first->Ctl(102));
    EXPECT_EQ(rec.name, CStr(u"delta"));
  }
  EXPECT_FALSE(s.IsWindow(h));
  EXPECT_EQ(CTestDialog::destroyed, 1);

  auto* second = new CTestDialog(rec, FormTemplate(true, true));
  auto owner = MakeModelessOwner(second);
  ASSERT_TRUE(owner->CreateDialog(kNoWindow));
  s.SetFocus(second->Ctl(100));
  // This time the dialog closes from within through OK. The owner has to learn of it, or it would
  // later close an object that no longer exists.
  s.PressKey(VK_RETURN);
  s.DispatchPending();
  EXPECT_EQ(CTestDialog::destroyed, 2);
  EXPECT_EQ(owner->GetDialog(), nullptr);
  // With no dialog left, closing again does nothing and answers 0.
  EXPECT_EQ(owner->CloseModelessDialog(), 0);
  owner.reset();
  EXPECT_EQ(CTestDialog::destroyed, 2);
}

TEST_F(FormDialogTest, AnOwnerOfADialogWithoutWindowLeavesNoDanglingObserver) {
  SRecord rec;
  // The owner on the next line is gone before a window exists. Were it still registered,
  // destroying the window below would call into a dead object.
  CTestDialog d(rec, FormTemplate(true, true));
  { CModelessOwner owner(&d); }
  ASSERT_TRUE(d.CreateModeless(kNoWindow));
  d.SetModeless(false);  // keep the stack object from deleting itself
  s.DestroyWindow(d.GetEditorWindow());
  // d lives on the stack until the test ends, so nothing may have been destroyed yet.
  EXPECT_EQ(CTestDialog::destroyed, 0);
}

TEST_F(FormDialogTest, APostedCloseRunsAfterTheCurrentHandler) {
  SRecord rec;
  auto* d = new CTestDialog(rec, FormTemplate(true, true));
  auto owner = MakeModelessOwner(d);
  ASSERT_TRUE(owner->CreateDialog(kNoWindow));
  const Hwnd h = d->GetEditorWindow();
  std::vector<std::string> log;
  d->SetOnCancel([&] { log.push_back("cancel"); });
  d->flag->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [&](zEvent*) {
    // Posting puts WM_CLOSE behind the running handler. Handled at once, it would destroy the
    // dialog while its own field is still calling out.
    s.PostMessage(h, WM_CLOSE);
    log.push_back(s.IsWindow(h) ? "handler ends, window open" : "closed early");
    return 1;
  });
  s.Click(d->Ctl(101));
  s.DispatchPending();
  // The order proves that the handler finished first, and the second entry that WM_CLOSE ends as a
  // Cancel.
  EXPECT_EQ(log, (std::vector<std::string>{"handler ends, window open", "cancel"}));
  EXPECT_FALSE(s.IsWindow(h));
  EXPECT_EQ(rec.flag, 1);  // the click's write was undone by Cancel
  EXPECT_EQ(CTestDialog::destroyed, 1);
}

TEST_F(FormDialogTest, PostErrorDialogWithoutCancelCentresItsSingleButton) {
  auto* d = new CHVPostErrorDlg(kNoWindow, CStr(u"Disk full"), true, false, CStr(u"Close"));
  ASSERT_TRUE(d->CreateModeless(kNoWindow));
  const Hwnd h = d->GetEditorWindow();
  const Hwnd ok = s.GetDlgItem(h, IDOK);
  // Both button places are mapped from dialog units to get the expected middle: lefts of 149 and
  // 203 put the single button at about 176 units, with its width unchanged.
  const Rect oldOk = MapDialogRect(h, DluRect{149, 99, 50, 14});
  const Rect oldCancel = MapDialogRect(h, DluRect{203, 99, 50, 14});
  const Rect now = s.GetRectInParent(ok);
  EXPECT_EQ(now.left, (oldOk.left + oldCancel.left) / 2);
  EXPECT_EQ(now.Width(), oldOk.Width());
  EXPECT_EQ(now.top, oldOk.top);
  EXPECT_FALSE(s.IsWindowVisible(s.GetDlgItem(h, IDCANCEL)));
  EXPECT_EQ(s.GetWindowText(ok), u"Close");
  EXPECT_EQ(s.GetWindowText(s.GetDlgItem(h, kPostErrorTextId)), u"Disk full");
  // The dialog goes with its window, so no delete follows.
  s.DestroyWindow(h);
}

// A long text of several lines, as the start check collects it: the posted dialog shows (its template is
// not visible by itself) and OK or Cancel closes it.
TEST_F(FormDialogTest, PostedErrorDialogShowsItsLongTextAndClosesByEachButton) {
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"Port 2: the analysis gas CO2 has no inlet on this unit.\r\n\r\n";
  // A button can close a dialog only once, so each one gets a new dialog and a new main window.
  for (int how : {IDOK, IDCANCEL}) {
    CreateParams p;
    p.className = kPlainWindowClass;
    p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    p.rect = {40, 30, 840, 630};
    const Hwnd main = s.CreateWindowEx(p);
    // PostErrorDialog is given no parent; it uses the main window registered here.
    s.SetMainWindow(main);
    CHVPostErrorDlg* d = PostErrorDialog(CStr(text));
    ASSERT_NE(d, nullptr);
    const Hwnd h = d->GetEditorWindow();
    EXPECT_TRUE(s.GetParent(h) == main || s.GetOwner(h) == main);
    EXPECT_EQ(s.GetWindowText(s.GetDlgItem(h, kPostErrorTextId)), text);
    EXPECT_TRUE(s.IsWindowVisible(h));
    const Rect r = s.GetWindowRect(h), m = s.GetWindowRect(main);
    // The tolerance of 1 allows for the halving of odd sums in whole numbers.
    EXPECT_NEAR((r.left + r.right) / 2, (m.left + m.right) / 2, 1);  // centred over the main window
    EXPECT_NEAR((r.top + r.bottom) / 2, (m.top + m.bottom) / 2, 1);
    // The main window taking the activation back (the focus returns to the step's button) leaves the
    // dialog above it: a click on its button reaches the button.
    s.SetActiveWindow(main);
    const Rect button = s.GetWindowRect(s.GetDlgItem(h, how));
    // WindowFromPoint answers the topmost window there, so it finds the button only if the dialog
    // still lies above the main window.
    EXPECT_EQ(s.WindowFromPoint(Point{(button.left + button.right) / 2, (button.top + button.bottom) / 2}),
              s.GetDlgItem(h, how));
    s.Click(s.GetDlgItem(h, how));
    s.DispatchPending();
    EXPECT_FALSE(s.IsWindow(h)) << "closed by " << how;
    s.DestroyWindow(main);
  }
}

TEST_F(FormDialogTest, MessageFormDialogShowsFieldErrorsInItsStatusBarAndHoldsOk) {
  SRecord rec;
  auto* d = new CTestMessageDialog(rec, FormTemplate(true, true));
  auto owner = MakeModelessOwner(d);
  // Measures a plain form with the same template, as the message form must be taller by just its
  // status bar.
  const int heightOfTemplate = [&] {
    CHVFormDialog probe(kNoWindow, 5000);
    probe.SetDialogTemplate(FormTemplate(true, true));
    probe.CreateModeless(kNoWindow);
    // Keeps the stack object from deleting itself when its window is destroyed.
    probe.SetModeless(false);
    return s.GetWindowRect(probe.GetEditorWindow()).Height();
  }();
  ASSERT_TRUE(owner->CreateDialog(kNoWindow));
  const Hwnd h = d->GetEditorWindow();
  EXPECT_EQ(s.GetWindowRect(h).Height(), heightOfTemplate + kStatusBarHeight);
  const Hwnd bar = d->GetStatusBar();
  ASSERT_NE(bar, kNoWindow);
  EXPECT_EQ(s.GetFocus(), d->Ctl(100));  // the first tab stop became the current field
  EXPECT_EQ(d->GetCurrentField(), d->name);

  // The name field already has the focus, so the focus has to leave and return for its text to be
  // selected.
  s.SetFocus(d->Ctl(102));
  s.SetFocus(d->Ctl(100));  // selects the whole text
  s.PressKey(VK_BACK);
  s.DispatchPending();
  // The empty required field puts text 1701 in the bar; a valid entry clears it again below.
  EXPECT_EQ(statusbar::GetText(bar, statusbar::SB_SIMPLEID), CStr::CStrFromId(1701).Text());
  EXPECT_FALSE(s.IsWindowEnabled(d->Ctl(IDOK)));
  s.PressKey(VK_RETURN);
  s.DispatchPending();
  EXPECT_TRUE(s.IsWindow(h));
  EXPECT_FALSE(d->CanClose());

  s.TypeText(u"x");
  s.DispatchPending();
  EXPECT_TRUE(s.IsWindowEnabled(d->Ctl(IDOK)));
  EXPECT_EQ(statusbar::GetText(bar, statusbar::SB_SIMPLEID), u"");
  // Holds the button disabled although the fields are valid again.
  d->DisableOk();
  EXPECT_FALSE(s.IsWindowEnabled(d->Ctl(IDOK)));
}
