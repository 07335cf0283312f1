/*
 * Tests the preparation page: which controls a set of capabilities shows, how switches on the page
 * enable others, and how numbers are range checked and converted for display. Each test calls Make
 * with the capabilities, changes the new record and then opens the page, so the page starts from
 * those values. After that it clicks or types and compares the record with the controls. The unit
 * selection and the adsorptive combo maker are shared beyond the fixture, so a test that changes
 * them puts them back.
 */
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/analysis/GasAdsAnalysisPrepEditor.h"
#include "conditions/editors/combos/AdsorptiveComboHook.h"
#include "conditions/editors/tables/DegasTableEditor.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/fields/ErrorDoubleField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;

namespace {

class GasAdsAnalysisPrepEditorTest : public testsupport::MainWindowTest {
 protected:
  // Destroyed from user to used: the page edits the record, and the record was given a pointer to
  // the subset.
  void TearDown() override {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    record.reset();
    subset.reset();
    MainWindowTest::TearDown();
  }
  // Frees the former record and subset, so a page opened on them has to be destroyed first.
  void Make(std::initializer_list<uint32_t> caps) {
    subset = std::make_unique<conditionstest::CStubSubset>(caps);
    record = std::make_unique<CGasAdsAnalysisPrep>(subset.get(), nullptr);
  }
  void Open(uint32_t templateId = CGasAdsAnalysisPrepEditor::kTemplateId) {
    page = new CGasAdsAnalysisPrepEditor(templateId, record.get(), main, CFileSpec());
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }

