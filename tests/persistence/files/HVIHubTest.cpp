/*
 * Checks how participants that share a file identity hear of each other through a CHVIHub. The
 * tests join Participant objects, put questions or notices to the hub, and compare its answers and
 * the shared log of who was reached. Joining is itself a question to those already there, so the
 * log is cleared between setup and the call under test. In the fixture tests the participants are
 * locals and go before the hub and log they use.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/files/HVIHub.h"

namespace {

struct Participant : CBaseHVI {
  std::string name;
  // Borrowed, and dereferenced only when a callback arrives, so a participant that is never asked
  // may carry null, as in the last test.
  std::vector<std::string>* log;
  EHVIResponse answer = kHVINotConcerned;
  std::string content;  // written on AskOnSubsetRead when set
  std::function<void()> onAsk;

  Participant(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}

  EHVIResponse Record(const char* what) {
    log->push_back(name + ":" + what);
    if (onAsk) onAsk();
    return answer;
  }
  // Logs directly instead of through Record, so a join made inside onAsk does not run onAsk again.
  EHVIResponse AskJoin(const SHVIIdentity&, int state) override {
    log->push_back(name + ":join" + std::to_string(state));
    return answer;
  }
  EHVIResponse AskOnDataWrite(const SHVIIdentity&, int) override { return Record("write"); }
  EHVIResponse AskOnSubsetRead(const SHVIIdentity&, std::iostream& s) override {
    // With content set, the answer field is bypassed: the text goes into the asker's stream and
    // the reply is kHVIGranted.
    if (content.empty()) return Record("read");
    s << content;
    Record("read");
    return kHVIGranted;
  }
  void OnTablesChanged(const SHVIIdentity&) override { log->push_back(name + ":tables"); }
};

class Hub : public ::testing::Test {
 protected:
  CHVIHub hub;
  std::vector<std::string> log;
  CFileSpec file{CFileSpec::CFileSpecFromCStr(CStr(u"/data/a.SMP"))};
  CFileSpec other{CFileSpec::CFileSpecFromCStr(CStr(u"/data/b.SMP"))};
};

TEST_F(Hub, QuestionsReachOnlyOtherParticipantsOfTheIdentity) {
  Participant a("a", &log), b("b", &log), c("c", &log);
  auto id = hub.JoinSubset(&a, 303, file, kHVIReading);
  hub.JoinSubset(&b, 303, file, kHVIReading);
  // c shares the type on another file and the file under another type. Both parts of the identity
  // must match, so a's question reaches b alone.
  hub.JoinSubset(&c, 303, other, kHVIReading);
  hub.JoinSubset(&c, 304, file, kHVIReading);
  log.clear();
  EXPECT_EQ(hub.AskOnDataWrite(&a, id, 1), kHVINotConcerned);
  EXPECT_EQ(log, (std::vector<std::string>{"b:write"}));
}

TEST_F(Hub, AnswersCombineAndRefusalStopsTheWalk) {
  struct Case {
    EHVIResponse b, c, d;
    EHVIResponse combined;
    size_t asked;
  };
  // In the second row c's grant outweighs the two kHVINotConcerned answers, and d is still asked
  // after it, which gives three log entries.
  const Case cases[] = {
      {kHVINotConcerned, kHVINotConcerned, kHVINotConcerned, kHVINotConcerned, 3},
      {kHVINotConcerned, kHVIGranted, kHVINotConcerned, kHVIGranted, 3},
      {kHVIGranted, kHVIRefused, kHVIGranted, kHVIRefused, 2},
  };
  for (const auto& k : cases) {
    // Declared inside the loop so that their destruction empties the hub before the next row
    // starts.
    Participant a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    b.answer = k.b, c.answer = k.c, d.answer = k.d;
    auto id = hub.JoinSubset(&a, 303, file, kHVIReading);
    for (auto* p : {&b, &c, &d}) hub.JoinSubset(p, 303, file, kHVIReading);
    log.clear();
    EXPECT_EQ(hub.AskOnDataWrite(&a, id, 0), k.combined);
    EXPECT_EQ(log.size(), k.asked);
  }
}

TEST_F(Hub, RefusedJoinReturnsTheEmptyIdentity) {
  Participant holder("holder", &log), second("second", &log);
  hub.JoinSubset(&holder, 300, file, kHVIEditing);
  // Makes AskJoin turn down the next join, which then adds no entry: the count stays at holder's
  // 1.
  holder.answer = kHVIRefused;
  SHVIIdentity id = hub.JoinSubset(&second, 300, file, kHVIEditing);
  EXPECT_TRUE(id.IsEmpty());
  EXPECT_EQ(hub.GetEntryCount(), 1u);
  EXPECT_TRUE(hub.JoinSubset(&second, 300, file, kHVINotJoined).IsEmpty());
}

TEST_F(Hub, RejoinChangesStateAndQuestionsNeedAJoinedAsker) {
  Participant a("a", &log), b("b", &log);
  auto id = hub.JoinSubset(&a, 300, file, kHVIReading);
  hub.JoinSubset(&a, 300, file, kHVIEditing);
  EXPECT_EQ(hub.GetEntryCount(), 1u);
  EXPECT_EQ(hub.GetParticipantState(&a, id), kHVIEditing);
  EXPECT_FALSE(hub.SetParticipantState(&b, id, kHVIReading));
  uint16_t status = 0;
  EXPECT_EQ(hub.AskStatus(&b, id, status), kHVIRefused);
  log.clear();
  hub.BroadcastNotice8(&b, id);  // b is not joined: nobody hears it
  EXPECT_TRUE(log.empty());
  hub.JoinSubset(&b, 300, file, kHVIReading);
  log.clear();
  hub.BroadcastNotice8(&b, id);
  EXPECT_EQ(log, (std::vector<std::string>{"a:tables"}));
}

TEST_F(Hub, DestroyedParticipantLeavesTheHub) {
  Participant a("a", &log);
  // The identity outlives gone and works again once a has joined, but a is then its sole holder
  // and an asker is not asked itself, so the log stays empty.
  SHVIIdentity id;
  {
    Participant gone("gone", &log);
    id = hub.JoinSubset(&gone, 303, file, kHVIReading);
    EXPECT_FALSE(hub.FindIdentity(303, file).IsEmpty());
  }
  EXPECT_TRUE(hub.FindIdentity(303, file).IsEmpty());
  hub.JoinSubset(&a, 303, file, kHVIReading);
  log.clear();
  hub.AskOnDataWrite(&a, id, 0);
  EXPECT_TRUE(log.empty());
}

// The hub finds an identity by its type and normalised path: every spelling of the path is the one identity, and
// what leaves can join again.
TEST_F(Hub, SpellingsOfOnePathAreOneIdentityThatCanBeLeftAndJoinedAgain) {
  Participant a("a", &log), b("b", &log), c("c", &log);
  const CFileSpec backslashes(CStr(u"\\data\\a.SMP"));
  const CFileSpec doubled(CStr(u"/data//a.SMP"));
  const SHVIIdentity id = hub.JoinSubset(&a, 303, file, kHVIReading);
  hub.JoinSubset(&a, 303, backslashes, kHVIEditing);
  EXPECT_EQ(hub.GetEntryCount(), 1u);
  EXPECT_EQ(hub.GetParticipantState(&a, SHVIIdentity{303, doubled}), kHVIEditing);
  hub.JoinSubset(&b, 303, doubled, kHVIReading);
  hub.JoinSubset(&c, 304, file, kHVIReading);  // another type of the same file
  EXPECT_FALSE(hub.IsJoined(&c, id));
  log.clear();
  hub.AskOnDataWrite(&b, id, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a:write"}));

  hub.Leave(&a, SHVIIdentity{303, backslashes});
  // The second argument is the participant to leave out: b is found when a is left out, and nobody
  // when b is.
  EXPECT_EQ(hub.FindParticipant(id, &a), &b) << "the other holder stays";
  EXPECT_EQ(hub.FindParticipant(id, &b), nullptr);
  hub.RemoveParticipant(&b);
  EXPECT_TRUE(hub.FindIdentity(303, file).IsEmpty());
  EXPECT_FALSE(hub.FindIdentity(304, doubled).IsEmpty());

  hub.JoinSubset(&b, 303, backslashes, kHVIReading);
  hub.JoinSubset(&a, 303, file, kHVIReading);
  EXPECT_EQ(hub.GetEntryCount(), 3u);
  log.clear();
  hub.AskOnDataWrite(&a, SHVIIdentity{303, doubled}, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b:write"}));
}

TEST_F(Hub, JoinOrLeaveDuringAWalkDoesNotBreakIt) {
  Participant a("a", &log), b("b", &log), c("c", &log), late("late", &log);
  // On the heap, so that b's callback can destroy it in mid-walk. It joins between b and c, so its
  // turn would come right after b's.
  auto* doomed = new Participant("doomed", &log);
  auto id = hub.JoinSubset(&a, 303, file, kHVIReading);
  hub.JoinSubset(&b, 303, file, kHVIReading);
  hub.JoinSubset(doomed, 303, file, kHVIReading);
  hub.JoinSubset(&c, 303, file, kHVIReading);
  b.onAsk = [&] {
    delete doomed;  // leaves while the walk is under way
    hub.JoinSubset(&late, 303, file, kHVIReading);
    // Comes last because the assignment destroys the running lambda, whose captures the statements
    // above use.
    b.onAsk = nullptr;
  };
  log.clear();
  hub.AskOnDataWrite(&a, id, 0);
  // The late joiner is asked about nobody's write; the destroyed participant is asked nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"b:write", "a:join1", "b:join1", "c:join1", "c:write"}));
}

TEST_F(Hub, SubsetReadTakesTheHoldersContent) {
  Participant reader("reader", &log), editor("editor", &log);
  auto id = hub.JoinSubset(&editor, 302, file, kHVIEditing);
  editor.content = "unsaved";
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  // reader has not joined, yet its question reaches editor and is granted; AskStatus, by contrast,
  // refuses an asker without an entry.
  EXPECT_EQ(hub.AskOnSubsetRead(&reader, id, stream), kHVIGranted);
  EXPECT_EQ(stream.str(), "unsaved");
}

// A plain TEST, because the fixture's hub member would already be alive and make the first
// GetHub() non-null.
TEST(HubLifetime, ProcessWidePointerFollowsTheHub) {
  EXPECT_EQ(CHVIHub::GetHub(), nullptr);
  {
    CHVIHub hub;
    EXPECT_EQ(CHVIHub::GetHub(), &hub);
  }
  EXPECT_EQ(CHVIHub::GetHub(), nullptr);
  Participant p("p", nullptr);  // destroyed with no hub: nothing to leave
}

}  // namespace
