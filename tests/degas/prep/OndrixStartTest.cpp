// The start of a preparation run from the unit's command (headless): the start dialog's rows, the sample
// files' states, the degas tables sent, and the status window with its buttons.
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/prep/OndrixChain.h"
#include "degas/prep/OndrixSample.h"
#include "degas/prep/OndrixStart.h"
#include "degas/prep/OndrixStatus.h"
#include "degas/prep/PrepLinkFake.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace win = platform::win;

// Makes COndrixSampleGas objects, the same type Busy() puts on a port, so the runs under test work
// on real sample files whose status and log can be read back.
struct SPrepStartChain : COndrixChain {
  SPrepStartChain() : COndrixChain(4016, 1, 52000, u"127.0.0.1") {}
  std::shared_ptr<COndrixSample> NewSample() override { return std::make_shared<COndrixSampleGas>(); }
};

// Runs a COndrix unit, already identified over the fake link, inside the headless main window. A
// test queues its dialog steps and file chooser first and then calls StartRun() or clicks a
// button. It moves the fake clock so queued frames go out, and reads the result from link.written,
// the sample files and the status window.
class OndrixStartTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::filesystem::create_directories(folder.Path() / "Hardware");
    InstallFakeLog(log);
    CreateFileManager(u"Aldrane K618");
    // The registry is emptied first so that just the gas sample types are in it, whatever an
    // earlier test in the same process registered.
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    InstallOndrixStatusWindow();
    steps.Install();
    unit = std::make_unique<COndrix>(&chain, 4016, 1, 0, Spec("Hardware/OndrixUnit2.OX"));
    // The fake link gives one answer per written frame: the first frame gets the serial number,
    // the second the model. Both must be queued before AttachChannel(), because frames written
    // with an empty queue get no answer here.
    link.answers = {"0123;", "0ID=A:MDL=Q43:;"};
    unit->AttachChannel(&link, true);
    // Fifteen steps of 100 ms, enough for both queries and their replies. The status reply is set
    // after this, once the queued answers are used up.
    RunPrepClock(clock, 1500);
    ASSERT_EQ(unit->GetUnitState(), COndrix::kIdentified);
    // Ports 2 and 4 run the samples of rows 1 and 3.
    link.statusReply = "025 0CIM0:25 0CD0RM0:25 0CIM0:25 0CD0RM0:25 0CIM0:25 0CIM0:;";
  }
  void TearDown() override {
    // The unit goes first: it was given raw pointers to the chain and the link, and its status
    // window belongs to the main window that the base class takes down last. The two hooks cleared
    // next are static and would otherwise carry this test's lambdas into the next one.
    unit.reset();
    COndrix::SetStatusViewMaker(nullptr);
    COndrixStart::SetFileChooser(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }
  CFileSpec Spec(const std::string& name) const { return CFileSpec(CStr::FromUtf8(Path(name))); }
  // Writes a sample file with the given status and lets go of it when the local document ends, so
  // the unit can open it. The ASSERT leaves just this helper; the calling test carries on after a
  // failure.
  void MakeSample(const std::string& name, uint16_t status) {
    CGasAdsSample sample(Spec(name), kHVIEditing);
    sample.SetStatus(status);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  // Opens the file again for reading, so the answer is what was saved and not what a port holds in
  // memory. A file that does not open as a sample document gives 0, which differs from the 2, 8
  // and 32 the tests expect.
  uint16_t StatusOf(const std::string& name) {
    std::unique_ptr<CCoordSubset> opened = NewGasAdsSample(Spec(name), kHVIReading);
    auto* sample = dynamic_cast<CSampleDocument*>(opened.get());
    return sample ? sample->GetStatus() : 0;
  }
  // A port running a sample of its own.
  void Busy(int port, const std::string& name) {
    MakeSample(name, 8);
    auto sample = std::make_shared<COndrixSampleGas>();
    ASSERT_TRUE(sample->AssignFile(Spec(name)));
    unit->GetSamples().SetPortSample(port, sample);
  }
  std::vector<std::string> Frames(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with start position 0 can match at the beginning alone, so this is a prefix test. The
    // order of writing is kept.
    for (const std::string& f : link.written)
      if (f.rfind(prefix, 0) == 0) out.push_back(f);
    return out;
  }
  // Null when no status window is up; the tests use this to tell whether the window has been
  // opened.
  CShowOndrixStatusDlg* View() const { return dynamic_cast<CShowOndrixStatusDlg*>(unit->GetStatusWindow()); }

  // The order of the members matters: the defaults file lies in the folder, and the unit comes
  // last because it is built on the chain, the link and the clock above it.
  testsupport::TempFolder folder{"prepstart"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<SFakeLogRecord> log;
  platform::clock::FakeClock clock{1000, 1767343800};
  testsupport::InputScript steps;
  SPrepStartChain chain;
  CPrepFakeLink link;
  std::unique_ptr<COndrix> unit;
};

}  // namespace

// Rows 1 and 3 are busy, so three files chosen from row 0 must land as a.SMP on 0, b.SMP on 2 and
// c.SMP on 4. The frames, the file states and the window texts are all checked against that
// mapping.
TEST_F(OndrixStartTest, FilesFromTheFirstRowSkipBusyRowsAndStartTheirPorts) {
  Busy(1, "busy1.SMP");
  Busy(3, "busy3.SMP");
  for (const char* n : {"a.SMP", "b.SMP", "c.SMP"}) MakeSample(n, 8);
  // Takes the place of the file dialog and checks the request as well: Browse in row 0 must ask
  // for several files.
  COndrixStart::SetFileChooser([this](int row, bool multiple) {
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(multiple);
    return std::vector<CFileSpec>{Spec("a.SMP"), Spec("b.SMP"), Spec("c.SMP")};
  });
  // Starts with the wrong value, so the check after the run fails if the dialog step was not
  // reached.
  bool okEnabledBefore = true;
  win::Rect shown, over, mainRect;
  // The queued steps run one per turn while StartRun() is still in its dialog. What they see is
  // kept in locals and compared after StartRun() has returned.
  steps.Then([&](win::Hwnd dialog) {
    okEnabledBefore = s.IsWindowEnabled(s.GetDlgItem(dialog, win::IDOK));
    shown = s.GetWindowRect(dialog);
    if (View()) over = s.GetWindowRect(View()->GetOwnerWindow());
    mainRect = s.GetWindowRect(s.GetMainWindow());

    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dialog, COndrixStart::ControlId(1, COndrixStart::kBrowse))));
    EXPECT_NE(CStr(s.GetWindowText(s.GetDlgItem(dialog, COndrixStart::ControlId(3, 2)))).ToUtf8().find("busy3"),
              std::string::npos);
    s.Click(s.GetDlgItem(dialog, COndrixStart::ControlId(0, COndrixStart::kBrowse)));
  });
  steps.Then([&](win::Hwnd dialog) {
    // The files just chosen have filled free rows, which is what enables OK.
    EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(dialog, win::IDOK)));
    s.Click(s.GetDlgItem(dialog, win::IDOK));
  });
  unit->StartRun();
  EXPECT_FALSE(okEnabledBefore);
  // The dialog opened centred over the unit's status window, which was shown first, not over the main window.
  const auto centre = [](const win::Rect& r) { return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  // If both windows had the same centre, the two checks below could not tell which one the dialog
  // was placed over.
  ASSERT_NE(centre(over), centre(mainRect));
  // One pixel is allowed because the centres are halved as integers: edges 0 and 101 give 50 where
  // the middle is 50.5.
  EXPECT_LE(std::abs(centre(shown).first - centre(over).first), 1);
  EXPECT_LE(std::abs(centre(shown).second - centre(over).second), 1);
  RunPrepClock(clock, 14000);
  // The digit after DEG is the port. Exactly one frame per started port also shows that no table
  // was sent twice in these 14 seconds.
  EXPECT_EQ(Frames(";0DEG0").size(), 1u);
  EXPECT_EQ(Frames(";0DEG2").size(), 1u);
  EXPECT_EQ(Frames(";0DEG4").size(), 1u);
  EXPECT_TRUE(Frames(";0DEG1").empty() && Frames(";0DEG3").empty() && Frames(";0DEG5").empty());
  // The files were made with status 8; the start moves them to 32, while the busy port's file
  // below keeps its 8.
  for (const char* n : {"a.SMP", "b.SMP", "c.SMP"}) EXPECT_EQ(StatusOf(n), 32) << n;
  EXPECT_EQ(StatusOf("busy1.SMP"), 8);
  // The canned status reply goes on showing ports 0, 2 and 4 as idle, so their start stays in the
  // sent state instead of clearing.
  for (int p : {0, 2, 4}) EXPECT_EQ(unit->GetStartState(p), COndrix::kStartSent) << p;
  EXPECT_EQ(unit->GetStartState(5), COndrix::kStartNone);
  ASSERT_NE(View(), nullptr);
  // Control ids are a base plus the port counted from 0, so + 2 is the port that received b.SMP.
  EXPECT_NE(View()->GetControlText(CShowOndrixStatusDlg::kSampleText + 2).ToUtf8().find("b.SMP"), std::string::npos);
  EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(View()->GetEditorWindow(), CShowOndrixStatusDlg::kCancelButton + 2)));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(View()->GetEditorWindow(), CShowOndrixStatusDlg::kCancelButton + 5)));
  // The conditions of each started port have their own file beside the unit file.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Hardware/OndrixUnit2-1.DEG"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Hardware/OndrixUnit2.OX"));
}

