// A running unit's menu and windows with the in-process demonstration analyzers under a main window: the
// popups after File, unit 2's commands, the manual-control toggle, the calibration files and the unit
// information file, the placements, and the menu leaving the bar at once when the unit is lost.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "common/ChoosingFace.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/helpers/DemoUnitsFixture.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/CommInstInitBase.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/UnitRegistry.h"
#include "instrument/units/UnitStartupTypes.h"
#include "instrument/views/AllReadingsView.h"
#include "instrument/views/GasAdsStatusView.h"
#include "persistence/files/FileManager.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelector.h"

namespace unitmenu_test {

namespace fs = std::filesystem;
namespace win = platform::win;

// Plays the user of a save selector: goes to the folder, types the name and presses OK.
class CTypingFace : public CFileSelectFace {
 public:
  CTypingFace(CFileSpec folder, CStr name) : m_folder(std::move(folder)), m_name(std::move(name)) {}
  bool Run(CFileSelectSession& session) override {
    session.ChangeFolder(m_folder);
    session.TypeName(m_name);
    return session.PressOk() == CFileSelectSession::kAccepted;
  }
  bool EditDestination(CReportDest&, bool, bool) override { return true; }

 private:
  CFileSpec m_folder;
  CStr m_name;
};

// The main window: it keeps the commands posted to it.
struct SMainHandler : win::WindowHandler {
  std::vector<unsigned> commands;
  win::LResult OnMessage(const win::MessageCall& call) override {
    if (call.msg.msg == win::WM_COMMAND) commands.push_back(win::LoWord(call.msg.wParam));
    return call.Default();
  }
};

class UnitMenuTest : public demounits::CDemoUnitsTest {
 protected:
  UnitMenuTest() : CDemoUnitsTest("unitmenu") {}
  win::WindowHandler* MainHandler() override { return &handler; }
  void TearDown() override {
    CDemoUnitsTest::TearDown();
    SetFileSelectFaceFactory(nullptr);
  }
  void Start(const std::vector<std::string>& serials) { StartUnits(serials); }
  CInstrumentSystemK614* Unit(int slot) const { return CInstrumentSystemK614::GetAnalyzerSystem(slot); }
  std::u16string BarText(int position) const {
    return win::GetMenuString(bar, static_cast<unsigned>(position), win::MF_BYPOSITION);
  }
  // The file selector plays the user: it keeps the proposed file and chooses the name in the folder.
  void Choose(const std::string& name) {
    SetFileSelectFaceFactory([this, name](CFileSelector& selector) -> std::unique_ptr<CFileSelectFace> {
      proposed.push_back(selector.GetInitialSpec().GetFileName().ToUtf8());
      const CFileSpec folderSpec(CStr::FromUtf8(hardware.string() + "/"));
      if (selector.GetMode().mode == 2) return std::make_unique<CTypingFace>(folderSpec, CStr::FromUtf8(name));
      return std::make_unique<CChoosingFace>(folderSpec, std::vector<CStr>{CStr::FromUtf8(name)});
    });
  }

  SMainHandler handler;
  std::vector<std::string> proposed;
};

TEST_F(UnitMenuTest, EachUnitHasItsMenuAfterFileWithItsCommands) {
  Start({"DEM1", "DEM2"});
  EXPECT_EQ(u"Unit &1", BarText(1));
  EXPECT_EQ(u"Unit &2", BarText(2));
  ASSERT_EQ(win::GetSubMenu(bar, 2), Unit(1)->GetUnitMenu());
  // Unit 2's commands are 4100 + the offset; those this build answers are bound, the others (analysis,
  // service tests and the service commands) are not and stay greyed.
  const struct {
    unsigned offset;
    bool bound;
  } commands[] = {{0, true},   {1, true},   {2, true},   {3, true},   {4, true},   {15, true},
                  {48, true},  {90, true},  {91, true},  {6, false},  {8, false},  {9, false},
                  {10, false}, {19, false}, {20, false}, {21, false}, {30, false}, {32, false}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.offset);
    const unsigned id = 4100 + c.offset;
    EXPECT_NE(win::kNoMenuItem, win::GetMenuState(Unit(1)->GetUnitMenu(), id, win::MF_BYCOMMAND));
    EXPECT_EQ(c.bound, menu.GetEventServer().HasBinding(kEventMenuCommand, id));
  }
  // Removing unit 1 moves unit 2's menu to position 1.
  CUnitRegistry::RemoveSystem(Unit(0), false);
  driver.Run(200);
  EXPECT_EQ(u"Unit &2", BarText(1));
  EXPECT_EQ(2, win::GetMenuItemCount(bar));
}

