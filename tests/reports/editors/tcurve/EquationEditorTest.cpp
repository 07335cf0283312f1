/*
 * Types into the windows that edit thickness equations and checks the equation object behind them,
 * not just the text on screen. A hosted editor stores a value in the equation while it is being
 * typed, as long as the value lies within the limits, and each stored value reaches the opener's
 * counter. A dialog works on the same kind of equation but stores on OK alone and leaves that
 * counter untouched. The fixture holds the opener and the current editor; dialogs are driven by
 * queued steps, which must be installed before RunModal starts.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "calc/Equation.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/editors/tcurve/EquationDlg.h"
#include "reports/editors/tcurve/EquationEditor.h"
#include "ui/fields/NumericEditField.h"

namespace {

using F = CThicknessFunction;

// Stands in for the window that opened an editor and counts the changes reported to it. Tests
// compare differences of the count, so its starting value does not matter.
class CEquationOpener : public CHVEditor {
 public:
  explicit CEquationOpener(platform::win::Hwnd parent)
      : CHVEditor(HalseyEditor::kTemplateId, nullptr, nullptr, CFileSpec(), {}, parent) {}
  void OnHostedEditorChanged() override { ++changes; }
  int changes = 0;
};

class EquationEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    m_opener = new CEquationOpener(main);
  }
  // The dialog tests leave m_editor null, hence the check. The editor goes before the opener it
  // reports to, and both go before the base class takes the main window down.
  void TearDown() override {
    if (m_editor) s.DestroyWindow(m_editor->GetSafeHwnd());
    s.DestroyWindow(m_opener->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  // Types the text over the field's text, then moves the focus on.
  void Type(int control, const char16_t* text) {
    // TypeText names no target, so the focus has to be on the wanted field first.
    s.SetFocus(s.GetDlgItem(m_editor->GetSafeHwnd(), control));
    s.TypeText(text);
  }
  std::u16string Text(int control) const { return s.GetWindowText(s.GetDlgItem(m_editor->GetSafeHwnd(), control)); }

  CEquationOpener* m_opener = nullptr;
  EquationEditor* m_editor = nullptr;
};

TEST_F(EquationEditorTest, EditsWithinTheLimitsReachTheEquationAndTheOpenerOnceEach) {
  HalseyEquation halsey;
  m_editor = new HalseyEditor(halsey, main, CFileSpec(), m_opener);
  // Read after the editor is built, so that anything reported during construction is not counted
  // as an edit.
  const int before = m_opener->changes;
  Type(11261, u"-7");
  EXPECT_DOUBLE_EQ(halsey.GetConstant(F::kFieldA), -7.0);
  Type(11262, u"0.5");
  EXPECT_DOUBLE_EQ(halsey.GetConstant(F::kFieldA), -7.0);
  EXPECT_DOUBLE_EQ(halsey.GetConstant(F::kFieldC), 0.5);
  EXPECT_EQ(m_opener->changes - before, 2);  // "0" and "0." are out of range or incomplete
  Type(11261, u"-0.001");                    // above the maximum -0.01
  // The earlier -7 satisfies this check. No shorter piece of "-0.001", such as "-0.0", reaches
  // -0.01 either, so typing it gives no value that may be stored.
  EXPECT_LE(halsey.GetConstant(F::kFieldA), -0.01);
  EXPECT_TRUE(m_editor->GetField(11261)->HasError());
}

TEST_F(EquationEditorTest, TheBroekhoffLimitsKeepAAndCNegative) {
  BroekhoffDeBoerEquation equation;
  m_editor = new BroekhoffEditor(equation, main, CFileSpec(), m_opener);
  // The rows run in order on one equation. The refused 0.001 for field C must therefore leave the
  // 0.0001 stored by the row before it, and the refused 0 for field A must leave -0.0001.
  const struct {
    int control;
    int32_t field;
    const char16_t* text;
    bool stored;
  } cases[] = {{102, F::kFieldC, u"0.0001", true},
               {102, F::kFieldC, u"0.001", false},
               {100, F::kFieldA, u"-0.0001", true},
               {100, F::kFieldA, u"0", false},
               {101, F::kFieldB, u"0", false}};
  for (const auto& c : cases) {
    // Read again for each row, as a refused text is compared with the value that the earlier rows
    // left behind. A 0 left over from typing "0.0" on the way to "0.001" would fail the comparison
    // too.
    const double before = equation.GetConstant(c.field);
    Type(c.control, c.text);
    const double expected = c.stored ? std::stod(CStr(c.text).ToUtf8()) : before;
    EXPECT_NEAR(equation.GetConstant(c.field), expected, 1e-12) << c.control << " " << CStr(c.text).ToUtf8();
  }
}

TEST_F(EquationEditorTest, FieldsShowTheirOwnDecimals) {
  KrukJaroniecSayariEquation kjs;
  // The constant is set before the editor exists, so the field's first text already has to show
  // it.
  kjs.SetConstant(F::kFieldB, 0.1988);
  m_editor = new KrukJaroniecSayariEditor(kjs, main, CFileSpec(), m_opener);
  EXPECT_EQ(Text(11272), u"0.19880");
  // TearDown destroys only the editor that m_editor points to last, so the first one has to go
  // before the pointer is reused.
  s.DestroyWindow(m_editor->GetSafeHwnd());
  HarkinsEquation harkins;
  harkins.SetConstant(F::kFieldB, 0.034);
  m_editor = new HarkinsEditor(harkins, main, CFileSpec(), m_opener);
  // The same control number shows four decimals here and five in the editor above: the format
  // belongs to the editor, not to the control.
  EXPECT_EQ(Text(11272), u"0.0340");
}

TEST_F(EquationEditorTest, UnitLabelsFollowTheRelativePressureUnit) {
  CCarbonEquation carbon;
  m_editor = new CarbonEditor(carbon, main, CFileSpec(), m_opener);
  EXPECT_EQ(Text(11203), FormatId(6412, GetUT_RelativePressure().GetLabel()).Text());
  auto selection = GetUnitSelection_GasPressureSym();
  // The unit selection is shared beyond this test, so the choice found at the start is put back at
  // the end. The checks in the loop are EXPECT, not ASSERT, so a failed one does not skip that
  // step.
  const int32_t saved = selection->GetSelectedId();
  for (const auto& choice : selection->GetChoices()) {
    selection->Select(choice.unitId);
    NotifyUnitSelectionChanged();
    // The expected text is built anew on each pass from the unit's current label, so it follows
    // the selection just made.
    EXPECT_EQ(Text(11203), FormatId(6412, GetUT_RelativePressure().GetLabel()).Text());
    EXPECT_EQ(Text(11204), FormatId(6413, GetUT_RelativePressure().GetLabel()).Text());
  }
  selection->Select(saved);
  NotifyUnitSelectionChanged();
}

TEST_F(EquationEditorTest, ADialogStoresOnOkOnlyAndKeepsItsUnitLinesAsTheyStand) {
  HalseyEquation halsey;
  const double c = halsey.GetConstant(F::kFieldC);
  testsupport::InputScript steps;
  const auto typeInto = [&](int control, const char16_t* text) {
    // The step runs later, inside RunModal, when typeInto has long returned. Control and text are
    // therefore captured by value; the text pointer stays valid because the callers pass string
    // literals.
    steps.Then([this, control, text](platform::win::Hwnd dialog) {
      s.SetFocus(s.GetDlgItem(dialog, control));
      s.TypeText(text);
    });
  };
  typeInto(11262, u"0.5");
  steps.Then([&](platform::win::Hwnd dialog) {
    EXPECT_DOUBLE_EQ(halsey.GetConstant(F::kFieldC), c);  // not before OK
    EXPECT_TRUE(s.IsWindowVisible(s.GetDlgItem(dialog, platform::win::IDOK)));
    EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dialog, 11263)), u"");
    // A modal dialog returns to its caller only once it is closed, so the last step of each script
    // has to end it.
    s.SendMessage(dialog, platform::win::WM_COMMAND, platform::win::IDCANCEL, 0);
  });
  steps.Install();
  {
    CHalseyDlg dialog(m_opener, halsey);
    EXPECT_FALSE(dialog.RunModal());
  }
  EXPECT_DOUBLE_EQ(halsey.GetConstant(F::kFieldC), c);

  // The first script has been used up by the cancelled dialog. The same steps are queued again and
  // installed a second time, now ending with OK.
  typeInto(11262, u"0.5");
  steps.Then(
      [this](platform::win::Hwnd dialog) { s.SendMessage(dialog, platform::win::WM_COMMAND, platform::win::IDOK, 0); });
  steps.Install();
  const int before = m_opener->changes;
  {
    CHalseyDlg dialog(m_opener, halsey);
    EXPECT_TRUE(dialog.RunModal());
  }
  EXPECT_DOUBLE_EQ(halsey.GetConstant(F::kFieldC), 0.5);
  // The opener is marked as modified although its change counter stands still: the two signals are
  // separate.
  EXPECT_TRUE(m_opener->IsModified());
  EXPECT_EQ(m_opener->changes, before);  // a dialog tells no one
}

// The dialog opens with its top-left corner at the pointer.
TEST_F(EquationEditorTest, ADialogOpensAtThePointer) {
  HalseyEquation halsey;
  // The pointer is moved before the dialog is created, because its position at opening time is
  // what counts.
  s.MouseInput(platform::win::WM_MOUSEMOVE, {123, 77});
  testsupport::InputScript steps;
  platform::win::Rect placed{};
  steps.Then([&](platform::win::Hwnd dialog) {
    // The rectangle has to be read while the window still exists. It starts as all zeros, so a
    // step that never ran would fail the comparisons with 123 and 77.
    placed = s.GetWindowRect(dialog);
    s.SendMessage(dialog, platform::win::WM_COMMAND, platform::win::IDCANCEL, 0);
  });
  steps.Install();
  CHalseyDlg dialog(m_opener, halsey);
  EXPECT_FALSE(dialog.RunModal());
  EXPECT_EQ(placed.left, 123);
  EXPECT_EQ(placed.top, 77);
}

}  // namespace
