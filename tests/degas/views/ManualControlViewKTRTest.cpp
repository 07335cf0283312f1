// The degas unit's schematic against the unit's side of the manual channel: the placed controls against
// the grid, the read-outs and pictures from the manual status, the heater dialog, and the records the
// controls send; then on a demonstration unit from its menu.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyNotify.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "degas/helpers/KTRTestSupport.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/KTRUnitsFixture.h"
#include "degas/views/ManualControlViewKTR.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "platform/win/paint/RecordingDeviceContext.h"

namespace manualcontrolviewktr_test {

namespace win = platform::win;
using ktrtest::Fixture;

constexpr int32_t kMillimetreHg = 34;  // the internal pressure unit

// The numbered controls as the grid places them: code, number, column and row.
struct SPlaced {
  // The letter chooses the finder in the grid test: M a valve, F a heater, B a read-out and O a
  // label. J falls to the default there, the servo, whose number is not used for the search.
  char code;
  int id;
  // Counted in cells of 8 by 8, so valve 7 at column 25, row 17 is expected at (200, 136).
  int column, row;
};
const SPlaced kPlaced[] = {
    {'O', 1, 10, 7},  {'O', 2, 52, 7},  {'J', 1, 32, 11}, {'B', 2, 8, 14},  {'M', 7, 25, 17},
    {'M', 8, 32, 17}, {'M', 9, 45, 17}, {'B', 1, 8, 18},  {'M', 1, 21, 23}, {'M', 2, 29, 23},
    {'M', 3, 37, 23}, {'M', 4, 45, 23}, {'M', 5, 53, 23}, {'M', 6, 61, 23}, {'F', 1, 20, 30},
    {'F', 2, 28, 30}, {'F', 3, 36, 30}, {'F', 4, 44, 30}, {'F', 5, 52, 30}, {'F', 6, 60, 30},
};

// Holds both ends of the manual channel in one process. Update() hands the test's status to the
// source, which the view follows; what a control sends goes through fe and link to the unit end,
// where Sent() collects it. The status is kept between updates, so each change in a test builds on
// the earlier ones.
class ManualControlViewKTRTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ktrtest::Pump();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // frame.
    ASSERT_NE(frame = OpenPlainFrame({0, 0, 700, 480}), nullptr);
  }
  CManualControlViewKTR* Open(bool manual) {
    // The test and the view share this object, so a test can switch manual control off while the
    // view is open.
    config = std::make_shared<CInstConfigQ41>(1);
    config->SetManualControl(manual);
    view = new CManualControlViewKTR(frame, &source, config, nullptr, {0, 0, 640, 440});
    ktrtest::Pump();
    // Whatever opening the view has sent is dropped here, so that Sent() reports only what the
    // test's own actions cause.
    unit.got.clear();
    return view;
  }
  void Update() {
    source.Update(status);
    ktrtest::Pump();
  }
  // The manual scripts the unit received since the last call.
  std::vector<std::vector<uint8_t>> Sent() {
    // Pumping first lets messages still on their way reach the unit end before they are read. As
    // the buffer is emptied below, an empty result means that nothing was sent since the last
    // call.
    ktrtest::Pump();
    std::vector<std::vector<uint8_t>> got;
    for (const auto& m : unit.got) {
      EXPECT_EQ(CComKTRManTypes::kRunManualScript, m.type);
      got.push_back(m.data);
    }
    unit.got.clear();
    return got;
  }
  win::Point CentreOf(const CMCControl* c) const {
    const win::Rect r = c->GetRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // The order of these members matters: link is built on local, fe on link, and source on status
  // and fe. They are destroyed in reverse, so each goes before the objects it was given.
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CComKTRManFE fe{&link};
  ktrtest::KTRUnitEnd unit{&local.GetInstrumentLink(), CComKTRManTypes::kChannel};
  SKTRManualStatus status{};
  CManualKTRSrc source{status, &fe};
  std::shared_ptr<CInstConfigQ41> config;
  CHVViewFrame* frame = nullptr;
  CManualControlViewKTR* view = nullptr;
};