TEST_F(UnitMenuTest, ManualControlToggleChecksItsItemAndOpensTheSchematic) {
  Start({"DEM1"});
  CInstrumentSystemK614* unit = Unit(0);
  menu.DispatchCommand(nullptr, 4000);
  EXPECT_TRUE(unit->GetConfiguration()->IsManualControl());
  driver.Run(200);
  EXPECT_EQ(std::vector<unsigned>{4001}, handler.commands);
  unit->UpdateMenuStates();
  EXPECT_NE(0u, win::GetMenuState(unit->GetUnitMenu(), 4000, win::MF_BYCOMMAND) & win::MF_CHECKED);
  handler.commands.clear();
  menu.DispatchCommand(nullptr, 4000);
  driver.Run(200);
  EXPECT_FALSE(unit->GetConfiguration()->IsManualControl());
  EXPECT_TRUE(handler.commands.empty());
  // Busy: the calibration commands are greyed.
  unit->GetConfiguration()->BeginBusy();
  unit->UpdateMenuStates();
  EXPECT_NE(0u, win::GetMenuState(unit->GetUnitMenu(), 4090, win::MF_BYCOMMAND) & win::MF_GRAYED);
  EXPECT_NE(0u, win::GetMenuState(unit->GetUnitMenu(), 4091, win::MF_BYCOMMAND) & win::MF_GRAYED);
  unit->GetConfiguration()->EndBusy();
  unit->UpdateMenuStates();
  EXPECT_EQ(0u, win::GetMenuState(unit->GetUnitMenu(), 4091, win::MF_BYCOMMAND) & win::MF_GRAYED);
}

TEST_F(UnitMenuTest, SaveProposesSerialAndDateThenLoadKeepsTheLastBackup) {
  Start({"DEM1"});
  Choose("saved.CAL");
  menu.DispatchCommand(nullptr, 4091);
  ASSERT_EQ(std::vector<std::string>{"DEM1-2024-01-31.CAL"}, proposed);
  ASSERT_TRUE(fs::exists(hardware / "saved.CAL"));
  // The information file: UTF-16LE after its byte-order mark, CR LF line ends, read by iconv.
  const fs::path info = hardware / "infoDEM1.dat";
  ASSERT_TRUE(fs::exists(info));
  std::ifstream raw(info, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));
  const auto text = testsupport::RunProgram({"/usr/bin/iconv", "-f", "UTF-16", "-t", "UTF-8", info.string()});
  ASSERT_EQ(0, text.exitCode);
  EXPECT_EQ(0u, text.output.rfind("Unit information\r\n", 0)) << text.output;
  EXPECT_NE(std::string::npos, text.output.find("Serial number: DEM1\r\n"));
  EXPECT_NE(std::string::npos, text.output.find("\r\n" + std::string(80, '-') + "\r\n"));
  EXPECT_NE(std::string::npos, text.output.find("Manifold Temperature Offset:"));

  // Load: the present calibration goes to "<serial>LAST.CAL" first, unless that is the file chosen.
  fake->replies = {SMessageReply::kYesOrOk};
  menu.DispatchCommand(nullptr, 4090);
  EXPECT_TRUE(fs::exists(hardware / "DEM1LAST.CAL"));
  Choose("DEM1LAST.CAL");
  fake->replies = {SMessageReply::kYesOrOk};
  const auto before = fs::last_write_time(hardware / "DEM1LAST.CAL");
  menu.DispatchCommand(nullptr, 4090);
  EXPECT_EQ(before, fs::last_write_time(hardware / "DEM1LAST.CAL"));
  // No: nothing is loaded or saved.
  fs::remove(hardware / "DEM1LAST.CAL");
  Choose("saved.CAL");
  fake->replies = {SMessageReply::kNo};
  menu.DispatchCommand(nullptr, 4090);
  EXPECT_FALSE(fs::exists(hardware / "DEM1LAST.CAL"));
}

