/*
 * Plays a user in the sample log's modal comment dialog and checks which ways of closing it add an
 * entry. The steps are queued before AddComment is called, because that call returns only once the
 * dialog has closed. Each step then works on the modal window that is current when it runs. The
 * window system is shared by the whole program, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "platform/win/WindowSystem.h"
#include "sample/log/SampleLog.h"

namespace {

namespace win = platform::win;

// The comment dialog (template 1109) run modally, the user played by the script.
class SampleLogCommentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    m_log = InstallFakeLog(m_record);
    steps.Install();
  }
  void TearDown() override {
    s.Reset();
    ResetUserMessagesForTest();
  }
  void Type(const char16_t* text) {
    // The step runs after Type has returned and copies only the pointer, so the text must outlive
    // the dialog; string literals do.
    steps.Then([this, text] {
      const win::Hwnd dialog = s.CurrentModalWindow();
      s.SetFocus(s.GetDlgItem(dialog, 1017));
      s.TypeText(text);
    });
  }

  win::WindowSystem& s = win::System();
  testsupport::InputScript steps;
  CSampleLog log{nullptr};
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(SampleLogCommentTest, TypedCommentIsAdded) {
  Type(u"tube cracked");
  steps.Then([this] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
  EXPECT_TRUE(log.AddComment(win::Hwnd::None));
  ASSERT_EQ(log.GetEntries().size(), 1u);
  // The stored text carries a prefix before the typed words.
  EXPECT_EQ(log.GetEntries()[0].GetText(), CStr(u"Comment: tube cracked"));
  EXPECT_FALSE(log.GetEntries()[0].GetTime().IsClear());
}

TEST_F(SampleLogCommentTest, CancelOrEmptyAddsNothing) {
  Type(u"not kept");
  steps.Then([this] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDCANCEL, 0); });
  EXPECT_FALSE(log.AddComment(win::Hwnd::None));
  // Nothing is typed this time, so OK closes an empty dialog and must count like Cancel.
  steps.Then([this] { s.SendMessage(s.CurrentModalWindow(), win::WM_COMMAND, win::IDOK, 0); });
  EXPECT_FALSE(log.AddComment(win::Hwnd::None));
  EXPECT_TRUE(log.GetEntries().empty());
}

}  // namespace
