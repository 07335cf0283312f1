// The demonstration degas unit as the program's front ends see it, on a virtual clock: the status codes a
// started degas walks through, in-process and over TCP alike; holding, stopping and clearing a port; the
// calibration requests; and manual scripts acting on the manual status.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "degas/demo/DemoPhysicalQ41.h"
#include "degas/helpers/KTRTestSupport.h"
#include "degas/link/ComKTRMan.h"
#include "degas/link/ComKTROp.h"
#include "degas/link/ManualKTRSrc.h"
#include "instrument/demo/ServedLink.h"
#include "instrument/helpers/LinkTestSupport.h"

namespace {

constexpr int64_t kWallTime = 1700000000;

// Collects the replies of both front ends in the order they arrive. Repliers that carry data
// append to a list and the others count, so a test can wait until a list or a counter has grown.
struct Answers : CComKTROpFENotify, CComKTRManFENotify {
  std::vector<SKTRStatus> statuses;
  std::vector<SKTRCalRecord> calibrations;
  std::vector<int32_t> settings;
  std::vector<float> readings;
  std::vector<SKTRManualStatus> manual;
  int stored = 0, confirmed = 0, units = 0;
  void OnUnitReply(const SKTRUnitReply&) override { ++units; }
  void OnCalibration(const SKTRCalRecord& r) override { calibrations.push_back(r); }
  void OnCalibrationStored() override { ++stored; }
  void OnStartupConfirmed() override { ++confirmed; }
  void OnSettingResult(int32_t r) override { settings.push_back(r); }
  void OnVacuumReading(float r) override { readings.push_back(r); }
  // Shares its list with the vacuum readings; the two can be told apart only by the order of the
  // requests.
  void OnPressureReading(float r) override { readings.push_back(r); }
  void OnStatus(const SKTRStatus& s) override { statuses.push_back(s); }
  void OnManualStatus(const SKTRManualStatus& s) override { manual.push_back(s); }
};

// The program's front ends on a data link to the unit, with the driver of the loop.
struct Host {
  CComKTROpFE op;
  CComKTRManFE manual;
  // A reference: the driver has to outlive the host.
  testsupport::LinkDriver& driver;
  Answers a;
  Host(CCommDataLink& link, testsupport::LinkDriver& d) : op(&link), manual(&link), driver(d) {}

