// The operation channel's front end over the in-process link, against a bare unit side that keeps every
// request and sends the answers a case gives: which requester each answer reaches, and what a full ring,
// a link reset and a requester that goes leave behind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "degas/helpers/KTRTestSupport.h"
#include "degas/link/ComKTROp.h"
#include "instrument/link/CommPhysicalLocal.h"

namespace {

using ktrtest::KTRUnitEnd;
using ktrtest::Pump;

// Writes every call as "<name> <operation>".
struct Requester : CComKTROpFENotify {
  // The list is borrowed, not owned, and all requesters of a case push into the same one, so it
  // also shows the order of calls between requesters. It has to outlive them.
  Requester(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  std::string name;
  std::vector<std::string>* log;
  void Add(const std::string& s) { log->push_back(name + " " + s); }
  void OnUnitReply(const SKTRUnitReply&) override { Add("unit"); }
  void OnCalibration(const SKTRCalRecord&) override { Add("calibration"); }
  void OnCalibrationStored() override { Add("stored"); }
  void OnStartupConfirmed() override { Add("confirmed"); }
  void OnSettingResult(int32_t) override { Add("setting"); }
  void OnVacuumReading(float) override { Add("vacuum"); }
  void OnPressureReading(float) override { Add("pressure"); }
  void OnStatus(const SKTRStatus&) override { Add("status"); }
  // The request number is the type that was sent, so "B dropped 8" means that B's ReadPressure was
  // lost, not merely that something of B's was.
  void OnRequestDropped(uint8_t request) override { Add("dropped " + std::to_string(request)); }
};

// The members build on each other in the order declared: the link needs the local transport, the
// front end needs the link, and the unit end needs the transport's instrument side. They are
// destroyed in reverse, so nothing loses what it stands on. The pump in the constructor delivers
// what connecting queued before a case sends anything.
struct OpRig {
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CComKTROpFE fe{&link};
  KTRUnitEnd unit{&local.GetInstrumentLink(), CComKTROpTypes::kChannel};
  std::vector<std::string> log;
  OpRig() { Pump(); }
};

// Turns a request number from the case table into the matching front-end call. A number outside
// these four fails the test instead of being skipped. FAIL returns from the function it stands in,
// which is why this one returns void.
void Ask(CComKTROpFE& fe, uint8_t request, Requester* r) {
  switch (request) {
    case CComKTROpTypes::kQueryUnit: fe.QueryUnit(r); break;
    case CComKTROpTypes::kSetCalibration: fe.SetCalibration(KTRDefaultCalRecord(), r); break;
    case CComKTROpTypes::kReadPressure: fe.ReadPressure(r); break;
    case CComKTROpTypes::kGetStatus: fe.GetStatus(r); break;
    default: FAIL() << "no such request in the table";
  }
}

TEST(ComKTROpFE, EachAnswerReachesTheOldestWaitingRequester) {
  // An answer is given by type and size alone. The cases are about whether it is taken and whom it
  // reaches, not about the values in it.
  struct SAnswer {
    uint8_t type;
    uint32_t size;
  };
  // Here "waiting" is the number of requests still unanswered after all answers of the case have
  // been delivered.
  struct SCase {
    const char* name;
    std::vector<std::pair<int, uint8_t>> requests;  // requester (0 A, 1 B), request
    std::vector<SAnswer> answers;
    std::vector<std::string> calls;
    int waiting;
  };
  // In the second case A and B both ask for the status. The answer of 151 bytes calls nobody and
  // uses up no waiting request, so the one of 152 bytes still reaches A, and B is the 1 left
  // waiting. The fifth case shows that order alone decides: A asked for the pressure (8) and gets
  // the status, because 107 is the next answer to arrive.
  const std::vector<SCase> cases = {
      {"106 then 107 in order", {{0, 8}, {1, 9}}, {{106, 4}, {107, 152}}, {"A pressure", "B status"}, 0},
      {"107 of 151 bytes dropped", {{0, 9}, {1, 9}}, {{107, 151}, {107, 152}}, {"A status"}, 1},
      {"102 with a payload", {{0, 2}}, {{102, 10}}, {"A stored"}, 0},
      {"type 110 changes nothing", {{0, 0}}, {{110, 4}, {100, 8}}, {"A unit"}, 0},
      {"the answer's type is not compared", {{0, 8}}, {{107, 152}}, {"A status"}, 0},
      {"no requester waits", {}, {{107, 152}, {103, 0}}, {}, 0},
      {"104 of 5 bytes dropped", {{0, 2}, {1, 9}}, {{104, 5}, {104, 4}}, {"A setting"}, 1},
  };
  for (const SCase& c : cases) {
    OpRig rig;
    // Declared after the rig, so the requesters are destroyed first, while the front end and the
    // log they point to still exist.
    Requester a("A", &rig.log), b("B", &rig.log);
    Requester* who[2] = {&a, &b};
    for (const auto& [r, request] : c.requests) Ask(rig.fe, request, who[r]);
    Pump();
    // The requests must have reached the unit before it answers. A mismatch ends the whole test
    // here, since the answers would then prove nothing.
    ASSERT_EQ(c.requests.size(), rig.unit.got.size()) << c.name;
    for (const SAnswer& answer : c.answers) rig.unit.Answer(answer.type, answer.size);
    Pump();
    EXPECT_EQ(c.calls, rig.log) << c.name;
    EXPECT_EQ(c.waiting, rig.fe.WaitingRequests()) << c.name;
  }
}

TEST(ComKTROpFE, RequestsCarryTheirSizesAndQueueOnlyWhenAnswered) {
  OpRig rig;
  Requester a("A", &rig.log);
  // Two members of four bytes each, which gives the 8 bytes expected below for types 4 and 5.
  const SKTRCalValue value{2.5f, 7u};
  rig.fe.QueryUnit(&a);
  rig.fe.GetCalibration(1, &a);
  rig.fe.SetCalibration(KTRDefaultCalRecord(), &a);
  rig.fe.ConfirmStartup(&a);
  rig.fe.SetPressureScale(value, &a);
  rig.fe.SetVacuumLevel(value, &a);
  rig.fe.ReadVacuum(&a);
  rig.fe.ReadPressure(&a);
  rig.fe.GetStatus(&a);
  // The nine calls so far each expect an answer and take a place in the ring. The seven port
  // commands that follow take none, so the count stays at 9 after them.
  EXPECT_EQ(9, rig.fe.WaitingRequests());
  rig.fe.StartDegas(SKTRDegasProgram{});
  rig.fe.StartEvacuate(SKTREvacuate{});
  rig.fe.StartBackfill(SKTRBackfill{});
  rig.fe.HoldPort(3);
  rig.fe.StopPort(4);
  rig.fe.ClearPort(5);
  rig.fe.ContinuePort(2);
  EXPECT_EQ(9, rig.fe.WaitingRequests());
  Pump();
  // Pairs of request type and payload size in sending order, nine answered requests and seven port
  // commands. Type 6 does not occur, so from index 6 on the type is one more than the index.
  const std::vector<std::pair<uint8_t, size_t>> expected = {{0, 0},  {1, 4},  {2, 72}, {3, 0},    {4, 8},   {5, 8},
                                                            {7, 0},  {8, 0},  {9, 0},  {10, 704}, {11, 48}, {12, 32},
                                                            {13, 4}, {14, 4}, {15, 4}, {16, 4}};
  ASSERT_EQ(expected.size(), rig.unit.got.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].first, rig.unit.got[i].type) << i;
    EXPECT_EQ(expected[i].second, rig.unit.got[i].data.size()) << i;
  }
  // Numbers travel as four bytes, lowest first. Index 1 is GetCalibration(1), and index 12 is type
  // 13, HoldPort(3).
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), rig.unit.got[1].data);
  EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0}), rig.unit.got[12].data);
}

