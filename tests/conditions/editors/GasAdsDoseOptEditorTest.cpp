/*
 * Checks that the dose table page keeps its entries, list selection, buttons and messages in step,
 * and that the entry dialog validates what is typed. Page tests fill the options through
 * SetPressures, open a scripted page and call its handlers directly, then compare the stored
 * pressures with the list. Queued answers replace the dialog in RunEntryDialog, while the dialog
 * tests run the real one with queued input steps. Answers and steps must therefore be queued
 * before the call that consumes them. A table changed behind an open page needs OnUnitsChanged
 * before the list is read.
 */
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/tables/GasAdsDoseOptEditor.h"
#include "conditions/editors/tables/GasAdsDoseOptEntryDlg.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/fields/Field.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

// The page with the entry dialog replaced by scripted answers: a pressure to enter, or a negative
// value to cancel.
class CScriptedDoseEditor : public CGasAdsDoseOptEditor {
 public:
  using CGasAdsDoseOptEditor::CGasAdsDoseOptEditor;
  // Taken from the front, one per dialog call, cancels included; an empty queue also acts as a
  // cancel.
  std::deque<double> answers;
  // Filled before the answer is looked at, so cancelled calls are recorded too.
  std::vector<bool> firstEntryFlags;

 protected:
  bool RunEntryDialog(CGasAdsDoseOptEntry* entry, uint32_t /*titleId*/, bool firstEntry) override {
    firstEntryFlags.push_back(firstEntry);
    if (answers.empty()) return false;
    const double pressure = answers.front();
    answers.pop_front();
    if (pressure < 0) {
      entry->SetPressure(0.999);  // a cancelled dialog's leftovers must not stay
      return false;
    }
    entry->SetPressure(pressure);
    return true;
  }
};

class GasAdsDoseOptEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    log = InstallFakeLog(record);
  }
  void TearDown() override {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Replaces the table without going through the page, so an open page has to be told separately.
  // Inserting at the current count appends, which keeps the order given.
  void SetPressures(const std::vector<double>& pressures) {
    options.ClearEntries();
    for (double p : pressures) {
      auto entry = std::make_unique<CGasAdsDoseOptEntry>();
      entry->SetPressure(p);
      options.InsertEntry(std::move(entry), options.GetEntryCount());
    }
  }
  // Overwrites page without closing an earlier one. Tests that open in a loop destroy the window
  // and null the pointer themselves; TearDown handles the last page.
  void Open(uint32_t templateId = CGasAdsDoseOptEditor::kListTemplateId, bool absolute = false) {
    page = new CScriptedDoseEditor(templateId, &options, main, CFileSpec(), absolute);
  }
  void Select(int line) {
    page->GetList()->SetSelection(line, true);
    page->OnListSelChange(nullptr);
  }
  std::vector<double> Pressures() const {
    std::vector<double> out;
    for (uint16_t i = 0; i < options.GetEntryCount(); ++i) out.push_back(options.GetEntry(i)->GetPressure().GetValue());
    return out;
  }
  bool Enabled(int id) const { return s.IsWindowEnabled(s.GetDlgItem(page->GetSafeHwnd(), id)); }

  conditionstest::CStubSubset subset{conditionstest::K618Capabilities()};
  // Must stay after subset, because it is constructed with a pointer to it.
  CGasAdsDoseOpt options{&subset};
  CScriptedDoseEditor* page = nullptr;  // deleted with its window
  std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>();
  CFakeLogUI* log = nullptr;
};

