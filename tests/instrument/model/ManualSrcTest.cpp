// The manual-control source: its items, the listeners that come and go, and the requests and log texts
// of its commands as the analyzer's side of the in-process link receives them.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/model/ManualSrc.h"
#include "instrument/model/ModelRig.h"

namespace {

using ManualBlock = std::vector<uint8_t>;
namespace st = analyzer::status;

// Turns each callback into a short string, so that a test can compare a whole fan-out, order
// included, with one list. Calls recorded as a bare word, such as "servo", prove that the item was
// sent but not what it held.
struct SCalls : CManualSnk {
  using CManualSnk::CManualSnk;
  std::vector<std::string> calls;
  std::function<void(const std::string&)> onCall;
  void Add(std::string call) {
    calls.push_back(call);
    // The hook runs last because a test uses it to destroy this very sink: no member may be
    // touched after it. The string is a parameter of its own and not an element of calls, so it
    // does not go away with the vector.
    if (onCall) onCall(call);
  }
  void OnValve(int valve, int open) override { Add("valve " + std::to_string(valve) + " " + std::to_string(open)); }
  void OnManifoldTemperature(double, double) override { Add("temperature"); }
  void OnPressure(int index, double value, double) override {
    Add("pressure " + std::to_string(index) + " " + std::to_string(static_cast<int>(value)));
  }
  void OnServo(const uint8_t*) override { Add("servo"); }
  void OnElevator(const uint8_t*) override { Add("elevator"); }
  void OnCalibrationBlock(const uint8_t*) override { Add("calibration"); }
  void OnGasName1(const CStr& text) override { Add("gas1 " + std::string(text.GetAnsi())); }
  void OnGasName2(const CStr&) override { Add("gas2"); }
  void OnGasName3(const CStr&) override { Add("gas3"); }
  void OnReportedValue(uint32_t) override { Add("value"); }
  void OnReportedFlag(uint32_t) override { Add("flag"); }
  void OnUpdateEnd() override { Add("end"); }
};

// Collects the log texts of the commands; it registers separately from the sinks that hear the
// status items.
struct SNotes : CManualNotify {
  using CManualNotify::CManualNotify;
  void OnManualNote(const CStr& text) override { notes.push_back(text.GetAnsi()); }
  std::vector<std::string> notes;
};

class ManualSrcTest : public ::testing::Test {
 protected:
  // Changes the shared block in place and hands it over as the next status. The sink has to be
  // registered already, and changes add up from one call to the next. Since the buffer is the same
  // each time, the source can notice a change only against a copy of its own.
  std::vector<std::string> Send(SCalls& sink, const std::function<void(ManualBlock&)>& change) {
    change(block);
    sink.calls.clear();
    source.OnStatus(block.data());
    return sink.calls;
  }
  void Pump() { rig.Pump(); }

  modeltest::SDeviceRig rig;
  CDeviceK614& device = rig.device;
  modeltest::SRequests& requests = rig.requests;
  ManualBlock block = ManualBlock(analyzer::kStatusSize, 0);
  // Takes the device and the first block, so both have to be declared before it.
  CManualSrc source{&device, block.data()};
};

TEST_F(ManualSrcTest, ANewSinkHearsThe33ItemsInOrder) {
  analyzer::Put32(block.data(), 0x4);  // valve 3 open
  // The fixture's source was built from a block of zeros, so a second one is needed to start with
  // valve 3 open.
  CManualSrc opened(&device, block.data());
  SCalls sink(&opened);
  ASSERT_TRUE(sink.Register());
  // 17 valves, 1 temperature, 6 pressures, servo, elevator, calibration, 3 gas names, value, flag
  // and the closing "end" make 33.
  ASSERT_EQ(sink.calls.size(), 33u);
  for (int valve = 1; valve <= 17; ++valve)
    EXPECT_EQ(sink.calls[static_cast<size_t>(valve - 1)],
              "valve " + std::to_string(valve) + (valve == 3 ? " 1" : " 0"));
  const std::vector<std::string> rest(sink.calls.begin() + 17, sink.calls.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"temperature", "pressure 0 0", "pressure 1 0", "pressure 2 0",
                                            "pressure 3 0", "pressure 4 0", "pressure 5 0", "servo", "elevator",
                                            "calibration", "gas1 ", "gas2", "gas3", "value", "flag", "end"}));
}

