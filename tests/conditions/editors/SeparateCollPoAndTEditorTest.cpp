/*
 * Tests the separate Po and temperature page that works on the Po record of collected data: which
 * choices it offers, what a choice writes, and when it falls back to the entered Po. The record
 * lives inside a fake data object that counts notices and has a changeable set of capabilities. A
 * test sets readings and options before Open, since the page decides at opening what to enable and
 * whether to correct the option. The last two tests cover the choice of editor class and the
 * passing of edits to a sample's analysis conditions.
 */
#include <initializer_list>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "../FakeCollectedData.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/poandt/GasCollPoAndTEditor.h"
#include "conditions/editors/poandt/SeparateCollPoAndTEditor.h"
#include "conditions/editors/poandt/SeparatePoAndTEditor.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "platform/win/controls/ButtonControl.h"
#include "ui/container/Container.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

using SeparateCollEditor = CSeparateCollPoAndTEditor;
using Choice = CSeparatePoAndTEditor;

// The page gets null for the analysis conditions when built by Open; the test that needs
// conditions builds the page itself.
class SeparateCollPoAndTEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    InstallFakeLog(logRecord);
    // The record needs its owner for capabilities and notices, so this comes before a page is
    // opened. No adsorptive is attached.
    Record().SetOwner(&data, nullptr);
    data.m_caps = {1043, 1048};
  }
  void TearDown() override {
    Close();
    // Only the test that hosts pages in a container sets frame; destroying it closes those pages
    // too.
    if (frame) s.DestroyWindow(frame->GetSafeHwnd());
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CGasCollPoAndT& Record() { return data.m_poAndT; }
  void Open(bool entryOnly = false) {
    Close();
    page = new SeparateCollEditor(Choice::kAllChoicesTemplateId, &Record(), nullptr, main, CFileSpec(), entryOnly);
  }
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  bool Visible(int id) const { return s.IsWindowVisible(Control(id)); }
  // Collects the enabled ids among the eight Po buttons, 12600 to 12607, so one comparison also
  // catches a button that is enabled by mistake.
  std::set<int> EnabledPoButtons() const {
    std::set<int> enabled;
    for (int id = 12600; id <= 12607; ++id)
      if (Enabled(id)) enabled.insert(id);
    return enabled;
  }

  conditionstest::CFakeCollectedData data;
  std::shared_ptr<SFakeLogRecord> logRecord;
  SeparateCollEditor* page = nullptr;  // deleted with its window
  CContainer* frame = nullptr;
};

// Buttons 12605 and 12606 are enabled in each case, whatever the data holds. A filled table adds
// its own, as table D adds 12604, and table C adds two.
TEST_F(SeparateCollPoAndTEditorTest, APoChoiceIsOfferedWhereTheDataHoldsItsReadings) {
  struct SCase {
    const char* data;
    uint16_t po;
    std::set<int> enabled;
  };
  const SCase cases[] = {
      {"none", kPoEntered, {12605, 12606}},
      {"none", kPoOption8, {12603, 12605, 12606}},  // the current choice stays offered
      {"table C", kPoEntered, {12600, 12602, 12605, 12606}},
      {"at time", kPoEntered, {12601, 12605, 12606}},
      {"table E", kPoEntered, {12603, 12605, 12606}},
      {"table D", kPoEntered, {12604, 12605, 12606}},
      {"table A", kPoEntered, {12605, 12606, 12607}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.data);
    // Clears the reading left by the case before; without it the enabled buttons would pile up
    // from case to case.
    Record().SetDefaults();
    const std::string what = c.data;
    if (what == "table C") Record().GetTableC().SetPoint(0, 750.0, 1);
    if (what == "table D") Record().GetTableD().SetPoint(0, 750.0, 1);
    if (what == "table E") Record().GetTableE().SetPoint(0, 750.0, 1);
    if (what == "table A") Record().GetTableA().SetPoint(0, 750.0, 1);
    if (what == "at time") Record().SetPoAtTime(751.0, 3);
    // Set before opening because the current option counts too: option 8 enables 12603 even though
    // table E is empty.
    Record().SetPoOption(c.po);
    Open();
    EXPECT_EQ(EnabledPoButtons(), c.enabled);
  }
  // The Po at time has its hidden field and its own caption.
  EXPECT_FALSE(Visible(SeparateCollEditor::kPoAtTimeId));
  EXPECT_EQ(CStr(s.GetWindowText(Control(12601))), CStr::CStrFromId(8268));
}

// Both collected points would fail, but opening the page must show one warning and switch to the
// entered Po.
TEST_F(SeparateCollPoAndTEditorTest, PoFromTheSaturationGasThatFailsAtACollectedPointFallsBackOnce) {
  Record().GetTableD().SetPoint(0, 760.0, 0);
  Record().SetPoOption(kPoFromPsatGas);
  CPressureData point;
  point.SetMinutes(5);
  data.m_points.Add(point);
  data.m_points.Add(point);
  Open();
  // No Psat table of the analysis gas is attached: Po is 0 at the first point.
  EXPECT_EQ(Record().GetPoOption(), kPoEntered);
  EXPECT_EQ(page->GetPoChoice(), Choice::kEntered);
  ASSERT_EQ(logRecord->boxes.size(), 1u);
  // Compares the first ten characters of the message, which leaves out whatever follows them.
  EXPECT_NE(logRecord->boxes[0].text.FindText(CStr::CStrFromId(6254).Left(10)), -1);
  EXPECT_TRUE(page->GetPoField()->GetButton(12606) != nullptr);
  // Choosing it again warns again and keeps the entered Po.
  win::button::Click(Control(12604));
  EXPECT_EQ(Record().GetPoOption(), kPoEntered);
  EXPECT_EQ(logRecord->boxes.size(), 2u);
}