  std::unique_ptr<conditionstest::CStubSubset> subset;
  std::unique_ptr<CGasAdsAnalysisPrep> record;
  CGasAdsAnalysisPrepEditor* page = nullptr;  // deleted with its window
};

TEST_F(GasAdsAnalysisPrepEditorTest, ExtendedRangeMarksASetpointAboveTheNormalRange) {
  Make({0x405, 0x40F, 0x410});
  record->m_extendedVacuumRange = 1;
  // 25.0 fits the extended range but not the normal one.
  record->m_vacuumSetpointPressure.SetValue(25.0);
  Open();
  CErrorDoubleField* setpoint = page->GetVacuumSetpointField();
  ASSERT_NE(setpoint, nullptr);
  EXPECT_EQ(setpoint->GetErrorCode(), kFieldValid);

  s.Click(Control(CGasAdsAnalysisPrepEditor::kExtendedRangeId));
  EXPECT_EQ(record->m_extendedVacuumRange, 0);
  // Narrowing the range marks the value but does not change it: 25.0 is neither clamped nor
  // cleared.
  EXPECT_EQ(record->m_vacuumSetpointPressure.GetValue(), 25.0);
  EXPECT_TRUE(setpoint->IsValueOutOfLimits());
  EXPECT_EQ(page->GetStatusText(), CStr::CStrFromId(CGasAdsAnalysisPrepEditor::kOutOfRangeText));
  EXPECT_TRUE(page->IsModified());

  s.Click(Control(CGasAdsAnalysisPrepEditor::kExtendedRangeId));
  EXPECT_EQ(setpoint->GetErrorCode(), kFieldValid);
  EXPECT_TRUE(page->GetStatusText().IsEmpty());
}

TEST_F(GasAdsAnalysisPrepEditorTest, FastEvacuationDisablesRateAndPressure) {
  Make({0x405, 0x410});
  record->m_fastEvacuation = 1;
  Open();
  EXPECT_FALSE(Enabled(CGasAdsAnalysisPrepEditor::kEvacuationRateId));
  EXPECT_FALSE(Enabled(CGasAdsAnalysisPrepEditor::kEvacuationPressureId));
  s.Click(Control(CGasAdsAnalysisPrepEditor::kFastEvacuationId));
  EXPECT_EQ(record->m_fastEvacuation, 0);
  EXPECT_TRUE(Enabled(CGasAdsAnalysisPrepEditor::kEvacuationRateId));
  EXPECT_TRUE(Enabled(CGasAdsAnalysisPrepEditor::kEvacuationPressureId));
}

TEST_F(GasAdsAnalysisPrepEditorTest, ControlsFollowTheProductCapabilities) {
  Make(conditionstest::K618Capabilities());
  Open();
  for (int id : {11615, 11616, 11617}) EXPECT_FALSE(s.IsWindowVisible(Control(id))) << id;
  EXPECT_TRUE(s.IsWindowVisible(Control(CGasAdsAnalysisPrepEditor::kEvacuationRateId)));
  s.DestroyWindow(page->GetSafeHwnd());
  page = nullptr;

  Make({0x405, 0x411, 0x410, 0x40F});
  record->m_heatingEnabled = 0;
  // A value other than 0, so that the reset made by opening the page shows in the check below.
  record->m_elevatorOperation = 5;
  std::vector<bool> pureOnly;
  SetAdsorptiveComboMaker([&](int id, CGasAdsAdsorptiveData&, bool pure) -> std::unique_ptr<CHVField> {
    pureOnly.push_back(pure);
    return std::make_unique<CHVComboBoxField>(id);
  });
  CPrepBackfillAdsorptiveData gas(subset.get());
  page = new CGasAdsAnalysisPrepEditor(CGasAdsAnalysisPrepEditor::kMantleTemplateId, record.get(), main, CFileSpec(),
                                       &gas);
  // The combo is made inside the page's constructor, so the maker can go now; it must not outlive
  // pureOnly, which it refers to.
  SetAdsorptiveComboMaker(nullptr);
  EXPECT_NE(page->GetBackfillGasCombo(), nullptr);
  EXPECT_EQ(pureOnly, std::vector<bool>{true});  // without 0x2004 only pure gases
  EXPECT_EQ(record->m_elevatorOperation, 0);
  // With heating off, these three controls are disabled and the grid is read-only; one click on
  // the heating control frees them all.
  for (int id : {204, 201, 228}) EXPECT_FALSE(Enabled(id)) << id;
  ASSERT_NE(page->GetDegasGrid(), nullptr);
  EXPECT_TRUE(page->GetDegasGrid()->IsReadOnlyApplied());
  s.Click(Control(CGasAdsAnalysisPrepEditor::kHeatingId));
  for (int id : {204, 201, 228}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(page->GetDegasGrid()->IsReadOnlyApplied());
}

TEST_F(GasAdsAnalysisPrepEditorTest, RateAndPressureAreShownAndTakenInTheDisplayUnit) {
  constexpr int32_t kKiloPascal = 32;
  // The unit selection is not part of the fixture, so the former one is kept here and restored at
  // the end; otherwise later tests would run in kilopascals.
  const int32_t saved = GetUnitSelection_GasPressure()->GetSelectedId();
  GetUnitSelection_GasPressure()->Select(kKiloPascal);
  NotifyUnitSelectionChanged();
  Make({0x405, 0x410});
  record->m_evacuationRate = 7.5;
  record->m_evacuationPressure = 15.0;
  Open();
  const auto shown = [&](int id) { return std::stod(CStr(s.GetWindowText(Control(id))).ToUtf8()); };
  // 7.5 * 0.133322 is 0.999915, so the match within 1e-9 relies on the field showing a rounded
  // number.
  EXPECT_NEAR(shown(CGasAdsAnalysisPrepEditor::kEvacuationRateId), 1.0, 1e-9);  // 7.5 mmHg/s
  EXPECT_NEAR(shown(CGasAdsAnalysisPrepEditor::kEvacuationPressureId), 2.0, 1e-9);
  EXPECT_NEAR(shown(11601), 0.1, 1e-9);  // minutes, no unit
  s.SetFocus(Control(CGasAdsAnalysisPrepEditor::kEvacuationPressureId));
  s.SetWindowText(Control(CGasAdsAnalysisPrepEditor::kEvacuationPressureId), u"1.0");
  ASSERT_TRUE(page->CommitAll());
  // The record stays in mmHg: 1.0 typed in kilopascals is stored as about 7.5006.
  EXPECT_NEAR(record->m_evacuationPressure, 1.0 / 0.133322, 1e-3);
  GetUnitSelection_GasPressure()->Select(saved);
  NotifyUnitSelectionChanged();
}

TEST_F(GasAdsAnalysisPrepEditorTest, TheVacuumLevelSetpointTakesTheExtendedRangeRule) {
  Make({0x405, 0x40F, 0x419});
  record->m_vacuumSetpoint.SetValue(100.0);
  Open();
  CHVNumericEditField<double>* level = page->GetVacuumLevelField();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(Control(CGasAdsAnalysisPrepEditor::kExtendedRangeId), win::kNoWindow);
  EXPECT_TRUE(level->IsInRange(100.0));
  // The click narrows the range: 100 fits before it and not after, while 30 still fits afterwards.
  s.Click(Control(CGasAdsAnalysisPrepEditor::kExtendedRangeId));
  EXPECT_FALSE(level->IsInRange(100.0));
  EXPECT_TRUE(level->IsInRange(30.0));
}

}  // namespace
