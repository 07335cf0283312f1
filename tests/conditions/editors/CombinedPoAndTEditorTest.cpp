/*
 * Drives the Po and temperature page through its radio buttons and checks the selection, the two
 * options in the record and the fields the user can see or edit against each other. Each test sets
 * up a record with Make, builds the page with Open, then acts on the page. A click writes the
 * options, while opening the page or leaving entry-only mode derives the selection from them.
 * Capabilities passed to Make change which fields the page offers.
 */
#include <gtest/gtest.h>

#include "conditions/editors/poandt/CombinedPoAndTEditor.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "PoAndTPageFixture.h"
#include "ui/fields/RadioField.h"

namespace {

using Editor = CCombinedPoAndTEditor;

using CombinedPoAndTEditorTest = conditionstest::PoAndTPageTest<Editor>;

TEST_F(CombinedPoAndTEditorTest, EachSelectionSetsTheOptionsAndShowsItsValues) {
  struct SCase {
    uint16_t selection;
    bool enteredPo, bath, interval, temperaturePo, psat;
  };
  // Each row gives a selection and then the fields it shows: selection 1, for example, shows the
  // interval, while 5 and 6 show both the entered Po and the bath temperature. Selections 7 and 8
  // have no row.
  const SCase cases[] = {
      {0, false, false, false, true, true}, {1, false, false, true, true, false},
      {2, true, false, false, true, false}, {3, false, true, false, false, false},
      {4, false, true, true, false, false}, {5, true, true, false, false, false},
      {6, true, true, false, false, false}, {9, false, true, false, false, false},
  };
  Make({}, kPoEntered);
  Open();
  for (const SCase& c : cases) {
    s.Click(Control(Editor::kFirstSelectionId + c.selection));
    EXPECT_EQ(page->GetSelection(), c.selection);
    const SPoOptions options = OptionsFromPoSelection(c.selection);
    EXPECT_EQ(record->m_poOption, options.m_poOption) << c.selection;
    EXPECT_EQ(record->m_temperatureOption, options.m_temperatureOption) << c.selection;
    EXPECT_EQ(Visible(Editor::kEnteredPoId), c.enteredPo) << c.selection;
    EXPECT_EQ(Visible(Editor::kBathTemperatureId), c.bath) << c.selection;
    EXPECT_EQ(Visible(Editor::kIntervalId), c.interval) << c.selection;
    EXPECT_EQ(Visible(12617), c.temperaturePo) << c.selection;
    EXPECT_EQ(Enabled(Editor::kTemperaturePoId), c.temperaturePo) << c.selection;
    EXPECT_EQ(Visible(11754), c.psat) << c.selection;
  }
  // With capability 1029 measuring at intervals asks for the entered Po instead of the interval.
  Make({1029}, kPoMeasured);
  Open();
  EXPECT_EQ(page->GetSelection(), kPoSelMeasured);
  EXPECT_TRUE(Visible(Editor::kEnteredPoId));
  EXPECT_FALSE(Visible(Editor::kIntervalId));
}

TEST_F(CombinedPoAndTEditorTest, EntryOnlyEntersBothAndLocksTheChoice) {
  // Both starting options differ from the entered ones, so the checks below can pass only if
  // opening rewrites the record.
  Make({}, kPoFromPsatGas, kTempCalculated);
  Open(true);
  EXPECT_EQ(record->m_poOption, kPoEntered);
  EXPECT_EQ(record->m_temperatureOption, kTempEntered);
  EXPECT_EQ(page->GetSelection(), kPoSelEntered);
  EXPECT_FALSE(page->GetSelectionField()->IsEnabled());
  EXPECT_EQ(Text(Editor::kFirstSelectionTextId + kPoSelEntered), CStr::CStrFromId(Editor::kEntryOnlyText));
  EXPECT_FALSE(Visible(Editor::kEnteredPoId));
  EXPECT_TRUE(Visible(Editor::kBathTemperatureId));
  // Leaving entry-only follows the options again and offers every choice.
  record->m_poOption = kPoMeasured;
  // The option was written straight into the record, and this call is what makes the page derive
  // its selection from it again.
  page->SetEntryOnly(false);
  EXPECT_EQ(page->GetSelection(), kPoSelMeasured);
  EXPECT_TRUE(page->GetSelectionField()->IsEnabled());
  EXPECT_EQ(Text(Editor::kFirstSelectionTextId + kPoSelEntered), CPoAndTDC::PoSelectionText(kPoSelEntered, false));
}

TEST_F(CombinedPoAndTEditorTest, MeasuredTableProductsOfferNineSelections) {
  Make({1032}, kPoEntered);
  Open(false, Editor::kMeasuredTableTemplateId);
  // Offsets start at 0, so a last button at 8 and none at 9 mean nine selections.
  EXPECT_NE(page->GetSelectionField()->GetButton(Editor::kFirstTableSelectionId + 8), nullptr);
  EXPECT_EQ(page->GetSelectionField()->GetButton(Editor::kFirstTableSelectionId + 9), nullptr);
  EXPECT_TRUE(Enabled(Editor::kEnteredPoId));
  s.Click(Control(Editor::kFirstTableSelectionId + kPoSelInstrument));
  EXPECT_EQ(record->m_poOption, kPoOption5);
  EXPECT_FALSE(Enabled(Editor::kEnteredPoId));
}

TEST_F(CombinedPoAndTEditorTest, AmbientTemperatureNeedsItsCapability) {
  Make({}, kPoEntered);
  Open();
  EXPECT_FALSE(Visible(Editor::kAmbientTemperatureId));
  // The options stay the same, so the capability alone accounts for the field.
  Make({1050}, kPoEntered);
  Open();
  EXPECT_TRUE(Visible(Editor::kAmbientTemperatureId));
}

}  // namespace
