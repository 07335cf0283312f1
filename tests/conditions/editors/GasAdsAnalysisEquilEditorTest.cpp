/*
 * Tests the equilibration page in its two forms, one with a grid of intervals and method buttons,
 * the other with a single interval field. The tests open the page on the fixture's record, act on
 * it and compare the record with what the controls show. The absolute flag decides whether the
 * delay fields are visible, and the status a holder reports through the hub decides whether the
 * page is locked when it opens.
 */
#include <memory>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"
#include "conditions/editors/tables/EquilIntTableEditor.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "persistence/files/HVIHub.h"

namespace win = platform::win;

namespace {

class GasAdsAnalysisEquilEditorTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    Close();
    MainWindowTest::TearDown();
  }
  void Open(bool absolute = false, const CFileSpec& file = CFileSpec()) {
    page = new CGasAdsAnalysisEquilEditor(CGasAdsAnalysisEquilEditor::kTemplateId, &record, main, file, absolute);
  }
  // Clearing the pointer lets a test close the page and open another, and keeps TearDown from
  // destroying the same window twice.
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }

  conditionstest::CStubSubset subset{conditionstest::K618Capabilities()};
  CGasAdsAnalysisEquil record{&subset};
  CGasAdsAnalysisEquilEditor* page = nullptr;  // deleted with its window
};

TEST_F(GasAdsAnalysisEquilEditorTest, TheGridFormAndTheMethodValueField) {
  Open();
  ASSERT_NE(page->GetIntervalGrid(), nullptr);
  EXPECT_EQ(page->GetIntervalGrid()->GetDataRowCount(), 1);
  EXPECT_EQ(page->GetLockMask(), 7);  // the K618 set lacks 0x200E
  // With the fourth method button the value field edits the method value, enabled only for method 3.
  EXPECT_FALSE(s.IsWindowEnabled(Control(CGasAdsAnalysisEquilEditor::kDelayId)));
  // Methods count from 0, so the fourth button stores 3.
  s.Click(Control(CGasAdsAnalysisEquilEditor::kLastMethodId));
  EXPECT_EQ(record.GetMethod(), 3);
  EXPECT_TRUE(s.IsWindowEnabled(Control(CGasAdsAnalysisEquilEditor::kDelayId)));
  EXPECT_EQ(CStr(s.GetWindowText(Control(CGasAdsAnalysisEquilEditor::kDelayId))).Trim(), CStr(u"10"));
  EXPECT_EQ(CStr(s.GetWindowText(Control(CGasAdsAnalysisEquilEditor::kDelayLabelId))), CStr::CStrFromId(6208));
}

TEST_F(GasAdsAnalysisEquilEditorTest, TheSingleIntervalFormEditsTheFirstIntervalAndTheDelay) {
  page = new CGasAdsAnalysisEquilEditor(CGasAdsAnalysisEquilEditor::kSingleIntervalTemplateId, &record, main,
                                        CFileSpec(), false);
  EXPECT_EQ(page->GetIntervalGrid(), nullptr);
  const win::Hwnd interval = Control(CGasAdsAnalysisEquilEditor::kIntervalId);
  ASSERT_NE(interval, win::kNoWindow);
  EXPECT_TRUE(s.IsWindowEnabled(interval));  // no method buttons to follow
  s.SetFocus(interval);
  s.SetWindowText(interval, u"45");
  // CommitAll moves the typed text into the record, where the single field stands for interval 0.
  ASSERT_TRUE(page->CommitAll());
  EXPECT_EQ(record.GetInterval(0), 45);
  EXPECT_TRUE(s.IsWindowEnabled(Control(CGasAdsAnalysisEquilEditor::kDelayId)));
}

TEST_F(GasAdsAnalysisEquilEditorTest, AbsoluteModeHidesTheDelayFields) {
  Open(true);
  for (int id : {11604, 11605, 11606}) EXPECT_FALSE(s.IsWindowVisible(Control(id))) << id;
  // The switch works on an open page, with no need to build it again.
  page->SetAbsolutePressure(false);
  for (int id : {11604, 11605, 11606}) EXPECT_TRUE(s.IsWindowVisible(Control(id))) << id;
}

TEST_F(GasAdsAnalysisEquilEditorTest, ABusyDocumentLocksTheFieldsAndTheGrid) {
  CHVIHub hub;
  const CFileSpec file(CStr(u"/data/a.smp"));
  conditionstest::CStatusHolder holder;
  hub.JoinSubset(&holder, 0, file, kHVIReading);
  // A hub answer of 2 counts as state 8, outside every lock mask.
  for (uint16_t status : {uint16_t{0}, uint16_t{2}, uint16_t{1}}) {
    holder.status = status;
    Open(false, file);
    EXPECT_EQ(s.IsWindowEnabled(Control(CGasAdsAnalysisEquilEditor::kFirstMethodId)), status != 1) << status;
    EXPECT_EQ(page->GetIntervalGrid()->IsReadOnlyApplied(), status == 1) << status;
    Close();
  }
}

}  // namespace
