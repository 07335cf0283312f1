// The calibration wizards on the in-process demonstration analyzer: the scripts against writers of their
// layouts in python, the records of every wizard, the run from the settings step to the completion, the
// question before a running script is stopped, and a run picked up again at start-up.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/calib/CalPortVolumes.h"
#include "instrument/calib/CalPressZero.h"
#include "instrument/calib/CalServo.h"
#include "instrument/calib/CalVolume.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommDataLink.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/ModelRig.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/files/FileManager.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"

namespace calwizard_test {

namespace fs = std::filesystem;
namespace win = platform::win;
using Bytes = std::vector<uint8_t>;
// The fake clock starts from this value and the python fixtures are given the same number, so
// scripts and requests that carry a time can be compared byte for byte on any day.
constexpr int64_t kNow = 1780000000;

// Gives two lower-case digits per byte, high half first, so 0x2F becomes "2f". Comparisons with
// the python output are plain text comparisons, so that output has to use the same case and no
// separators.
std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Inverse of Hex for the fixtures: "0201" gives the bytes 2 and 1. An odd last digit is dropped by
// the loop condition, an empty text gives no bytes, and std::stoi throws on a pair that does not
// start with a hex digit.
Bytes Unhex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Runs the fixture script, whose first argument names the layout wanted and whose other arguments
// are the field values. The exit code is checked with EXPECT because gtest's ASSERT macros need a
// void function; after a failure the output is still returned, so the comparison in the caller
// usually fails too. Trailing line ends are cut, since callers compare the text exactly.
std::string Python(const std::vector<std::string>& args) {
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/cal_wizards.py"};
  command.insert(command.end(), args.begin(), args.end());
  const auto result = testsupport::RunProgram(command);
  EXPECT_EQ(result.exitCode, 0);
  std::string hex = result.output;
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
  return hex;
}

// The program's end of the script channel, keeping every message it sent.
struct SSpyTransport : CScrCommTransport {
  using CScrCommTransport::CScrCommTransport;
  // Message type and payload in the order sent. It is not emptied during a test, so counts add up
  // over several runs, and a test that wants to show that nothing was sent compares with an
  // earlier count.
  std::vector<std::pair<uint8_t, Bytes>> sent;
  // The tests use three types: 3 carries a script, 9 is the stop, and 10 is expected once for a
  // run that has ended, whether it completed or was stopped.
  int Count(uint8_t type) const {
    int n = 0;
    for (const auto& m : sent) n += m.first == type ? 1 : 0;
    return n;
  }
  // Searches from the newest message backwards, so a later message of another type does not hide
  // the script. With no script sent it returns no bytes, which Hex turns into an empty text.
  Bytes LastScript() const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->first == 3) return it->second;
    return {};
  }

 protected:
  // The payload is copied because the pointer belongs to the caller. The base class is still
  // called, so the transport's own handling of a sent message goes on as without the spy.
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override {
    sent.emplace_back(type, Bytes(data, data + size));
    CScrCommTransport::OnMessageSent(type, data, size);
  }
};

// Keeps the logged texts in order, so a test can check both what was logged and that nothing else
// was. The log is given the address of this object, so it has to be removed from the log before it
// goes away.
struct SEvents : NInstLog::CObserver {
  std::vector<CStr> texts;
  void OnNewEntry(const NInstLog::SInstLogEntry& entry, bool) override { texts.push_back(entry.text); }
};