TEST_F(UnitMenuTest, WindowsOpenFromTheMenuAndKeepTheirPlacements) {
  Start({"DEM1"});
  CInstrumentSystemK614* unit = Unit(0);
  // Shown by default: the schematic and the status window.
  ASSERT_NE(nullptr, unit->FindController(1)->GetFrame());
  ASSERT_NE(nullptr, unit->FindController(2)->GetFrame());
  EXPECT_EQ(nullptr, unit->FindController(15)->GetFrame());
  // The status frame's panel fills the client area above the button strip.
  auto* status = dynamic_cast<CInstrumentSimpleFrame*>(unit->FindController(2)->GetFrame());
  ASSERT_TRUE(status && status->GetMainView() && status->GetLowerView());
  const win::Rect client = s.GetClientRect(status->GetSafeHwnd());
  const win::Rect panel = s.GetRectInParent(status->GetMainView()->GetViewWindow());
  const win::Rect buttons = s.GetRectInParent(status->GetLowerView()->GetViewWindow());
  EXPECT_EQ((win::Rect{0, 0, client.right, buttons.top}), panel);
  EXPECT_EQ(client.bottom, buttons.bottom);
  EXPECT_EQ(client.right, status->GetDefaultWidth());
  // The panel fed by the demonstration analyzer's status: a block per port with its state.
  auto* full = dynamic_cast<CGasAdsStatusView*>(status->GetMainView());
  ASSERT_NE(nullptr, full);
  win::RecordingDeviceContext dc;
  full->DrawContent(dc);
  std::vector<std::u16string> texts;
  for (const auto& call : dc.Calls())
    if (call.op == win::RecordingDeviceContext::Op::Text) texts.push_back(call.text);
  for (const char16_t* text : {u"1:", u"2:", u"3:", u"Idle", u"Message:"})
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), std::u16string(text))) << CStr(text).ToUtf8();
  menu.DispatchCommand(nullptr, 4015);
  CInstrumentSystemFrame* readings = unit->FindController(15)->GetFrame();
  ASSERT_NE(nullptr, readings);
  EXPECT_EQ(u"Unit 1 (DEM1) All Readings", s.GetWindowText(readings->GetSafeHwnd()));
  // The analyzer's next status block fills the readings (the demonstration manifold is at 25 degrees).
  driver.Run(1000);
  auto* values = dynamic_cast<CAllReadingsView*>(dynamic_cast<CInstrumentSimpleFrame*>(readings)->GetMainView());
  ASSERT_NE(nullptr, values);
  EXPECT_EQ(DManifoldTemperatureDegC::Definition().FormatDoubleText(25.0).Text(), values->GetControlText(1591).Text());
  // Without a remembered placement: at (50, 5).
  const win::Rect placed = s.GetRectInParent(readings->GetSafeHwnd());
  EXPECT_EQ(50, placed.left);
  EXPECT_EQ(5, placed.top);
  // Choosing it again only brings it forward.
  menu.DispatchCommand(nullptr, 4015);
  EXPECT_EQ(readings, unit->FindController(15)->GetFrame());
  // Minimized, a window with a minimized title shows it with the unit number ("%d"); one without keeps its
  // title.
  s.ShowWindow(status->GetSafeHwnd(), win::SW_MINIMIZE);
  EXPECT_EQ(u"Unit 1 Status", s.GetWindowText(status->GetSafeHwnd()));
  s.ShowWindow(status->GetSafeHwnd(), win::SW_RESTORE);
  EXPECT_EQ(u"Unit 1 (DEM1) Status", s.GetWindowText(status->GetSafeHwnd()));
  s.ShowWindow(readings->GetSafeHwnd(), win::SW_MINIMIZE);
  EXPECT_EQ(u"Unit 1 (DEM1) All Readings", s.GetWindowText(readings->GetSafeHwnd()));
  s.ShowWindow(readings->GetSafeHwnd(), win::SW_RESTORE);
  // A greyed command is answered with its message instead of the window.
  const size_t boxes = record->boxes.size();
  win::EnableMenuItem(unit->GetUnitMenu(), 4048, win::MF_BYCOMMAND | win::MF_GRAYED);
  menu.DispatchCommand(nullptr, 4048);
  EXPECT_EQ(nullptr, unit->FindController(48)->GetFrame());
  ASSERT_EQ(boxes + 1, record->boxes.size());
  EXPECT_EQ("This command is not available now.", record->boxes.back().text.ToUtf8());
  // The user closes the log window after opening it: it is remembered as not shown.
  menu.DispatchCommand(nullptr, 4004);
  CInstrumentSystemFrame* log = unit->FindController(4)->GetFrame();
  ASSERT_NE(nullptr, log);
  s.SendMessage(log->GetSafeHwnd(), win::WM_CLOSE);
  EXPECT_EQ(nullptr, unit->FindController(4)->GetFrame());
  CUnitRegistry::ShutDownAllUnits();
  const auto read =
      testsupport::RunProgram({testsupport::kSystemPython, "-c",
                               "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None,strict=False)\n"
                               "c.read(sys.argv[1])\n"
                               "for k in ('InstrumentWindow','StatusWindow','AllReadingsWindow','LogWindow'):\n"
                               "  v=[int(n) for n in c['Unit 1'][k].split()]\n"
                               "  print(k, len(v), v[0])\n",
                               (folder.Path() / "aldrane.ini").string()});
  EXPECT_EQ("InstrumentWindow 11 1\nStatusWindow 11 1\nAllReadingsWindow 11 1\nLogWindow 11 0\n", read.output);
  // The next start: the windows open at the end of the last run open again where they were; the log window
  // closed by the user stays closed.
  driver.Run(200);
  StartAnalyzerUnits();
  ASSERT_TRUE(driver.RunUntil([&] { return Unit(0) && !IsInstrumentOperationActive(); }, 20000));
  CInstrumentSystemFrame* again = Unit(0)->FindController(15)->GetFrame();
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(placed, s.GetRectInParent(again->GetSafeHwnd()));
  EXPECT_EQ(nullptr, Unit(0)->FindController(4)->GetFrame());
}

