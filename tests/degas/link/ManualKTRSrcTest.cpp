// The manual status source: which items a new status changed, in which order and with which values they
// reach the listeners, and listeners that go while they are told.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "degas/link/ManualKTRSrc.h"

namespace {

// With %g the trailing zeros go, so 760.0f becomes "760" and 0.25f stays "0.25". This keeps the
// expected texts below short and exact.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Writes every notification down as text and then runs an optional hook. Through the hook a test
// can remove listeners while the source is in the middle of telling them.
struct Sink : CManualKTRSnk {
  std::vector<std::string> calls;
  std::function<void(Sink&, const std::string&)> onCall;
  void Add(const std::string& s) {
    calls.push_back(s);
    // The call is recorded before the hook runs, so a listener that removes itself still shows the
    // call at which it did so.
    if (onCall) onCall(*this, s);
  }
  void OnPressures(double v, double m) override { Add("pressures " + Num(v) + " " + Num(m)); }
  void OnManifoldPressure(double m) override { Add("manifold " + Num(m)); }
  void OnServo(const SServo& s) override { Add("servo " + Num(s.setpoint) + (s.regulating ? " on" : " off")); }
  void OnValve(int v, bool open) override { Add("valve " + std::to_string(v) + (open ? " open" : " closed")); }
  // The text gives the target, then the ramp, then the measured temperature. "heater 2 on 280 10
  // 281.5" is a heater with target 280 and ramp 10, measured at 281.5.
  void OnHeater(int p, bool on, double target, double ramp, double t) override {
    Add("heater " + std::to_string(p) + (on ? " on " : " off ") + Num(target) + " " + Num(ramp) + " " + Num(t));
  }
  void OnPortListA(const std::vector<int>& ports) override { Add("start" + List(ports)); }
  void OnPortListB(const std::vector<int>& ports) override { Add("stop" + List(ports)); }
  void OnUnitFlag(int i, bool v) override { Add("flag " + std::to_string(i) + (v ? " 1" : " 0")); }
  void OnChangesEnd() override { Add("end"); }
  void OnManualStatus(const SKTRManualStatus&) override { Add("status"); }
  // Each port brings its own leading space, so ports 1 and 4 give "start 1 4" and an empty list
  // would give just "start".
  static std::string List(const std::vector<int>& ports) {
    std::string s;
    for (int p : ports) s += " " + std::to_string(p);
    return s;
  }
};

// The status that the cases start from and change in one place: port valves closed, heaters on at
// 280 with ramp 10, valve 8 open, the servo regulating at 760.
SKTRManualStatus Base() {
  SKTRManualStatus s{};
  s.valve8 = 1;
  s.servoMode = 1;
  s.manifoldPressure = 759.5f;
  s.vacuumPressure = 0.25f;
  s.servoSetpoint = 760.0f;
  for (SKTRManualPort& p : s.ports) p = {0, 1, 0, 280.0f, 280.0f, 10.0f};
  // Ports 1 and 4 are the selected ones, which is where the lists in "start 1 4" and "stop 1 4"
  // come from.
  s.ports[1].selected = s.ports[4].selected = 1;
  return s;
}

TEST(ManualKTRSrc, AChangedItemReachesItsOperationThenTheEndThenTheStatus) {
  struct SCase {
    const char* name;
    std::function<void(SKTRManualStatus&)> change;
    std::vector<std::string> calls;
  };
  // The status itself is passed on even when nothing changed, while "end" comes only after at
  // least one changed item. Flags are compared as open or closed: valve 3 going from 0 to 5 is an
  // event, valve 8 going from 1 to 7 is not.
  const std::vector<SCase> cases = {
      {"nothing", [](SKTRManualStatus&) {}, {"status"}},
      {"port valve 3", [](SKTRManualStatus& s) { s.ports[3].valveOpen = 5; }, {"valve 3 open", "end", "status"}},
      {"a non-zero flag for another is no change", [](SKTRManualStatus& s) { s.valve8 = 7; }, {"status"}},
      {"heater temperature",
       [](SKTRManualStatus& s) { s.ports[2].temperature = 281.5f; },
       {"heater 2 on 280 10 281.5", "end", "status"}},
      {"heater ramp",
       [](SKTRManualStatus& s) { s.ports[5].rampRate = 2.0f; },
       {"heater 5 on 280 2 280", "end", "status"}},
      {"vacuum gauge", [](SKTRManualStatus& s) { s.vacuumPressure = 0.5f; }, {"pressures 0.5 759.5", "end", "status"}},
      {"manifold: items 12 and 13 both read it, 13 reports it",
       [](SKTRManualStatus& s) { s.manifoldPressure = 100.0f; },
       {"manifold 100", "end", "status"}},
      {"negative setpoint as 0",
       [](SKTRManualStatus& s) { s.servoSetpoint = -10.0f; },
       {"servo 0 on", "end", "status"}},
      {"servo closed", [](SKTRManualStatus& s) { s.servoMode = 0; }, {"servo 760 off", "end", "status"}},
      {"valves 8, 7, 6 are items 15 to 17",
       [](SKTRManualStatus& s) {
         // Set in the opposite order to the one expected: valve 8 is item 15 and valve 6 is item
         // 17, so 8 is told first whatever was assigned first.
         s.valve6 = 1;
         s.valve8 = 0;
       },
       {"valve 8 closed", "valve 6 open", "end", "status"}},
      {"start request rising", [](SKTRManualStatus& s) { s.startRequest = 1; }, {"start 1 4", "end", "status"}},
      {"stop request rising", [](SKTRManualStatus& s) { s.stopRequest = 1; }, {"stop 1 4", "end", "status"}},
      {"unit flag 2", [](SKTRManualStatus& s) { s.unitFlags[2] = 1; }, {"flag 2 1", "end", "status"}},
      {"items in ascending order",
       [](SKTRManualStatus& s) {
         // These are items 20, 0 and 6. They reach the listener as valve 0, heater 0 and flag 0,
         // in the order of the items and not of the assignments.
         s.unitFlags[0] = 1;
         s.ports[0].valveOpen = 1;
         s.ports[0].heaterOn = 0;
       },
       {"valve 0 open", "heater 0 off 280 10 280", "flag 0 1", "end", "status"}},
  };
  for (const SCase& c : cases) {
    // No front end is needed, as the source only receives statuses here and sends no command.
    CManualKTRSrc source(Base(), nullptr);
    Sink sink;
    sink.Connect(&source);
    // Connecting has already told the listener every item. Without this the expected calls would
    // be buried behind those.
    sink.calls.clear();
    SKTRManualStatus next = Base();
    c.change(next);
    source.Update(next);
    EXPECT_EQ(c.calls, sink.calls) << c.name;
  }
}

TEST(ManualKTRSrc, ARequestFallingIsNoEvent) {
  // The source begins with the request set and is then updated to a status without it. Going from
  // 1 to 0 counts as no change at all: neither "start" nor "end" is heard.
  SKTRManualStatus pressed = Base();
  pressed.startRequest = 1;
  CManualKTRSrc source(pressed, nullptr);
  Sink sink;
  sink.Connect(&source);
  sink.calls.clear();
  source.Update(Base());
  EXPECT_EQ(std::vector<std::string>{"status"}, sink.calls);
}

TEST(ManualKTRSrc, ConnectTellsEveryItemAndAMaskedRefreshOnlyTheMarkedOnes) {
  CManualKTRSrc source(Base(), nullptr);
  Sink sink;
  sink.Connect(&source);
  // 23 calls for 23 items: six port valves (0 to 5), six heaters (6 to 11), pressures, manifold
  // and servo (12 to 14), valves 8, 7 and 6 (15 to 17), start and stop (18, 19) and three unit
  // flags (20 to 22). There is no "end" or "status" among them.
  ASSERT_EQ(23u, sink.calls.size());
  EXPECT_EQ("valve 0 closed", sink.calls[0]);
  EXPECT_EQ("heater 0 on 280 10 280", sink.calls[6]);
  EXPECT_EQ("pressures 0.25 759.5", sink.calls[12]);
  EXPECT_EQ("valve 8 open", sink.calls[15]);
  // Told on connecting although no start request is set in the base status. Only an update needs
  // the request to rise.
  EXPECT_EQ("start 1 4", sink.calls[18]);
  EXPECT_EQ("flag 2 0", sink.calls[22]);
  sink.calls.clear();
  uint8_t mask[23] = {};
  // One byte per item. Marking 13 and 17 gives the manifold pressure and valve 6, and again no
  // "end" follows.
  mask[13] = mask[17] = 1;
  source.Refresh(&sink, mask);
  EXPECT_EQ((std::vector<std::string>{"manifold 759.5", "valve 6 closed"}), sink.calls);
}

TEST(ManualKTRSrc, ListenersThatGoWhileToldAreNotCalledAgainAndNoneIsSkipped) {
  CManualKTRSrc source(Base(), nullptr);
  Sink first, second, third;
  // The order of connecting is the order of telling, which the trace below depends on. The hooks
  // are set after this, so what Connect tells does not trigger them.
  for (Sink* s : {&first, &second, &third}) s->Connect(&source);
  // The second removes itself at its first valve; the first removes the third before it is told anything.
  second.onCall = [&source](Sink& self, const std::string& call) {
    // A test for the prefix "valve", so the first valve call of any kind removes this listener.
    if (call.rfind("valve", 0) == 0) source.Remove(&self);
  };
  first.onCall = [&source, &third](Sink&, const std::string& call) {
    if (call == "valve 1 open") source.Remove(&third);
  };
  for (Sink* s : {&first, &second, &third}) s->calls.clear();
  SKTRManualStatus next = Base();
  next.ports[0].valveOpen = 1;
  next.ports[1].valveOpen = 1;
  // Valve 0 goes to first, to second, which removes itself, and still to third, which must not be
  // skipped because the list became shorter. Valve 1 goes to first, which removes third before its
  // turn, so third ends with valve 0 alone.
  source.Update(next);
  EXPECT_EQ((std::vector<std::string>{"valve 0 open", "valve 1 open", "end", "status"}), first.calls);
  EXPECT_EQ(std::vector<std::string>{"valve 0 open"}, second.calls);
  EXPECT_EQ(std::vector<std::string>{"valve 0 open"}, third.calls);

  // A listener removed while it is refreshed hears nothing more of the refresh.
  Sink refreshed;
  // Set before connecting this time, so the removal happens during the refresh that Connect makes:
  // one call is heard out of 23.
  refreshed.onCall = [&source](Sink& self, const std::string&) { source.Remove(&self); };
  refreshed.Connect(&source);
  EXPECT_EQ(1u, refreshed.calls.size());
  // Removal also clears the listener's own link to the source, so its destructor has nothing left
  // to detach from.
  EXPECT_EQ(nullptr, refreshed.GetSource());
}

}  // namespace