// Joins real wizards to a demonstration analyzer through a real link, with time under the control
// of the fake clock. Script traffic is seen in the spy transport, device requests in the rig,
// popups and message boxes in the fake log's record, and log entries in the observer.
class CalWizardTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CreateFileManager(u"Aldrane K618");
    fs::create_directories(folder.Path() / "Hardware");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the configuration of unit 1 is created below.
    std::ofstream(folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=K9\n";
    fake = InstallFakeLog(record);
    config = std::make_shared<CInstConfigK614>(1);
    log = CInstLog::Create(config);
    log->AddObserver(&events);
    CInstConfigBase::SetCommandMenu(&menu);
    // The link begins with a reset, and the tests start only when that is over. A fatal failure
    // here makes gtest skip the test body, so no wizard is run on a link that never came up.
    ASSERT_TRUE(driver.RunUntil([&] { return !link.IsResetPending(); }, 2000));
  }
  // The log and the configuration class hold plain pointers to the fixture's observer and menu, so
  // both are withdrawn while those members still exist. The operation count is freed because a
  // test may end with an operation still counted.
  void TearDown() override {
    log->RemoveObserver(&events);
    CInstConfigBase::SetCommandMenu(nullptr);
    FreeInstrumentOperationCount();
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Wizards built from this share one configuration, transport and log. That is what lets a second
  // wizard in the same test find the script that a first one left running.
  SCalWizardRefs Refs() { return {config, &script, &source, &statusSource, log, nullptr}; }
  // Pumps the rig first so that waiting requests are delivered, then hands them over and empties
  // the list. Calling it and ignoring the result sets a fresh start: the next call returns just
  // what was sent in between.
  std::vector<std::pair<int, Bytes>> Requests() {
    rig.Pump();
    auto got = rig.requests.got;
    rig.requests.got.clear();
    return got;
  }
  // The popups shown so far.
  int Popups(const CStr& text) const {
    // Counts exact matches of the whole text, so a test can tell a completion reported once from
    // one reported twice.
    int n = 0;
    for (const auto& item : record->added) n += item.text == text ? 1 : 0;
    return n;
  }
  // State 0 means that no script is running and 1 that one is. The limit ends the wait if the
  // state does not come, and callers assert on the result.
  bool RunToState(uint8_t state) {
    return driver.RunUntil([&] { return script.GetRunState() == state; }, 20000);
  }

  platform::clock::FakeClock clock{1000, kNow};
  testsupport::TempFolder folder{"calwizard"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<SFakeLogRecord> record;
  CFakeLogUI* fake = nullptr;
  std::shared_ptr<CInstConfigK614> config;
  std::shared_ptr<CInstLog> log;
  SEvents events;
  CHVMenu menu;
  // The order of these members matters: the link takes the address of the demo analyzer and the
  // transport takes the address of the link. Members are built in order of declaration and
  // destroyed in reverse, so each one outlives its user.
  CDemoPhysicalK614 demo;
  CCommDataLink link{&demo};
  SSpyTransport script{&link};
  testsupport::LinkDriver driver{clock, nullptr};
  modeltest::SDeviceRig rig;
  // Both sources below are handed the address of these bytes, so the vector must be declared
  // before them and must not be resized. It stays all zero unless a test fills it.
  Bytes status = Bytes(NAnalyzer::kStatusSize, 0);
  CManualSrc source{&rig.device, status.data()};
  CStatusSrc statusSource{status.data(), &rig.device, config};
};

// A records block of one value per record (channels 0: records without a value).
Bytes RecordsBlock(const std::vector<float>& values, uint16_t channels = 1) {
  // The layout is a 12-byte header with the channel count at offset 2 and the record count at
  // offset 8, then records of 4 bytes plus 4 per channel. One value on one channel gives 12 + 8 =
  // 20 bytes. With 0 channels the values themselves are not written; only their number counts.
  Bytes b(12, 0);
  NAnalyzer::Put16(b.data() + 2, channels);
  NAnalyzer::Put16(b.data() + 8, static_cast<uint16_t>(values.size()));
  for (float v : values) {
    Bytes record(4u * (channels + 1u), 0);
    if (channels > 0) NAnalyzer::PutF32(record.data() + 4, v);
    b.insert(b.end(), record.begin(), record.end());
  }
  return b;
}

// Splits on white space and stops at the first word that is not a number, so callers check the
// size before they index the result.
std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// Follows one run through the phases: 0 is idle, 1 the settings step and 2 the running script.
// Showing the frame begins the wizard and marks the configuration busy, and button 0 starts the
// run.
TEST_F(CalWizardTest, PressureZeroOnlyPoRunsToItsCompletionOnce) {
  CCalPressZero zero(config, Refs());
  auto* wizard = static_cast<CCalPressZeroWizard*>(zero.GetCalWizard());
  EXPECT_EQ(0u, wizard->GetPhase());
  zero.ShowFrame();
  ASSERT_NE(nullptr, zero.GetFrame());
  EXPECT_EQ(1u, wizard->GetPhase());
  EXPECT_NE(0, config->GetBusyWord());
  EXPECT_EQ(0, wizard->GetButtonVisible(1));
  EXPECT_EQ(0, wizard->GetButtonVisible(2));
  EXPECT_EQ(CStr::CStrFromId(2030), wizard->GetButtonCaption(0));
  for (int i = 0; i < 6; ++i) wizard->Selection(i) = i == 4 ? 1 : 0;
  wizard->OnButton(0);
  EXPECT_EQ(2u, wizard->GetPhase());
  EXPECT_EQ(0, wizard->GetButtonEnabled(0));
  EXPECT_TRUE(IsInstrumentOperationActive());
  ASSERT_TRUE(RunToState(0));
  // The fixture's flags are not in the order of the selections: selection 4, the one switched on
  // here, is the third flag, and selection 5, the low-pressure transducer, is the second.
  EXPECT_EQ(Python({"zero_script", "0", "0", "1", "0", "0", "0", std::to_string(kNow)}), Hex(script.LastScript()));
  const CStr done = FormatId(CCalPressZeroWizard::kTextDone, config->GetDisplayName());
  EXPECT_EQ(1, Popups(done));
  EXPECT_EQ(std::vector<CStr>{done}, events.texts);
  EXPECT_EQ(1, script.Count(10));
  EXPECT_EQ(0, script.Count(9));
  EXPECT_EQ(0u, wizard->GetPhase());
  EXPECT_EQ(0, config->GetBusyWord());
  EXPECT_FALSE(IsInstrumentOperationActive());
  // The phase is back at 0 as soon as the run has ended, but the window goes later, so the link is
  // driven a little further before the frame is checked.
  driver.Run(200);
  EXPECT_EQ(nullptr, zero.GetFrame());  // the wizard closed its window
}

TEST_F(CalWizardTest, TheScriptsCarryTheSelectionsAndTheNitrogenInlet) {
  config->SetLowPressureTransducer(false);
  {
    // Without the low-pressure transducer its byte stays 0 whatever the flag.
    CCalPressZero zero(config, Refs());
    auto* wizard = static_cast<CCalPressZeroWizard*>(zero.GetCalWizard());
    zero.ShowFrame();
    for (int i = 0; i < 6; ++i) wizard->Selection(i) = 1;
    wizard->OnButton(0);
    ASSERT_TRUE(RunToState(0));
    EXPECT_EQ(Python({"zero_script", "1", "0", "1", "1", "1", "1", std::to_string(kNow)}), Hex(script.LastScript()));
  }
  // The inlet whose gas is nitrogen decides the valve byte: 9 for the second inlet and 14 for the
  // third. The lower-case "n2" shows that the case of the name does not matter.
  const struct {
    const char16_t* gas2;
    const char16_t* gas3;
    std::string valve;
  } cases[] = {{u"N2", u"", "9"}, {u"", u"n2", "14"}};
  for (const auto& c : cases) {
    config->SetGasNames(CStr(), CStr(c.gas2), CStr(c.gas3));
    {
      CCalMatchXDucer match(config, Refs());
      auto* wizard = static_cast<CCalMatchXDucerWizard*>(match.GetCalWizard());
      match.ShowFrame();
      // Just one selection is cleared, so the single 0 among the four expected flags must be this
      // one. It stands third, so here too the fixture's order differs from the numbering of the
      // selections.
      wizard->Selection(2) = 0;
      wizard->OnButton(0);
      ASSERT_TRUE(RunToState(0));
      EXPECT_EQ(Python({"match_script", "1", "1", "0", "1", std::to_string(kNow), c.valve}), Hex(script.LastScript()));
    }
    {
      CCalServo servo(config, Refs());
      servo.ShowFrame();
      servo.GetCalWizard()->OnButton(0);
      ASSERT_TRUE(RunToState(0));
      EXPECT_EQ(Python({"servo_script", std::to_string(kNow), c.valve}), Hex(script.LastScript()));
    }
  }
  // No nitrogen inlet: the message box, no run, still the settings step.
  config->SetGasNames(CStr(u"Ar"), CStr(), CStr());
  // Earlier runs in this test have already sent scripts, so the check below is that this number
  // does not grow.
  const int scripts = script.Count(3);
  CCalServo servo(config, Refs());
  servo.ShowFrame();
  servo.GetCalWizard()->OnButton(0);
  driver.Run(500);
  EXPECT_EQ(scripts, script.Count(3));
  EXPECT_EQ(1u, servo.GetCalWizard()->GetPhase());
  ASSERT_FALSE(record->boxes.empty());
  EXPECT_EQ(CStr::CStrFromId(CCalWizardBase::kTextNoNitrogen), record->boxes.back().text);
  // Button 3 in the settings step ends the wizard at once; there is no running script to ask
  // about.
  servo.GetCalWizard()->OnButton(3);
  EXPECT_EQ(0u, servo.GetCalWizard()->GetPhase());
  EXPECT_EQ(0, config->GetBusyWord());
}

// Each record is made by python, read by its wizard and written again, and the bytes must be the
// same. A field that is read into the wrong place or lost shows up as a difference, unless the
// writer makes the same mistake in reverse; the selections checked after the loop guard against
// that.
TEST_F(CalWizardTest, RecordsRoundTripAgainstTheirLayouts) {
  CCalPressZero zero(config, Refs());
  auto* z = static_cast<CCalPressZeroWizard*>(zero.GetCalWizard());
  CCalMatchXDucer match(config, Refs());
  auto* m = static_cast<CCalMatchXDucerWizard*>(match.GetCalWizard());
  CCalServo servo(config, Refs());
  CCalWizardBase* sv = servo.GetCalWizard();
  CCalPortVolumes ports(config, Refs());
  const struct {
    CCalWizardBase* wizard;
    // The first value after the layout's name is the phase, so all four wizards must report phase
    // 2 after reading. The flags are mixed so that an exchange of unequal neighbours is noticed.
    std::vector<std::string> fixture;
  } cases[] = {
      {z, {"zero_record", "2", "1", "0", "1", "0", "1", "0"}},
      {m, {"match_record", "2", "0", "1", "1", "0"}},
      {sv, {"servo_record", "2"}},
      {ports.GetCalWizard(), {"port_record", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture[0]);
    const Bytes bytes = Unhex(Python(c.fixture));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(c.wizard->Read(in));
    EXPECT_EQ(2u, c.wizard->GetPhase());
    std::ostringstream out;
    ASSERT_TRUE(c.wizard->Write(out));
    const std::string written = out.str();
    EXPECT_EQ(Hex(bytes), Hex(Bytes(written.begin(), written.end())));
  }
  EXPECT_EQ(0, z->Selection(1));
  EXPECT_EQ(1, m->Selection(2));
  // A short record is refused.
  std::istringstream shortRecord(std::string("\x02\x01", 2));
  // Two bytes are enough for a start but not for the whole record, so Read has to report failure
  // rather than accept a partly filled one.
  EXPECT_FALSE(m->Read(shortRecord));
  // Defaults: transducer 5 only with the low-pressure transducer.
  for (bool low : {false, true}) {
    config->SetLowPressureTransducer(low);
    z->SetDefaults();
    EXPECT_EQ(low ? 1 : 0, z->Selection(5));
    EXPECT_EQ(1, z->Selection(4));
  }
}

TEST_F(CalWizardTest, CancelAsksFirstAndStopsOnlyOnceConfirmed) {
  CCalServo servo(config, Refs());
  CCalWizardBase* wizard = servo.GetCalWizard();
  // Without a nitrogen inlet the servo wizard shows a message box and sends no script. Setting the
  // names after the wizard is made is early enough, since the inlet is looked up when the run
  // starts.
  config->SetGasNames(CStr(u"N2"), CStr(), CStr());
  servo.ShowFrame();
  demo.GetAnalyzer().GetScriptChannel().SetWaiting(true);  // the script stays running
  wizard->OnButton(0);
  ASSERT_TRUE(RunToState(1));
  wizard->OnButton(3);
  driver.Run(300);
  ASSERT_NE(nullptr, wizard->GetCancelConfirmation());
  EXPECT_TRUE(wizard->GetCancelConfirmation()->IsQuestionOpen());
  // Asking must not stop anything by itself: the stop message may go out only after the answer.
  EXPECT_EQ(0, script.Count(9));
  wizard->OnButton(3);  // the question is open already: nothing more
  EXPECT_EQ(0, script.Count(9));
  // Yes: the stop goes out, the cancel text is logged; the stopped run ends without a completion.
  const win::Hwnd yes = s.GetDlgItem(wizard->GetCancelConfirmation()->GetQuestionWindow(), 1);
  ASSERT_NE(win::kNoWindow, yes);
  s.Click(yes);
  s.DispatchPending();
  // Handling the click may already have removed the confirmation, so either a missing object or a
  // confirmed one is accepted.
  EXPECT_TRUE(wizard->GetCancelConfirmation() == nullptr || wizard->GetCancelConfirmation()->IsConfirmed());
  driver.Run(300);
  EXPECT_EQ(1, script.Count(9));
  EXPECT_EQ(std::vector<CStr>{CStr::CStrFromId(CCalServoWizard::kCancelText)}, events.texts);
  // The demonstration analyzer was holding the script open; releasing it lets the stopped run
  // reach state 0, where the wizard's ending can be checked.
  demo.GetAnalyzer().GetScriptChannel().SetWaiting(false);
  ASSERT_TRUE(RunToState(0));
  driver.Run(300);
  EXPECT_EQ(0, Popups(FormatId(CCalServoWizard::kTextDone, config->GetDisplayName())));
  // A stopped run gets the same single closing message as a completed one; what is missing is the
  // completion popup.
  EXPECT_EQ(1, script.Count(10));
  EXPECT_EQ(0u, wizard->GetPhase());
}

TEST_F(CalWizardTest, ARunningScriptIsPickedUpAtStartUp) {
  config->SetGasNames(CStr(u"N2"), CStr(), CStr());
  demo.GetAnalyzer().GetScriptChannel().SetWaiting(true);
  {
    CCalServo servo(config, Refs());
    servo.ShowFrame();
    servo.GetCalWizard()->OnButton(0);
    ASSERT_TRUE(RunToState(1));
    // The operation count and the busy mark live outside the wizard, so they are cleared by hand
    // to look as they do in a program that has just started. The script itself keeps running in
    // the demo analyzer.
    FreeInstrumentOperationCount();
    while (config->GetBusyWord() != 0) config->EndBusy();
  }
  // The program comes up again while the analyzer still runs the script.
  CCalServo servo(config, Refs());
  CCalWizardBase* wizard = servo.GetCalWizard();
  // No call to ShowFrame comes before this: the constructor alone finds the run, takes the running
  // phase, marks the unit busy and opens the window.
  EXPECT_EQ(2u, wizard->GetPhase());
  EXPECT_NE(0, config->GetBusyWord());
  EXPECT_EQ(0, wizard->GetButtonEnabled(0));
  EXPECT_TRUE(IsInstrumentOperationActive());
  EXPECT_NE(nullptr, servo.GetFrame());                 // the window opened by itself
  EXPECT_NE(nullptr, wizard->GetCancelConfirmation());  // one press does not stop the run
  demo.GetAnalyzer().GetScriptChannel().SetWaiting(false);
  ASSERT_TRUE(RunToState(0));
  EXPECT_EQ(1, Popups(FormatId(CCalServoWizard::kTextDone, config->GetDisplayName())));
  EXPECT_EQ(0u, wizard->GetPhase());
}

// A stored phase of 2 is not enough to resume. The record says that a run was on, but the channel
// is in state 0, so the new wizard starts idle, with no window and no busy mark; otherwise the
// unit would wait for an end that cannot come.
TEST_F(CalWizardTest, AStoredRunningPhaseWithNoScriptBecomesIdle) {
  {
    CCalPressZero zero(config, Refs());
    auto* wizard = static_cast<CCalPressZeroWizard*>(zero.GetCalWizard());
    const Bytes bytes = Unhex(Python({"zero_record", "2", "1", "1", "1", "1", "1", "0"}));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(wizard->Read(in));
    ASSERT_TRUE(wizard->SaveRecord());
  }
  ASSERT_EQ(0, script.GetRunState());
  CCalPressZero zero(config, Refs());
  EXPECT_EQ(0u, zero.GetCalWizard()->GetPhase());
  EXPECT_EQ(nullptr, zero.GetFrame());
  EXPECT_EQ(0, config->GetBusyWord());
}

// The unit's diagnostics data holds the settings file for the whole session and the unit makes all its
// calibrations at once: every wizard's record is still saved, and read back, beside the others.
TEST_F(CalWizardTest, RecordsAreSavedBesideTheDiagnosticsAndEachOther) {
  CDiagDataK618 diag(config, nullptr);
  ASSERT_TRUE(diag.IsLoaded());
  const auto load = [&](CCalWizardBase* wizard, const std::vector<std::string>& fixture) {
    const Bytes bytes = Unhex(Python(fixture));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return wizard->Read(in);
  };
  {
    CCalPressZero zero(config, Refs());
    CCalMatchXDucer match(config, Refs());
    CCalServo servo(config, Refs());
    CCalPortVolumes ports(config, Refs());
    CCalVolume volume(config, Refs());
    // All flags are 0 because the defaults are not: selection 4 of the zero wizard is 1 by
    // default. Zeros read back later can therefore come only from the saved record.
    ASSERT_TRUE(load(zero.GetCalWizard(), {"zero_record", "2", "0", "0", "0", "0", "0", "0"}));
    ASSERT_TRUE(load(match.GetCalWizard(), {"match_record", "2", "0", "0", "0", "0"}));
    // The five wizards exist together before the first one saves, so a save that wrote back an
    // older view of the file would wipe out the records saved before it.
    for (CCalWizardBase* wizard :
         {zero.GetCalWizard(), match.GetCalWizard(), servo.GetCalWizard(), ports.GetCalWizard(), volume.GetCalWizard()})
      EXPECT_TRUE(wizard->SaveRecord());
  }
  CCalPressZero zero(config, Refs());
  CCalMatchXDucer match(config, Refs());
  auto* z = static_cast<CCalPressZeroWizard*>(zero.GetCalWizard());
  auto* m = static_cast<CCalMatchXDucerWizard*>(match.GetCalWizard());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0, z->Selection(i)) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(0, m->Selection(i)) << i;
  // The diagnostics data was loaded before any of these records was saved, and it must still be
  // able to save itself afterwards.
  EXPECT_TRUE(diag.SaveAsFile(CFileSpec()));
}

TEST_F(CalWizardTest, DemoPortVolumesGiveTheMeansAndDeviationsOfPythonAndWriteThem) {
  CCalPortVolumes ports(config, Refs());
  auto* wizard = static_cast<CCalPortVolumesWizard*>(ports.GetCalWizard());
  ports.ShowFrame();
  ASSERT_EQ(1u, wizard->GetPhase());
  wizard->OnButton(0);  // no nitrogen inlet: sent all the same, valve byte 0
  EXPECT_EQ(2u, wizard->GetPhase());
  // Unlike the other runs so far, this one does not finish in phase 0. It stops at the results,
  // and button 0 then writes them to the analyzer.
  ASSERT_TRUE(driver.RunUntil([&] { return wizard->GetPhase() == CCalPortVolumesWizard::kResultsPhase; }, 30000));
  EXPECT_EQ(Python({"port_script", "0"}), Hex(script.LastScript()));
  EXPECT_EQ(1, script.Count(10));
  // The instrument operation ends with the script, while the busy mark stays until the results are
  // written or dropped.
  EXPECT_FALSE(IsInstrumentOperationActive());
  EXPECT_EQ(CStr::CStrFromId(CCalPortVolumesWizard::kTextWrite), wizard->GetButtonCaption(0));
  const std::vector<double> expected = Numbers(Python({"port_stats"}));
  ASSERT_EQ(6u, expected.size());
  for (int p = 0; p < 3; ++p) {
    // The fixture gives six numbers, the means of the three ports first and then their deviations,
    // so port p has its mean at p and its deviation at 3 + p.
    EXPECT_NEAR(expected[static_cast<size_t>(p)], wizard->GetMean(p), 1e-12) << p;
    EXPECT_NEAR(expected[static_cast<size_t>(3 + p)], wizard->GetDeviation(p), 1e-9) << p;
  }
  EXPECT_NEAR(1.0002, wizard->GetMean(0), 1e-6);
  EXPECT_NEAR(0.000163, wizard->GetDeviation(0), 1e-6);
  // Drops the requests made during the run, so that the write is the only one counted below.
  Requests();
  wizard->OnButton(0);
  const auto sent = Requests();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(12, sent[0].first);
  EXPECT_EQ(Python({"port_request12", std::to_string(kNow)}), Hex(sent[0].second));
  EXPECT_EQ(1, Popups(FormatId(CCalPortVolumesWizard::kTextDone, config->GetDisplayName())));
  EXPECT_EQ(0u, wizard->GetPhase());
  EXPECT_EQ(0, config->GetBusyWord());
}

TEST_F(CalWizardTest, PortVolumeRecordsFillPortsThenRuns) {
  CCalPortVolumes ports(config, Refs());
  auto* wizard = static_cast<CCalPortVolumesWizard*>(ports.GetCalWizard());
  // Values come port by port within a run, so port 0 has 0.51, 0.50 and 0.52, port 1 has 0.52
  // three times, and port 2 has 0.53, 0.54 and 0.52.
  const std::vector<float> nine{0.51f, 0.52f, 0.53f, 0.50f, 0.52f, 0.54f, 0.52f, 0.52f, 0.52f};
  const struct {
    std::vector<float> values;
    uint32_t ports;
    int run;
  } cases[] = {
      {{0.51f, 0.52f, 0.53f, 0.50f}, 3, 2},
      {{0.51f}, 1, 1},
      {nine, 3, 3},
  };
  for (const auto& c : cases) {
    ports.ShowFrame();  // Begin: nothing measured yet
    const Bytes block = RecordsBlock(c.values);
    wizard->OnRecords(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_EQ(c.ports, wizard->GetPortsWithValues());
    EXPECT_EQ(c.run, wizard->GetRunShown());
    wizard->OnButton(3);
    driver.Run(100);  // the window closes
  }
  // Nine values and a tenth that is ignored.
  std::vector<float> ten = nine;
  ten.push_back(9.0f);
  const Bytes block = RecordsBlock(ten);
  wizard->OnRecords(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_NEAR(0.51, wizard->GetMean(0), 1e-7);
  // The deviation divides by the number of runs, not by one less: the differences from 0.51 are 0,
  // -0.01 and 0.01, and the root of 0.0002 / 3 is 0.008165.
  EXPECT_NEAR(0.008165, wizard->GetDeviation(0), 1e-6);
  EXPECT_NEAR(0.0, wizard->GetDeviation(1), 1e-7);
  EXPECT_NEAR(0.53, wizard->GetMean(2), 1e-7);
  EXPECT_FLOAT_EQ(0.52f, static_cast<float>(wizard->GetValue(2, 2)));
  // Records without a value change nothing and are logged.
  const Bytes empty = RecordsBlock({1.0f, 2.0f}, 0);
  wizard->OnRecords(empty.data(), static_cast<uint32_t>(empty.size()));
  EXPECT_NEAR(0.51, wizard->GetMean(0), 1e-7);
  EXPECT_EQ(1u, events.texts.size());
}

TEST_F(CalWizardTest, PortVolumesWithoutValuesWriteNothing) {
  CCalPortVolumes ports(config, Refs());
  auto* wizard = static_cast<CCalPortVolumesWizard*>(ports.GetCalWizard());
  ports.ShowFrame();
  // With nothing measured the write is refused as a whole, so no request with empty volumes
  // reaches the analyzer.
  EXPECT_FALSE(wizard->WriteResults());
  EXPECT_TRUE(Requests().empty());
  // One port measured: the others send the analyzer's present volumes (none here: 0).
  const Bytes block = RecordsBlock({0.75f});
  wizard->OnRecords(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_TRUE(wizard->WriteResults());
  const auto sent = Requests();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(0.75f, NAnalyzer::GetF32(sent[0].second.data()));
  EXPECT_EQ(0.0f, NAnalyzer::GetF32(sent[0].second.data() + 4));
}

// Records of two values per record.
Bytes VolumeBlock(const std::vector<std::pair<float, float>>& values) {
  // Same header as RecordsBlock but with two channels, so a record is 12 bytes: 4 leading bytes,
  // the system volume at offset 4 and the low one at offset 8. Three runs give 12 + 36 = 48 bytes.
  Bytes b(12, 0);
  NAnalyzer::Put16(b.data() + 2, 2);
  NAnalyzer::Put16(b.data() + 8, static_cast<uint16_t>(values.size()));
  for (const auto& v : values) {
    Bytes record(12, 0);
    NAnalyzer::PutF32(record.data() + 4, v.first);
    NAnalyzer::PutF32(record.data() + 8, v.second);
    b.insert(b.end(), record.begin(), record.end());
  }
  return b;
}

TEST_F(CalWizardTest, DemoVolumesMeasureThreeRunsAndWriteTheMeanOfTheLastTwo) {
  config->SetGasNames(CStr(u"N2"), CStr(), CStr());
  config->SetLowPressureTransducer(true);
  CCalVolume volume(config, Refs());
  auto* wizard = static_cast<CCalVolumeWizard*>(volume.GetCalWizard());
  volume.ShowFrame();
  ASSERT_EQ(1u, wizard->GetPhase());
  // For a measured type, button 0 leads first to the conditions step and only from there starts
  // the script.
  wizard->Type() = CCalVolumeWizard::kLastRun;
  wizard->OnButton(0);
  ASSERT_EQ(CCalVolumeWizard::kConditionsPhase, wizard->GetPhase());
  wizard->Reference().SetValue(15);
  wizard->RepeatCount() = 3;
  wizard->OnButton(0);
  ASSERT_EQ(CCalVolumeWizard::kRunningPhase, wizard->GetPhase());
  ASSERT_TRUE(driver.RunUntil([&] { return wizard->GetPhase() == CCalVolumeWizard::kResultsPhase; }, 30000));
  EXPECT_EQ(Python({"volume_script", "3", "8", "15", "0"}), Hex(script.LastScript()));
  EXPECT_EQ(3, wizard->GetRecordCount());
  EXPECT_DOUBLE_EQ(17, wizard->GetLastSystem());
  EXPECT_DOUBLE_EQ(9.5, wizard->GetLastLow());
  EXPECT_DOUBLE_EQ(16, wizard->GetMeanSystem());
  EXPECT_DOUBLE_EQ(8.5, wizard->GetMeanLow());
  // The demo's system volumes are 15, 16 and 17. Their squared differences from 16 add up to 2,
  // and the root of 2 / 3 is 0.816497, so this deviation also divides by the number of runs.
  EXPECT_NEAR(0.816497, wizard->GetDeviationSystem(), 1e-6);
  // The mean of the last two runs.
  wizard->RepeatCount() = 2;
  // With true the statistics keep to the latest runs, as many as the repeat count: 16 and 17 give
  // 16.5, and the low volumes 8.5 and 9.5 give the 9.0 written below.
  wizard->ComputeStatistics(true);
  EXPECT_DOUBLE_EQ(16.5, wizard->GetMeanSystem());
  Requests();
  // The type is read when the results are written, so changing it here makes button 0 send the
  // means instead of the last run.
  wizard->Type() = CCalVolumeWizard::kMeanOfRuns;
  wizard->OnButton(0);
  const auto sent = Requests();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(13, sent[0].first);
  EXPECT_EQ(16.5f, NAnalyzer::GetF32(sent[0].second.data()));
  EXPECT_EQ(9.0f, NAnalyzer::GetF32(sent[0].second.data() + 4));
  EXPECT_EQ(15.0f, NAnalyzer::GetF32(sent[0].second.data() + 8));
  EXPECT_EQ(1, Popups(FormatId(CCalVolumeWizard::kTextDone, config->GetDisplayName())));
  EXPECT_EQ(0u, wizard->GetPhase());
}

TEST_F(CalWizardTest, VolumeStatisticsKeepToTheNineStoredRuns) {
  config->SetLowPressureTransducer(false);
  CCalVolume volume(config, Refs());
  auto* wizard = static_cast<CCalVolumeWizard*>(volume.GetCalWizard());
  std::vector<std::pair<float, float>> twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back(static_cast<float>(10 + i), 1.0f);
  const Bytes block = VolumeBlock(twelve);
  wizard->OnRecords(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(12, wizard->GetRecordCount());
  // The last volume is kept apart from the stored runs: the twelfth record gives 21 here although
  // the means below stop at 18.
  EXPECT_DOUBLE_EQ(21, wizard->GetLastSystem());
  EXPECT_DOUBLE_EQ(14, wizard->GetMeanSystem());  // the nine stored: 10 to 18
  EXPECT_DOUBLE_EQ(0, wizard->GetMeanLow());      // no low-pressure transducer
  wizard->RepeatCount() = 3;
  wizard->ComputeStatistics(true);
  EXPECT_DOUBLE_EQ(17, wizard->GetMeanSystem());  // the last three stored: 16 to 18
  // A record without both volumes changes nothing and is logged.
  const Bytes one = RecordsBlock({5.0f});
  // This block has a single channel, so its record ends before the low volume would begin. It must
  // not be counted as a run.
  wizard->OnRecords(one.data(), static_cast<uint32_t>(one.size()));
  EXPECT_EQ(12, wizard->GetRecordCount());
  EXPECT_EQ(1u, events.texts.size());
}

TEST_F(CalWizardTest, EnteredVolumesStartFromThePresentOnesAndAreWritten) {
  CCalVolume volume(config, Refs());
  auto* wizard = static_cast<CCalVolumeWizard*>(volume.GetCalWizard());
  volume.ShowFrame();
  // Beginning the wizard copies the present volumes into the entry fields, so a user who changes
  // only one of them sends the other unchanged, as the request below shows.
  EXPECT_DOUBLE_EQ(wizard->PresentSystem().GetValue(), wizard->EnteredSystem().GetValue());
  EXPECT_DOUBLE_EQ(wizard->PresentLow().GetValue(), wizard->EnteredLow().GetValue());
  wizard->Type() = CCalVolumeWizard::kEnter;
  wizard->EnteredSystem().SetValue(17.5);
  Requests();
  wizard->OnButton(0);
  const auto sent = Requests();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(13, sent[0].first);
  EXPECT_EQ(17.5f, NAnalyzer::GetF32(sent[0].second.data()));
  EXPECT_EQ(static_cast<float>(wizard->EnteredLow().GetValue()), NAnalyzer::GetF32(sent[0].second.data() + 4));
  // The third number is 0 for entered volumes, whereas the write after a measurement puts the
  // reference there.
  EXPECT_EQ(0.0f, NAnalyzer::GetF32(sent[0].second.data() + 8));
  ASSERT_EQ(1u, events.texts.size());
  EXPECT_NE(-1, events.texts[0].FindText(CStr(u"17.5")));
}

TEST_F(CalWizardTest, AVolumeRunPickedUpAtStartUpAsksForThePortsAsItsWindowOpens) {
  config->SetGasNames(CStr(u"N2"), CStr(), CStr());
  demo.GetAnalyzer().GetScriptChannel().SetWaiting(true);
  {
    CCalVolume volume(config, Refs());
    auto* wizard = static_cast<CCalVolumeWizard*>(volume.GetCalWizard());
    volume.ShowFrame();
    wizard->Type() = CCalVolumeWizard::kLastRun;
    // Two presses are needed: the first goes from the settings to the conditions, the second
    // starts the script.
    wizard->OnButton(0);
    wizard->OnButton(0);
    ASSERT_TRUE(RunToState(1));
    FreeInstrumentOperationCount();
    config->EndBusy();
  }
  // Clears out the requests of the first wizard, so that the one found below must come from the
  // second wizard being created.
  Requests();
  CCalVolume volume(config, Refs());
  EXPECT_EQ(CCalVolumeWizard::kRunningPhase, volume.GetCalWizard()->GetPhase());
  EXPECT_NE(nullptr, volume.GetFrame());
  const auto sent = Requests();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(25, sent[0].first);
  EXPECT_EQ(7, NAnalyzer::Get16(sent[0].second.data()));
}

TEST_F(CalWizardTest, VolumeRecordsOfBothVersions) {
  CCalVolume volume(config, Refs());
  auto* wizard = static_cast<CCalVolumeWizard*>(volume.GetCalWizard());
  // After the version come the volumes and temperatures, then the repeat count 4, the averaging
  // count 2, the phase 3 and the type 2.
  const Bytes v2 = Unhex(Python({"volume_record", "2", "18.5", "7.25", "17", "6", "50", "21.5", "4", "2", "3", "2"}));
  std::istringstream in(std::string(v2.begin(), v2.end()));
  ASSERT_TRUE(wizard->Read(in));
  EXPECT_EQ(3u, wizard->GetPhase());
  EXPECT_EQ(4, wizard->RepeatCount());
  EXPECT_EQ(2, wizard->GetAveragingCount());
  EXPECT_DOUBLE_EQ(21.5, wizard->ReferenceTemperature().GetValue());
  std::ostringstream out;
  ASSERT_TRUE(wizard->Write(out));
  const std::string written = out.str();
  EXPECT_EQ(Hex(v2), Hex(Bytes(written.begin(), written.end())));
  const Bytes v1 = Unhex(Python({"volume_record", "1", "18.5", "7.25", "17", "6", "50", "21.5", "5", "2", "3", "1"}));
  std::istringstream old(std::string(v1.begin(), v1.end()));
  // The older layout is only read; the byte comparison is made for version 2 alone. The wizard
  // still holds the values of the first record, so the changed repeat count and type prove that
  // they were replaced.
  ASSERT_TRUE(wizard->Read(old));
  EXPECT_EQ(5, wizard->RepeatCount());
  EXPECT_EQ(1, wizard->Type());
}

// The command is open while the unit is idle and closed when something else has marked it busy. A
// wizard that is itself under way stays reachable, so its window can be brought back during its
// own run.
TEST_F(CalWizardTest, TheMenuRuleFollowsBusyPhaseAndUser) {
  CCalPressZero zero(config, Refs());
  EXPECT_TRUE(zero.IsCommandEnabled());
  config->BeginBusy();
  EXPECT_FALSE(zero.IsCommandEnabled());
  zero.ShowFrame();  // the wizard's own busy mark: still reachable while its phase is not 0
  EXPECT_TRUE(zero.IsCommandEnabled());
  zero.GetCalWizard()->OnButton(3);  // the end clears the busy mark
  EXPECT_EQ(0, config->GetBusyWord());
  EXPECT_TRUE(zero.IsCommandEnabled());
}

}  // namespace calwizard_test