// Six files for five free rows: the choice is refused as a whole instead of filling the five and
// dropping the sixth.
TEST_F(OndrixStartTest, TooManyFilesAssignNothingAndCancelResetsOnlyFreePorts) {
  Busy(1, "busy1.SMP");
  std::vector<CFileSpec> files;
  for (int i = 0; i < 6; ++i) {
    MakeSample("f" + std::to_string(i) + ".SMP", 8);
    files.push_back(Spec("f" + std::to_string(i) + ".SMP"));
  }
  COndrixStart::SetFileChooser([&](int, bool) { return files; });
  steps.Then(
      [&](win::Hwnd dialog) { s.Click(s.GetDlgItem(dialog, COndrixStart::ControlId(0, COndrixStart::kBrowse))); });
  steps.Then([&](win::Hwnd dialog) {
    // OK is still disabled because no row received a file.
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dialog, win::IDOK)));
    s.Click(s.GetDlgItem(dialog, win::IDCANCEL));
  });
  unit->StartRun();
  bool told = false;
  for (const SMessageItem& m : log->added) told = told || m.text.ToUtf8().find("5 ports are free") != std::string::npos;
  EXPECT_TRUE(told);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StatusOf("f" + std::to_string(i) + ".SMP"), 8);
  for (int p = 0; p < 6; ++p) EXPECT_EQ(unit->GetStartState(p), COndrix::kStartNone) << p;
  // Cancel gives up the free rows alone; the sample already running on port 1 keeps its place.
  EXPECT_TRUE(unit->GetSamples().GetPortSample(1));
  // Time for a wrongly queued table to reach the link, without which the empty frame list would
  // prove little.
  RunPrepClock(clock, 12000);
  EXPECT_TRUE(Frames(";0DEG").empty());
}

