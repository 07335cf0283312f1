/*
 * Exercises one pass/fail entry of the summary report: its binary record, the rule that its kind
 * decides the typed number of both limits, the texts shown for each kind, and its editor dialog.
 * Reference records come from a Python script, so the C++ reader and writer are not merely tested
 * against each other. The dialog tests queue their steps first and then call RunModal, which runs
 * them against the open dialog. The step that presses OK has to be queued last, and the results
 * are read from the entry and the parent afterwards.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/Meta.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/isotherm/summary/SummaryPassFail.h"
#include "reports/isotherm/summary/SummaryPassFailEditor.h"
#include "ui/editors/EditorBase.h"

namespace win = platform::win;

namespace {

// Runs the fixture script with the version and field values as arguments and turns the hex digits
// it prints into raw bytes. No output gives an empty string, which the caller has to check for.
std::string Entry(const std::vector<std::string>& fields) {
  std::vector<std::string> args{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/pass_fail.py"};
  args.insert(args.end(), fields.begin(), fields.end());
  const std::string hex = testsupport::RunProgram(args).output;
  std::string bytes;
  // Takes two digits at a time, so "0c" becomes one byte of 12. The bound keeps an odd last digit
  // from being read as a pair, and the newline ends the record.
  for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(SummaryPassFail, RecordsInBothVersions) {
  CSummaryPassFail entry;
  entry.m_enabled = 1;
  entry.m_kind = 12;
  entry.m_upperLimitOn = 1;
  entry.m_adsPoreVolumePressure = 0.95;
  entry.m_lowerLimit = DPoreWidth3(20.0);
  entry.m_upperLimit = DPoreWidth3(50.0);
  entry.m_upperFailMessage = CStr(u"too wide");
  std::ostringstream out;
  ASSERT_TRUE(entry.WriteMembers(out));
  // The lower switch and limit come before the upper ones, but the upper message comes before the
  // lower. The 0.3 and the empty last message match members that the test leaves at their
  // defaults.
  const std::string v2 = Entry({"v2", "1", "12", "0", "1", "0.95", "0.3", "20", "50", "too wide", ""});
  ASSERT_FALSE(v2.empty()) << "the fixture writer did not run";
  EXPECT_EQ(out.str(), v2);

  // A version-1 entry: 80-byte messages read whole; the limits take the kind's typed number.
  const std::string upper(80, 'u'), lower = "below the range";
  std::istringstream v1(Entry({"v1", "1", "7", "1", "1", "0.9", "0.98", "0.1", "0.5", upper, lower}));
  CSummaryPassFail read;
  ASSERT_TRUE(read.ReadMembers(v1));
  EXPECT_EQ(read.GetKind(), EPassFailType::SinglePointAdsPoreVolume);
  EXPECT_EQ(read.m_desPoreVolumePressure, 0.98);
  EXPECT_EQ(read.m_upperFailMessage.ToUtf8(), upper);
  EXPECT_EQ(read.m_lowerFailMessage.ToUtf8(), lower);
  // Compares addresses, not contents: a typed number is identified by the one definition object
  // its class hands out.
  EXPECT_EQ(read.m_lowerLimit.GetDefinitionPtr(), &DPoreVolume::Definition());
  EXPECT_EQ(read.m_upperLimit.GetValue(), 0.5);
  // Nothing may be left over, since a record read short would put whatever follows it in a stream
  // out of step.
  EXPECT_TRUE(v1.peek() == std::char_traits<char>::eof());
  std::ostringstream again;
  ASSERT_TRUE(read.WriteMembers(again));
  // The first byte is the version. An entry read from version 1 is written back as version 2.
  EXPECT_EQ(again.str()[0], '\x02');

  // Kind 12 gives pore widths whatever the limits held; a cut record fails.
  std::istringstream width(v2);
  ASSERT_TRUE(read.ReadMembers(width));
  EXPECT_EQ(read.m_upperLimit.GetDefinitionPtr(), &DPoreWidth3::Definition());
  EXPECT_EQ(read.m_upperLimit.GetValue(), 50.0);
  std::istringstream cut(v2.substr(0, 30));
  EXPECT_FALSE(CSummaryPassFail().ReadMembers(cut));
}

TEST(SummaryPassFail, KindsLimitsLabelsAndNames) {
  struct SCase {
    int kind;
    const STypedNumberDef<double>* limit;
    // Text id of the first half of the name; the second half is id 6091 plus the kind. Kind 12
    // thus joins texts 6153 and 6103.
    uint32_t prefix;
  };
  for (const SCase& c : std::vector<SCase>{{0, &DSurfaceArea::Definition(), 6151},
                                           {7, &DPoreVolume::Definition(), 6152},
                                           {12, &DPoreWidth3::Definition(), 6153},
                                           {15, &DNanoparticleSize::Definition(), 10347},
                                           {17, &DPoreVolume::Definition(), 6154},
                                           {19, &DMonolayerCapacity::Definition(), 6155},
                                           {24, &DPoreWidth3::Definition(), 6157},
                                           {26, &DSurfaceArea::Definition(), 6151},
                                           {30, &DPoreWidth3::Definition(), 6153},
                                           {40, &DGeneric::Definition(), 3140}}) {
    // Kind 40 lies outside the known kinds and must still give a generic limit and a name instead
    // of failing.
    CSummaryPassFail entry;
    entry.m_kind = static_cast<uint16_t>(c.kind);
    const TFormattedNumeric<double> limit = GetLimitValueForKind(entry);
    EXPECT_EQ(limit.GetDefinitionPtr(), c.limit) << c.kind;
    EXPECT_EQ(limit.GetValue(), c.limit->defaultValue) << c.kind;
    EXPECT_EQ(GetPassFailKindName(entry), CStr::CStrFromId(c.prefix) + CStr::CStrFromId(6091 + c.kind)) << c.kind;
  }
  // The kind text takes several shapes: a fallback for an unknown kind, a single text, a text with
  // a bracketed addition, and two texts joined by a comma before the brackets.
  EXPECT_EQ(GetPassFailKindText(40), CStr::CStrFromId(3433));
  EXPECT_EQ(GetPassFailKindText(15), CStr::CStrFromId(8796));
  EXPECT_EQ(GetPassFailKindText(2).ToUtf8(),
            CStr::CStrFromId(3627).ToUtf8() + " (" + CStr::CStrFromId(8787).ToUtf8() + ")");
  EXPECT_EQ(GetPassFailKindText(12).ToUtf8(), CStr::CStrFromId(3644).ToUtf8() + ", " + CStr::CStrFromId(3581).ToUtf8() +
                                                  " (" + CStr::CStrFromId(3591).ToUtf8() + ")");

  CSummaryPassFail entry;
  entry.m_kind = 2;
  const NMeta::STypeValue tree = NMeta::DescribeObject(&entry);
  // The members are addressed by position below, so adding or moving one in the description means
  // changing these indexes too.
  ASSERT_EQ(tree.members.size(), 10u);
  EXPECT_EQ(tree.members[1].display, GetPassFailKindText(2));
  EXPECT_EQ(tree.members[8].label.ToUtf8(),
            CStr::CStrFromId(3602).ToUtf8() + " (" + CStr::CStrFromId(3600).ToUtf8() + ")");
}

class SummaryPassFailEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    steps.Install();
  }
  bool Enabled(win::Hwnd dialog, int id) { return s.IsWindowEnabled(s.GetDlgItem(dialog, id)); }
  CStr Text(win::Hwnd dialog, int id) { return CStr(s.GetWindowText(s.GetDlgItem(dialog, id))).Trim(); }
  void PressOk() {
    // Sends the command that the OK button would send, which ends the modal loop. A step queued
    // after it would have no open dialog to work on.
    steps.Then([this](win::Hwnd dialog) { s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0); });
  }
  testsupport::InputScript steps;
  CHVEditorBase parent;
};

TEST_F(SummaryPassFailEditorTest, KindSevenTakesPoreVolumeLimitsAndItsPressureField) {
  CSummaryPassFail entry;
  entry.m_upperLimit = DSurfaceArea(500.0);
  entry.m_lowerLimit = DSurfaceArea(300.0);
  std::vector<bool> enabledBefore, enabledAfter;
  CStr upperUnit;
  // The step runs later, inside RunModal, and writes to these locals by reference, so they must
  // stay in scope until that call returns.
  steps.Then([&](win::Hwnd dialog) {
    enabledBefore = {Enabled(dialog, 11570), Enabled(dialog, 11572)};
    win::button::Click(s.GetDlgItem(dialog, CSummaryPassFailEditor::kFirstKindId + 7));
    enabledAfter = {Enabled(dialog, 11570), Enabled(dialog, 11572), Enabled(dialog, 11558)};
    upperUnit = Text(dialog, 11563);
  });
  PressOk();
  CSummaryPassFailEditor editor(&parent, entry);
  EXPECT_TRUE(editor.RunModal());
  EXPECT_EQ(enabledBefore, (std::vector<bool>{false, false}));
  EXPECT_EQ(enabledAfter, (std::vector<bool>{true, false, false}));  // no upper limit switched on
  EXPECT_EQ(entry.GetKind(), EPassFailType::SinglePointAdsPoreVolume);
  for (const TFormattedNumeric<double>* limit : {&entry.m_upperLimit, &entry.m_lowerLimit}) {
    EXPECT_EQ(limit->GetDefinitionPtr(), &DPoreVolume::Definition());
    // The surface areas 500 and 300 are dropped rather than relabelled as volumes: choosing
    // another kind gives both limits a fresh value.
    EXPECT_EQ(limit->GetValue(), 1.0);
  }
  EXPECT_EQ(upperUnit, DPoreVolume().GetUnitLabel());
  EXPECT_TRUE(parent.IsModified());
}

TEST_F(SummaryPassFailEditorTest, OpensShowingTheStoredLimitsOfItsKind) {
  CSummaryPassFail entry;
  entry.m_kind = 12;
  entry.m_upperLimitOn = 1;
  entry.m_upperLimit = DGeneric(50.0);  // the typed number follows the kind
  entry.m_lowerLimit = DGeneric(20.0);
  CStr upper, lower;
  // Both start as the opposite of what is expected, so the checks fail if the step never runs.
  bool upperEnabled = false, lowerEnabled = true;
  steps.Then([&](win::Hwnd dialog) {
    upper = Text(dialog, 11558);
    lower = Text(dialog, 11559);
    upperEnabled = Enabled(dialog, 11558);
    lowerEnabled = Enabled(dialog, 11559);
  });
  PressOk();
  CSummaryPassFailEditor editor(&parent, entry);
  EXPECT_TRUE(editor.RunModal());
  EXPECT_EQ(upper, DPoreWidth3(50.0).FormatForField().Trim());
  EXPECT_EQ(lower, DPoreWidth3(20.0).FormatForField().Trim());
  EXPECT_TRUE(upperEnabled);
  EXPECT_FALSE(lowerEnabled);
  // Opening an entry retypes the generic limit to the kind's number but keeps its value, unlike
  // choosing a new kind in the dialog.
  EXPECT_EQ(entry.m_upperLimit.GetValue(), 50.0);
  EXPECT_EQ(entry.m_lowerLimit.GetDefinitionPtr(), &DPoreWidth3::Definition());
  EXPECT_FALSE(parent.IsModified());  // nothing changed

  // A kind outside the table opens as kind 0.
  entry.m_kind = 40;
  CSummaryPassFailEditor reset(&parent, entry);
  // The constructor alone resets the kind in the caller's entry; RunModal is not called here.
  EXPECT_EQ(entry.m_kind, 0);
}

}  // namespace
