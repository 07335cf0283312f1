// The script calibrations of a degas unit from its unit menu: over TCP against the unit's side, the script the
// unit receives is the calibration's one record (struct fixtures), its end is acknowledged, the unit's record is
// asked for again, and the log entry and the message follow; a calibration still running when the program ends
// is taken up again at the next start. On the demonstration unit the monitor shows the manifold pressure and the
// unit's new calibration comes back into the stored record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "degas/calib/CalDataQ41.h"
#include "degas/helpers/KTRTestSupport.h"
#include "degas/link/ManualKTRSrc.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/KTRUnitsFixture.h"
#include "degas/wizards/CalTypeKTR.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/wizard/WizConfMon.h"
#include "instrument/wizard/WizzardButtonView.h"
#include "ui/fields/Menu.h"

namespace caltypektr_test {

namespace win = platform::win;
using ktrunits::CKTRUnitsRig;

// Takes the zero and servo calibrations from their menu command to completion, mostly with a peer
// process playing the unit. A test has the peer report run states, lets the rig's driver handle
// them and reads back what the unit received. The order matters: a report of state 3 or 4 must be
// answered by the acknowledgement, type 10 on channel 28, and only state 0 after it ends the
// monitoring. The demonstration test needs no peer, as that unit runs the script itself. Each
// offset finds its controller and, added to 3100, gives the menu command: 3134 and 3135.
constexpr uint32_t kZeroOffset = 34, kServoOffset = 35;

// Null both when there is no unit and when the controller found is of another type. The lookup is
// made afresh after a restart, because the unit that the earlier controller came from is gone.
CWizConfMon* Calibration(uint32_t offset) {
  CInstrumentSystemQ41* unit = CKTRUnitsRig::Unit(0);
  return unit ? dynamic_cast<CWizConfMon*>(unit->FindController(offset)) : nullptr;
}

// Two lowercase digits a byte, high half first, so 0x1A gives "1a"; expected bytes and the peer's
// events can then be compared as text.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    out += "0123456789abcdef"[b >> 4];
    out += "0123456789abcdef"[b & 15];
  }
  return out;
}

// A run-state report of the unit's script channel (state at byte 4, no blocks).
std::string RunState(int state) {
  // The raw string closes before the state and opens again after it. State 3 gives the hex
  // 0000000003: four zero bytes, then the state.
  return R"({"cmd": "send", "chan": 28, "type": 11, "hex": "00000000)" + Hex({static_cast<uint8_t>(state)}) +
         R"(", "zeros": 23})";
}

// The messages the unit received on a channel, in order, as "type:hex".
std::vector<std::string> Received(const testsupport::PeerProcess& peer, int channel) {
  // Built anew from all events so far, so a message seen once is found again by every later call.
  // Waiting for a message therefore means calling this inside the condition.
  std::vector<std::string> out;
  for (const auto& e : peer.Events("unit_message"))
    if (e.Int("chan") == channel) out.push_back(e.Get("type") + ":" + e.Get("hex"));
  return out;
}

// The whole item must match: "10:" finds only a type 10 message with an empty payload, not one
// that carries data. An absent item gives npos, which the tests also use to prove that nothing was
// sent.
size_t IndexOf(const std::vector<std::string>& list, const std::string& item, size_t from = 0) {
  for (size_t i = from; i < list.size(); ++i)
    if (list[i] == item) return i;
  return std::string::npos;
}

// The fixture names the expected script bytes, logText must stand between two bars in the unit's
// log, and message is the full text shown to the user.
struct SCase {
  uint32_t offset;
  const char* fixture;
  const char* logText;
  const char* message;
};

const SCase kCases[] = {
    {kZeroOffset, "zero_calibration", "Pressure zero calibrated.",
     "The pressure zero calibration of Kestrova 1 (K77) has finished."},
    {kServoOffset, "servo_calibration", "Servo valve calibrated.",
     "The servo valve calibration of Kestrova 1 (K77) has finished."},
};