TEST(ComKTROpFE, TheThirtyThirdRequesterIsRefusedAndLogged) {
  std::shared_ptr<SFakeLogRecord> record;
  InstallFakeLog(record);
  OpRig rig;
  Requester a("A", &rig.log), b("B", &rig.log);
  // Nothing is pumped in this loop, so no answer can free a place and the 32 requests fill the
  // ring.
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(rig.fe.GetStatus(&a)) << i;
  EXPECT_FALSE(rig.fe.ReadPressure(&b));
  // The refused requester is told before the call returns, with the type of its own request, 8.
  // Those that already wait hear nothing.
  EXPECT_EQ(std::vector<std::string>{"B dropped 8"}, rig.log);
  ASSERT_EQ(1u, record->added.size());
  EXPECT_NE(std::string::npos, record->added[0].text.ToUtf8().find("refused"));
  Pump();
  // It is 32 and not 33: the refused request never went to the unit, so no answer can come back
  // that has no requester.
  EXPECT_EQ(32u, rig.unit.got.size());
  // The 32 answers reach the 32 that wait; the ring is empty after them.
  for (int i = 0; i < 32; ++i) rig.unit.Answer(107, 152);
  Pump();
  // One line for the refusal of B and 32 for the answers to A.
  EXPECT_EQ(33u, rig.log.size());
  EXPECT_EQ("A status", rig.log.back());
  EXPECT_EQ(0, rig.fe.WaitingRequests());
  // Takes the fake log out again, so that later tests do not write into this test's record.
  InstallApplicationLog(nullptr);
}