// With a service-test controller the system binds its service commands once; the service-test ones stay
// greyed outside service mode, and removing the menu unbinds them all.
TEST_F(UnitMenuTest, ServiceCommandsBindOnceAndGreyOutsideServiceMode) {
  Start({"DEM1"});
  CInstrumentSystemK614* unit = Unit(0);
  unit->RegisterServiceCommands();
  unit->RegisterServiceCommands();
  EXPECT_TRUE(unit->AreServiceCommandsBound());
  for (unsigned offset : {19u, 20u, 21u})
    EXPECT_TRUE(menu.GetEventServer().HasBinding(kEventMenuCommand, 4000 + offset));
  unit->UpdateMenuStates();
  for (unsigned offset : {6u, 8u, 9u, 10u})
    EXPECT_NE(0u, win::GetMenuState(unit->GetUnitMenu(), 4000 + offset, win::MF_BYCOMMAND) & win::MF_GRAYED) << offset;
  unit->RemoveUnitMenu(1);
  EXPECT_FALSE(unit->AreServiceCommandsBound());
  EXPECT_FALSE(menu.GetEventServer().HasBinding(kEventMenuCommand, 4020));
  EXPECT_EQ(1, win::GetMenuItemCount(bar));
}

TEST_F(UnitMenuTest, ClosingWhileAnOperationRunsAsks) {
  InstallUnitStartupTypes();
  CStartupTypes* types = CStartupTypes::Get();
  ASSERT_NE(nullptr, types);
  // No unit: no question.
  EXPECT_EQ(1, types->CanEndOperations(0));
  EXPECT_TRUE(record->boxes.empty());
  Start({"DEM1"});
  // A unit, no operation running: no question either.
  EXPECT_EQ(1, types->CanEndOperations(0));
  EXPECT_TRUE(record->boxes.empty());
  BeginInstrumentOperation();
  fake->replies = {SMessageReply::kNo};
  EXPECT_EQ(0, types->CanEndOperations(0));
  ASSERT_EQ(1u, record->boxes.size());
  EXPECT_EQ("An instrument operation is running. End the program anyway?", record->boxes[0].text.ToUtf8());
  fake->replies = {SMessageReply::kYesOrOk};
  EXPECT_EQ(1, types->CanEndOperations(0));
  EndInstrumentOperation();
  CStartupTypes::Uninstall(types);
}

TEST_F(UnitMenuTest, ALostUnitLeavesTheMenuBarAtOnceAndGoesAfterwards) {
  Start({"DEM1"});
  CInstrumentSystemK614* unit = Unit(0);
  auto* owner = dynamic_cast<CCommInstInitBase*>(unit->GetLinkOwner());
  ASSERT_NE(nullptr, owner);
  EXPECT_FALSE(owner->OnLinkTrouble(11));
  EXPECT_EQ(2, win::GetMenuItemCount(bar));
  EXPECT_TRUE(owner->OnLinkTrouble(12));
  // Announced, off the bar and its commands unbound at once; deleted from a posted task.
  EXPECT_EQ(1, win::GetMenuItemCount(bar));
  EXPECT_FALSE(menu.GetEventServer().HasBinding(kEventMenuCommand, 4000));
  EXPECT_EQ(0, CUnitRegistry::CountSystems());
  menu.DispatchCommand(nullptr, 4015);
  driver.Run(1000);
  bool announced = false;
  for (const auto& item : record->added)
    announced = announced || item.text.ToUtf8() == "The connection to Unit 1 (DEM1) was lost; the unit was shut down.";
  EXPECT_TRUE(announced);
}

}  // namespace unitmenu_test