// One calibration from start to idle, with each state reported separately so that what follows
// from the end of the script and what follows from its removal can be told apart.
void RunCase(const SCase& c) {
  SCOPED_TRACE(c.fixture);
  // The peer is made first because the rig takes its address; being destroyed in reverse order,
  // the rig is gone before the peer.
  testsupport::PeerProcess peer({"--address", "127.0.0.2"}, "tools/degas-peer.py");
  CKTRUnitsRig rig("caltypektr", &peer);
  rig.Settings({{"K77", "127.0.0.2"}});
  ASSERT_TRUE(rig.StartAll());
  CWizConfMon* controller = Calibration(c.offset);
  ASSERT_NE(nullptr, controller);
  EXPECT_EQ(3100 + c.offset, controller->GetCommandId());
  EXPECT_TRUE(rig.menu.GetEventServer().HasBinding(kEventMenuCommand, 3100 + c.offset));
  EXPECT_TRUE(controller->IsCommandEnabled());
  EXPECT_TRUE(controller->OnCommand(3100 + c.offset));
  ASSERT_NE(nullptr, controller->GetFrame());
  CWizConfMonWizard* wizard = controller->GetConfMonWizard();
  ASSERT_EQ(CWizConfMonWizard::kConfiguring, wizard->GetState());
  EXPECT_EQ(1, wizard->GetButtonEnabled(0));

  // Button 0 starts the calibration. The driver then has to run, since the script reaches the unit
  // only as messages are handled.
  wizard->OnButton0();
  rig.driver.Run(300);
  ASSERT_EQ(CWizConfMonWizard::kMonitoring, wizard->GetState());
  EXPECT_TRUE(CKTRUnitsRig::Unit(0)->GetModelConfig()->IsBusy());
  // The two calibrations share the unit's busy state, so while one runs the command of the other
  // is disabled.
  EXPECT_FALSE(Calibration(c.offset == kZeroOffset ? kServoOffset : kZeroOffset)->IsCommandEnabled());
  EXPECT_TRUE(IsInstrumentOperationActive());
  // The script travels as a type 3 message on channel 28, and its payload has to equal the fixture
  // byte for byte.
  const std::vector<std::string> script = Received(peer, 28);
  ASSERT_NE(std::string::npos, IndexOf(script, "3:" + Hex(ktrtest::Fixture("ktr_scripts.py", c.fixture))));

  // State 3 tells that the script has ended. The peer's "done" is awaited so that the report is on
  // its way before the time limit of the next wait starts.
  peer.Command(RunState(3));
  ASSERT_TRUE(peer.WaitFor("done"));
  ASSERT_TRUE(rig.driver.RunUntil([&] { return IndexOf(Received(peer, 28), "10:") != std::string::npos; }, 3000))
      << "the end acknowledged";
  EXPECT_EQ(CWizConfMonWizard::kMonitoring, wizard->GetState()) << "until the unit reports no script";
  // State 0 means that the unit holds no script any more; only this lets the wizard go idle and
  // release the unit.
  peer.Command(RunState(0));
  ASSERT_TRUE(peer.WaitFor("done"));
  ASSERT_TRUE(rig.driver.RunUntil([&] { return wizard->GetState() == CWizConfMonWizard::kIdle; }, 3000));
  // Gives the closing of the window and the request for the unit's record time to go through
  // before they are checked.
  rig.driver.Run(300);
  EXPECT_EQ(nullptr, controller->GetFrame());
  EXPECT_FALSE(CKTRUnitsRig::Unit(0)->GetModelConfig()->IsBusy());
  EXPECT_FALSE(IsInstrumentOperationActive());
  EXPECT_TRUE(rig.Told(c.message));
  EXPECT_NE(std::string::npos, rig.InstLog("K77").find(std::string("|") + c.logText + "|")) << rig.InstLog("K77");
  // The unit's record asked for again with selector 1.
  EXPECT_NE(std::string::npos, IndexOf(Received(peer, 26), "1:01000000"));
}

TEST(CalTypeKTR, TheUnitMenuRunsEachScriptCalibrationOnTheUnit) {
  // Each case runs in its own network namespace with its own loopback, so both peers can use the
  // same address and port without meeting.
  for (const SCase& c : kCases) EXPECT_TRUE(testsupport::RunInNetNamespace([&c] { RunCase(c); }));
}

