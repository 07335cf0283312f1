/*
 * Checks the group of mass fields, which keeps sample, empty-tube and filled-tube mass consistent
 * in one record. The mass type decides which value is typed and which is worked out from the
 * others. A test fills the record, opens a page with the group on it, types or clicks, and
 * compares the record, the shown text and the read-only echo of the sample mass. Values are
 * committed when the focus leaves a field.
 */
#include <gtest/gtest.h>

#include "sample/editors/MassFieldsSubEditor.h"
#include "sample/info/SampleMass.h"
#include "SampleEditorFixture.h"
#include "ui/editors/Editor.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace sampleeditortest {
namespace {

namespace win = platform::win;
using M = CMassFieldsSubEditor;

// The mass group on the sample page's template, the record given by the test.
class MassFieldsSubEditorTest : public SampleEditorTest {
 protected:
  // The record is a member of the fixture and is still alive here, so the group can refer to it
  // until its window is gone.
  void TearDown() override {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    SampleEditorTest::TearDown();
  }
  // Without the radio group when told: its buttons are removed before the group is made.
  void Open(bool withRadio = true) {
    page = new CHVEditor(5431, nullptr, nullptr, CFileSpec(), {}, main);
    if (!withRadio)
      for (int id : {M::kEnteredId, M::kFromTubeMassesId}) s.DestroyWindow(Control(id));
    group = new CMassFieldsSubEditor(page, mass);  // owned by the page
    ASSERT_TRUE(page->AttachFields());
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Visible(int id) const { return (s.GetStyle(Control(id)) & win::WS_VISIBLE) != 0; }
  CStr Shown(int id) const {
    CStr text(s.GetWindowText(Control(id)));
    text.Trim();
    return text;
  }
  // Takes its argument by value, so a freshly formatted text can be trimmed for comparison with
  // Shown.
  static CStr Trimmed(CStr text) {
    text.Trim();
    return text;
  }
  // Types into one field and commits by moving the focus to another. Density serves as that other
  // field, except when density itself is typed; control 501 is used then.
  void Type(int id, const char16_t* text) {
    s.SetFocus(Control(id));
    s.TypeText(text);
    s.SetFocus(Control(M::kDensityId == id ? 501 : M::kDensityId));  // leaving commits
  }

  CSampleMass mass;
  CHVEditor* page = nullptr;  // deleted with its window
  CMassFieldsSubEditor* group = nullptr;
};

TEST_F(MassFieldsSubEditorTest, TypedMassesKeepTheThreeConsistent) {
  // In the first row the typed gross mass gives the sample mass, 10.5 - 10.0 = 0.5. In the second
  // the typed sample mass gives the gross, 10.0 + 0.25 = 10.25. The tare stays at 10.0 in both.
  const struct {
    int32_t type;
    int field;
    const char16_t* text;
    double sample, tare, gross;
  } cases[] = {
      {CSampleMass::kFromTubeMasses, M::kGrossMassId, u"10.5", 0.5, 10.0, 10.5},
      {CSampleMass::kEntered, M::kSampleMassId, u"0.25", 0.25, 10.0, 10.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Both rows share one record, so it is reset to drop the results of the row before.
    mass.SetDefaults();
    mass.massType = c.type;
    mass.tareMass.SetValue(10.0);
    // Differs from both expected results, so a row cannot pass unless the typing changes the
    // value.
    mass.sampleMass.SetValue(1.0);
    Open();
    Type(c.field, c.text);
    EXPECT_DOUBLE_EQ(mass.sampleMass.GetValue(), c.sample);
    EXPECT_DOUBLE_EQ(mass.tareMass.GetValue(), c.tare);
    EXPECT_DOUBLE_EQ(mass.grossMass.GetValue(), c.gross);
    EXPECT_DOUBLE_EQ(group->GetMassEcho().GetValue(), c.sample);
    EXPECT_EQ(Shown(M::kEchoId), Trimmed(mass.sampleMass.FormatForField()));
    EXPECT_EQ(Shown(M::kGrossMassId), Trimmed(mass.grossMass.FormatForField()));
    s.DestroyWindow(page->GetSafeHwnd());
    // Open will assign a new page in the next round, and after the last round the null keeps
    // TearDown from destroying the same window twice.
    page = nullptr;
  }
}

TEST_F(MassFieldsSubEditorTest, OpeningRewritesTheGrossAndTheRadioGroupEnablesByChoice) {
  mass.massType = CSampleMass::kEntered;
  mass.tareMass.SetValue(12.0);
  mass.sampleMass.SetValue(0.5);
  // Contradicts the other two masses on purpose. Opening has to replace it by their sum, 12.0 +
  // 0.5 = 12.5, without any typing.
  mass.grossMass.SetValue(99.0);
  Open();
  EXPECT_DOUBLE_EQ(mass.grossMass.GetValue(), 12.5);
  EXPECT_TRUE(s.IsWindowEnabled(Control(M::kSampleMassId)));
  EXPECT_FALSE(s.IsWindowEnabled(Control(M::kTareMassId)));
  EXPECT_FALSE(s.IsWindowEnabled(Control(M::kGrossMassId)));
  EXPECT_FALSE(s.IsWindowEnabled(Control(M::kEchoId)));
  // The click takes effect at once: the type in the record changes and the enabled fields swap,
  // with no change of focus needed.
  s.Click(Control(M::kFromTubeMassesId));
  EXPECT_EQ(mass.massType, CSampleMass::kFromTubeMasses);
  EXPECT_FALSE(s.IsWindowEnabled(Control(M::kSampleMassId)));
  EXPECT_TRUE(s.IsWindowEnabled(Control(M::kGrossMassId)));
}

TEST_F(MassFieldsSubEditorTest, WithoutTheRadioGroupEveryValueFieldStaysEnabled) {
  mass.massType = CSampleMass::kEntered;
  Open(false);
  EXPECT_EQ(group->GetMassTypeField(), nullptr);
  // With an entered mass the radio group would disable tare and gross. Without its buttons nothing
  // does that, although the record holds the same type.
  for (int id : {M::kSampleMassId, M::kTareMassId, M::kGrossMassId, M::kDensityId})
    EXPECT_TRUE(s.IsWindowEnabled(Control(id))) << id;
  // The echo displays a value and takes no input, so it is disabled with or without the radio
  // group.
  EXPECT_FALSE(s.IsWindowEnabled(Control(M::kEchoId)));
}

TEST_F(MassFieldsSubEditorTest, AFilledTubeNoHeavierThanTheEmptyOneStoresNoMass) {
  mass.massType = CSampleMass::kFromTubeMasses;
  mass.tareMass.SetValue(10.0);
  mass.sampleMass.SetValue(0.5);
  Open();
  // The first text equals the tare of 10.0 and the second lies below it, which would give sample
  // masses of 0 and -0.5. Both are refused: the record keeps 0.5 and the gross field carries the
  // error.
  for (const char16_t* gross : {u"10", u"9.5"}) {
    Type(M::kGrossMassId, gross);
    EXPECT_DOUBLE_EQ(mass.sampleMass.GetValue(), 0.5) << CStr(gross).ToUtf8();
    EXPECT_EQ(group->GetGrossField()->GetErrorCode(), kFieldInconsistent);
  }
  // A valid entry clears the error again and stores the difference, 10.75 - 10.0 = 0.75.
  Type(M::kGrossMassId, u"10.75");
  EXPECT_DOUBLE_EQ(mass.sampleMass.GetValue(), 0.75);
  EXPECT_EQ(group->GetGrossField()->GetErrorCode(), kFieldValid);
}

TEST_F(MassFieldsSubEditorTest, WholeRowsHideButTheEcho) {
  mass.sampleMass.SetValue(0.3);
  page = new CHVEditor(5431, nullptr, nullptr, CFileSpec(), {}, main);
  group = new CMassFieldsSubEditor(page, mass);
  ASSERT_TRUE(page->AttachFields());
  // The echo takes its value from the record when the page opens, before anything is typed.
  EXPECT_DOUBLE_EQ(group->GetMassEcho().GetValue(), 0.3);
  group->ShowMassFields(false);
  for (int id : {M::kSampleMassId, M::kTareMassId, M::kGrossMassId, M::kDensityId}) EXPECT_FALSE(Visible(id)) << id;
  EXPECT_TRUE(Visible(M::kEchoId));
}

}  // namespace
}  // namespace sampleeditortest