TEST_F(OndrixStartTest, StatusWindowButtonsSendAndLogOnlyWhatWentOut) {
  Busy(0, "run.SMP");
  unit->ShowStatusWindow();
  CShowOndrixStatusDlg* view = View();
  ASSERT_NE(view, nullptr);
  double offered = -1;
  // The value comes in as the number the dialog would open with and goes out as the user's choice,
  // so one hook checks the offer and supplies 95.
  CShowOndrixStatusDlg::SetSetPointChooser([&](CShowOndrixStatusDlg&, int, double& value) {
    offered = value;
    value = 95;
    return true;
  });
  const win::Hwnd w = view->GetEditorWindow();
  s.Click(s.GetDlgItem(w, CShowOndrixStatusDlg::kSetPointButton));
  EXPECT_EQ(offered, 20);  // no status yet: the set-point 0 opens at the range's 20
  s.Click(s.GetDlgItem(w, CShowOndrixStatusDlg::kValveButton));
  RunPrepClock(clock, 12000);
  // The first 0 after TMP is the port and 95 is the temperature; the number is not padded to three
  // digits.
  EXPECT_EQ(Frames(";0TMP095;").size(), 1u);
  EXPECT_EQ(Frames(";0VAL0O;").size(), 1u);
  std::unique_ptr<CCoordSubset> opened = NewGasAdsSample(Spec("run.SMP"), kHVIReading);
  auto* sample = dynamic_cast<CSampleDocument*>(opened.get());
  ASSERT_NE(sample, nullptr);
  const size_t logged = sample->GetLogEntries().size();
  // The sample pointer points into this document, so it is not valid again until both are set from
  // the reopened file below.
  opened.reset();
  // Without a channel nothing goes out, and nothing is logged.
  unit->DetachChannel();
  s.Click(s.GetDlgItem(w, CShowOndrixStatusDlg::kSetPointButton));
  s.Click(s.GetDlgItem(w, CShowOndrixStatusDlg::kValveButton));
  opened = NewGasAdsSample(Spec("run.SMP"), kHVIReading);
  sample = dynamic_cast<CSampleDocument*>(opened.get());
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->GetLogEntries().size(), logged);
  // One entry for the set-point and one for the valve at least; without this, two empty logs would
  // also count as equal.
  EXPECT_GE(logged, 2u);
  // The hook captures a local of this test, and TearDown() does not clear it.
  CShowOndrixStatusDlg::SetSetPointChooser(nullptr);
}