// A servo calibration running when the program ends; at the next start the unit reports the run state.
CWizConfMonWizard* RestartWhileRunning(testsupport::PeerProcess& peer, CKTRUnitsRig& rig, int stateAtRestart) {
  // Returns the wizard of the second start, or null when a controller is missing. The checks here
  // are EXPECT because the fatal ASSERT forms work only in functions returning void; callers
  // assert on the pointer instead.
  EXPECT_TRUE(rig.StartAll());
  CWizConfMon* controller = Calibration(kServoOffset);
  if (!controller || !controller->OnCommand(3100 + kServoOffset)) return nullptr;
  controller->GetConfMonWizard()->OnButton0();
  // State 2 is a script in progress: the wizard has to be monitoring when the units are shut down,
  // otherwise there would be nothing to take up again.
  peer.Command(RunState(2));
  EXPECT_TRUE(peer.WaitFor("done"));
  rig.driver.Run(300);
  EXPECT_EQ(CWizConfMonWizard::kMonitoring, controller->GetConfMonWizard()->GetState());
  CUnitRegistry::ShutDownAllUnits();
  rig.driver.Run(300);
  // Both program runs take place in one process, so the operation count that would vanish with a
  // real exit is freed by hand.
  FreeInstrumentOperationCount();
  // Set before the second start, so that the unit already gives this state when the program
  // connects: 2 for a script still running, 3 for one that ended meanwhile.
  peer.Command(R"({"cmd": "set", "script_state": )" + std::to_string(stateAtRestart) + "}");
  EXPECT_TRUE(peer.WaitFor("done"));
  // The old unit must be gone before the second start, or the lookups below could find it instead
  // of the new one.
  EXPECT_TRUE(rig.driver.RunUntil([] { return CKTRUnitsRig::Unit(0) == nullptr; }, 3000));
  // The start-up ends with the calibration's operation still counted.
  EXPECT_FALSE(rig.StartAll(20000));
  controller = Calibration(kServoOffset);
  if (!controller) return nullptr;
  EXPECT_NE(nullptr, controller->GetFrame()) << "the window opens by itself";
  EXPECT_EQ(nullptr, Calibration(kZeroOffset)->GetFrame()) << "the other calibration was not running";
  return controller->GetConfMonWizard();
}

TEST(CalTypeKTR, ACalibrationStillRunningIsTakenUpAgainAtTheNextStart) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    testsupport::PeerProcess peer({"--address", "127.0.0.2"}, "tools/degas-peer.py");
    CKTRUnitsRig rig("caltypektr", &peer);
    rig.Settings({{"K77", "127.0.0.2"}});
    CWizConfMonWizard* wizard = RestartWhileRunning(peer, rig, 2);
    ASSERT_TRUE(wizard);
    ASSERT_EQ(CWizConfMonWizard::kMonitoring, wizard->GetState());
    EXPECT_TRUE(CKTRUnitsRig::Unit(0)->GetModelConfig()->IsBusy());

    // Close while it runs asks first (its question stays open); the script is not stopped yet.
    wizard->OnButton3();
    // Time for a stop message, type 9, to arrive if Close had sent one without waiting for the
    // answer.
    rig.driver.Run(200);
    EXPECT_EQ(std::string::npos, IndexOf(Received(peer, 28), "9:"));
    // The question is still unanswered here. The end of the script does not wait for it: the
    // acknowledgement, the message and the return to idle follow as usual.
    peer.Command(RunState(3));
    ASSERT_TRUE(peer.WaitFor("done"));
    ASSERT_TRUE(rig.driver.RunUntil([&] { return IndexOf(Received(peer, 28), "10:") != std::string::npos; }, 3000));
    peer.Command(RunState(0));
    ASSERT_TRUE(peer.WaitFor("done"));
    ASSERT_TRUE(rig.driver.RunUntil([&] { return wizard->GetState() == CWizConfMonWizard::kIdle; }, 3000));
    EXPECT_TRUE(rig.Told("The servo valve calibration of Kestrova 1 (K77) has finished."));
    EXPECT_FALSE(CKTRUnitsRig::Unit(0)->GetModelConfig()->IsBusy());
  }));
}

