/*
 * Checks which Po and temperature choices the form offers, what it writes to the record and which
 * controls each choice shows. The fixture edits the record inside the fake collected data, which
 * also counts the change notices. Availability is worked out when the form opens, from the
 * readings, the capabilities and the entry-only flag, so tests change these and then call Open
 * again. Opening can itself rewrite the record's options when the stored choice is not offered.
 * Clicks on the selection buttons then cover the changes made by a user.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../FakeCollectedData.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/poandt/GasCollPoAndTEditor.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "foundation/messages/UserMessage.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

using GasCollEditor = CGasCollPoAndTEditor;

class GasCollPoAndTEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The data is made the record's owner before any form opens, so that notices raised during
    // opening are counted in m_notices.
    Record().SetOwner(&data, nullptr);
  }
  void TearDown() override {
    Close();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CGasCollPoAndT& Record() { return data.m_poAndT; }
  void Open(bool entryOnly = false, uint32_t templateId = GasCollEditor::kTemplateId) {
    // Closing first lets a test reopen with new data without destroying the old window itself.
    Close();
    page = new GasCollEditor(templateId, &Record(), main, CFileSpec(), entryOnly);
  }
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  // Po readings in every table and a Po at time.
  void FillTables() {
    for (CPoTable* table : {&Record().GetTableA(), &Record().GetTableB(), &Record().GetTableC(), &Record().GetTableD(),
                            &Record().GetTableE()})
      table->SetPoint(0, 750.0, 1);
    Record().SetPoAtTime(751.0, 2);
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  bool Visible(int id) const { return s.IsWindowVisible(Control(id)); }
  CStr Text(int id) const { return CStr(s.GetWindowText(Control(id))); }
  std::set<int> EnabledSelections() const {
    std::set<int> enabled;
    // The button ids are consecutive, so the selection number is the offset from the first one.
    for (int v = 0; v < 10; ++v)
      if (Enabled(GasCollEditor::kFirstSelectionId + v)) enabled.insert(v);
    return enabled;
  }

  conditionstest::CFakeCollectedData data;
  GasCollEditor* page = nullptr;  // deleted with its window
};

TEST_F(GasCollPoAndTEditorTest, ChoicesNeedTheirData) {
  Open();
  EXPECT_EQ(EnabledSelections(), (std::set<int>{2, 3, 5}));
  EXPECT_EQ(Enabled(GasCollEditor::kFirstSelectionTextId + 1), false);  // the text follows its button
  FillTables();
  Open();
  EXPECT_EQ(EnabledSelections(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Entry-only: the choices that read measurements stay off whatever data is present.
  Open(true);
  // The tables are still filled from above, so 1, 4 and 6 to 9 are off because of the flag and not
  // for lack of data. Choice 0 stays on, though it was off while the tables were empty.
  EXPECT_EQ(EnabledSelections(), (std::set<int>{0, 2, 3, 5}));
  EXPECT_EQ(Text(GasCollEditor::kFirstSelectionTextId + 5), CStr::CStrFromId(GasCollEditor::kEntryOnlyText));
  EXPECT_EQ(Text(GasCollEditor::kFirstSelectionTextId + 4), CPoAndTDC::PoSelectionText(4, true));
  // With capability 1048 the form offers selections 0..5 only.
  data.m_caps = {0x418};
  Open();
  EXPECT_NE(page->GetSelectionField()->GetButton(GasCollEditor::kFirstSelectionId + 5), nullptr);
  EXPECT_EQ(page->GetSelectionField()->GetButton(GasCollEditor::kFirstSelectionId + 6), nullptr);
}

TEST_F(GasCollPoAndTEditorTest, OpeningMapsTheOptionsAndTellsTheListeners) {
  FillTables();
  // Measured Po at intervals (selection 4) is offered as measured continuously without capability 1048.
  Record().SetPoOption(kPoMeasured);
  Open();
  EXPECT_EQ(page->GetSelection(), kPoSelInstrument);
  // The remapping is written back to the record and not just shown, which is why the untouched
  // form already counts as modified and has sent one notice.
  EXPECT_EQ(Record().GetPoOption(), kPoOption5);
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(data.m_notices, 1);
  data.m_caps = {0x418};
  Record().SetPoOption(kPoMeasured);
  Open();
  EXPECT_EQ(page->GetSelection(), kPoSelMeasured);
  EXPECT_EQ(Record().GetPoOption(), kPoMeasured);
  // Entry-only turns any measured choice into the entered one.
  Record().SetTemperatureOption(kTempCalculated);
  // Both stored options are measured or calculated ones at this point, and opening replaces both
  // with their entered forms.
  Open(true);
  EXPECT_EQ(Record().GetPoOption(), kPoEntered);
  EXPECT_EQ(Record().GetTemperatureOption(), kTempEntered);
  EXPECT_EQ(page->GetSelection(), kPoSelEntered);
}

TEST_F(GasCollPoAndTEditorTest, ShownControlsPerSelection) {
  FillTables();
  struct SCase {
    uint16_t selection;
    bool bath, enteredPo, psat;
  };
  const SCase cases[] = {
      {0, false, false, true}, {1, false, false, false}, {2, false, true, false}, {3, true, false, false},
      {5, true, true, false},  {7, true, false, false},  {9, true, false, false},
  };
  Open();
  // The same page is used for all cases, so each click must also hide what the previous choice
  // showed. Going from 0 to 1 hides the Psat table button, and going from 5 to 7 hides the entered
  // Po but keeps the bath temperature.
  for (const SCase& c : cases) {
    s.Click(Control(GasCollEditor::kFirstSelectionId + c.selection));
    EXPECT_EQ(page->GetSelection(), c.selection);
    // The expected options come from the shared mapping function, so the form has to agree with it
    // for each selection clicked.
    const SPoOptions options = OptionsFromPoSelection(c.selection);
    EXPECT_EQ(Record().GetPoOption(), options.m_poOption) << c.selection;
    EXPECT_EQ(Record().GetTemperatureOption(), options.m_temperatureOption) << c.selection;
    EXPECT_EQ(Visible(GasCollEditor::kBathTemperatureId), c.bath) << c.selection;
    EXPECT_EQ(Visible(11746), c.bath) << c.selection;
    EXPECT_EQ(Visible(GasCollEditor::kEnteredPoId), c.enteredPo) << c.selection;
    EXPECT_EQ(Visible(GasCollEditor::kPsatTableButtonId), c.psat) << c.selection;
    EXPECT_FALSE(Enabled(11751));
    EXPECT_FALSE(Visible(11748));
    EXPECT_FALSE(Visible(GasCollEditor::kAmbientTemperatureId));  // without capability 1050
  }
  // Seven cases were clicked and seven notices arrived.
  EXPECT_EQ(data.m_notices, 7);
}

TEST_F(GasCollPoAndTEditorTest, TableFormEnablesByTheReadings) {
  data.m_caps = {0x408};
  const int first = GasCollEditor::kFirstTableSelectionId;
  Open(false, GasCollEditor::kMeasuredTableTemplateId);
  EXPECT_FALSE(Enabled(first + kPoSelMeasured));
  EXPECT_FALSE(Enabled(first + kPoSelInstrument));
  EXPECT_TRUE(Enabled(first + kPoSelEntered));
  EXPECT_TRUE(Visible(GasCollEditor::kEnteredPoId));
  EXPECT_TRUE(Enabled(GasCollEditor::kEnteredPoId));  // Po option 0
  // One reading in table A is enough to enable the measured choice at the next opening; the
  // instrument choice stays off.
  Record().GetTableA().SetPoint(0, 748.0, 0);
  Open(false, GasCollEditor::kMeasuredTableTemplateId);
  EXPECT_TRUE(Enabled(first + kPoSelMeasured));
  EXPECT_FALSE(Enabled(first + kPoSelInstrument));
  s.Click(Control(first + kPoSelMeasured));
  EXPECT_EQ(Record().GetPoOption(), kPoMeasured);
  EXPECT_TRUE(Visible(GasCollEditor::kEnteredPoId));  // shown, but disabled
  EXPECT_FALSE(Enabled(GasCollEditor::kEnteredPoId));
  Record().GetTableC().SetPoint(0, 748.0, 0);
  // Tables A and C both hold a reading now, yet entry-only keeps both choices off, and the entered
  // choice takes the entry-only text.
  Open(true, GasCollEditor::kMeasuredTableTemplateId);
  EXPECT_FALSE(Enabled(first + kPoSelMeasured));
  EXPECT_FALSE(Enabled(first + kPoSelInstrument));
  EXPECT_EQ(Text(first + kPoSelEntered), CStr::CStrFromId(GasCollEditor::kEntryOnlyText));
}

}  // namespace
