/*
 * Keeps one list of joins, each tying a participant to an identity, and carries questions and
 * notices between participants that share one. Joining asks the others first and adds an entry
 * only if none refuses; after that questions go through Walk and notices through Tell, both on top
 * of ForEachOther. The list and m_keyCounts must change together, because a lookup gives up at
 * once when its key has no count. Callbacks may join, leave or destroy participants in the middle
 * of a walk, so code that calls them holds no reference into the list afterwards.
 */
#include "persistence/files/HVIHub.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string_view>

namespace {
// The hub constructed last. The hub does not own its participants and they hold no pointer to it;
// they reach it through here.
CHVIHub* g_hub = nullptr;
}

CBaseHVI::~CBaseHVI() {
  // Entries hold raw pointers, so a participant has to be out of the list before its memory goes.
  // With no hub left there is nothing to undo.
  if (CHVIHub* hub = CHVIHub::GetHub()) hub->RemoveParticipant(this);
}

// The default answers leave the result of a walk as it was, so a participant overrides just the
// questions that matter to it.
EHVIResponse CBaseHVI::AskOnSubsetRead(const SHVIIdentity&, std::iostream&) { return kHVINotConcerned; }
EHVIResponse CBaseHVI::AskStatus(const SHVIIdentity&, uint16_t&) { return kHVINotConcerned; }
EHVIResponse CBaseHVI::AskJoin(const SHVIIdentity&, int) { return kHVINotConcerned; }
EHVIResponse CBaseHVI::AskOnSampleCreate(const SHVIIdentity&) { return kHVINotConcerned; }
EHVIResponse CBaseHVI::AskOnSampleChange(const SHVIIdentity&, uint16_t) { return kHVINotConcerned; }
EHVIResponse CBaseHVI::AskOnDataWrite(const SHVIIdentity&, int) { return kHVINotConcerned; }
void CBaseHVI::OnNotice(const SHVIIdentity&) {}
void CBaseHVI::OnTablesChanged(const SHVIIdentity&) {}
void CBaseHVI::OnHubStateNotice(const SHVIIdentity&, uint16_t) {}
void CBaseHVI::OnCollectedData(const SHVIIdentity&, int) {}

CHVIHub::CHVIHub() { g_hub = this; }

CHVIHub::~CHVIHub() {
  // A hub that has been replaced by a later one must not clear the pointer to its successor.
  if (g_hub == this) g_hub = nullptr;
}

CHVIHub* CHVIHub::GetHub() { return g_hub; }

size_t CHVIHub::KeyOf(const SHVIIdentity& id) {
  const size_t path = std::hash<std::u16string_view>()(id.file.GetFullPath().View());
  // The multiplication spreads the small type number over the whole word before it is mixed into
  // the path hash. Two identities may still share a key, which is why SEntry::Is also compares the
  // identity itself.
  return path ^ (static_cast<size_t>(id.type) * 0x9E3779B97F4A7C15ull);
}

// The pointer leads into m_entries and holds only until the list next changes. JoinSubset keeps at
// most one entry for a participant and identity, so the first hit is the one.
const CHVIHub::SEntry* CHVIHub::Find(const CBaseHVI* participant, const SHVIIdentity& id) const {
  const size_t key = KeyOf(id);
  if (!m_keyCounts.contains(key)) return nullptr;
  for (const auto& e : m_entries)
    if (e.participant == participant && e.Is(key, id)) return &e;
  return nullptr;
}

template <typename Pred>
void CHVIHub::EraseIf(Pred pred) {
  std::erase_if(m_entries, [&](const SEntry& e) {
    if (!pred(e)) return false;
    auto count = m_keyCounts.find(e.key);
    // A key is dropped with its last entry. A count left at zero would still satisfy contains()
    // and cost every later lookup a useless search.
    if (count != m_keyCounts.end() && --count->second == 0) m_keyCounts.erase(count);
    return true;
  });
}

// Entries stay in the order of their serials (each join appends the next one), so a walk can go on after
// a callback changed the list by finding the first entry past the one it asked.
size_t CHVIHub::IndexAfter(uint64_t serial) const {
  return static_cast<size_t>(std::upper_bound(m_entries.begin(), m_entries.end(), serial,
                                              [](uint64_t s, const SEntry& e) { return s < e.serial; }) -
                             m_entries.begin());
}