TEST_F(GasAdsDoseOptEditorTest, AnEmptyTableGetsOneDefaultEntryAndTheBlankLineIsSelected) {
  // The dose-options products have a template of their own with the same list.
  for (uint32_t templateId : {CGasAdsDoseOptEditor::kListTemplateId, CGasAdsDoseOptEditor::kDoseOptionsTemplateId}) {
    // The previous pass left its default entry in the shared options, so the table is emptied
    // again before each opening.
    options.ClearEntries();
    Open(templateId);
    ASSERT_TRUE(page->IsListLayout()) << templateId;
    ASSERT_EQ(options.GetEntryCount(), 1);
    EXPECT_DOUBLE_EQ(options.GetEntry(0)->GetPressure().GetValue(), 0.1);
    EXPECT_EQ(page->GetList()->GetItemCount(), 2);
    EXPECT_EQ(page->GetList()->GetSelection(), 1);
    EXPECT_EQ(page->GetList()->GetItemText(1), CStr(u" "));
    EXPECT_FALSE(Enabled(CGasAdsDoseOptEditor::kEditId));
    EXPECT_FALSE(Enabled(CGasAdsDoseOptEditor::kDeleteId));
    EXPECT_TRUE(Enabled(CGasAdsDoseOptEditor::kInsertId));
    EXPECT_TRUE(Enabled(CGasAdsDoseOptEditor::kResetId));
    s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
}

TEST_F(GasAdsDoseOptEditorTest, InsertFindsItsPlaceInTheRunOfTheSelection) {
  struct SCase {
    int selectedLine;  // 5 is the blank line
    double pressure;
    std::vector<double> expected;
    int selectionAfter;
  };
  const std::vector<SCase> cases = {
      {5, 0.4, {0.1, 0.5, 0.9, 0.6, 0.4, 0.2}, 5},
      {5, 0.95, {0.1, 0.5, 0.9, 0.95, 0.6, 0.2}, 4},
      {1, 0.3, {0.1, 0.3, 0.5, 0.9, 0.6, 0.2}, 2},
      {1, 0.5, {0.1, 0.5, 0.9, 0.6, 0.2}, 1},  // shows the same text: nothing added, that entry selected
      {5, 0.6, {0.1, 0.5, 0.9, 0.6, 0.2}, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pressure);
    SetPressures({0.1, 0.5, 0.9, 0.6, 0.2});
    Open();
    Select(c.selectedLine);
    page->answers = {c.pressure};
    EXPECT_TRUE(page->OnInsertEntry(nullptr));
    EXPECT_EQ(Pressures(), c.expected);
    EXPECT_EQ(page->GetList()->GetSelection(), c.selectionAfter);
    EXPECT_EQ(page->GetList()->GetItemCount(), static_cast<int>(c.expected.size()) + 1);
    s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
}

TEST_F(GasAdsDoseOptEditorTest, ACancelledInsertAddsNothingAndAFullTableRefusesInserts) {
  SetPressures({0.1, 0.5});
  Open();
  page->answers = {-1};
  page->OnInsertEntry(nullptr);
  EXPECT_EQ(Pressures(), (std::vector<double>{0.1, 0.5}));
  // Ten entries fill the table. They were changed under the open page, so OnUnitsChanged follows
  // to bring the buttons up to date.
  SetPressures({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95});
  page->OnUnitsChanged();
  EXPECT_FALSE(Enabled(CGasAdsDoseOptEditor::kInsertId));
  page->answers = {0.97};
  page->OnListDoubleClick(nullptr);  // on the blank line: an insert, refused
  EXPECT_EQ(options.GetEntryCount(), 10);
  // The answer is still queued, which shows that the refusal came before the entry dialog was run.
  EXPECT_EQ(page->answers.size(), 1u);
}

TEST_F(GasAdsDoseOptEditorTest, AnEditThatBreaksTheOrderIsRefusedAndUndone) {
  SetPressures({0.1, 0.5, 0.9});
  Open();
  Select(1);
  // 0.05 would fall below its neighbour 0.1 while 0.9 still follows, so the old 0.5 must return.
  // The later 0.7 lies between 0.1 and 0.9 and is kept.
  page->answers = {0.05};
  page->OnEditEntry(nullptr);
  EXPECT_EQ(Pressures(), (std::vector<double>{0.1, 0.5, 0.9}));
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(6784));
  Select(1);
  page->answers = {0.7};
  page->OnEditEntry(nullptr);
  EXPECT_EQ(Pressures(), (std::vector<double>{0.1, 0.7, 0.9}));
  EXPECT_EQ(record->boxes.size(), 1u);
  Select(0);
  page->answers = {-1};  // cancelled: the dialog's changes are undone
  page->OnEditEntry(nullptr);
  EXPECT_EQ(Pressures(), (std::vector<double>{0.1, 0.7, 0.9}));
  EXPECT_EQ(page->firstEntryFlags, (std::vector<bool>{false, false, true}));
}

TEST_F(GasAdsDoseOptEditorTest, DeleteTakesARepeatedFollowerAlongAndRefusesTheLastEntry) {
  struct SCase {
    std::vector<double> table;
    int line;
    std::vector<double> expected;
    int selectionAfter;
  };
  // Deleting 0.5 from {0.3, 0.5, 0.3} would leave two equal neighbours, so the second 0.3 goes
  // too. Deleting the leading 0.2 would put the zero pressure first, and that is dropped as well.
  // Deleting the last line selects the new last entry, index 1, and not the blank line at 2.
  const std::vector<SCase> cases = {
      {{0.3, 0.5, 0.3}, 1, {0.3}, 0},
      {{0.2, 0.0, 0.4}, 0, {0.4}, 0},
      {{0.1, 0.5, 0.9}, 2, {0.1, 0.5}, 1},
  };
  for (const SCase& c : cases) {
    SetPressures(c.table);
    Open();
    Select(c.line);
    EXPECT_TRUE(page->OnDeleteEntry(nullptr));
    EXPECT_EQ(Pressures(), c.expected);
    EXPECT_EQ(page->GetList()->GetSelection(), c.selectionAfter);
    s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  SetPressures({0.3});
  Open();
  Select(0);
  EXPECT_FALSE(page->OnDeleteEntry(nullptr));
  EXPECT_EQ(options.GetEntryCount(), 1);
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(6785));
}

TEST_F(GasAdsDoseOptEditorTest, ResetAsksAndLeavesOneDefaultEntry) {
  SetPressures({0.3, 0.5, 0.2});
  Open();
  log->replies = {SMessageReply::kNo, SMessageReply::kYesOrOk};
  page->OnResetEntries(nullptr);
  EXPECT_EQ(options.GetEntryCount(), 3);
  page->OnResetEntries(nullptr);
  EXPECT_EQ(Pressures(), (std::vector<double>{0.1}));
  EXPECT_EQ(page->GetList()->GetSelection(), 1);
  EXPECT_EQ(page->GetList()->GetItemCount(), 2);
}

TEST_F(GasAdsDoseOptEditorTest, TheCompactLayoutHasNoListAndJoinsItsFlagsToTheirAmounts) {
  conditionstest::CStubSubset plain{{0x400}};
  CGasAdsDoseOpt compact{&plain};
  page = new CScriptedDoseEditor(CGasAdsDoseOptEditor::kCompactTemplateId, &compact, main, CFileSpec(), false);
  EXPECT_FALSE(page->IsListLayout());
  EXPECT_FALSE(Enabled(11622));
  EXPECT_FALSE(Enabled(11625));
  EXPECT_TRUE(Enabled(11627));
  EXPECT_EQ(page->GetStateLocks().size(), 6u);
}

// The real entry dialog over the real template, driven as a user would.
class GasAdsDoseOptEntryDlgTest : public GasAdsDoseOptEditorTest {
 protected:
  void SetUp() override {
    GasAdsDoseOptEditorTest::SetUp();
    steps.Install();
    m_savedUnit = GetUnitSelection_GasPressure()->GetSelectedId();
    GetUnitSelection_GasPressure()->Select(kMillimetreHg);
    NotifyUnitSelectionChanged();
  }
  // The unit is selected through a free function and not held by the fixture, so the saved one is
  // put back. The base teardown comes last, as it destroys the page.
  void TearDown() override {
    GetUnitSelection_GasPressure()->Select(m_savedUnit);
    NotifyUnitSelectionChanged();
    GasAdsDoseOptEditorTest::TearDown();
  }
  static constexpr int32_t kMillimetreHg = 34;
  // Queues a step and returns. The id and text are captured by value because the step runs later,
  // inside the modal dialog.
  void Type(int id, const std::u16string& text) {
    steps.Then([this, id, text](win::Hwnd dialog) {
      // Focusing selects the whole text, so the typed text replaces it.
      s.SetFocus(s.GetDlgItem(dialog, CGasAdsDoseOptEntryDlg::kAmountTypeId));
      // Focus was parked on another control first, so it really changes here even if this field
      // already had it.
      s.SetFocus(s.GetDlgItem(dialog, id));
      s.TypeText(text);
    });
  }
  void PressOk() {
    steps.Then([this](win::Hwnd dialog) { s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0); });
  }
  testsupport::InputScript steps;

 private:
  int32_t m_savedUnit = 0;
};