TEST_F(ManualControlViewKTRTest, TheGridPlacesTheNumberedControls) {
  // The rows end with a null pointer. With 8 units to a cell, 78 columns by 39 rows take 624 by
  // 312, which lies within the 640 by 440 given to the view in Open().
  const char* const* rows = CManualControlViewKTR::Layout();
  int count = 0;
  for (; rows[count] != nullptr; ++count) EXPECT_EQ(std::string(rows[count]).size(), 78u) << count;
  EXPECT_EQ(39, count);
  // The unit's current status is drawn at once.
  source.Update([] {
    SKTRManualStatus open{};
    open.ports[1].valveOpen = 1;
    return open;
  }());
  // The view is created after the update, so it has to fetch the status the source already holds.
  // Ports count from 0 and valves from 1, which makes ports[1] valve 2.
  CManualControlViewKTR* v = Open(true);
  EXPECT_EQ(1, v->FindValve(2)->GetFrame());
  EXPECT_TRUE(v->GetPendingRedraws().empty());
  for (const SPlaced& p : kPlaced) {
    const CMCControl* c = nullptr;
    switch (p.code) {
      case 'M': c = v->FindValve(p.id); break;
      case 'F': c = v->FindHeater(p.id); break;
      case 'B': c = v->FindReadout(p.id); break;
      case 'O': c = v->FindLabel(p.id); break;
      default: c = v->FindServo(); break;
    }
    ASSERT_NE(c, nullptr) << p.code << p.id;
    EXPECT_EQ(c->GetPosition(), (win::Point{8 * p.column, 8 * p.row})) << p.code << p.id;
  }
  // One past the last number in use: there are nine valves and six heaters, and the finders answer
  // null beyond them.
  EXPECT_EQ(nullptr, v->FindValve(10));
  EXPECT_EQ(nullptr, v->FindHeater(7));
  EXPECT_EQ(v->FindReadout(1)->GetSize(), (win::Size{112, 24}));
  EXPECT_EQ(v->FindLabel(1)->GetSize(), (win::Size{96, 24}));
  EXPECT_EQ(CStr::CStrFromId(8475), v->FindLabel(1)->GetText());
  EXPECT_EQ(CStr::CStrFromId(8474), v->FindLabel(2)->GetText());
  EXPECT_TRUE(v->FindValve(1)->IsVertical());
  EXPECT_EQ(3531, v->FindValve(1)->GetMenuId());
  EXPECT_EQ(3569, v->FindHeater(1)->GetMenuId());
}

TEST_F(ManualControlViewKTRTest, TheVacuumGaugeShowsBelow950WithTheManifoldBelow2OrInServiceMode) {
  CManualControlViewKTR* v = Open(true);
  // Outside service mode both limits must hold: 0.005 is hidden by a manifold at 5, and 960 is
  // hidden although the manifold is at 0.5. The last row lies just below both limits and is shown.
  // Service mode shows the gauge in the two cases that are otherwise hidden.
  const struct {
    float gauge, manifold;
    bool service, shown;
  } cases[] = {{0.005f, 5, false, false}, {0.005f, 5, true, true},  {960, 0.5f, false, false},
               {960, 0.5f, true, true},   {0.005f, 1, false, true}, {949.9f, 1.99f, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " " << c.manifold << " " << c.service);
    // The flag is broadcast to the listeners and not set on the view, so this also checks that the
    // view listens.
    COptionKeyListener::NotifyAll(COptionKeyNotify::kServiceMode, c.service ? 1 : 0);
    status.vacuumPressure = c.gauge;
    status.manifoldPressure = c.manifold;
    Update();
    const DPressure4 gauge(static_cast<double>(c.gauge));
    EXPECT_EQ(c.shown ? gauge.FormatValue() + CStr(u" ") + gauge.GetUnitLabel() : CStr(), v->FindReadout(1)->GetText());
    const DMC1000Torr manifold(static_cast<double>(c.manifold));
    // The manifold read-out has no such condition and is expected in every case.
    EXPECT_EQ(manifold.FormatValue() + CStr(u" ") + manifold.GetUnitLabel(), v->FindReadout(2)->GetText());
  }
  // The flag alone: the kept reading decides.
  status.vacuumPressure = 960;
  // The manifold is still at 1.99 from the last case, so the reading of 960 alone hides the gauge.
  Update();
  COptionKeyListener::NotifyAll(COptionKeyNotify::kServiceMode, 0);
  EXPECT_TRUE(v->FindReadout(1)->GetText().IsEmpty());
  EXPECT_FALSE(v->IsServiceMode());
  // No update follows, so the text must be made again from the reading the view has kept.
  COptionKeyListener::NotifyAll(COptionKeyNotify::kServiceMode, 1);
  EXPECT_FALSE(v->FindReadout(1)->GetText().IsEmpty());
}

