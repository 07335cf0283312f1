// The demonstration analyzer as the program's device and script channel see it, in-process and over TCP
// (the same analyzer served on a loopback connection): the same answers either way.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/demo/ServedLink.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/link/DeviceK614.h"
#include "scripts/ScrCommTransport.h"
#include "scripts/ScrScriptK614.h"

using namespace NAnalyzer;

namespace {

// Collects the answers for Drive to wait on. The initial values mean "not yet": a reference of 0,
// empty vectors, and -1 for the analysis, which no uint8_t port can equal. Status blocks are added
// rather than replaced, so two runs can be compared block by block.
struct Answers : CDeviceK614Notify {
  std::vector<std::vector<uint8_t>> statuses;
  std::vector<uint8_t> freeSpace, points;
  float reference = 0;
  int analysis = -1;
  void OnStatusBlock(const uint8_t* b) override { statuses.emplace_back(b, b + kStatusSize); }
  void OnReferencePressure(float p) override { reference = p; }
  void OnAnalysisReceived(uint8_t port) override { analysis = port; }
  void OnReply103(const uint8_t* p) override { freeSpace.assign(p, p + NAnswer::kFreeSpaceSize); }
  void OnReply107(const uint8_t* p) override { points.assign(p, p + NAnswer::kPointListSize); }
};

// What the program sees of one demonstration run on port index 1.
struct DemoRun {
  Answers answers;
  std::vector<int> held;  // the points held after each status request
};

// The three targets decide the points CheckRun expects, and the port index 1 is added to each of
// them. Fields not set here stay zero.
std::vector<uint8_t> Block() {
  std::vector<uint8_t> b(kAnalysisBlockSize, 0);
  Put16(b.data() + NBlock::kPort, 1);
  b[NBlock::kFreeSpaceMeasured] = 1;
  b[NBlock::kPoMode] = 1;
  Put16(b.data() + NBlock::kTargetCount, 3);
  Put16(b.data() + NBlock::kSplitIndex, 3);
  const float targets[3] = {0.05f, 0.1f, 0.2f};
  for (int i = 0; i < 3; ++i) PutF32(b.data() + NBlock::kTargets + 4 * i, targets[i]);
  return b;
}

// The run, on the program's data link: status, reference pressure, the block, the start script, then a
// status request every 500 ms until the port is done; then the free-space record and the point list.
void Drive(CCommDataLink& link, testsupport::LinkDriver& driver, DemoRun& run) {
  // The device and the script channel share one link. A failed ASSERT leaves only this function,
  // so the caller goes on to CheckRun with whatever was collected.
  CDeviceK614 device(&link);
  CScrCommTransport script(&link);
  Answers& a = run.answers;
  // Asked before anything is started, because CheckRun compares this first block with the fixture.
  device.RequestStatus(&a);
  ASSERT_TRUE(driver.RunUntil([&] { return a.statuses.size() == 1; }, 2000));
  // The listener is set before the request, so the answer has somewhere to go.
  device.SetReferencePressureListener(&a);
  device.RequestReferencePressure();
  ASSERT_TRUE(driver.RunUntil([&] { return a.reference != 0; }, 2000));
  const std::vector<uint8_t> block = Block();
  device.RequestAnalysis(block.data(), &a);
  ASSERT_TRUE(driver.RunUntil([&] { return a.analysis == 1; }, 2000));
  // 0x2 has bit 1 set, matching the block's port index 1.
  const CScrScriptK614 start = CScrScriptK614::MakeStartScript(0x2);
  script.SendScript(start.GetData(), start.GetSize());
  ASSERT_TRUE(driver.RunUntil([&] { return script.GetRunState() == 1; }, 2000));
  // State 3 ends the loop only from the sixth check on, so at least five statuses are taken. The
  // limit of 200 passes, 100 seconds of driven time at 500 ms each, stops a run that never
  // finishes.
  for (int i = 0; i < 200 && !(i > 4 && script.GetRunState() == 3); ++i) {
    driver.Run(500);
    // The list keeps growing, so a new answer is recognised by its size passing this count.
    const size_t before = a.statuses.size();
    device.RequestStatus(&a);
    script.RequestStatus();
    ASSERT_TRUE(driver.RunUntil([&] { return a.statuses.size() > before; }, 2000));
    run.held.push_back(Get16(a.statuses.back().data() + NPort::PointMarks(1)));
  }
  device.RequestFreeSpaceRecord(1, &a);
  device.RequestPointList(1, &a);
  ASSERT_TRUE(driver.RunUntil([&] { return !a.freeSpace.empty() && !a.points.empty(); }, 2000));
}

void CheckRun(const DemoRun& run) {
  const auto fixtures = testsupport::LoadByteFixtures("tests/instrument/helpers/fixtures.py");
  const Answers& a = run.answers;
  ASSERT_FALSE(a.statuses.empty());
  EXPECT_EQ(fixtures.at("demo_status"), a.statuses.front());
  EXPECT_EQ(735.0f, a.reference);
  // Free space: port index + 11.1234 and + 28.1234, as single precision.
  ASSERT_EQ(NAnswer::kFreeSpaceSize, a.freeSpace.size());
  const auto& fs = fixtures.at("demo_free_space_port1");
  EXPECT_EQ(1u, Get32(a.freeSpace.data()));
  // The first eight bytes are left out of the comparison with the fixture; the first word was
  // checked above.
  EXPECT_TRUE(std::equal(fs.begin() + 8, fs.end(), a.freeSpace.begin() + 8));
  // Points (target x 760 + port index, that over 10), one per four status requests.
  ASSERT_EQ(NAnswer::kPointListSize, a.points.size());
  EXPECT_EQ(3, Get16(a.points.data() + 2));
  EXPECT_EQ(3, Get16(a.points.data() + 4));
  // For the first target 0.05 x 760 + 1 = 39, and a tenth of it is 3.9; 0.1 gives 77 and 0.2 gives
  // 153. Each point takes 16 bytes, starting at byte 8.
  const float expected[3][2] = {{39.0f, 3.9f}, {77.0f, 7.7f}, {153.0f, 15.3f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(expected[i][0], GetF32(a.points.data() + 8 + 16 * i)) << i;
    EXPECT_EQ(expected[i][1], GetF32(a.points.data() + 12 + 16 * i)) << i;
  }
  // Holds the index of each request at which the count rose; the first has no predecessor and is
  // compared with zero. Two points arriving together would leave fewer than three entries and fail
  // the size check.
  std::vector<size_t> firstSeen;
  for (size_t i = 0; i < run.held.size(); ++i)
    if (i == 0 ? run.held[i] > 0 : run.held[i] > run.held[i - 1]) firstSeen.push_back(i);
  ASSERT_EQ(3u, firstSeen.size());
  EXPECT_EQ(4u, firstSeen[1] - firstSeen[0]);
  EXPECT_EQ(4u, firstSeen[2] - firstSeen[1]);
  EXPECT_EQ(3, run.held.back());
}

}  // namespace

TEST(DemoAnalyzer, InProcessAndOverTcpGiveTheSameRun) {
  DemoRun local;
  {
    // This block ends the first clock, analyzer and link before the second run makes its own, from
    // the same starting values.
    platform::clock::FakeClock clock(1000, 1700000000);
    CDemoPhysicalK614 demo;
    CCommDataLink link(&demo);
    testsupport::LinkDriver driver(clock, nullptr);
    Drive(link, driver, local);
  }
  CheckRun(local);

  EXPECT_TRUE(testsupport::RunInNetNamespace([&local] {
    platform::clock::FakeClock clock(1000, 1700000000);
    ServedTcpLink tcp(1040);
    // The analyzer answers on the unit's end of the connection while Drive works on the other end,
    // so Drive runs unchanged.
    CDemoAnalyzerK614 analyzer(&tcp.unitLink);
    testsupport::LinkDriver driver(clock, nullptr);
    ASSERT_TRUE(tcp.Connect(driver, u"K618", u"DEM01"));
    DemoRun overTcp;
    Drive(tcp.link, driver, overTcp);
    CheckRun(overTcp);
    EXPECT_EQ(local.held, overTcp.held);
    // Must be an ASSERT: the loop below indexes both lists by the local size.
    ASSERT_EQ(local.answers.statuses.size(), overTcp.answers.statuses.size());
    for (size_t i = 0; i < local.answers.statuses.size(); ++i)
      EXPECT_EQ(local.answers.statuses[i], overTcp.answers.statuses[i]) << "status " << i;
    EXPECT_EQ(local.answers.points, overTcp.answers.points);
  }));
}

TEST(DemoAnalyzer, ALoopOfCountThreeRunsItsStepsThreeTimes) {
  platform::clock::FakeClock clock(1000, 1700000000);
  CDemoPhysicalK614 demo;
  CCommDataLink link(&demo);
  testsupport::LinkDriver driver(clock, nullptr);
  CScrCommTransport script(&link);
  struct Records : CScrDataNotify {
    using CScrDataNotify::CScrDataNotify;
    std::vector<uint8_t> got;
    void OnRecords(const uint8_t* p, uint32_t n) override { got.assign(p, p + n); }
  } records(&script);
  ASSERT_TRUE(records.Register());
  // Block 0 of one channel; three times: a series of one (three records, 1, 2 and 3).
  CScrScriptK614 compiled(256);
  const uint8_t one[2] = {1, 0};
  compiled.EmitBlockChannels(0, 1);
  // Only the record between start and end is repeated; the channel set-up stays outside and runs
  // once.
  compiled.EmitRepeatStart(3);
  compiled.AppendRecord(12, one, 2);
  compiled.EmitRepeatEnd();
  script.SendScript(compiled.GetData(), compiled.GetSize());
  for (int i = 0; i < 50 && script.GetRunState() != 3; ++i) {
    driver.Run(500);
    script.RequestStatus();
    // Gives the status answer time to arrive before the loop tests the run state again.
    driver.Run(100);
  }
  ASSERT_EQ(3, script.GetRunState());
  script.RequestRecords(0, 0, &records);
  ASSERT_TRUE(driver.RunUntil([&] { return !records.got.empty(); }, 2000));
  ASSERT_GE(records.got.size(), 12u);
  EXPECT_EQ(1, Get16(records.got.data() + 2));
  ASSERT_EQ(9, Get16(records.got.data() + 8));
  // Twelve bytes of header and nine records of 8 bytes make 84, checked before the loop reads that
  // far.
  ASSERT_GE(records.got.size(), 12u + 9 * 8);
  // Each value is the second half of its record. The series restarts on every pass, so r = 0 to 8
  // reads 1, 2, 3 three times, not 1 to 9.
  for (int r = 0; r < 9; ++r) EXPECT_EQ(float(1 + r % 3), GetF32(records.got.data() + 12 + 8 * r + 4)) << r;
}