TEST(CalTypeKTR, ACalibrationThatFinishedWhileTheProgramWasAwayCompletesAtTheNextStart) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    testsupport::PeerProcess peer({"--address", "127.0.0.2"}, "tools/degas-peer.py");
    CKTRUnitsRig rig("caltypektr", &peer);
    rig.Settings({{"K77", "127.0.0.2"}});
    // Restarted with state 3, so the peer sends no further report before the acknowledgement is
    // expected; the state found at the start has to be enough.
    CWizConfMonWizard* wizard = RestartWhileRunning(peer, rig, 3);
    ASSERT_TRUE(wizard);
    // Its end acknowledged at once, with the completion.
    ASSERT_TRUE(rig.driver.RunUntil([&] { return IndexOf(Received(peer, 28), "10:") != std::string::npos; }, 3000));
    EXPECT_TRUE(rig.Told("The servo valve calibration of Kestrova 1 (K77) has finished."));
    // The completion was already told, but the wizard still waits for state 0 before it goes idle
    // and frees the unit.
    peer.Command(RunState(0));
    ASSERT_TRUE(peer.WaitFor("done"));
    ASSERT_TRUE(rig.driver.RunUntil([&] { return wizard->GetState() == CWizConfMonWizard::kIdle; }, 3000));
    EXPECT_FALSE(CKTRUnitsRig::Unit(0)->GetModelConfig()->IsBusy());
  }));
}

TEST(CalTypeKTR, CloseWhileTheScriptRunsAsksThenStopsItWithoutTheCompletion) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    testsupport::PeerProcess peer({"--address", "127.0.0.2"}, "tools/degas-peer.py");
    CKTRUnitsRig rig("caltypektr", &peer);
    rig.Settings({{"K77", "127.0.0.2"}});
    ASSERT_TRUE(rig.StartAll());
    CWizConfMon* controller = Calibration(kZeroOffset);
    ASSERT_TRUE(controller && controller->OnCommand(3100 + kZeroOffset));
    CWizConfMonWizard* wizard = controller->GetConfMonWizard();
    wizard->OnButton0();
    peer.Command(RunState(2));
    ASSERT_TRUE(peer.WaitFor("done"));
    rig.driver.Run(300);
    wizard->OnButton3();
    rig.driver.Run(200);
    // The stop question belongs to the script operation behind the wizard's type. The checks run
    // left to right, so a missing operation or question fails the test before it is used.
    auto* op = dynamic_cast<CWizScriptOpBase*>(controller->GetType().GetOperation());
    ASSERT_TRUE(op && op->GetStopConfirmation() && op->GetStopConfirmation()->IsQuestionOpen());
    EXPECT_EQ("The calibration is still running on Kestrova 1 (K77). Do you want to stop it?",
              op->GetStopConfirmation()->GetQuestion().ToUtf8());
    EXPECT_EQ(std::string::npos, IndexOf(Received(peer, 28), "9:")) << "not before the answer";
    // Answers yes in place of the user; only now does the stop message go to the unit.
    op->GetStopConfirmation()->Confirm();
    ASSERT_TRUE(rig.driver.RunUntil([&] { return IndexOf(Received(peer, 28), "9:") != std::string::npos; }, 3000));
    EXPECT_EQ(CWizConfMonWizard::kMonitoring, wizard->GetState()) << "until the unit has stopped";
    // State 4 is the end after a stop. It is acknowledged with type 10 just like state 3, but
    // neither the message nor the log entry of a completed calibration may follow.
    peer.Command(RunState(4));
    ASSERT_TRUE(peer.WaitFor("done"));
    ASSERT_TRUE(rig.driver.RunUntil([&] { return IndexOf(Received(peer, 28), "10:") != std::string::npos; }, 3000));
    peer.Command(RunState(0));
    ASSERT_TRUE(peer.WaitFor("done"));
    ASSERT_TRUE(rig.driver.RunUntil([&] { return wizard->GetState() == CWizConfMonWizard::kIdle; }, 3000));
    EXPECT_FALSE(rig.Told("The pressure zero calibration of Kestrova 1 (K77) has finished."));
    EXPECT_EQ(std::string::npos, rig.InstLog("K77").find("Pressure zero calibrated."));
    EXPECT_FALSE(CKTRUnitsRig::Unit(0)->GetModelConfig()->IsBusy());
  }));
}

