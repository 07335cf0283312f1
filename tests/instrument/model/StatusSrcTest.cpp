// The status fan-out: which items a change of the port part raises, the replay to a new listener, and
// listeners that come and go while items are sent.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/model/StatusSrc.h"
#include "platform/win/WindowSystem.h"

namespace {

using Part = std::vector<uint8_t>;
// Start of the port part in the whole status block. Layout offsets count from the block's start,
// so this is subtracted to index a Part.
constexpr uint32_t kPart = NAnalyzer::NStatus::kPortPart;

// Offsets within the port part.
uint32_t Field(int port, uint32_t field) { return NAnalyzer::NPort::Block(port) - kPart + field; }
void PutF(Part& part, uint32_t at, float value) { NAnalyzer::PutF32(part.data() + at, value); }

// Records the item number of every call.
struct SItems : CStatusSnk {
  using CStatusSnk::CStatusSnk;
  // Numbers in order of arrival. Items that exist per port take three numbers in a row, base plus
  // port, so OnPortState for port 2 is 3 + 2 = 5; the others have one number each, and together
  // they fill 0 to 40.
  std::vector<int> items;
  std::function<void(int item)> onItem;
  // The number is stored before the hook runs, because a hook may delete this very listener; no
  // member is touched after the hook returns.
  void Add(int item) {
    items.push_back(item);
    if (onItem) onItem(item);
  }
  void OnPortSample(int p, uint16_t, const CStr&, const CStr&, uint8_t) override { Add(0 + p); }
  void OnPortState(int p, uint8_t, bool, uint32_t) override { Add(3 + p); }
  void OnPortsActive(uint8_t, uint8_t, uint8_t) override { Add(6); }
  void OnPortStep(int p, uint8_t, uint16_t, uint16_t) override { Add(7 + p); }
  void OnPortPressures(int p, uint8_t, float, float) override { Add(10 + p); }
  void OnPortVolume(int p, uint8_t, float) override { Add(13 + p); }
  void OnPortPo(int p, uint8_t, float) override { Add(16 + p); }
  void OnPortElapsedTime(int p, uint8_t, int, int) override { Add(19 + p); }
  void OnPortMessage(int p, uint8_t, const CStr&) override { Add(22 + p); }
  void OnPortMessageFormat(int p, const CStr&, const CStr&) override { Add(25 + p); }
  void OnSealPrompt(uint8_t, uint8_t, uint8_t) override { Add(28); }
  void OnPortsFailed(uint8_t, uint8_t, uint8_t) override { Add(29); }
  void OnPortsStepShown(uint8_t, uint8_t, uint8_t) override { Add(30); }
  void OnFreeSpaceReady(int p, uint16_t, uint16_t) override { Add(31 + p); }
  void OnPoReady(int p, uint8_t, uint8_t, uint16_t) override { Add(34 + p); }
  void OnPointsReady(int p, uint16_t, uint16_t) override { Add(37 + p); }
  void OnOutgasRate(float) override { Add(40); }
  // Both kinds of reply share one list. A free space reply is stored as its plain port number and
  // a point reply as 100 plus the port, so 1 and 102 can't be confused.
  void OnFreeSpaceReply(const uint8_t* record) override { replies.push_back(NAnalyzer::Get32(record)); }
  void OnPointReply(const uint8_t* record) override { replies.push_back(100 + NAnalyzer::Get16(record)); }
  std::vector<uint32_t> replies;
};

class StatusSrcTest : public ::testing::Test {
 protected:
  // Sends the changed part and answers the items it raised for the listener.
  std::vector<int> Send(SItems& sink, const std::function<void(Part&)>& change) {
    // Changes pile up in the fixture's part from one call to the next. The list is emptied just
    // before the update, so the result holds what this block raised and nothing from a replay or
    // an earlier block.
    change(part);
    sink.items.clear();
    source.UpdateStatus(part.data());
    return sink.items;
  }