TEST_F(ManualControlViewKTRTest, ValvesServoAndHeatersFollowTheStatus) {
  CManualControlViewKTR* v = Open(true);
  // This field counts from 0 like the ports, so it belongs to valve 8 on the schematic, the only
  // one expected open below.
  status.valve7 = 1;
  status.servoMode = 1;
  // The servo shows its target rounded to a whole number, here 760.
  status.servoSetpoint = 759.6f;
  // Heater 5, switched on by the second value. Its boxes show message 3157 in place of the
  // temperature 950, then the target 119.6 as 120 and the rate 0.12 as 0.1.
  status.ports[4] = {0, 1, 0, 950.0f, 119.6f, 0.12f};
  // Heater 2, switched off. Only its temperature is shown, 25.4 as 25; the target 300 and the rate
  // 5 are in the status, but their boxes stay empty.
  status.ports[1] = {0, 0, 0, 25.4f, 300.0f, 5.0f};
  Update();
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(n == 8 ? 1 : 0, v->FindValve(n)->GetFrame()) << n;
  EXPECT_EQ(NMCColors::kActive, v->FindValve(8)->GetColor());
  EXPECT_EQ(NMCColors::kHighlighted, v->FindValve(7)->GetColor());
  EXPECT_EQ(1, v->FindServo()->GetFrame());
  EXPECT_EQ(760.0, v->FindServo()->GetTarget());
  CMCCtrlKTRHeater* on = v->FindHeater(5);
  EXPECT_TRUE(on->IsOn());
  EXPECT_EQ(NMCColors::kActive, on->GetColor());
  EXPECT_EQ(CStr::CStrFromId(3157), on->BoxText(0));
  EXPECT_EQ(DKTRHeaterTemp(120).FormatValue(), on->BoxText(1));
  EXPECT_EQ("0.1", on->BoxText(2).ToUtf8());
  CMCCtrlKTRHeater* off = v->FindHeater(2);
  EXPECT_EQ(NMCColors::kHighlighted, off->GetColor());
  EXPECT_EQ(DKTRHeaterTemp(25).FormatValue(), off->BoxText(0));
  EXPECT_TRUE(off->BoxText(1).IsEmpty() && off->BoxText(2).IsEmpty());

  // Heater 1 draws the rows' labels left of its boxes; the boxes hang below its picture.
  win::RecordingDeviceContext dc;
  v->FindHeater(1)->Draw(dc);
  std::vector<std::u16string> texts;
  for (const auto& call : dc.Calls())
    if (call.op == win::RecordingDeviceContext::Op::Text) texts.push_back(call.text);
  const CStr degrees = DKTRHeaterTemp().GetUnitLabel();
  for (uint32_t label : {8520u, 8521u, 8522u})
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(FormatId(label, degrees).Text())), texts.end())
        << label;
  texts.clear();
  win::RecordingDeviceContext dc5;
  on->Draw(dc5);
  for (const auto& call : dc5.Calls())
    if (call.op == win::RecordingDeviceContext::Op::Text) texts.push_back(call.text);
  // Heater 5 draws its three box texts and no row labels.
  EXPECT_EQ(3u, texts.size());
  // The count above is a non-fatal check, so an empty list has to be caught here before its first
  // element is read.
  EXPECT_EQ(std::u16string(CStr::CStrFromId(3157).Text()), texts.empty() ? u"" : texts[0]);
}