TEST_F(GasAdsDoseOptEntryDlgTest, AnAbsolutePressureIsStoredAsAThousandth) {
  SetPressures({0.1});
  Open(CGasAdsDoseOptEditor::kListTemplateId, true);
  CGasAdsDoseOptEntry entry;
  Type(CGasAdsDoseOptEntryDlg::kPressureId, u"500");
  PressOk();
  CGasAdsDoseOptEntryDlg dialog(&entry, page, false, true);
  // The typed 500 mmHg is divided by 1000 and stored as 0.5. RunModal returns after the dialog has
  // closed, so its steps are queued beforehand.
  EXPECT_TRUE(dialog.RunModal());
  EXPECT_DOUBLE_EQ(entry.GetPressure().GetValue(), 0.5);
  options.GetEntry(0)->SetPressure(0.5);
  page->OnUnitsChanged();
  EXPECT_NE(page->GetList()->GetItemText(0).ToUtf8().find("500"), std::string::npos);
}

TEST_F(GasAdsDoseOptEntryDlgTest, OkIsRefusedWhileAFieldShowsAnErrorAndTheEntryStaysAsItWas) {
  SetPressures({0.1});
  Open();
  CGasAdsDoseOptEntry entry;
  entry.SetPressure(0.3);
  Type(CGasAdsDoseOptEntryDlg::kAmountId, u"5000");  // above 999
  PressOk();
  steps.Then([this](win::Hwnd dialog) {
    EXPECT_TRUE(s.IsWindow(dialog));  // still open
    EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(dialog, CGasAdsDoseOptEntryDlg::kAlternateTypeId)));
  });
  CGasAdsDoseOptEntryDlg dialog(&entry, page, false, false);
  EXPECT_FALSE(dialog.RunModal());  // the script ran out: cancelled
  EXPECT_DOUBLE_EQ(entry.GetDoseAmount().GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(entry.GetPressure().GetValue(), 0.3);
}

TEST_F(GasAdsDoseOptEntryDlgTest, TheFirstEntryCanOnlyDoseAnAmount) {
  SetPressures({0.1});
  Open();
  CGasAdsDoseOptEntry entry;
  steps.Then([this](win::Hwnd dialog) {
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dialog, CGasAdsDoseOptEntryDlg::kAlternateTypeId)));
  });
  // The third argument marks the first entry, which disables the alternate type; the test above
  // passes false and finds it enabled. No OK step is queued, so the dialog ends as cancelled.
  CGasAdsDoseOptEntryDlg dialog(&entry, page, true, false);
  EXPECT_FALSE(dialog.RunModal());
}

}  // namespace