  // Must stay above source, whose initialiser takes part.data().
  Part part = Part(CStatusSrc::kPortPartSize, 0);
  CStatusSrc source{part.data(), nullptr, nullptr};
};

TEST_F(StatusSrcTest, ANewListenerHearsAllItemsInOrderThenOnlyChanges) {
  SItems sink(&source);
  ASSERT_TRUE(sink.Register());
  std::vector<int> all(41);
  for (int i = 0; i < 41; ++i) all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(sink.items, all);
  // An unchanged block raises nothing, so the full list above came from the replay in Register and
  // not from an update.
  EXPECT_TRUE(Send(sink, [](Part&) {}).empty());
  SItems late(&source);
  late.Register();
  EXPECT_EQ(late.items, all);  // also when nothing changed since the last block
}

TEST_F(StatusSrcTest, WhatEachFieldRaises) {
  SItems sink(&source);
  sink.Register();
  using NAnalyzer::NPort::kActive;
  namespace port = NAnalyzer::NPort;
  // The rows run in order against one source and each keeps the changes of the rows before it. An
  // expected list therefore names only what the new change raises, and the second outgas row
  // depends on the first having moved the rate away from 0.
  const struct {
    const char* name;
    std::function<void(Part&)> change;
    std::vector<int> items;
  } cases[] = {
      {"relative pressure alone", [](Part& p) { PutF(p, Field(1, port::kRelativePressure), 0.5f); }, {}},
      {"pressure", [](Part& p) { PutF(p, Field(1, port::kPressure), 12.5f); }, {11}},
      {"one parameter byte", [](Part& p) { p[Field(2, port::kMessageParameters + 13)] = 1; }, {24, 27}},
      {"failed", [](Part& p) { p[Field(0, port::kFailed)] = 1; }, {3, 29}},
      {"step shown", [](Part& p) { p[Field(2, port::kStepShown)] = 1; }, {9, 21, 30}},
      {"active", [](Part& p) { p[Field(1, kActive)] = 1; }, {6}},
      {"seal prompt", [](Part& p) { p[Field(0, port::kSealPrompt)] = 1; }, {28}},
      {"elapsed", [](Part& p) { NAnalyzer::Put16(p.data() + Field(0, port::kElapsed), 61); }, {19}},
      {"quantity and Po",
       [](Part& p) {
         // Two ports change in one block: the quantity of port 0 gives 13 + 0 and the Po flag of
         // port 2 gives 16 + 2.
         PutF(p, Field(0, port::kQuantity), 1.0f);
         p[Field(2, port::kPoValid)] = 1;
       },
       {13, 18}},
      {"marks",
       [](Part& p) {
         // Each kind of mark has its own item base: free space on port 1 gives 31 + 1, Po on port
         // 0 gives 34 + 0 and points on port 2 give 37 + 2. The Po and point marks are set at
         // bytes 3 and 2 of their groups, so a change past the first byte has to count too.
         p[port::FreeSpaceMarks(1) - kPart] = 1;
         p[port::PoMarks(0) - kPart + 3] = 1;
         p[port::PointMarks(2) - kPart + 2] = 1;
       },
       {32, 34, 39}},
      {"the first outgas rate after 0", [](Part& p) { PutF(p, 0, 4.0e-6f); }, {}},
      {"the next outgas rate", [](Part& p) { PutF(p, 0, 5.0e-6f); }, {40}},
      {"run state and progress", [](Part& p) { NAnalyzer::Put32(p.data() + Field(2, port::kProgress), 9); }, {5}},
  };
  for (const auto& c : cases) EXPECT_EQ(Send(sink, c.change), c.items) << c.name;
  // NaN compares unequal even to itself, so the second, unchanged block below still raises item
  // 10.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Send(sink, [&](Part& p) { PutF(p, Field(0, port::kPressure), nan); }), std::vector<int>{10});
  EXPECT_EQ(Send(sink, [](Part&) {}), std::vector<int>{10});  // a NaN is a change at every block
}

TEST_F(StatusSrcTest, AResetMessageIsNotRaisedAgainByCode33) {
  SItems sink(&source);
  sink.Register();
  sink.items.clear();
  // The reset raises 22 + 1 = 23 at once, without waiting for a block.
  source.ResetPortMessage(1);
  EXPECT_EQ(sink.items, std::vector<int>{23});
  // A block that carries 33 agrees with the state the reset left, so it is silent. Code 0 then
  // differs from it and raises 23 again, although 0 was also the code before the reset.
  EXPECT_TRUE(Send(sink, [](Part& p) { p[Field(1, NAnalyzer::NPort::kMessage)] = 33; }).empty());
  EXPECT_EQ(Send(sink, [](Part& p) { p[Field(1, NAnalyzer::NPort::kMessage)] = 0; }), std::vector<int>{23});
}

TEST_F(StatusSrcTest, AListenerThatGoesInACallbackMissesNothingOfTheOthers) {
  // Held by pointer so that the test can destroy it in the middle of a send.
  auto first = std::make_unique<SItems>(&source);
  SItems second(&source);
  SItems third(&source);
  first->Register();
  second.Register();
  third.Register();
  // Register has already replayed item 7 by now, so the hook is set afterwards; otherwise the
  // listener would go during its own replay.
  first->onItem = [&](int item) {
    if (item == 7) first.reset();  // in OnPortStep
  };
  second.items.clear();
  third.items.clear();
  Send(third, [](Part& p) {
    // The step is written before the active flag, yet the listeners hear 6, 7, 19: the order comes
    // from the item numbers and not from the order of the writes.
    NAnalyzer::Put16(p.data() + Field(0, NAnalyzer::NPort::kStepA), 2);
    p[Field(0, NAnalyzer::NPort::kActive)] = 1;
    NAnalyzer::Put16(p.data() + Field(0, NAnalyzer::NPort::kElapsed), 3);
  });
  EXPECT_EQ(first, nullptr);
  // Item 19 is sent after the first listener has gone in item 7. Both others must still get it,
  // and neither may get an item twice because the table changed during the loop.
  EXPECT_EQ(second.items, (std::vector<int>{6, 7, 19}));
  EXPECT_EQ(third.items, (std::vector<int>{6, 7, 19}));
  // Destroying the first listener took it out of the table without a call to RemoveSink here.
  EXPECT_EQ(source.GetSinkCount(), 2);

  // A listener removed during its own replay hears no more of it.
  SItems leaving(&source);
  leaving.onItem = [&](int item) {
    if (item == 4) source.RemoveSink(&leaving);
  };
  // Register reports success although the listener is out of the table again by the time it
  // returns, so its result says that the listener was accepted, not that it is still registered.
  EXPECT_TRUE(leaving.Register());
  EXPECT_EQ(leaving.items, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(leaving.IsRegistered());
}

TEST_F(StatusSrcTest, TheTableRefusesAnEleventhAndARepeatedListener) {
  std::vector<std::unique_ptr<SItems>> sinks;
  for (int i = 0; i < 10; ++i) {
    sinks.push_back(std::make_unique<SItems>(&source));
    EXPECT_TRUE(sinks.back()->Register());
  }
  EXPECT_FALSE(sinks[3]->Register());
  SItems eleventh(&source);
  EXPECT_FALSE(eleventh.Register());
  // A refused listener gets no replay either.
  EXPECT_TRUE(eleventh.items.empty());
  EXPECT_EQ(source.GetSinkCount(), 10);
  // Destroying a listener frees its place: ten become nine, and the listener refused before now
  // fits.
  sinks[3].reset();
  EXPECT_EQ(source.GetSinkCount(), 9);
  EXPECT_TRUE(eleventh.Register());
}

TEST_F(StatusSrcTest, PortSamplesAreStoredAndSent) {
  // Joins the arguments of each call with colons, port first, so that a whole replay can be
  // compared as text.
  struct SSample : CStatusSnk {
    using CStatusSnk::CStatusSnk;
    void OnPortSample(int p, uint16_t v, const CStr& a, const CStr& b, uint8_t f) override {
      got.push_back(std::to_string(p) + ":" + std::to_string(v) + ":" + std::string(a.GetAnsi()) + ":" +
                    std::string(b.GetAnsi()) + ":" + std::to_string(f));
    }
    std::vector<std::string> got;
  } sink(&source);
  // Stored while nobody listens; the replay in Register has to deliver it.
  source.SetPortSample(2, 1, CStr(u"a.SMP"), CStr(u"first"), 1);
  sink.Register();
  // Ports 0 and 1 were never set and replay their empty state: value 0, two empty texts and flag
  // 0.
  EXPECT_EQ(sink.got, (std::vector<std::string>{"0:0:::0", "1:0:::0", "2:1:a.SMP:first:1"}));
  // Ports run from 0 to 2. Port 3 is ignored, so the count stays at the three calls of the replay.
  source.SetPortSample(3, 1, CStr(), CStr(), 0);  // no such port
  EXPECT_EQ(sink.got.size(), 3u);
}

TEST(StatusSrcRequests, AnAnswerGoesToThePortsLastRequester) {
  CCommPhysicalLocal local;
  CCommDataLink link(&local);
  CDeviceK614 device(&link);
  platform::win::System().DispatchPending();
  Part part(CStatusSrc::kPortPartSize, 0);
  CStatusSrc source(part.data(), &device, nullptr);
  SItems first(&source);
  SItems second(&source);
  // One requester is kept per port and kind of request. The second free space request on port 1
  // replaces the first, while the point request on port 2 is held apart from both.
  source.RequestFreeSpace(1, &first);
  source.RequestFreeSpace(1, &second);
  source.RequestPoint(2, 5, &first);
  uint8_t record[20] = {};
  // A reply names its port at the start of the record, as 32 bits for free space and 16 bits for a
  // point.
  NAnalyzer::Put32(record, 1);
  source.OnReply103(record);
  source.OnReply103(record);  // no requester left
  NAnalyzer::Put16(record, 7);
  source.OnReply108(record);  // a port the unit does not have
  NAnalyzer::Put16(record, 2);
  source.OnReply108(record);
  // The first listener hears nothing of port 1, where it was replaced, and gets only the point
  // reply for port 2, stored as 100 + 2.
  EXPECT_TRUE(std::vector<uint32_t>{102} == first.replies);
  EXPECT_EQ(second.replies, std::vector<uint32_t>{1});

  // A dropped request frees its port; a requester that goes is forgotten.
  source.RequestPoint(0, 1, &first);
  // After the drop the reply for port 0 finds no requester, so the first listener's count stays at
  // one.
  source.OnRequestDropped(22, 0);
  NAnalyzer::Put16(record, 0);
  source.OnReply108(record);
  {
    SItems gone(&source);
    // The listener is destroyed with its request still open. The reply below must not reach it,
    // since that would be a call into an object that no longer exists.
    source.RequestFreeSpace(0, &gone);
  }
  NAnalyzer::Put32(record, 0);
  source.OnReply103(record);
  EXPECT_EQ(first.replies.size(), 1u);
  // Empties the message queue while the source, device and link still exist.
  while (platform::win::System().DispatchPending() != 0) {
  }
}

}  // namespace