TEST_F(ManualControlViewKTRTest, ClicksSendTheCommandsOfTheControlsState) {
  CManualControlViewKTR* v = Open(true);
  status.ports[2].valveOpen = 1;
  status.servoMode = 1;
  status.servoSetpoint = 760.0f;
  status.manifoldPressure = 500.0f;
  Update();
  // Entered in mmHg, the target is sent as typed; the read-outs follow the user's unit.
  struct SInMillimetresHg {
    // The selected unit is global and outlives the fixture. The destructor puts it back however
    // the test ends, or later tests would format their pressures in mmHg.
    const int32_t saved = GetUnitSelection_GasPressure()->GetSelectedId();
    SInMillimetresHg() { Select(kMillimetreHg); }
    ~SInMillimetresHg() { Select(saved); }
    static void Select(int32_t unit) {
      GetUnitSelection_GasPressure()->Select(unit);
      // Sent after the selection, so that a listener that formats its text again finds the new
      // unit.
      NotifyUnitSelectionChanged();
    }
  } inMillimetresHg;
  // No status came in since the unit changed, so the view must have renewed this text on the
  // notice alone. The expected text is built after the switch and follows the same unit.
  EXPECT_EQ(DMC1000Torr(500).FormatValue() + CStr(u" ") + DMC1000Torr(500).GetUnitLabel(),
            v->FindReadout(2)->GetText());
  // The status has ports[2] open, so the double-click on valve 3 asks to close it. The script
  // counts valves from 0 and names it 2.
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindValve(3)));
  EXPECT_EQ(std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "close_valve_2")}, Sent());
  EXPECT_EQ(1, v->FindValve(3)->GetFrame()) << "the picture waits for the next status";
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindServo()));
  EXPECT_EQ(std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "servo_close_760")}, Sent());
  // Closed, the servo asks for its target.
  status.servoMode = 0;
  Update();
  testsupport::InputScript target;
  // The script must be installed before the double-click opens the dialog. It enters 500 in the
  // form the field uses and presses OK.
  target.Then([&](win::Hwnd d) {
    s.SetWindowText(s.GetDlgItem(d, CMCCtrlStdServoValve::kTargetId), DMCServoTarget0(500).FormatForField().Text());
    s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
  });
  target.Install();
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindServo()));
  EXPECT_EQ(std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "servo_target_500")}, Sent());
  v->FindServo()->OnCommand(NMCCommands::kServoZeroTarget, v);
  EXPECT_EQ(std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "servo_alternate")}, Sent());
  // These go straight to the menu commands, without the mouse. Valves 9 and 4 are 8 and 3 in the
  // scripts, and as both are fetched with one Sent(), their order is checked too.
  v->FindValve(9)->OnCommand(NMCCommands::kValveAlt, v);
  v->FindValve(4)->OnCommand(NMCCommands::kValveOpen, v);
  EXPECT_EQ((std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "alternate_valve_8"),
                                               Fixture("ktr_scripts.py", "open_valve_3")}),
            Sent());

  // Without manual control nothing is operable.
  config->SetManualControl(false);
  EXPECT_FALSE(v->AreCommandsAllowed());
  EXPECT_EQ(NMCColors::kWhite, v->FindHeater(1)->GetColor());
  // Valve 3 is still open in the status, and the same double-click sent a close command above.
  // Only the configuration has changed since.
  s.DoubleClick(v->GetViewWindow(), CentreOf(v->FindValve(3)));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ManualControlViewKTRTest, TheHeaterDialogStartsFromTheClampedStateAndSendsWhatIsEntered) {
  CManualControlViewKTR* v = Open(true);
  CMCCtrlKTRHeater* heater = v->FindHeater(3);
  // Both stored rates, 0.12 and 0, must start the dialog at 10, and the stored target 10 must
  // start it at 20. OK is pressed without an edit, so the script carries 20 and 10, the values
  // shown, and not those in the status.
  for (const double stored : {0.12, 0.0}) {
    SCOPED_TRACE(stored);
    status.ports[2].rampRate = static_cast<float>(stored);
    status.ports[2].targetTemperature = 10.0f;
    Update();
    std::string title, rate, setpoint;
    testsupport::InputScript script;
    script.Then([&](win::Hwnd d) {
      // The texts are copied while the dialog is open, before OK closes it, and compared after the
      // double-click has returned.
      title = CStr(s.GetWindowText(d)).ToUtf8();
      rate = CStr(s.GetWindowText(s.GetDlgItem(d, CMCCtrlKTRHeater::kRateId))).ToUtf8();
      setpoint = CStr(s.GetWindowText(s.GetDlgItem(d, CMCCtrlKTRHeater::kSetpointId))).ToUtf8();
      s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
    });
    script.Install();
    s.DoubleClick(v->GetViewWindow(), CentreOf(heater));
    // The title names the heater by its number on the schematic, 3, while the script sent below
    // calls it 2.
    EXPECT_EQ(FormatId(8524, 3).ToUtf8(), title);
    EXPECT_EQ(DHeaterRate(10).FormatForField().ToUtf8(), rate);
    EXPECT_EQ(DQVTempTarget(20).FormatForField().ToUtf8(), setpoint);
    EXPECT_EQ(std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "heater_2_on_20_10")}, Sent());
  }
  // Cancel sends nothing; a heater that is on is switched off with what it shows.
  testsupport::InputScript cancel;
  cancel.Then([&](win::Hwnd d) { s.SendMessage(d, win::WM_COMMAND, win::IDCANCEL, 0); });
  cancel.Install();
  // Called directly instead of through a double-click, so that the result for a cancelled dialog,
  // false, can be checked as well.
  EXPECT_FALSE(heater->EditSetpoint(v->GetViewWindow()));
  EXPECT_TRUE(Sent().empty());
  // The second value is now 1, so the heater is on, and the same double-click sends the off script
  // without asking for values.
  status.ports[2] = {0, 1, 0, 25.0f, 150.0f, 5.0f};
  Update();
  s.DoubleClick(v->GetViewWindow(), CentreOf(heater));
  EXPECT_EQ(std::vector<std::vector<uint8_t>>{Fixture("ktr_scripts.py", "heater_2_off")}, Sent());
}