  // Asks for a status and runs the loop until a new one arrives, for at most 2000 ms of virtual
  // time. Comparing with the earlier count keeps an old reply from passing for the new one. If
  // none comes, the test fails, and the last known entry or a zeroed one is returned so that the
  // caller can go on.
  SKTRPortStatus Port(int port) {
    const size_t before = a.statuses.size();
    op.GetStatus(&a);
    EXPECT_TRUE(driver.RunUntil([&] { return a.statuses.size() > before; }, 2000));
    return a.statuses.empty() ? SKTRPortStatus{} : a.statuses.back().ports[port];
  }
  // The port's entries seen by polling every 500 ms for ms, a repeated entry once.
  std::vector<SKTRPortStatus> Watch(int port, uint32_t ms) {
    std::vector<SKTRPortStatus> seen;
    for (uint32_t t = 0; t < ms; t += 500) {
      const SKTRPortStatus s = Port(port);
      // Compares whole entries, so code 13 for step 1 and code 13 for step 2 are both kept. A
      // state shorter than the polling interval can go unseen.
      if (seen.empty() || ktrtest::Bytes(s) != ktrtest::Bytes(seen.back())) seen.push_back(s);
      driver.Run(500);
    }
    return seen;
  }
};

// A one-port degas whose values come back in the status entries: evacuation rate 5 and 10 with
// code 10, the level 0.01 with code 11, and 3 minutes as 180 with code 12. Soak times stay zero.
SKTRDegasProgram TwoStepProgram(int port) {
  SKTRDegasProgram d{};
  d.count = 1;
  d.ports[0] = port;
  SKTRPortProgram& p = d.programs[0];
  p.evacRate = 5.0f;
  p.unresEvac = 10.0f;
  p.vacuumLevel = 0.01f;
  p.evacMinutes = 3;
  p.stepCount = 2;
  p.optionA = p.optionB = 1;
  p.stepRampRate[0] = 10.0f;
  p.stepRampRate[1] = 5.0f;
  p.stepTarget[0] = 90;
  p.stepTarget[1] = 300;
  return d;
}

// A degas with both options and two heating steps on port 4: every code, the pause at 16 until
// ContinuePort, and the end on 1.
std::vector<SKTRPortStatus> DegasRun(Host& host) {
  host.op.StartDegas(TwoStepProgram(4));
  // Long enough to reach the pause at 16; the port stays there, so extra time adds no entries.
  std::vector<SKTRPortStatus> seen = host.Watch(4, 26000);
  host.op.ContinuePort(4);
  // The second watch starts with the entry the first one ended on, and the comparison keeps it
  // from being added twice.
  for (const SKTRPortStatus& s : host.Watch(4, 8000))
    if (ktrtest::Bytes(s) != ktrtest::Bytes(seen.back())) seen.push_back(s);
  return seen;
}

void CheckDegasRun(const std::vector<SKTRPortStatus>& seen) {
  struct SExpected {
    int32_t code;
    float x1, x2, x3, x4;
  };
  // Code, then x1 to x4. Codes 13 and 14 carry the step and the number of steps first: {13, 2, 2,
  // 5, 300} is step 2 of 2, at rate 5 towards 300. The leading 0 is the idle port before the first
  // event.
  const std::vector<SExpected> expected = {
      {0, 0, 0, 0, 0},    {7, 0, 0, 0, 0},    {20, 0, 0, 0, 0},  {10, 5, 10, 0, 0},  {11, 0.01f, 0, 0, 0},
      {12, 180, 0, 0, 0}, {13, 1, 2, 10, 90}, {14, 1, 2, 90, 0}, {13, 2, 2, 5, 300}, {14, 2, 2, 300, 0},
      {15, 0, 0, 0, 0},   {16, 0, 0, 0, 0},   {17, 0, 0, 0, 0},  {1, 0, 0, 0, 0}};
  // The loop indexes both lists, so a different length has to end the check here.
  ASSERT_EQ(expected.size(), seen.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const SExpected& e = expected[i];
    EXPECT_EQ(e.code, seen[i].code) << i;
    EXPECT_EQ((std::vector<float>{e.x1, e.x2, e.x3, e.x4}),
              (std::vector<float>{seen[i].x1, seen[i].x2, seen[i].x3, seen[i].x4}))
        << "code " << e.code;
  }
}

TEST(DemoUnitQ41, ADegasWalksItsCodesInProcessAndOverTcpAlike) {
  std::vector<SKTRPortStatus> local;
  {
    platform::clock::FakeClock clock(1000, kWallTime);
    CDemoPhysicalQ41 demo;
    CCommDataLink link(&demo);
    testsupport::LinkDriver driver(clock, nullptr);
    Host host(link, driver);
    local = DegasRun(host);
  }
  // The local run is checked against the table first, since it then serves as the reference for
  // TCP.
  CheckDegasRun(local);

  // Inside its own network namespace the fixed port 1040 cannot clash with one in use on the
  // machine.
  EXPECT_TRUE(testsupport::RunInNetNamespace([&local] {
    platform::clock::FakeClock clock(1000, kWallTime);
    ServedTcpLink tcp(1040);
    CDemoUnitQ41 unit(&tcp.unitLink);
    testsupport::LinkDriver driver(clock, nullptr);
    ASSERT_TRUE(tcp.Connect(driver, u"Q41", u"0123"));
    Host host(tcp.link, driver);
    const std::vector<SKTRPortStatus> overTcp = DegasRun(host);
    ASSERT_EQ(local.size(), overTcp.size());
    // Compares all bytes of an entry, which goes beyond the code and x1 to x4 checked above.
    for (size_t i = 0; i < local.size(); ++i) EXPECT_EQ(ktrtest::Bytes(local[i]), ktrtest::Bytes(overTcp[i])) << i;
  }));
}

// The in-process set-up. The order of the members matters: link takes demo, driver takes the
// clock, and host takes link and driver, so each must be built before the one that uses it.
struct DemoRig {
  platform::clock::FakeClock clock{1000, kWallTime};
  CDemoPhysicalQ41 demo;
  CCommDataLink link{&demo};
  testsupport::LinkDriver driver{clock, nullptr};
  Host host{link, driver};
};

TEST(DemoUnitQ41, HoldStopClearAndContinue) {
  DemoRig rig;
  Host& h = rig.host;
  // Looks past the link into the simulation, to count the events a port still has queued.
  CSimulateKTROperation& unit = rig.demo.GetUnit().GetOperation();
  // Held during a degas: 19 from the next step on, x1 counting the steps, x2 within one per step.
  h.op.StartDegas(TwoStepProgram(2));
  // Gives the degas time to get under way, so that the hold interrupts a running port.
  rig.driver.Run(4000);
  h.op.HoldPort(2);
  rig.driver.Run(2000);
  const std::vector<SKTRPortStatus> held = h.Watch(2, 8000);
  ASSERT_GE(held.size(), 4u);
  EXPECT_EQ(0.0f, held[0].x1);
  for (size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(19, held[i].code) << i;
    EXPECT_EQ(float(i), held[i].x1) << i;
    // At index 0 the bound is 0, so x2 must start at exactly 0; the factor leaves room for float
    // rounding in later steps.
    EXPECT_LE(std::abs(held[i].x2), 1.0001 * double(i)) << i;
  }
  h.op.ContinuePort(2);
  const std::vector<SKTRPortStatus> resumed = h.Watch(2, 2500);
  EXPECT_EQ(10, resumed.back().code);  // after 7 and 20 the degas goes on where it was held
  // Stopped: 2 and kept; cleared: idle.
  h.op.StopPort(2);
  EXPECT_EQ(2, h.Watch(2, 6000).back().code);
  // The stopped state is kept as one last event until the port is cleared.
  EXPECT_EQ(1u, unit.Events(2).size());
  h.op.ClearPort(2);
  EXPECT_EQ(0, h.Watch(2, 2500).back().code);
  // A port showing only its end: ContinuePort changes nothing.
  h.op.StartBackfill(SKTRBackfill{760.0f, 1, {2}});
  const std::vector<SKTRPortStatus> backfill = h.Watch(2, 10000);
  ASSERT_EQ(4u, backfill.size());
  EXPECT_EQ((std::vector<int32_t>{0, 7, 20, 1}),
            (std::vector<int32_t>{backfill[0].code, backfill[1].code, backfill[2].code, backfill[3].code}));
  h.op.ContinuePort(2);
  EXPECT_EQ(1u, unit.Events(2).size());
  // A second degas follows the first; a port outside 0 to 5 is passed over.
  h.op.StartEvacuate(SKTREvacuate{2, 0, {1, 9}, 5.0f, 10.0f, 0.01f, 0});
  h.op.StartDegas(TwoStepProgram(1));
  // Too short for an event to be used up, so the queue still holds both runs in full.
  rig.driver.Run(100);
  EXPECT_EQ(5u + 13u, unit.Events(1).size());  // the evacuation's five, then the degas's thirteen
  EXPECT_EQ(1u, unit.Events(2).size());
}

TEST(DemoUnitQ41, CalibrationRequestsAndReadings) {
  DemoRig rig;
  Host& h = rig.host;
  h.op.QueryUnit(&h.a);
  h.op.ConfirmStartup(&h.a);
  h.op.ReadVacuum(&h.a);
  h.op.ReadPressure(&h.a);
  // Both sent values are ignored: the scale keeps its default factor and is dated by the unit's
  // clock, not with 7.
  h.op.SetPressureScale({2.5f, 7u}, &h.a);
  h.op.SetVacuumLevel({0.005f, 1234u}, &h.a);
  // Sent after the two settings, yet their dates and levels are still there below: storing this
  // record does not undo them.
  h.op.SetCalibration(KTRDefaultCalRecord(), &h.a);
  // The requests are sent without waiting in between, and the reply to the last one ends the wait.
  ASSERT_TRUE(rig.driver.RunUntil([&] { return h.a.stored == 1; }, 3000));
  // Moves the clock before reading back, so a date of kWallTime proves that the scale was stamped
  // when set and not when read.
  rig.clock.SetWallTime(kWallTime + 60);
  h.op.GetCalibration(1, &h.a);
  ASSERT_TRUE(rig.driver.RunUntil([&] { return h.a.calibrations.size() == 1; }, 3000));
  EXPECT_EQ(1, h.a.units);
  EXPECT_EQ(1, h.a.confirmed);
  EXPECT_EQ(1, h.a.stored);
  EXPECT_EQ((std::vector<float>{0.001f, 800.0f}), h.a.readings);
  EXPECT_EQ((std::vector<int32_t>{1, 1}), h.a.settings);
  const SKTRCalRecord& r = h.a.calibrations[0];
  uint32_t bits;
  std::memcpy(&bits, &r.pressureScaleFactor, 4);
  EXPECT_EQ(0x36A47944u, bits);  // the sent 2.5 is not used
  EXPECT_EQ(uint32_t(kWallTime), r.pressureScaleTime);
  // The 1 passed to GetCalibration comes back in the record.
  EXPECT_EQ(1, r.selector);
  EXPECT_EQ(1234u, r.vacuumLevelTime);
  EXPECT_EQ(1234u, r.vacuumLevelTime2);
  EXPECT_EQ(0.005f, r.vacuumLevel);
  EXPECT_EQ(0.005f, r.vacuumReference);
  // The gauge values end up 0.0001 below the level set; writing the expected value as the same
  // float subtraction allows an exact comparison.
  EXPECT_EQ(0.005f - 0.0001f, r.vacuumGaugeA);
  EXPECT_EQ(0.005f - 0.0001f, r.vacuumGaugeB);
  EXPECT_EQ(0u, r.pressureZeroTime);
  EXPECT_EQ(64424508.0f, r.pressureZeroOffset);
}

TEST(DemoUnitQ41, AFreshUnitAnswersTheDefaultCalibrationAndTwoZeroWords) {
  DemoRig rig;
  Host& h = rig.host;
  struct Reply : CComKTROpFENotify {
    // Starts at 1 so that the zeros checked below can only come from a reply.
    SKTRUnitReply got{1, 1};
    void OnUnitReply(const SKTRUnitReply& r) override { got = r; }
  } reply;
  h.op.QueryUnit(&reply);
  h.op.GetCalibration(0, &h.a);
  ASSERT_TRUE(rig.driver.RunUntil([&] { return !h.a.calibrations.empty(); }, 2000));
  EXPECT_EQ(ktrtest::Fixture("ktr_records.py", "cal_default"), ktrtest::Bytes(h.a.calibrations[0]));
  EXPECT_EQ(0, reply.got.word0);
  EXPECT_EQ(0, reply.got.word1);
}

TEST(DemoUnitQ41, ManualScriptsActOnTheManualStatusAndTheCalibration) {
  DemoRig rig;
  Host& h = rig.host;
  h.manual.QueryManualStatus(&h.a);
  ASSERT_TRUE(rig.driver.RunUntil([&] { return h.a.manual.size() == 1; }, 2000));
  const SKTRManualStatus first = h.a.manual[0];
  EXPECT_EQ(ktrtest::Fixture("ktr_records.py", "demo_manual_initial"), ktrtest::Bytes(first));

  // Opening valve 3 reaches the manual listeners as item 3, and only it.
  CManualKTRSrc source(first, &h.manual);
  struct Listener : CManualKTRSnk {
    std::vector<std::string> calls;
    void OnValve(int v, bool open) override { calls.push_back(std::to_string(v) + (open ? " open" : " closed")); }
    void OnHeater(int p, bool on, double t, double ramp, double temp) override {
      calls.push_back("heater " + std::to_string(p) + (on ? " on " : " off ") + std::to_string(int(t)) + " " +
                      std::to_string(int(ramp)) + " " + std::to_string(int(temp)));
    }
    void OnServo(const SServo& s) override { calls.push_back("servo " + std::to_string(int(s.setpoint))); }
  } listener;
  listener.Connect(&source);
  // Drops what connecting may have reported, so the list holds only what follows.
  listener.calls.clear();
  // Passes each polled status to the source, whose Update is what leads to the listener's calls.
  struct Poll : CComKTRManFENotify {
    CManualKTRSrc* source;
    int got = 0;
    void OnManualStatus(const SKTRManualStatus& s) override {
      source->Update(s);
      ++got;
    }
  } poll;
  poll.source = &source;
  // Fetches one fresh status. It has to run after the commands, before the listener's calls are
  // checked.
  auto next = [&] {
    const int before = poll.got;
    h.manual.QueryManualStatus(&poll);
    EXPECT_TRUE(rig.driver.RunUntil([&] { return poll.got > before; }, 2000));
  };
  source.OpenValve(3);
  next();
  EXPECT_EQ(std::vector<std::string>{"3 open"}, listener.calls);
  listener.calls.clear();
  source.CloseValve(8);
  source.SetHeater(1, true, 120.0, 4.0);
  source.SetHeater(2, false, 50.0, 1.0);
  source.SetServo(1, 400.0);
  next();
  // The calls come in the source's own order and not in that of the commands: valve 8 was closed
  // first but is reported last. Port 2, switched off, shows 280 and 10 instead of the 50 and 1
  // sent with the command.
  EXPECT_EQ((std::vector<std::string>{"heater 1 on 120 4 120", "heater 2 off 280 10 280", "servo 400", "8 closed"}),
            listener.calls);
  // The simulated manifold stands at the new servo setpoint by the next status.
  EXPECT_EQ(400.0f, source.GetStatus().manifoldPressure);

  // Opcodes 14 and 15 stamp the calibration.
  CScrScriptKTR script(CScrKTRTypes::kManualCapacity);
  script.AddZeroCalibration();
  script.AddServoCalibration();
  // Five seconds on, so the servo dates below can be told from the time the unit started with.
  rig.clock.SetWallTime(kWallTime + 5);
  h.manual.RunManualScript(script.GetSize(), script.GetData());
  h.op.GetCalibration(0, &h.a);
  ASSERT_TRUE(rig.driver.RunUntil([&] { return !h.a.calibrations.empty(); }, 2000));
  // The zero calibration leaves -1 instead of a time, the value that Merge replaces with the
  // current time on the host. The servo calibration writes the unit's clock into both of its
  // dates.
  EXPECT_EQ(0xFFFFFFFFu, h.a.calibrations[0].pressureZeroTime);
  EXPECT_EQ(uint32_t(kWallTime + 5), h.a.calibrations[0].servoTime);
  EXPECT_EQ(uint32_t(kWallTime + 5), h.a.calibrations[0].servoTime2);
  EXPECT_EQ(268435456.0f, h.a.calibrations[0].servoD);
}

}  // namespace