TEST(ComKTROpFE, ALinkResetTellsEachWaitingRequesterOnceAndTheNextAnswerMeetsTheNextRequest) {
  OpRig rig;
  Requester a("A", &rig.log), b("B", &rig.log), c("C", &rig.log);
  rig.fe.ReadPressure(&a);
  rig.fe.GetStatus(&b);
  rig.fe.GetStatus(&a);
  // The ring is emptied from the oldest request on. A is told twice because two of its requests
  // wait: the notice is given once per request, not once per requester.
  rig.link.ResetState(true);
  EXPECT_EQ((std::vector<std::string>{"A dropped 8", "B dropped 9", "A dropped 9"}), rig.log);
  EXPECT_EQ(0, rig.fe.WaitingRequests());
  // A second reset finds an empty ring and tells nobody, so the log keeps its three lines.
  rig.link.ResetState(true);
  EXPECT_EQ(3u, rig.log.size());
  rig.log.clear();
  Pump();
  // With the old entries gone, C is the oldest waiting requester and the next answer is its own.
  // An entry left over from before the reset would have taken that answer instead.
  rig.fe.GetStatus(&c);
  rig.unit.Answer(107, 152);
  Pump();
  EXPECT_EQ(std::vector<std::string>{"C status"}, rig.log);
}

TEST(ComKTROpFE, WhatARequesterDoesWhenToldOfTheResetLeavesTheOthersSafe) {
  // One told deletes another that still waits: that one is not told.
  {
    OpRig rig;
    Requester a("A", &rig.log);
    // Held by a pointer so that it can be destroyed from inside another requester's callback.
    auto b = std::make_unique<Requester>("B", &rig.log);
    // Logs its own notice first and then runs the given action, so the log shows that it was told
    // before it did any harm to the others.
    struct Deleter : Requester {
      using Requester::Requester;
      std::function<void()> then;
      void OnRequestDropped(uint8_t request) override {
        Requester::OnRequestDropped(request);
        if (then) then();
      }
    } killer("K", &rig.log);
    // B is destroyed while the reset is still working through the requests, with B's own still to
    // come. The destroyed requester must have left the ring by then, or the next step would call a
    // dead object.
    killer.then = [&b] { b.reset(); };
    rig.fe.GetStatus(&a);
    rig.fe.GetStatus(&killer);
    rig.fe.GetStatus(b.get());
    rig.link.ResetState(true);
    EXPECT_EQ((std::vector<std::string>{"A dropped 9", "K dropped 9"}), rig.log);
  }
  // One told deletes the ring it waited in: the rest are not told, and they may go afterwards.
  {
    std::vector<std::string> log;
    // The ring stands alone here, without a front end, so that a callback can delete it in the
    // middle of DropAll. The log is declared before it and outlives everyone who writes to it.
    auto ring = std::make_unique<CKTRRequestRing>();
    struct Ender : Requester {
      using Requester::Requester;
      // Points to the owning pointer, not to the ring. Resetting it ends the ring whose DropAll is
      // still on the call stack, so DropAll may not touch a member once this callback has
      // returned.
      std::unique_ptr<CKTRRequestRing>* ring = nullptr;
      void OnRequestDropped(uint8_t request) override {
        Requester::OnRequestDropped(request);
        ring->reset();
      }
    } ender("E", &log);
    ender.ring = &ring;
    auto after = std::make_unique<Requester>("C", &log);
    ring->Queue(&ender, 9);
    ring->Queue(after.get(), 9);
    ring->DropAll();
    EXPECT_EQ(std::vector<std::string>{"E dropped 9"}, log);
    // The end of the ring detached the requester that was never told. Destroying it next therefore
    // does not reach back into the freed ring.
    EXPECT_FALSE(after->IsAttached());
    after.reset();
  }
}

TEST(ComKTROpFE, ARequesterThatGoesWhileWaitingIsNotCalledAndItsAnswerIsConsumed) {
  OpRig rig;
  Requester b("B", &rig.log);
  {
    // Gone at the end of this block, with its request sent and not yet answered. It is attached to
    // the front end directly as well as waiting for an answer, so both ties have to be undone.
    auto a = std::make_unique<Requester>("A", &rig.log);
    rig.fe.Attach(a.get());
    rig.fe.GetStatus(a.get());
    rig.fe.GetStatus(&b);
  }
  Pump();
  // Two answers for two requests, one of whose requesters no longer exists. Only B is called, and
  // only once.
  rig.unit.Answer(107, 152);
  rig.unit.Answer(107, 152);
  Pump();
  EXPECT_EQ(std::vector<std::string>{"B status"}, rig.log);
  // A requester outliving its front end is not touched by it.
  auto c = std::make_unique<Requester>("C", &rig.log);
  {
    OpRig other;
    // Now the other way round: the front end goes first, at the end of this block, while C still
    // waits in it. C must come out detached, so that its own end does not reach for the front end.
    other.fe.Attach(c.get());
    other.fe.GetStatus(c.get());
    EXPECT_TRUE(c->IsAttached());
  }
  EXPECT_FALSE(c->IsAttached());
  c.reset();
}

}  // namespace
