/*
 * Checks the editor page on which Po and temperature are chosen separately. The mapping between
 * choice numbers and stored Po options is tested first, without a page. The other tests call Make
 * with capability numbers and starting options, then Open, and go on to click controls or switch
 * entry-only. The outcome is read from the record, from the page's own state and from which
 * controls are enabled or visible, so a test shows both what is stored and what the user can still
 * choose.
 */
#include <gtest/gtest.h>

#include "conditions/editors/poandt/SeparatePoAndTEditor.h"
#include "conditions/PoAndTDC.h"
#include "PoAndTPageFixture.h"
#include "ui/fields/RadioField.h"

namespace {

using SeparateEditor = CSeparatePoAndTEditor;

using SeparatePoAndTEditorTest = conditionstest::PoAndTPageTest<SeparateEditor>;

TEST(SeparatePoAndTOptions, MapBothWays) {
  // Indexed by choice: choice 2 is stored as 6, and 6 leads back to choice 2. The order is
  // irregular, so neither direction can be had by an offset.
  const uint16_t poOfChoice[] = {5, 4, 6, 8, 2, 7, 0, 1};
  for (uint16_t choice = 0; choice < 8; ++choice) {
    EXPECT_EQ(SeparateEditor::PoEnumFromOption(choice), poOfChoice[choice]) << choice;
    EXPECT_EQ(SeparateEditor::OptionFromPoEnum(poOfChoice[choice]), choice) << choice;
  }
  // A choice past the last one falls back to the entered Po.
  EXPECT_EQ(SeparateEditor::PoEnumFromOption(8), kPoEntered);
  EXPECT_EQ(SeparateEditor::PoEnumFromOption(0xFFFFFFFF), kPoEntered);
  // 3 lies inside the range of stored options but has no choice, so it shows as entered, like
  // values beyond the table.
  for (uint16_t po : {3, 9, 0xFFFF}) EXPECT_EQ(SeparateEditor::OptionFromPoEnum(po), SeparateEditor::kEntered) << po;
}

TEST_F(SeparatePoAndTEditorTest, AnOptionWithoutButtonIsWrittenOnlyWhenAChoiceIsConfirmed) {
  Make({}, kPoOption3);
  Open();
  EXPECT_EQ(page->GetPoChoice(), SeparateEditor::kEntered);
  // Showing "entered" must not change the stored option: just opening the page would otherwise
  // lose it.
  EXPECT_EQ(record->m_poOption, kPoOption3);
  EXPECT_FALSE(page->IsModified());
  s.Click(Control(12606));
  EXPECT_EQ(record->m_poOption, kPoEntered);
  // Without capability 1048 there is no button for measuring at intervals.
  EXPECT_NE(page->GetPoField()->GetButton(12606), nullptr);
  EXPECT_EQ(page->GetPoField()->GetButton(12607), nullptr);
  Make({1048}, kPoMeasured);
  Open(false, SeparateEditor::kAllChoicesTemplateId);
  EXPECT_EQ(page->GetPoChoice(), SeparateEditor::kMeasured);
  EXPECT_TRUE(Enabled(SeparateEditor::kIntervalId));
  s.Click(Control(12606));
  EXPECT_EQ(record->m_poOption, kPoEntered);
  EXPECT_FALSE(Enabled(SeparateEditor::kIntervalId));
  EXPECT_TRUE(Enabled(SeparateEditor::kEnteredPoId));
}

TEST_F(SeparatePoAndTEditorTest, PoFromTemperatureForcesTheEnteredBath) {
  Make({}, kPoMeasured, kTempCalculated);
  Open();
  // While the temperature is calculated its Po field is open and the bath temperature is locked;
  // entering it swaps the two.
  EXPECT_TRUE(Enabled(SeparateEditor::kTemperaturePoId));
  EXPECT_FALSE(Enabled(SeparateEditor::kBathTemperatureId));
  s.Click(Control(SeparateEditor::kFirstPoButtonId + SeparateEditor::kFromTemperature));
  EXPECT_EQ(record->m_poOption, kPoOption7);
  // The temperature must fall back to entered here, or each value would be calculated from the
  // other.
  EXPECT_EQ(record->m_temperatureOption, kTempEntered);
  EXPECT_FALSE(Enabled(SeparateEditor::kFirstTemperatureButtonId + 1));
  EXPECT_TRUE(Enabled(SeparateEditor::kBathTemperatureId));
  EXPECT_FALSE(Enabled(SeparateEditor::kTemperaturePoId));
  // Back on a Po that can give the temperature, calculating it is offered again.
  s.Click(Control(SeparateEditor::kFirstPoButtonId + SeparateEditor::kFromPsat));
  EXPECT_TRUE(Enabled(SeparateEditor::kFirstTemperatureButtonId + 1));
  s.Click(Control(SeparateEditor::kFirstTemperatureButtonId + 1));
  EXPECT_EQ(record->m_temperatureOption, kTempCalculated);
  EXPECT_TRUE(Enabled(SeparateEditor::kTemperaturePoId));
  EXPECT_FALSE(Enabled(SeparateEditor::kBathTemperatureId));
}

TEST_F(SeparatePoAndTEditorTest, EntryOnlyLeavesTheEnteredChoices) {
  Make({1048}, kPoFromPsatGas);
  Open(true, SeparateEditor::kAllChoicesTemplateId);
  // Opening in entry-only already replaces a Po that is not entered.
  EXPECT_EQ(record->m_poOption, kPoEntered);
  for (int button : {12600, 12601, 12602, 12603, 12604, 12607}) EXPECT_FALSE(Enabled(button)) << button;
  for (int button : {12605, 12606}) EXPECT_TRUE(Enabled(button)) << button;
  // Po from the bath temperature survives entry-only, measured Po does not; leaving it offers every
  // choice again.
  record->m_poOption = kPoOption7;
  // The record was changed behind the page, so the call is repeated to make the page take it up.
  page->SetEntryOnly(true);
  EXPECT_EQ(page->GetPoChoice(), SeparateEditor::kFromTemperature);
  record->m_poOption = kPoMeasured;
  page->SetEntryOnly(true);
  EXPECT_EQ(record->m_poOption, kPoEntered);
  page->SetEntryOnly(false);
  for (int button = 12600; button <= 12607; ++button) EXPECT_TRUE(Enabled(button)) << button;
}

TEST_F(SeparatePoAndTEditorTest, CapabilityWithoutCombinedPoTurnsItIntoMeasured) {
  Make({1048, 1053}, kPoOption5);
  Open(false, SeparateEditor::kAllChoicesTemplateId);
  EXPECT_FALSE(Visible(12600));
  EXPECT_EQ(record->m_poOption, kPoMeasured);
  EXPECT_EQ(page->GetPoChoice(), SeparateEditor::kMeasured);
  // The conversion changes the record, so the page counts as modified, unlike the option without a
  // button above.
  EXPECT_TRUE(page->IsModified());
  Make({1048}, kPoOption5);
  Open(false, SeparateEditor::kAllChoicesTemplateId);
  EXPECT_TRUE(Visible(12600));
  EXPECT_EQ(record->m_poOption, kPoOption5);
  EXPECT_FALSE(page->IsModified());
}

TEST_F(SeparatePoAndTEditorTest, AmbientTemperatureNeedsItsCapability) {
  Make({}, kPoEntered);
  Open();
  EXPECT_FALSE(Visible(SeparateEditor::kAmbientTemperatureId));
  EXPECT_FALSE(Visible(11776));
  Make({1050}, kPoEntered);
  Open();
  EXPECT_TRUE(Visible(SeparateEditor::kAmbientTemperatureId));
}

}  // namespace