TEST_F(SeparateCollPoAndTEditorTest, ChoicesWriteTheRecordAndTellTheListeners) {
  Record().SetPoOption(kPoOption3);
  Record().SetTemperatureOption(kTempCalculated);
  Open();
  // Option 3 has no button: it stays until a choice is confirmed.
  EXPECT_EQ(Record().GetPoOption(), kPoOption3);
  const int notices = data.m_notices;
  // This button writes option 7 and also turns the calculated temperature into the entered one.
  // Button 12611 is then disabled and the bath temperature can be edited.
  win::button::Click(Control(12605));
  EXPECT_EQ(Record().GetPoOption(), kPoOption7);
  EXPECT_EQ(Record().GetTemperatureOption(), kTempEntered);
  EXPECT_FALSE(Enabled(12611));
  EXPECT_TRUE(Enabled(SeparateCollEditor::kBathTemperatureId));
  EXPECT_GT(data.m_notices, notices);
  // Entry-only keeps Po from the bath temperature and turns a measured one into the entered.
  page->SetEntryOnly(true);
  EXPECT_EQ(Record().GetPoOption(), kPoOption7);
  Record().GetTableA().SetPoint(0, 750.0, 1);
  // The measured option is set with a reading in table A, so the switch to the entered Po comes
  // from opening as entry-only and not from missing data.
  Record().SetPoOption(kPoMeasured);
  Open(true);
  EXPECT_EQ(Record().GetPoOption(), kPoEntered);
  EXPECT_TRUE(Enabled(SeparateCollEditor::kEnteredPoId));
}

TEST_F(SeparateCollPoAndTEditorTest, OpenEditorShowsAnOpenPageAndChoosesTheEditorByCapability) {
  frame = new CContainer(static_cast<CContainer*>(nullptr));  // deleted with its window
  ASSERT_TRUE(frame->CreateWithRect(win::Rect{0, 0, 900, 600}));
  // An id the record does not know opens nothing and reports false.
  EXPECT_FALSE(Record().OpenEditor(4999, frame, CFileSpec(), false, nullptr));
  EXPECT_TRUE(frame->GetPages().empty());
  ASSERT_TRUE(Record().OpenEditor(5510, frame, CFileSpec(), false, nullptr));
  ASSERT_EQ(frame->GetPages().size(), 1u);
  EXPECT_NE(dynamic_cast<CSeparateCollPoAndTEditor*>(frame->GetPages()[0]), nullptr);
  // The same id again succeeds by showing the page already there, so the count stays at one.
  EXPECT_TRUE(Record().OpenEditor(5510, frame, CFileSpec(), false, nullptr));
  EXPECT_EQ(frame->GetPages().size(), 1u);
  // Without capabilities the other editor class is opened. It is added beside the first page,
  // hence index 1.
  data.m_caps = {};
  ASSERT_TRUE(Record().OpenEditor(5216, frame, CFileSpec(), false, nullptr));
  ASSERT_EQ(frame->GetPages().size(), 2u);
  EXPECT_NE(dynamic_cast<CGasCollPoAndTEditor*>(frame->GetPages()[1]), nullptr);
}

// While the sample is being reduced (state 2), an edited entered value also goes into the sample's
// analysis conditions on products with capability 8206.
TEST_F(SeparateCollPoAndTEditorTest, EditsWhileTheSampleIsReducedReachItsConditions) {
  conditionstest::CStubSubset owner({});
  CPoAndTDC conditions(&owner, nullptr);
  const CFileSpec file(CStr(u"/tmp/potbox-reduced.SMP"));
  conditionstest::CStatusHolder holder;
  CHVIHub ownHub;  // the hub when none is installed
  ASSERT_NE(GetHub(), nullptr);
  // Ties the holder to the file whose path the page is given below, so that the holder's status
  // counts as that of the sample.
  GetHub()->JoinSubset(&holder, 0, file, kHVIReading);
  // State 1 has to run first: the entered Po of the conditions is not reset between rounds, and
  // state 2 changes it from 760.0 to 700.0.
  for (uint16_t state : {1, 2}) {
    SCOPED_TRACE(state);
    holder.status = state;
    data.m_caps = {1043, 1048, 8206};
    // Starts each round from 77.3, so that 87.3 can come only from this round's edit.
    conditions.m_bathTemperature.SetValue(77.3);
    Record().SetPoOption(kPoEntered);
    Record().SetTemperatureOption(kTempEntered);
    Close();
    page = new SeparateCollEditor(Choice::kAllChoicesTemplateId, &Record(), &conditions, main, file, false);
    Record().SetBathTemperature(87.3);
    Record().SetEnteredPo(700.0);
    // The setters above change the record alone. This call stands for the user's edit and is what
    // may carry the values on to the conditions.
    page->OnValueEdited(nullptr);
    EXPECT_EQ(conditions.m_bathTemperature.GetValue(), state == 2 ? 87.3 : 77.3);
    EXPECT_EQ(conditions.m_enteredPo.GetValue(), state == 2 ? 700.0 : 760.0);
  }
  // The page points to the local conditions, so it is closed before they go out of scope; TearDown
  // would be too late.
  Close();
  GetHub()->RemoveParticipant(&holder);
}

}  // namespace