// Calls visit for every other participant of the identity that was joined when the walk began, without
// copying the list: one that leaves during the walk is not visited afterwards, one that joins is visited
// by the next walk. visit answers false to stop.
template <typename Visit>
void CHVIHub::ForEachOther(const CBaseHVI* self, const SHVIIdentity& id, Visit visit) {
  const size_t key = KeyOf(id);
  if (!m_keyCounts.contains(key)) return;
  // Joins made by callbacks get serials from this value up, so the loop ends before them even
  // though they are already in the list.
  const uint64_t end = m_nextSerial;
  for (size_t i = 0; i < m_entries.size() && m_entries[i].serial < end;) {
    const SEntry& e = m_entries[i];
    if (e.participant == self || !e.Is(key, id)) {
      ++i;
      continue;
    }
    // Copied before the call, since visit may change the vector and leave e dangling.
    const uint64_t serial = e.serial;
    const size_t count = m_entries.size();
    if (!visit(e.participant)) return;
    // If the entry just asked is still at i, step on; otherwise search by serial. With serials 1,
    // 2, 3, when the participant of 1 leaves during its own call, IndexAfter(1) gives 0, where 2
    // now stands, so 2 is not skipped. The size alone proves nothing, as one leave and one join
    // keep it equal.
    i = m_entries.size() == count && i < count && m_entries[i].serial == serial ? i + 1 : IndexAfter(serial);
  }
}

template <typename Ask>
EHVIResponse CHVIHub::Walk(const CBaseHVI* asker, const SHVIIdentity& id, Ask ask) {
  // A refusal ends the walk and overrides earlier grants. A grant does not end it, so later
  // participants are still asked and can refuse. Granted, then not concerned gives granted;
  // granted, then refused gives refused. With nobody else joined the answer is not concerned.
  EHVIResponse answer = kHVINotConcerned;
  ForEachOther(asker, id, [&](CBaseHVI* participant) {
    const EHVIResponse r = ask(participant);
    if (r == kHVIRefused) answer = kHVIRefused;
    if (r == kHVIGranted) answer = kHVIGranted;
    return r != kHVIRefused;
  });
  return answer;
}

template <typename F>
void CHVIHub::Tell(const CBaseHVI* sender, const SHVIIdentity& id, F tell) {
  // A sender that is not joined under the identity is ignored without a sign to the caller.
  if (!Find(sender, id)) return;
  ForEachOther(sender, id, [&](CBaseHVI* participant) {
    tell(participant);
    return true;
  });
}

// Returns the identity joined, or an empty one when the state is kHVINotJoined, the participant is
// null or another participant refuses. The others are also asked when an existing join only
// changes its state.
SHVIIdentity CHVIHub::JoinSubset(CBaseHVI* participant, uint16_t type, const CFileSpec& file, int state) {
  if (state == kHVINotJoined || !participant) return SHVIIdentity();
  SHVIIdentity id{type, file};
  if (Walk(participant, id, [&](CBaseHVI* p) { return p->AskJoin(id, state); }) == kHVIRefused) return SHVIIdentity();
  const size_t key = KeyOf(id);
  // Taken after the walk, because AskJoin callbacks may themselves change the counts and the list.
  uint32_t& count = m_keyCounts[key];
  if (count > 0) {
    for (auto& e : m_entries) {
      if (e.participant == participant && e.Is(key, id)) {
        // Joining again replaces the state and keeps the serial, so the participant keeps its
        // place in the order of asking.
        e.state = state;
        return id;
      }
    }
  }
  m_entries.push_back(SEntry{m_nextSerial++, key, std::make_shared<const SHVIIdentity>(id), state, participant});
  ++count;
  return id;
}

void CHVIHub::Leave(CBaseHVI* participant, const SHVIIdentity& id) {
  const size_t key = KeyOf(id);
  if (!m_keyCounts.contains(key)) return;
  EraseIf([&](const SEntry& e) { return e.participant == participant && e.Is(key, id); });
}

// Drops the joins under every identity, where Leave drops just one.
void CHVIHub::RemoveParticipant(CBaseHVI* participant) {
  EraseIf([&](const SEntry& e) { return e.participant == participant; });
}

bool CHVIHub::IsJoined(const CBaseHVI* participant, const SHVIIdentity& id) const {
  return Find(participant, id) != nullptr;
}