TEST(CalTypeKTR, OnTheDemonstrationUnitTheMonitorShowsTheManifoldPressureAndTheRecordComesBack) {
  CKTRUnitsRig rig("caltypektr");
  rig.Settings({{"DEM1", ""}});
  ASSERT_TRUE(rig.StartAll());
  CInstrumentSystemQ41* unit = CKTRUnitsRig::Unit(0);
  ASSERT_NE(nullptr, unit);
  // A busy port or a unit in use: neither calibration may start.
  CInstConfigQ41& config = *unit->GetModelConfig();
  // One busy port is enough to disable a calibration. It is cleared again before the unit's own
  // busy state is set, so that each check has a single cause.
  config.SetPortBusy(3);
  EXPECT_FALSE(Calibration(kZeroOffset)->IsCommandEnabled());
  config.ClearPortBusy(3);
  config.BeginBusy();
  EXPECT_FALSE(Calibration(kServoOffset)->IsCommandEnabled());
  config.EndBusy();

  // The servo pass can start only if the zero calibration has released the unit, so the order also
  // tests the release.
  for (uint32_t offset : {kZeroOffset, kServoOffset}) {
    SCOPED_TRACE(offset);
    CWizConfMon* controller = Calibration(offset);
    ASSERT_TRUE(controller && controller->IsCommandEnabled());
    ASSERT_TRUE(controller->OnCommand(3100 + offset));
    CWizConfMonWizard* wizard = controller->GetConfMonWizard();
    wizard->OnButton0();
    // Kept short, because the demonstration unit goes on with the script by itself and the monitor
    // has to be seen while it still runs.
    rig.driver.Run(200);
    ASSERT_EQ(CWizConfMonWizard::kMonitoring, wizard->GetState());
    const auto* view = dynamic_cast<const CWizzardView*>(wizard->GetView());
    ASSERT_TRUE(view && view->GetHostedWindow() != win::kNoWindow);
    const win::Hwnd pressure = win::System().GetDlgItem(view->GetHostedWindow(), CCalKTRMonitor::kPressure);
    ASSERT_NE(win::kNoWindow, pressure);
    EXPECT_TRUE(win::System().IsWindowVisible(pressure));
    // Formatted from the status that the unit's source holds now. The driver must not run between
    // this and the reading of the window text, or the pressure could move on.
    DMC1000Torr expected;
    expected.SetValue(unit->GetInstrument()->GetManualSource()->GetStatus().manifoldPressure);
    EXPECT_EQ(expected.FormatWithUnit().ToUtf8(), CStr(win::System().GetWindowText(pressure)).ToUtf8());
    ASSERT_TRUE(rig.driver.RunUntil([&] { return wizard->GetState() == CWizConfMonWizard::kIdle; }, 60000));
    // Idle comes before the unit's record has been read again; the extra time lets it arrive
    // before the next pass or the checks below.
    rig.driver.Run(1000);
  }
  // The unit's record read again: the zero stamped, the servo dated by the unit.
  const SKTRCalRecord& kept = unit->GetCalSystem()->GetRecord().GetRecord();
  EXPECT_NE(0u, kept.pressureZeroTime);
  // All ones would pass the check against zero, so it is ruled out separately.
  EXPECT_NE(0xFFFFFFFFu, kept.pressureZeroTime);
  EXPECT_NE(0u, kept.servoTime);
  EXPECT_TRUE(rig.Told("The servo valve calibration of Kestrova 1 (DEM1) has finished."));
}

}  // namespace caltypektr_test
