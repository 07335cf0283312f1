/*
 * Tests the backfill page, which edits flags and a gas name in a record, and the function that
 * builds its list of gases. The fixture feeds the page fixed gas names and installs a fake log
 * that answers the page's questions and records them. Clicks go to the page's controls, and the
 * results are read from the record, the control states and the recorded boxes. One form of the
 * page offers a list of gas names; another has an adsorptive chooser instead, which the test
 * supplies through a hook.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/analysis/GasAdsAnalysisBackfEditor.h"
#include "conditions/editors/combos/AdsorptiveComboHook.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/HVIHub.h"
#include "platform/win/controls/ButtonControl.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;

namespace {

// The page with the adsorptive folder's mnemonics given by the test.
class CListedBackfEditor : public CGasAdsAnalysisBackfEditor {
 public:
  // While the base constructor runs, a virtual call cannot reach this class and m_mnemonics does
  // not exist yet, so the list has to be filled a second time here.
  CListedBackfEditor(CGasAdsAnalysisBackf* record, win::Hwnd parent, std::vector<CStr> mnemonics)
      : CGasAdsAnalysisBackfEditor(kTemplateId, record, parent, CFileSpec()), m_mnemonics(std::move(mnemonics)) {
    FillGasList();  // again, now that the override answers
  }

 protected:
  std::vector<CStr> AdsorptiveMnemonics() const override { return m_mnemonics; }

 private:
  std::vector<CStr> m_mnemonics;
};

class GasAdsAnalysisBackfEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    log = InstallFakeLog(logRecord);
    record.SetDefaults();
  }
  // The page goes before the base tear-down, and while the record it edits is still alive.
  void TearDown() override {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  void Open(std::vector<CStr> mnemonics = {}) { page = new CListedBackfEditor(&record, main, std::move(mnemonics)); }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  std::vector<CStr> Listed() const {
    std::vector<CStr> names;
    for (int i = 0; i < page->GetGasList()->GetItemCount(); ++i) names.push_back(page->GetGasList()->GetItemText(i));
    return names;
  }

  // Declared before the record, which takes its address: members are built in this order and
  // destroyed in reverse.
  conditionstest::CStubSubset subset{conditionstest::K618Capabilities()};
  CGasAdsAnalysisBackf record{&subset, nullptr};
  CListedBackfEditor* page = nullptr;  // deleted with its window
  std::shared_ptr<SFakeLogRecord> logRecord;
  CFakeLogUI* log = nullptr;
};

TEST(BackfillGasNames, HeliumThenThePresentNameThenNewMnemonics) {
  using V = std::vector<CStr>;
  // He comes first, then the present name, then the mnemonics not yet listed. Names are compared
  // without regard to case and empty ones are skipped: with he present, the mnemonics Ar, an empty
  // one, HE and ar add just Ar.
  const struct {
    CStr present;
    V mnemonics;
    V expected;
  } cases[] = {
      {CStr(u"N2"), {CStr(u"N2"), CStr(u"n2")}, {CStr(u"He"), CStr(u"N2")}},
      {CStr(u"he"), {CStr(u"Ar"), CStr(), CStr(u"HE"), CStr(u"ar")}, {CStr(u"He"), CStr(u"Ar")}},
      {CStr(), {CStr(u"Kr")}, {CStr(u"He"), CStr(u"Kr")}},
  };
  for (const auto& c : cases) EXPECT_EQ(BackfillGasNames(c.present, c.mnemonics), c.expected);
}

TEST_F(GasAdsAnalysisBackfEditorTest, GasListSelectsThePresentNameAndStoresTheChoice) {
  record.m_backfillGasName = CStr(u"N2");
  Open({CStr(u"N2"), CStr(u"n2")});
  EXPECT_EQ(Listed(), (std::vector<CStr>{CStr(u"He"), CStr(u"N2")}));
  EXPECT_EQ(page->GetGasList()->GetSelection(), 1);
  page->GetGasList()->SetSelection(0, true);
  // Called with no field, the handler takes the name from the list, where He was just selected.
  page->OnGasSelected(nullptr);
  EXPECT_EQ(record.m_backfillGasName, CStr(u"He"));
  EXPECT_TRUE(page->IsModified());
}

TEST_F(GasAdsAnalysisBackfEditorTest, ClearingSampleBackfillAsksAndNoKeepsIt) {
  Open();
  for (int32_t reply : {SMessageReply::kNo, SMessageReply::kYesOrOk}) {
    // Each pass starts from a ticked box, so that the click is a clearing one and raises the
    // question.
    record.m_backfillSample = 1;
    page->RefreshFields();
    log->replies = {reply};
    s.Click(Control(CGasAdsAnalysisBackfEditor::kBackfillSampleId));
    ASSERT_FALSE(logRecord->boxes.empty());
    EXPECT_EQ(logRecord->boxes.back().text, CStr::CStrFromId(CGasAdsAnalysisBackfEditor::kClearQuestionId));
    EXPECT_EQ(record.m_backfillSample, reply == SMessageReply::kNo ? 1 : 0);
    // After No the box has to be ticked again, or the page would disagree with the record.
    EXPECT_EQ(win::button::GetCheck(Control(CGasAdsAnalysisBackfEditor::kBackfillSampleId)) == win::BST_CHECKED,
              reply == SMessageReply::kNo);
  }
}

TEST_F(GasAdsAnalysisBackfEditorTest, GasLabelFollowsTheTerminationBackfill) {
  record.m_terminationBackfill = 0;
  Open();
  EXPECT_FALSE(s.IsWindowEnabled(Control(CGasAdsAnalysisBackfEditor::kGasLabelId)));
  s.Click(Control(CGasAdsAnalysisBackfEditor::kTerminationId));
  EXPECT_EQ(record.m_terminationBackfill, 1);
  EXPECT_TRUE(s.IsWindowEnabled(Control(CGasAdsAnalysisBackfEditor::kGasLabelId)));
}

TEST_F(GasAdsAnalysisBackfEditorTest, TheAdsorptiveChooserFollowsTheTerminationBackfill) {
  std::vector<bool> pureOnly;
  SetAdsorptiveComboMaker([&](int id, CGasAdsAdsorptiveData&, bool pure) -> std::unique_ptr<CHVField> {
    pureOnly.push_back(pure);
    return std::make_unique<CHVComboBoxField>(id);
  });
  CTermBackfillAdsorptiveData gas(&subset);
  CHVIHub hub;
  const CFileSpec file(CStr(u"/data/a.anc"));
  conditionstest::CStatusHolder holder;
  hub.JoinSubset(&holder, 0, file, kHVIReading);
  record.m_terminationBackfill = 0;
  // This page is not the fixture's, so the test destroys its window itself, before gas and hub go
  // out of scope.
  auto* termPage =
      new CGasAdsAnalysisBackfEditor(CGasAdsAnalysisBackfEditor::kTermGasTemplateId, &record, main, file, &gas);
  ASSERT_NE(termPage->GetGasCombo(), nullptr);
  EXPECT_EQ(termPage->GetGasList(), nullptr);
  const win::Hwnd combo = s.GetDlgItem(termPage->GetSafeHwnd(), CGasAdsAnalysisBackfEditor::kTermGasComboId);
  const win::Hwnd termination = s.GetDlgItem(termPage->GetSafeHwnd(), CGasAdsAnalysisBackfEditor::kTerminationId);
  EXPECT_FALSE(s.IsWindowEnabled(combo));
  s.Click(termination);
  EXPECT_TRUE(s.IsWindowEnabled(combo));
  s.Click(termination);
  EXPECT_FALSE(s.IsWindowEnabled(combo));
  s.DestroyWindow(termPage->GetSafeHwnd());
  EXPECT_EQ(pureOnly, std::vector<bool>{false});  // the K618 set has 0x2004: blends too
  // The maker holds a reference to pureOnly, so it must be removed before this function returns.
  SetAdsorptiveComboMaker(nullptr);
}

}  // namespace