int CHVIHub::GetParticipantState(const CBaseHVI* participant, const SHVIIdentity& id) const {
  const SEntry* e = Find(participant, id);
  return e ? e->state : kHVINotJoined;
}

// Stores the state without asking the others, unlike a repeated JoinSubset; false when the
// participant is not joined.
bool CHVIHub::SetParticipantState(const CBaseHVI* participant, const SHVIIdentity& id, int state) {
  const size_t key = KeyOf(id);
  if (!m_keyCounts.contains(key)) return false;
  for (auto& e : m_entries) {
    if (e.participant == participant && e.Is(key, id)) {
      e.state = state;
      return true;
    }
  }
  return false;
}

SHVIIdentity CHVIHub::FindIdentity(uint16_t type, const CFileSpec& file) const {
  SHVIIdentity wanted{type, file};
  const size_t key = KeyOf(wanted);
  if (!m_keyCounts.contains(key)) return SHVIIdentity();
  for (const auto& e : m_entries)
    if (e.Is(key, wanted)) return *e.id;
  return SHVIIdentity();
}

// Appends to the list and leaves what it already holds.
void CHVIHub::CollectIdentities(const CBaseHVI* participant, std::vector<SHVIIdentity>& list) const {
  for (const auto& e : m_entries)
    if (e.participant == participant) list.push_back(*e.id);
}

void CHVIHub::CollectIdentities(const CBaseHVI* participant, uint16_t type, std::vector<SHVIIdentity>& list) const {
  for (const auto& e : m_entries)
    if (e.participant == participant && e.id->type == type) list.push_back(*e.id);
}

// Entries are in join order, so this is the earliest joined of the others.
CBaseHVI* CHVIHub::FindParticipant(const SHVIIdentity& id, const CBaseHVI* except) const {
  const size_t key = KeyOf(id);
  if (!m_keyCounts.contains(key)) return nullptr;
  for (const auto& e : m_entries)
    if (e.participant != except && e.Is(key, id)) return e.participant;
  return nullptr;
}

// The one question open to an asker that has not joined; the others below answer kHVIRefused in
// that case, without asking anyone.
EHVIResponse CHVIHub::AskOnSubsetRead(CBaseHVI* asker, const SHVIIdentity& id, std::iostream& stream) {
  return Walk(asker, id, [&](CBaseHVI* p) { return p->AskOnSubsetRead(id, stream); });
}

// Each participant asked gets the same status variable, so a later one sees and can overwrite what
// an earlier one set.
EHVIResponse CHVIHub::AskStatus(CBaseHVI* asker, const SHVIIdentity& id, uint16_t& status) {
  if (!Find(asker, id)) return kHVIRefused;
  return Walk(asker, id, [&](CBaseHVI* p) { return p->AskStatus(id, status); });
}

EHVIResponse CHVIHub::AskOnSampleCreate(CBaseHVI* asker, const SHVIIdentity& id) {
  if (!Find(asker, id)) return kHVIRefused;
  return Walk(asker, id, [&](CBaseHVI* p) { return p->AskOnSampleCreate(id); });
}

EHVIResponse CHVIHub::AskOnSampleChange(CBaseHVI* asker, const SHVIIdentity& id, uint16_t status) {
  if (!Find(asker, id)) return kHVIRefused;
  return Walk(asker, id, [&](CBaseHVI* p) { return p->AskOnSampleChange(id, status); });
}

EHVIResponse CHVIHub::AskOnDataWrite(CBaseHVI* asker, const SHVIIdentity& id, int value) {
  if (!Find(asker, id)) return kHVIRefused;
  return Walk(asker, id, [&](CBaseHVI* p) { return p->AskOnDataWrite(id, value); });
}

// Arrives at the participants as OnTablesChanged, not as OnNotice.
void CHVIHub::BroadcastNotice8(CBaseHVI* sender, const SHVIIdentity& id) {
  Tell(sender, id, [&](CBaseHVI* p) { p->OnTablesChanged(id); });
}

void CHVIHub::NotifyState(CBaseHVI* sender, const SHVIIdentity& id, uint16_t status) {
  Tell(sender, id, [&](CBaseHVI* p) { p->OnHubStateNotice(id, status); });
}

void CHVIHub::NotifyCollectedData(CBaseHVI* sender, const SHVIIdentity& id, int value) {
  Tell(sender, id, [&](CBaseHVI* p) { p->OnCollectedData(id, value); });
}
