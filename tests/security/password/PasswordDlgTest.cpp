/*
 * Drives the password dialogs with scripted typing and checks what they accept, what they store
 * and what they leave in memory. Each test queues its steps first and then opens the dialog,
 * because the modal call returns only after a step has closed it. Settings are kept in an INI file
 * in a temporary folder, and message boxes end up in a shared record, where their number shows how
 * many entries were refused.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "security/password/PasswordDlg.h"
#include "security/password/PasswordHash.h"

namespace win = platform::win;

namespace {

class PasswordDlgTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::ofstream(ini) << "[private]\n";
    InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
    steps.Install();
  }
  void TearDown() override {
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Types the text into the dialog's password field and presses OK.
  void TypeAndOk(int controlId, const std::u16string& text) {
    // The step runs after this method has returned, so it holds its own copy of the text instead
    // of a reference to the caller's string.
    steps.Then([this, controlId, text](win::Hwnd dialog) {
      s.SetFocus(s.GetDlgItem(dialog, controlId));
      s.TypeText(text);
      s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
    });
  }
  void FieldIsEmpty(int controlId) {
    // Checking in a step of its own lets the dialog deal with the preceding OK first. A refused
    // entry must leave the field empty and focused, ready for the next attempt.
    steps.Then([this, controlId](win::Hwnd dialog) {
      EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dialog, controlId)), u"");
      EXPECT_EQ(s.GetFocus(), s.GetDlgItem(dialog, controlId));
    });
  }
  CFileSpec Settings() const { return CFileSpec(CStr::FromUtf8(ini.string())); }

  testsupport::TempFolder folder{"passworddlg"};
  std::filesystem::path ini = folder.Path() / "Aldrane.INI";
  testsupport::CTestDefaults defaults{ini};
  std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>();
  testsupport::InputScript steps;
};

// The first entry differs from the stored password only in the case of its first letter. The
// single message box belongs to that entry; a second one would mean that the right password was
// refused too.
TEST_F(PasswordDlgTest, TheServicePasswordIsCaseSensitiveAndAWrongOneEmptiesTheField) {
  ASSERT_TRUE(NPasswordHash::StoreSetting(Settings(), CStr(u"ServicePassword"), CStr(u"Valve73")));
  TypeAndOk(CTestPasswordDlg::kPasswordControlId, u"valve73");
  FieldIsEmpty(CTestPasswordDlg::kPasswordControlId);
  TypeAndOk(CTestPasswordDlg::kPasswordControlId, u"Valve73");
  EXPECT_TRUE(ShowTestPasswordDialog(main, CStr(u"Aldrane"), CStr(u"ALL")));
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(1980));
  EXPECT_EQ(record->boxes[0].kind, kMessageBoxOk);
}

// An empty entry and a missing setting must not count as a match. The one message box shows that
// OK was refused.
TEST_F(PasswordDlgTest, WithoutAStoredServicePasswordNoneIsAccepted) {
  TypeAndOk(CTestPasswordDlg::kPasswordControlId, u"");
  EXPECT_FALSE(ShowTestPasswordDialog(main, CStr(u"Aldrane"), CStr(u"ALL")));  // refused, then cancelled
  EXPECT_EQ(record->boxes.size(), 1u);
}

TEST_F(PasswordDlgTest, AnOptionPasswordSetIsStoredHashedAndAskedForAgain) {
  struct SCase {
    const char* name;
    std::u16string set, asked;
    bool accepted;
  } cases[] = {{"empty", u"", u"", true}, {"same", u"Lab 4", u"Lab 4", true}, {"other", u"Lab 4", u"lab 4", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is shared by all the cases, and the count at the end of the loop is meant for one
    // case alone.
    record->boxes.clear();
    TypeAndOk(COptionsPassword::kPasswordControlId, c.set);
    COptionsPassword setter(main, COptionsPassword::kSetPassword);
    ASSERT_TRUE(setter.RunModal());
    EXPECT_TRUE(setter.GetResult());
    CStr stored;
    Settings().GetProfileString(u"private", u"OptionPresentationPassword", stored, 200, CStr());
    // This holds for the empty password too: it is stored as a hash like the others, not as an
    // empty value.
    EXPECT_TRUE(stored.Text().starts_with(u"scrypt:"));

    TypeAndOk(COptionsPassword::kPasswordControlId, c.asked);
    if (!c.accepted)  // a refused one stays open: the user cancels
      steps.Then([this](win::Hwnd dialog) { s.SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0); });
    COptionsPassword asker(main, COptionsPassword::kAskPassword);
    EXPECT_EQ(asker.RunModal(), c.accepted);
    EXPECT_EQ(asker.GetResult(), c.accepted);
    EXPECT_EQ(record->boxes.size(), c.accepted ? 0u : 1u);
  }
}

TEST_F(PasswordDlgTest, AnOptionPasswordOfAnEarlierVersionInPlainTextStillMatches) {
  // The value is written straight to the file because the dialog stores only hashes. Without the
  // scrypt prefix it has to be compared as plain text.
  Settings().WriteProfileString(u"private", u"OptionPresentationPassword", CStr(u"plain"));
  TypeAndOk(COptionsPassword::kPasswordControlId, u"plain");
  COptionsPassword asker(main, COptionsPassword::kAskPassword);
  EXPECT_TRUE(asker.RunModal());
  EXPECT_TRUE(asker.GetResult());
}

// Each dialog, its answer to OK, and after it the code units of the buffer the field handed the typed text to.
template <class Dialog>
class CInspectedDialog : public Dialog {
 public:
  using Dialog::Dialog;
  // Gets one entry for each OK, at the same index as the answer to it.
  std::vector<std::vector<char16_t>> buffers;
  std::vector<bool> answers;

 protected:
  // The base class deals with OK first, so the copy shows what is left afterwards. It spans the
  // whole capacity, because clearing a string resets its size but can leave the old characters
  // behind it.
  bool ConfirmOk() override {
    const bool answer = Dialog::ConfirmOk();
    const std::u16string& typed = this->GetTypedText().Text();
    answers.push_back(answer);
    buffers.emplace_back(typed.data(), typed.data() + typed.capacity());
    return answer;
  }
};

TEST_F(PasswordDlgTest, NoTypedCharacterStaysInTheDialogsBufferAfterOk) {
  const std::u16string secret = u"Valve73-and-twenty-more-chr";  // 27 characters, kept outside the short form
  ASSERT_TRUE(NPasswordHash::StoreSetting(Settings(), CStr(u"ServicePassword"), CStr(secret)));
  auto wiped = [&](const std::vector<char16_t>& buffer) {
    // The wrong entry lacks the first character, hence 26 as the least size. Without this check, a
    // string that had given up its long buffer for the short form would pass as wiped although the
    // typed text was never looked at.
    EXPECT_GE(buffer.size(), secret.size() - 1);  // it held what was typed
    for (char16_t unit : buffer)
      if (unit != 0) return false;
    return true;
  };
  {
    SCOPED_TRACE("service password: a wrong one, then the right one");
    TypeAndOk(CTestPasswordDlg::kPasswordControlId, secret.substr(1));
    TypeAndOk(CTestPasswordDlg::kPasswordControlId, secret);
    CInspectedDialog<CTestPasswordDlg> dialog(main, CStr(u"Aldrane"), CStr(u"ALL"));
    EXPECT_TRUE(dialog.RunModal());
    ASSERT_EQ(dialog.answers, (std::vector<bool>{false, true}));
    for (const auto& buffer : dialog.buffers) EXPECT_TRUE(wiped(buffer));
  }
  {
    SCOPED_TRACE("option password set");
    TypeAndOk(COptionsPassword::kPasswordControlId, secret);
    CInspectedDialog<COptionsPassword> dialog(main, COptionsPassword::kSetPassword);
    EXPECT_TRUE(dialog.RunModal());
    // This has to be an ASSERT, as the next line reads the first buffer and there is none if OK
    // never reached the dialog.
    ASSERT_EQ(dialog.answers, (std::vector<bool>{true}));
    EXPECT_TRUE(wiped(dialog.buffers[0]));
  }
}

TEST_F(PasswordDlgTest, CancellingTheQuestionLeavesTheResultFalse) {
  steps.Then([this](win::Hwnd dialog) { s.SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0); });
  COptionsPassword asker(main, COptionsPassword::kAskPassword);
  EXPECT_FALSE(asker.RunModal());
  EXPECT_FALSE(asker.GetResult());
}

}  // namespace
