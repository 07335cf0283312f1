/*
 * Runs the degas-conditions editor in a window and checks that the page and its record stay in
 * step. A test opens a record with chosen capabilities, which decide the template and so the
 * fields that exist. It then changes the record and refreshes the page, or clicks and types in the
 * controls and looks at the record. Typed text reaches the record when the focus leaves the field,
 * so tests move the focus before they check.
 */
#include <gtest/gtest.h>

#include "sample/degascond/DegasCond.h"
#include "sample/editors/DegasCondEditor.h"
#include "SampleEditorFixture.h"

namespace sampleeditortest {
namespace {

namespace win = platform::win;
using E = CDegasCondEditor;

// A degas-conditions file of the product chosen by the test, on the template its capabilities give.
class DegasCondEditorTest : public SampleEditorTest {
 protected:
  // The window goes first because the page holds a plain pointer to the record, and the base
  // teardown comes last because destroying the window still needs s.
  void TearDown() override {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    record.reset();
    SampleEditorTest::TearDown();
  }
  // The order matters: the capabilities are set before the defaults are filled in and before the
  // template id is asked for, as the template depends on them. The counter makes the file names
  // differ, starting with d1.DEG.
  void Open(std::initializer_list<uint32_t> caps) {
    record = std::make_unique<CDegasCond>(Path("d" + std::to_string(++count) + ".DEG"), kHVIEditing);
    UseCapabilities(*record, caps);
    record->SetDefaults();
    page = new CDegasCondEditor(record->GetEditorTemplateId(), record.get(), nullptr, main);
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  // Field text may carry padding, so it is trimmed here and the expected text is trimmed in the
  // same way.
  CStr Shown(int id) const {
    CStr text(s.GetWindowText(Control(id)));
    text.Trim();
    return text;
  }

  std::unique_ptr<CDegasCond> record;
  CDegasCondEditor* page = nullptr;  // deleted with its window
  int count = 0;
};

TEST_F(DegasCondEditorTest, AProductWithoutDegasCapabilitiesGetsOnlyTheFileCombo) {
  Open({0x400});
  EXPECT_NE(page->GetFileCombo(), nullptr);
  for (int id = 200; id <= 236; ++id) EXPECT_EQ(page->FindFieldById(id), nullptr) << id;
}

TEST_F(DegasCondEditorTest, WithCapability3073TheSetPointShowsAsAVacuumLevel) {
  Open({3073});
  // The record is changed behind the page's back, so RefreshFields has to bring the value over.
  // The level is 1000 times the set point: 0.01 becomes 10, and in the other direction the typed
  // 500 is stored as 0.5.
  record->vacuumSetPoint.SetValue(0.01);
  page->RefreshFields();
  EXPECT_DOUBLE_EQ(page->GetVacuumLevel().GetValue(), 10.0);
  // The level shows in the user's vacuum unit; the text of level 500 is typed.
  DVacSet typed(500.0);
  // The expected text is formatted by DVacSet itself, so the check holds whichever vacuum unit is
  // in use.
  EXPECT_EQ(Shown(E::kVacuumEditId), CStr(DVacSet(10.0).FormatForField()).Trim());
  s.SetFocus(Control(E::kVacuumEditId));
  s.TypeText(CStr(typed.FormatForField()).Trim().Text());
  s.SetFocus(Control(216));  // the evacuation time: leaving commits
  EXPECT_DOUBLE_EQ(record->vacuumSetPoint.GetValue(), 0.5);
  // The heating fields of this product are there.
  EXPECT_NE(page->FindFieldById(219), nullptr);
}

TEST_F(DegasCondEditorTest, TheBackfillCheckEnablesItsTypeAndNoUnitDisablesUnitAndPort) {
  Open({3072});  // a degas unit's conditions
  for (int id : {E::kUnitComboId, E::kPortComboId, 235, 236}) EXPECT_FALSE(Enabled(id)) << id;
  ASSERT_NE(page->FindFieldById(E::kBackfillTypeFirstId), nullptr);
  ASSERT_EQ(record->backfill, 1);  // the default
  EXPECT_TRUE(Enabled(E::kBackfillTypeFirstId));
  // Backfill starts at 1, so the first click turns it off and the second turns it on again. The
  // expected values therefore run false, then true.
  for (bool on : {false, true}) {
    s.Click(Control(E::kBackfillCheckId));
    EXPECT_EQ(record->backfill != 0, on);
    EXPECT_EQ(Enabled(E::kBackfillTypeFirstId), on);
    EXPECT_EQ(Enabled(E::kBackfillTypeLastId), on);
  }
  // Port 0 changes nothing.
  EXPECT_TRUE(page->OnUnitPortChosen(nullptr));
  // A null port is accepted, and the taken port stays 0.
  EXPECT_EQ(page->GetTakenPort(), 0);
}

TEST_F(DegasCondEditorTest, AChosenFileGivesItsValuesAndAMissingOneTheFileError) {
  {
    // The source file is saved and its object destroyed before the editor reads from that path.
    CDegasCond other(Path("other.DEG"), kHVIEditing);
    other.description = u"Slow ramp";
    other.evacTime.SetValue(2.5);
    ASSERT_TRUE(other.SaveAsFile(CFileSpec()));
  }
  Open({3073});
  EXPECT_TRUE(page->TakeValuesFromFile(Path("other.DEG")));
  EXPECT_EQ(record->description, CStr(u"Slow ramp"));
  EXPECT_DOUBLE_EQ(record->evacTime.GetValue(), 2.5);
  EXPECT_TRUE(page->IsModified());
  // Only growth of the log is checked, so the test does not depend on how many messages the
  // missing file causes.
  const size_t messages = logRecord->added.size();
  EXPECT_FALSE(page->TakeValuesFromFile(Path("none.DEG")));
  EXPECT_GT(logRecord->added.size(), messages);
}

}  // namespace
}  // namespace sampleeditortest