// The unit menu's Manual Control opens the schematic operable; a double-clicked valve opens on the unit and
// shows open with the next status.
TEST(ManualControlViewKTR, TheUnitMenuOpensTheSchematicOfADemonstrationUnit) {
  ktrunits::CKTRUnitsRig rig("manualcontrolviewktr");
  rig.Settings({{"DEM1", ""}});
  ASSERT_TRUE(rig.StartAll());
  CInstrumentSystemQ41* unit = ktrunits::CKTRUnitsRig::Unit(0);
  ASSERT_NE(nullptr, unit);
  CInstrumentControllerBase* schematic = unit->FindController(1);
  ASSERT_NE(nullptr, schematic);
  rig.menu.DispatchCommand(nullptr, 3100);
  // Gives the rig time to carry out the menu command before the window is looked for.
  rig.driver.Run(200);
  EXPECT_TRUE(unit->GetModelConfig()->IsManualControl());
  ASSERT_NE(nullptr, schematic->GetFrame());
  // If either cast fails, view is null and the assertion below ends the test before it is used.
  auto* frame = dynamic_cast<CInstrumentSimpleFrame*>(schematic->GetFrame());
  auto* view = frame ? dynamic_cast<CManualControlViewKTR*>(frame->GetMainView()) : nullptr;
  ASSERT_NE(nullptr, view);
  EXPECT_TRUE(view->AreCommandsAllowed());
  CMCCtrlValveQ41* m1 = view->FindValve(1);
  // Must be closed at first, otherwise the wait for an open valve below would succeed at once and
  // prove nothing.
  ASSERT_EQ(0, m1->GetFrame());
  const win::Rect r = m1->GetRect();
  win::System().DoubleClick(view->GetViewWindow(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  // The double-click only sends a command; the picture changes with a later status, so the test
  // has to wait for it. The wait is limited, and running out of time fails the test.
  EXPECT_TRUE(rig.driver.RunUntil([&] { return m1->GetFrame() == 1; }, 5000));
  // Valve 1 on the schematic is ports[0] in the status, so picture and source are checked against
  // each other.
  EXPECT_EQ(1, unit->GetInstrument()->GetManualSource()->GetStatus().ports[0].valveOpen);
}

}  // namespace manualcontrolviewktr_test
