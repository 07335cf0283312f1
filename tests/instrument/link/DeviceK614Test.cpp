// The device front end over the in-process link: its request payloads against struct fixtures, and
// which listener each answer reaches.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/DeviceK614.h"
#include "platform/win/WindowSystem.h"

namespace {

// The instrument's side of channel 1: keeps each request, sends what a test gives.
struct Capture : testsupport::CapturingChannel {
  // The device's requests arrive on channel 1, so a capture bound to another channel would leave
  // `got` empty.
  explicit Capture(CCommDataLink* link) : CapturingChannel(link, 1) {}
};

// Joins a device and a capturing peer through the two ends of one local link. The member order
// matters: each member points to one declared before it, and destruction in reverse order removes
// the capture and the device before the links under them.
struct DeviceRig {
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CDeviceK614 device{&link};
  Capture capture{&local.GetInstrumentLink()};
  // Handles what construction left pending, so that a test starts from its own first request.
  DeviceRig() { platform::win::System().DispatchPending(); }
  void Pump() {
    // Handling one message can post another, so passes repeat until one returns 0. No clock is
    // moved here.
    while (platform::win::System().DispatchPending() != 0) {
    }
  }
};

// Records every call with its arguments.
struct Recorder : CDeviceK614Notify {
  // One text for each call, in order of arrival, so a single comparison checks the callback, its
  // arguments and the order.
  std::vector<std::string> calls;
  void Add(const std::string& s) { calls.push_back(s); }
  void OnStatusBlock(const uint8_t*) override { Add("status"); }
  // std::to_string writes six decimals, so 735 is recorded as "reference 735.000000".
  void OnReferencePressure(float p) override { Add("reference " + std::to_string(p)); }
  void OnAnalysisReceived(uint8_t port) override { Add("analysis " + std::to_string(port)); }
  void OnCalibrationAccepted() override { Add("calibration"); }
  void OnReply103(const uint8_t*) override { Add("103"); }
  void OnReply104(const uint8_t*) override { Add("104"); }
  void OnReply105(const uint8_t*) override { Add("105"); }
  void OnReply106(const uint8_t*) override { Add("106"); }
  void OnReply107(const uint8_t*) override { Add("107"); }
  void OnReply108(const uint8_t*) override { Add("108"); }
  void OnScaleResult(int flag) override { Add("scale " + std::to_string(flag)); }
  void OnValveQuestion(int16_t c, uint16_t a, uint32_t b) override {
    Add("valve " + std::to_string(c) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  // Only the code is recorded; a difference in the other two arguments would not show in a
  // comparison.
  void OnValveQuestion2(int16_t c, uint16_t, uint32_t) override { Add("valve2 " + std::to_string(c)); }
  void OnReply113() override { Add("113"); }
  // The port is -1 for a request that belongs to no port, as in "dropped 0 -1" for a status
  // request.
  void OnRequestDropped(uint8_t request, int port) override {
    Add("dropped " + std::to_string(request) + " " + std::to_string(port));
  }
};

std::vector<uint8_t> Record(uint8_t first, uint32_t size) {
  std::vector<uint8_t> r(size, 0);
  // A size of 0 gives an empty record, which has no first byte to set.
  if (size > 0) r[0] = first;
  return r;
}

}  // namespace

TEST(DeviceK614, RequestPayloadsAsTheAnalyzerReadsThem) {
  const auto fixtures = testsupport::LoadByteFixtures("tests/instrument/helpers/fixtures.py");
  ASSERT_FALSE(fixtures.empty());
  DeviceRig rig;
  Recorder l;
  CDeviceK614& d = rig.device;
  // The digits in a name are the message type expected on the link, and the whole name is the key
  // of its fixture. A suffix tells variants of one request apart.
  const std::vector<std::pair<std::string, std::function<void()>>> requests = {
      {"req1_listener", [&] { d.RequestValves(0x1FFFF, 5, &l); }},
      {"req1_none", [&] { d.RequestValves(1, 2, nullptr); }},
      {"req2_none", [&] { d.RequestValves2(0x400, nullptr); }},
      {"req3", [&] { d.RequestServo(true, 760.0, 2); }},
      {"req4", [&] { d.RequestServoSwitch(true); }},
      {"req7", [&] { d.RequestElevator(2); }},
      {"req8", [&] { d.RequestPressureScaleCalibration(0x10, 755.5, 1700000000); }},
      {"req11", [&] { d.RequestTemperatureCalibration(298.15, 1700000001); }},
      {"req12", [&] { d.RequestPortVolumes(1.5, 2.5, 3.5, 1700000002); }},
      {"req13", [&] { d.RequestVolumes(19.0, 7.0, 50.0, 1700000003); }},
      {"req17", [&] { d.RequestFreeSpaceRecord(2, &l); }},
      {"req20", [&] { d.RequestPoReadingRecord(1, 300, &l); }},
      {"req22", [&] { d.RequestPointRecord(2, -1, &l); }},
      {"req23", [&] { d.RequestSealContinue(5); }},
      {"req26", [&] { d.RequestStopPorts(7); }},
  };
  for (const auto& [name, send] : requests) {
    SCOPED_TRACE(name);
    // Emptied for each request, so that the count of 1 below belongs to this request alone.
    rig.capture.got.clear();
    send();
    rig.Pump();
    ASSERT_EQ(1u, rig.capture.got.size());
    // "req1_listener" has its underscore at 4, so one character is taken: "1". "req26" has none;
    // the huge count from npos is cut at the end of the text, which gives "26".
    EXPECT_EQ(std::stoi(name.substr(3, name.find('_') - 3)), rig.capture.got[0].type);
    EXPECT_EQ(fixtures.at(name), rig.capture.got[0].data);
  }
  // Requests without data, and the calibration record sent as it is.
  rig.capture.got.clear();
  // A fill other than zero makes a cleared or partly copied record differ from what was sent.
  std::vector<uint8_t> calibration(NAnalyzer::kCalibrationSize, 0x3C);
  d.RequestStatus(&l);
  d.RequestScaleReset();
  d.RequestCalibrationReset();
  d.RequestReferencePressure();
  d.RequestStoreCalibration(calibration.data(), &l);
  // All five requests are queued before this one pump, so the checks below also prove that they
  // arrive in the order of the calls.
  rig.Pump();
  ASSERT_EQ(5u, rig.capture.got.size());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((std::vector<int>{0, 9, 10, 27}[static_cast<size_t>(i)]), rig.capture.got[static_cast<size_t>(i)].type);
    EXPECT_TRUE(rig.capture.got[static_cast<size_t>(i)].data.empty());
  }
  EXPECT_EQ(15, rig.capture.got[4].type);
  EXPECT_EQ(calibration, rig.capture.got[4].data);
}

// Which listener an answer reaches, as a table: the requests made, the answer, the calls expected.
TEST(DeviceK614, AnswersReachTheirSlots) {
  // An empty list for a listener means that it must not be called at all.
  struct Case {
    const char* name;
    std::function<void(CDeviceK614&, Recorder&, Recorder&)> requests;  // first listener, second listener
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> answers;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  using NAnalyzer::NAnswer::kPoReadingSize;
  using NAnalyzer::NAnswer::kPoValueSize;
  // The fields are little-endian: FE FF is -2, then 3 at byte 2, 4 at byte 4, and the bits at byte
  // 8, where 06 in byte 9 gives 0x600. Two bits are set, so each such answer brings two calls when
  // both are armed.
  std::vector<uint8_t> valveBits600(12, 0);
  valveBits600[0] = 0xFE;  // code -2
  valveBits600[1] = 0xFF;
  valveBits600[2] = 3;
  valveBits600[4] = 4;
  valveBits600[9] = 0x06;  // bits 0x600
  std::vector<uint8_t> block(NAnalyzer::kAnalysisBlockSize, 0);
  // Byte 0 of the block is the port, here 2, under which the request is armed and its answer 102
  // is matched.
  block[0] = 2;
  const std::vector<Case> cases = {
      {"two status requests: only the second listener",
       [](CDeviceK614& d, Recorder& a, Recorder& b) { d.RequestStatus(&a), d.RequestStatus(&b); },
       {{100, Record(0, 524)}, {100, Record(0, 524)}},
       {},
       {"status"}},
      {"request 18 then 20 share slot B: 104 to the second, 106 then dropped",
       [](CDeviceK614& d, Recorder& a, Recorder& b) {
         // The second request replaces the first listener in the shared slot. Answer 104 then goes
         // to the second listener and empties the slot, which leaves nobody for 106.
         d.RequestPoValueRecord(1, &a), d.RequestPoReadingRecord(1, 0, &b);
       },
       {{104, Record(1, kPoValueSize)}, {106, Record(1, kPoReadingSize)}},
       {},
       {"104"}},
      {"request 1 with, then without a listener: 111 reaches nobody",
       [](CDeviceK614& d, Recorder& a, Recorder&) {
         // The null listener overwrites the one armed for the same bit.
         d.RequestValves(0, 0x200, &a), d.RequestValves(0, 0x200, nullptr);
       },
       {{111, valveBits600}},
       {},
       {}},
      {"111 with bits 0x600: entries 1 and 2, the same values",
       [](CDeviceK614& d, Recorder& a, Recorder&) { d.RequestValves(0, 0x600, &a); },
       {{111, valveBits600}, {111, valveBits600}},
       {"valve -2 3 4", "valve -2 3 4", "valve -2 3 4", "valve -2 3 4"},
       {}},
      {"109 and 110 reach the standing listeners, unasked",
       [](CDeviceK614& d, Recorder& a, Recorder&) {
         // Standing listeners are not used up by an answer, so both 110 answers arrive, and any
         // nonzero flag is reported as 1 (7 becomes 1). The bytes 00 C0 37 44 are the
         // little-endian float 0x4437C000, which is 735.
         d.SetReferencePressureListener(&a);
         d.SetScaleResultListener(&a);
       },
       {{109, {0x00, 0xC0, 0x37, 0x44}}, {110, {7}}, {110, {0}}},
       {"reference 735.000000", "scale 1", "scale 0"},
       {}},
      {"113 is dropped: nothing arms it", [](CDeviceK614&, Recorder&, Recorder&) {}, {{113, {}}}, {}, {}},
      {"request 16 for port 2 leaves ports 0 and 1",
       [&block](CDeviceK614& d, Recorder& a, Recorder& b) {
         // Port 0 waits for 103, so an answer 102 for port 0 is dropped without disarming it, and
         // the later 103 still arrives.
         d.RequestFreeSpaceRecord(0, &a);
         d.RequestAnalysis(block.data(), &b);
       },
       {{102, {0}}, {102, {2}}, {103, Record(0, 16)}},
       {"103"},
       {"analysis 2"}},
      {"a short or long record is dropped, the listener stays",
       [](CDeviceK614& d, Recorder& a, Recorder&) { d.RequestPointRecord(0, 1, &a); },
       {{108, Record(0, 19)}, {108, Record(0, 21)}, {108, Record(0, 20)}},
       {"108"},
       {}},
      {"a port index outside 0 to 2 is dropped",
       [](CDeviceK614& d, Recorder& a, Recorder&) { d.RequestFreeSpaceRecord(1, &a); },
       {{103, Record(3, 16)}, {103, Record(1, 16)}},
       {"103"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case, so no armed slot carries over to the next.
    DeviceRig rig;
    Recorder a, b;
    c.requests(rig.device, a, b);
    rig.Pump();
    for (const auto& [type, data] : c.answers) rig.capture.Answer(type, data);
    rig.Pump();
    EXPECT_EQ(c.first, a.calls);
    EXPECT_EQ(c.second, b.calls);
    // The recorders are destroyed before the rig, so the standing pointers are cleared while both
    // still exist.
    rig.device.SetReferencePressureListener(nullptr);
    rig.device.SetScaleResultListener(nullptr);
  }
}

// Nothing is pumped before the reset, so the requests are armed by the call itself, not by their
// delivery.
TEST(DeviceK614, ALinkResetTellsEachArmedRequestOnce) {
  DeviceRig rig;
  Recorder l;
  std::vector<uint8_t> block(NAnalyzer::kAnalysisBlockSize, 0);
  block[0] = 1;
  rig.device.RequestStatus(&l);
  rig.device.RequestAnalysis(block.data(), &l);  // still queued: dropped, its copy freed
  rig.device.RequestPointList(2, &l);
  rig.device.RequestValves(0, 0x200, &l);  // no answer slot: nothing to tell
  rig.link.ResetState(true);
  // The first reset emptied the slots, so this one must add no further call.
  rig.link.ResetState(true);
  EXPECT_EQ((std::vector<std::string>{"dropped 0 -1", "dropped 16 1", "dropped 21 2"}), l.calls);
  // Pumping now shows that the queued requests were discarded, not merely delayed by the reset.
  rig.Pump();
  EXPECT_TRUE(rig.capture.got.empty());
}
