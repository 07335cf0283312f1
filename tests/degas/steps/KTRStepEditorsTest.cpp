// The degas step editors headless on their templates: the recording steps' checks on OK and Cancel, the
// fields that follow the dialogs' choices, the set-temperature and set-valves buttons.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "degas/steps/KTRScriptSteps.h"
#include "foundation/text/Format.h"
#include "platform/resources/Resources.h"
#include "scripts/library/ScrDataList.h"
#include "scripts/library/ScrSetValves.h"
#include "scripts/ScriptVariableTable.h"

namespace win = platform::win;

namespace {

// Runs the real dialogs under a scripted user. The data list belongs to the fixture, so use counts
// carry over from one Edit call to the next within a test.
class KTRStepEditorsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
  // Runs the step's editor; the steps act on the dialog in turn, each after the one before.
  bool Edit(CScrAnlStep& step, const std::vector<std::function<void(win::Hwnd)>>& steps, bool registered = false) {
    // The script must be installed before Edit, which returns once the dialog has closed. The last
    // action therefore has to close it, which is why the lists end with Ok or Cancel.
    testsupport::InputScript script;
    for (const auto& action : steps) script.Then(action);
    script.Install();
    return step.Edit(main, true, data, registered);
  }
  void Press(win::Hwnd d, int id) { s.Click(s.GetDlgItem(d, id)); }
  bool Enabled(win::Hwnd d, int id) { return s.IsWindowEnabled(s.GetDlgItem(d, id)); }
  // Sends the command straight to the dialog instead of clicking a button, so it needs no visible
  // or enabled OK control.
  std::function<void(win::Hwnd)> Ok() {
    return [this](win::Hwnd d) { s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0); };
  }
  std::function<void(win::Hwnd)> Cancel() {
    return [this](win::Hwnd d) { s.SendMessage(d, win::WM_COMMAND, win::IDCANCEL, 0); };
  }

  CScrDataList data;
};

TEST_F(KTRStepEditorsTest, RecordStartNeedsAChannelAndRegistersOnOk) {
  CScrKTRRecordStart step;
  bool stillOpen = false;
  EXPECT_TRUE(Edit(step, {[&](win::Hwnd d) {
                            // The refused OK returns here with the dialog still open, so the same
                            // action can go on to choose a channel.
                            s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);  // no channel: refused
                            stillOpen = s.IsWindow(d) && s.IsWindowVisible(d);
                            Press(d, 183);
                          },
                          Ok()}));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(step.m_record.SelectedCodes(), std::vector<uint16_t>{2});
  ASSERT_EQ(data.GetCount(), 1u);
  EXPECT_EQ(data.GetEntries()[0].channels, std::vector<uint16_t>{2});

  // Cancel after clearing: the step and its entry as they were.
  EXPECT_FALSE(Edit(step, {[&](win::Hwnd d) { Press(d, 201); }, Cancel()}, true));
  EXPECT_EQ(step.m_record.SelectedCodes(), std::vector<uint16_t>{2});
  ASSERT_EQ(data.GetCount(), 1u);
  // One use means that the cancelled edit neither dropped the registration nor counted the step
  // twice.
  EXPECT_EQ(data.GetEntries()[0].useCount, 1u);
}

TEST_F(KTRStepEditorsTest, OutgasNameOfAnotherShapeIsRefused) {
  CScrKTRMeasureOutgasLeak first;
  // Both steps keep the default name "Outgas Data", so the second one meets an entry that already
  // has a shape.
  first.RegisterData(data);
  CScrKTRMeasureOutgasLeak second;
  bool refused = false;
  EXPECT_FALSE(Edit(second, {[&](win::Hwnd d) {
                               Press(d, 234);  // the second reading: another shape under "Outgas Data"
                               s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
                               refused = s.IsWindow(d);
                             },
                             Cancel()}));
  EXPECT_TRUE(refused);
  // The refused OK must leave no use behind, or the count would already be 2.
  EXPECT_EQ(data.GetEntries()[0].useCount, 1u);
  // Cancel restored the second step's reading. Its shape now matches the entry, so it shares it
  // and raises the count to 2.
  EXPECT_TRUE(Edit(second, {Ok()}));
  EXPECT_EQ(data.GetEntries()[0].useCount, 2u);
}