TEST_F(OndrixStartTest, SampleThatCannotBeOpenedAgainKeepsItsRunWithOneMessage) {
  MakeSample("ro.SMP", 8);
  COndrixStart::SetFileChooser([this](int, bool) { return std::vector<CFileSpec>{Spec("ro.SMP")}; });
  steps.Then(
      [&](win::Hwnd dialog) { s.Click(s.GetDlgItem(dialog, COndrixStart::ControlId(0, COndrixStart::kBrowse))); });
  steps.Then([&](win::Hwnd dialog) {
    // Taken away by someone else before the run begins: a folder of its name stands in its place.
    std::filesystem::remove(Path("ro.SMP"));
    // With a folder under that name, the sample can neither be opened nor created again when OK
    // starts the run.
    std::filesystem::create_directory(Path("ro.SMP"));
    s.Click(s.GetDlgItem(dialog, win::IDOK));
  });
  unit->StartRun();
  const auto told = [this] {
    return std::count_if(log->added.begin(), log->added.end(),
                         [](const SMessageItem& m) { return m.text.ToUtf8().find("ro.SMP") != std::string::npos; });
  };
  EXPECT_EQ(told(), 1);
  // The unit runs the port: the host keeps following it (no cancel), without writing into the file.
  ASSERT_TRUE(unit->GetSamples().GetPortSample(0));
  // The port keeps its sample object but has no document in it. That object is what tells this run
  // from one the host knows nothing about.
  EXPECT_FALSE(unit->GetSamples().GetPortSample(0)->HasSample());
  EXPECT_EQ(unit->GetStartState(0), COndrix::kStartSent);
  // From here the unit reports port 0 as running and with a message, which the host has to handle
  // without a file to log into.
  link.statusReply = "025 300CD0RMS0 0:25 0CD0RM0:25 0CIM0:25 0CD0RM0:25 0CIM0:25 0CIM0:;";
  RunPrepClock(clock, 14000);
  EXPECT_EQ(Frames(";0DEG0").size(), 1u);
  EXPECT_TRUE(Frames(";0CAN0").empty());
  EXPECT_EQ(told(), 1);
}

// Store() puts the port's sample into the unit file. A second unit built on that file must find it
// again, but shows the window only after its own link has been identified.
TEST_F(OndrixStartTest, StoredPortReopensTheStatusWindowAtTheFirstIdentification) {
  Busy(2, "kept.SMP");
  ASSERT_TRUE(unit->GetSamples().Store());
  // The first unit has to be gone before another one opens the same unit file and the same sample.
  unit.reset();
  unit = std::make_unique<COndrix>(&chain, 4016, 1, 0, Spec("Hardware/OndrixUnit2.OX"));
  EXPECT_EQ(View(), nullptr);
  CPrepFakeLink again;
  again.answers = {"0123;", "0ID=A:MDL=Q43:;"};
  unit->AttachChannel(&again, true);
  RunPrepClock(clock, 1500);
  ASSERT_NE(View(), nullptr);
  EXPECT_NE(View()->GetControlText(CShowOndrixStatusDlg::kSampleText + 2).ToUtf8().find("kept.SMP"), std::string::npos);
  EXPECT_EQ(StatusOf("kept.SMP"), 2);
  // The link is a local of this test and would end before TearDown() resets the unit that uses it.
  unit.reset();
}