TEST_F(ManualSrcTest, OnlyChangedItemsAndTheEndAreSent) {
  SCalls sink(&source);
  SCalls other(&source);
  sink.Register();
  other.Register();
  const struct {
    const char* name;
    std::function<void(ManualBlock&)> change;
    std::vector<std::string> calls;
  } cases[] = {
      {"valve 3", [](ManualBlock& b) { analyzer::Put32(b.data(), 0x4); }, {"valve 3 1", "end"}},
      {"second temperature", [](ManualBlock& b) { analyzer::PutF32(b.data() + st::kTemperature2, 25.0f); }, {}},
      {"second pressure", [](ManualBlock& b) { analyzer::PutF32(b.data() + st::kPressures2, 1.0f); }, {}},
      {"pressure 4 and a calibration word",
       [](ManualBlock& b) {
         // Pressures are four-byte floats, so offset 16 is index 4 and the sink records "pressure
         // 4 760".
         analyzer::PutF32(b.data() + st::kPressures + 16, 760.0f);
         b[st::kCalibration + 240] = 1;
       },
       {"pressure 4 760", "calibration", "end"}},
      {"servo and elevator",
       [](ManualBlock& b) {
         b[st::kServoOn] = 1;
         b[st::kElevator + 2] = 1;
       },
       {"servo", "elevator", "end"}},
      {"valves 3 and 17",
       [](ManualBlock& b) { analyzer::Put32(b.data(), 0x10000); },
       {"valve 3 0", "valve 17 1", "end"}},
      {"the port part", [](ManualBlock& b) { b[st::kPortPart + 10] = 1; }, {}},
  };
  // The cases build on each other and cannot be reordered freely: valve 3, opened in the first, is
  // still open when the mask 0x10000 replaces 0x4, which gives "valve 3 0" and "valve 17 1". Where
  // the expected list is empty, not even "end" may be sent.
  for (const auto& c : cases) {
    // Send clears the list of the sink it is given, so the second one is cleared here.
    other.calls.clear();
    EXPECT_EQ(Send(sink, c.change), c.calls) << c.name;
    EXPECT_EQ(other.calls, sink.calls) << c.name;
  }
  sink.calls.clear();
  source.SetGasName1(CStr(u"N2"));
  source.SetReportedFlag(1);
  // A gas name is followed by "end", a reported flag is not.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"gas1 N2", "end", "flag"}));
}

TEST_F(ManualSrcTest, ASinkThatGoesDuringAFanOutMakesTheNextMissNothing) {
  auto first = std::make_unique<SCalls>(&source);
  SCalls second(&source);
  first->Register();
  second.Register();
  // Set after Register, because the replay to a new sink would already trigger it.
  first->onCall = [&](const std::string&) { first.reset(); };
  // Mask 0x3 opens valves 1 and 2. The first sink is gone after "valve 1 1", and the second must
  // still get both valves and one "end", with nothing skipped or repeated.
  const auto calls = Send(second, [](ManualBlock& b) { analyzer::Put32(b.data(), 0x3); });
  EXPECT_EQ(calls, (std::vector<std::string>{"valve 1 1", "valve 2 1", "end"}));
  // Destroying a sink takes it out of the table, so one is left.
  EXPECT_EQ(source.GetSinkCount(), 1);

  SCalls leaving(&source);
  // Set before Register this time, to remove the sink in the middle of its own replay. The replay
  // does contain "valve 2 1", since the source still holds the mask 0x3 from above.
  leaving.onCall = [&](const std::string& call) {
    if (call == "valve 2 1") source.RemoveSink(&leaving);
  };
  leaving.Register();
  EXPECT_EQ(leaving.calls.size(), 2u);  // the replay ends with the sink
}

TEST_F(ManualSrcTest, TheTableTakesTwentySinks) {
  std::vector<std::unique_ptr<SCalls>> sinks;
  for (int i = 0; i < 20; ++i) {
    // Held by pointer so that the addresses given to the source stay valid when the vector grows.
    sinks.push_back(std::make_unique<SCalls>(&source));
    EXPECT_TRUE(sinks.back()->Register());
  }
  SCalls extra(&source);
  EXPECT_FALSE(extra.Register());
  // A sink that is already registered is refused as well, and the count stays at 20.
  EXPECT_FALSE(sinks[0]->Register());
  EXPECT_EQ(source.GetSinkCount(), 20);
}

TEST_F(ManualSrcTest, CommandsSendTheirRequestsAndLogTexts) {
  SNotes notes(&source);
  notes.Register();
  source.CloseValve(0);
  source.OpenValve(0);
  source.OpenValve(12);
  source.MoveElevator(2);
  source.SwitchServo(true);
  source.SendRequest9();
  source.SendRequest27();
  // The requests reach the receiving side of the link when it is pumped, so they are counted after
  // this.
  Pump();
  ASSERT_EQ(requests.got.size(), 7u);
  ManualBlock unconditional(16, 0);
  unconditional[8] = 1;
  // Valve 0 stands for no valve: its mask is 0, so closing and opening it send the same bytes and
  // differ in the log text alone.
  EXPECT_EQ(requests.got[0], std::make_pair(1, unconditional));  // both masks 0
  EXPECT_EQ(requests.got[1], std::make_pair(1, unconditional));
  ManualBlock valve12 = unconditional;
  // Valve n has bit n - 1, so valve 12 gives 0x800; stored low byte first from offset 4, the 0x08
  // lands in byte 5.
  valve12[5] = 0x08;  // mask 0x800 at offset 4
  EXPECT_EQ(requests.got[2], std::make_pair(1, valve12));
  EXPECT_EQ(requests.got[3], std::make_pair(7, ManualBlock{2}));
  EXPECT_EQ(requests.got[4], std::make_pair(4, ManualBlock{1}));
  EXPECT_EQ(requests.got[5].first, 9);
  EXPECT_TRUE(requests.got[5].second.empty());
  EXPECT_EQ(requests.got[6].first, 27);
  // Seven commands leave five texts: requests 9 and 27 are sent without one.
  EXPECT_EQ(notes.notes, (std::vector<std::string>{"Valve 0 closed", "Valve 0 opened", "Valve 12 opened",
                                                   "Elevator lowered", "Servo valve switched on"}));
  EXPECT_EQ(CManualSrc::ValveMask(17), 0x10000u);
  // Past the last valve the mask is 0 rather than a further bit.
  EXPECT_EQ(CManualSrc::ValveMask(18), 0u);
}

}  // namespace
