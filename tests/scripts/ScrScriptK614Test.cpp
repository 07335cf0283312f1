// Compiled-script records against struct fixtures, the recorded-block set and the script channel's run
// state over the in-process link.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "platform/win/WindowSystem.h"
#include "scripts/ScrCommTransport.h"
#include "scripts/ScrRecBlockSet.h"
#include "scripts/ScrScriptK614.h"

namespace {
std::vector<uint8_t> Bytes(const CScrScriptBase& s) { return {s.GetData(), s.GetData() + s.GetSize()}; }
const uint8_t kEight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
}  // namespace

TEST(ScrScriptK614, RecordsAsTheAnalyzerReadsThem) {
  const auto fixtures = testsupport::LoadByteFixtures("tests/instrument/helpers/fixtures.py");
  const std::vector<std::pair<std::string, std::function<void(CScrScriptK614&)>>> records = {
      {"rec_select_block", [](CScrScriptK614& s) { s.EmitSelectBlock(3); }},
      {"rec_block_channels", [](CScrScriptK614& s) { s.EmitBlockChannels(3, 4); }},
      {"rec_zero", [](CScrScriptK614& s) { s.EmitZeroCalibration(kEight, 0x11223344); }},
      {"rec_match", [](CScrScriptK614& s) { s.EmitMatchCalibration(kEight, 7, 9); }},
      {"rec_servo", [](CScrScriptK614& s) { s.EmitServoCalibration(0xA0B0C0D0, 1); }},
      {"rec_port_volume", [](CScrScriptK614& s) { s.EmitPortVolumeCalibration(2, 1); }},
      {"rec_volume", [](CScrScriptK614& s) { s.EmitVolumeCalibration(3, 4, 5, 6); }},
  };
  for (const auto& [name, emit] : records) {
    SCOPED_TRACE(name);
    CScrScriptK614 script(256);
    emit(script);
    EXPECT_FALSE(script.HasOverflowed());
    EXPECT_EQ(fixtures.at(name), Bytes(script));
  }
  EXPECT_EQ(fixtures.at("rec_start_script"), Bytes(CScrScriptK614::MakeStartScript(2)));
}

TEST(ScrScriptK614, ARecordThatDoesNotFitSetsTheOverflowFlag) {
  CScrScriptK614 script(40);
  EXPECT_TRUE(script.EmitVolumeCalibration(1, 2, 3, 4));  // 40 bytes exactly
  EXPECT_FALSE(script.EmitSelectBlock(1));
  EXPECT_TRUE(script.HasOverflowed());
  EXPECT_EQ(40u, script.GetSize());
  // Nothing is appended once it has overflowed, even what would fit.
  CScrScriptK614 small(16);
  EXPECT_FALSE(small.EmitZeroCalibration(kEight, 1));
  EXPECT_FALSE(small.EmitSelectBlock(1));
  EXPECT_EQ(0u, small.GetSize());
}

TEST(ScrRecBlockSet, ValuesStopAtTheBlocksChannels) {
  CScrRecBlockSet set;
  set.Restart();
  set.RecordBlock(0, 2);
  for (uint16_t i = 0; i < 4; ++i) set.SetValue(0, i, 10.0f + i);  // four into two
  ASSERT_TRUE(set.Commit(0));
  const std::vector<uint8_t> reply = set.Read(0, 0, 4096);
  // Header (12 bytes) and one record of a leading word and two values: 4 x (3 + 3 x 1) bytes.
  ASSERT_EQ(24u, reply.size());
  float values[2];
  std::memcpy(values, reply.data() + 16, sizeof values);
  EXPECT_EQ(10.0f, values[0]);
  EXPECT_EQ(11.0f, values[1]);
  // A block is full at what its 1,024 bytes hold: (1024 - 12) / 12 records of two values.
  int committed = 1;
  while (set.Commit(0)) ++committed;
  EXPECT_EQ(84, committed);
  EXPECT_EQ(84, set.Records(0));
  set.RecordBlock(300, 1);  // no such block
  EXPECT_EQ(1u, set.List().size());
}

namespace {
// The instrument's side of channel 2, sending run states as told.
struct ScriptPeer : CCommTransport {
  explicit ScriptPeer(CCommDataLink* link) : CCommTransport(link, 2, false) {}
  std::vector<std::vector<uint8_t>> out;
  void RunState(uint8_t state, std::vector<uint8_t> blocks = {}) {
    std::vector<uint8_t> m(28, 0);
    m[4] = state;
    m[26] = static_cast<uint8_t>(blocks.size() / 8);
    m.insert(m.end(), blocks.begin(), blocks.end());
    out.push_back(std::move(m));
    SendMessage(11, out.back().data(), static_cast<uint32_t>(out.back().size()));
  }
};
struct States : CScrStateNotify {
  using CScrStateNotify::CScrStateNotify;
  std::vector<int> states;
  void OnRunState(uint8_t s) override { states.push_back(s); }
};
struct Init : CInitItemNotify {
  int done = 0;
  void OnInitItemDone(int32_t) override { ++done; }
};
void Pump() {
  while (platform::win::System().DispatchPending() != 0) {
  }
}
}  // namespace

TEST(ScrCommTransport, RunStateIsToldOncePerChange) {
  CCommPhysicalLocal local;
  CCommDataLink link(&local);
  CScrCommTransport transport(&link);
  ScriptPeer peer(&local.GetInstrumentLink());
  Init init;
  transport.StartInitialisation(&init);
  States states(&transport);
  ASSERT_TRUE(states.Register());
  EXPECT_EQ(std::vector<int>{0}, states.states);  // the replay
  for (uint8_t s : {0, 1, 1, 1, 3, 3, 0}) peer.RunState(s);
  Pump();
  EXPECT_EQ(1, init.done);  // the initialisation ended at the first run state
  EXPECT_EQ((std::vector<int>{0, 1, 3, 0}), states.states);
  EXPECT_EQ(0, transport.GetRunState());
  // A run state shorter than its header changes nothing; one claiming more blocks than it holds is read
  // within what it holds.
  peer.out.push_back(std::vector<uint8_t>(20, 5));
  peer.SendMessage(11, peer.out.back().data(), 20);
  std::vector<uint8_t> claim(8, 0);
  peer.RunState(4, claim);
  peer.out.back()[26] = 200;
  Pump();
  EXPECT_EQ((std::vector<int>{0, 1, 3, 0, 4}), states.states);
}