TEST_F(KTRStepEditorsTest, FieldsFollowTheChoices) {
  CScrKTRStoreRecording store;
  // The checks sit inside the action because the controls exist only while the dialog is open.
  Edit(store, {[&](win::Hwnd d) {
                 EXPECT_FALSE(Enabled(d, 195));
                 Press(d, 192);
                 EXPECT_TRUE(Enabled(d, 195));
                 EXPECT_FALSE(Enabled(d, 196));
               },
               Cancel()});

  CScrKTRWait wait;
  Edit(wait, {[&](win::Hwnd d) {
                // The minutes field is enabled from the start, since a new wait has type 0.
                EXPECT_TRUE(Enabled(d, 247));
                EXPECT_FALSE(Enabled(d, 279));
                Press(d, 243);  // type 7: a mantle temperature
                EXPECT_FALSE(Enabled(d, 247));
                EXPECT_TRUE(Enabled(d, 270));
                EXPECT_TRUE(Enabled(d, 279));
                EXPECT_FALSE(Enabled(d, 282));
                EXPECT_FALSE(Enabled(d, 265));
              },
              Ok()});
  EXPECT_EQ(wait.m_type, 7);

  CScrKTRSetServo servo;
  Edit(servo, {[&](win::Hwnd d) {
                 EXPECT_FALSE(Enabled(d, 173));
                 Press(d, 285);
                 EXPECT_TRUE(Enabled(d, 173));
                 Press(d, 169);
                 EXPECT_FALSE(Enabled(d, 173));
                 EXPECT_FALSE(Enabled(d, 170));
               },
               Ok()});
  EXPECT_EQ(servo.m_mode, 1);
  // Mode 1 disables the field without clearing the earlier choice, so controlled is still 1 after
  // OK.
  EXPECT_EQ(servo.m_controlled, 1);
}

TEST_F(KTRStepEditorsTest, AllHeatersOffAndAllValvesOpen) {
  CScrKTRSetTemperature temperature;
  // One heater starts switched on, so the zeros checked below prove that the button changed
  // something.
  temperature.m_mantles[2].heaterOn = 1;
  EXPECT_TRUE(Edit(temperature, {[&](win::Hwnd d) {
                                   Press(d, 151);
                                   EXPECT_FALSE(Enabled(d, 112));
                                 },
                                 Ok()}));
  // Builds the expected text from the same resources as the step, so rewording them does not break
  // the test. k runs from 1 as in the displayed text, while the array counts from 0.
  CStr expected = CStr::CStrFromId(8574);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(temperature.m_mantles[static_cast<size_t>(k - 1)].selected, 1);
    EXPECT_EQ(temperature.m_mantles[static_cast<size_t>(k - 1)].heaterOn, 0);
    expected.AppendText(u" ");
    expected.Append(FormatId(8576, k));
  }
  EXPECT_EQ(temperature.GetDescription().ToUtf8(), expected.ToUtf8());

  RegisterKTRScriptSteps();
  // A clone of the registered prototype brings along the valve configuration that a plain CStep
  // would need to be given.
  auto valves = GetScriptVariableTable(NKTRSteps::kVariant).GetStepPrototype(NKTRSteps::kSetValves)->Clone();
  EXPECT_TRUE(Edit(*valves, {[&](win::Hwnd d) { Press(d, 229); }, Ok()}));
  // State 0 means open, for the nine valves of this configuration.
  EXPECT_EQ(dynamic_cast<NScrSetValves::CStep&>(*valves).GetStates(), std::vector<int16_t>(9, 0));
}

}  // namespace
