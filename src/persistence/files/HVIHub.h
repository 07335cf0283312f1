// The interaction hub: participants that hold the same stored record (subset type, file) find and
// consult each other. Questions combine to refused / granted / not concerned; notices are one-way.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/files/FileSpec.h"

// Join states. The hub only stores them; participants give them their meaning.
enum EHVIState : int {
  kHVINotJoined = 0,
  kHVIReading = 1,
  kHVISharingReadOnly = 2,
  kHVIEditing = 3,
  kHVIExclusive4 = 4,
  kHVIExclusive5 = 5,
  kHVISharingEditing = 6,
  kHVIWritable = 7,
  kHVIAttributesOnly = 512,
};

enum EHVIResponse : int {
  kHVIRefused = 0,
  kHVIGranted = 1,
  kHVINotConcerned = 2,
};

struct SHVIIdentity {
  uint16_t type = 0;
  CFileSpec file;

  bool IsEmpty() const { return type == 0 && file.IsEmpty(); }
  bool Matches(const SHVIIdentity& other) const { return type == other.type && file.IsSamePath(other.file); }
};

class CBaseHVI {
 public:
  virtual ~CBaseHVI();
  virtual EHVIResponse AskOnSubsetRead(const SHVIIdentity& id, std::iostream& stream);
  virtual EHVIResponse AskStatus(const SHVIIdentity& id, uint16_t& status);
  virtual EHVIResponse AskJoin(const SHVIIdentity& id, int state);
  virtual EHVIResponse AskOnSampleCreate(const SHVIIdentity& id);
  virtual EHVIResponse AskOnSampleChange(const SHVIIdentity& id, uint16_t status);
  virtual EHVIResponse AskOnDataWrite(const SHVIIdentity& id, int value);
  virtual void OnNotice(const SHVIIdentity& id);
  virtual void OnTablesChanged(const SHVIIdentity& id);
  virtual void OnHubStateNotice(const SHVIIdentity& id, uint16_t status);
  virtual void OnCollectedData(const SHVIIdentity& id, int value);
};

class CHVIHub {
 public:
  CHVIHub();
  CHVIHub(const CHVIHub&) = delete;
  CHVIHub& operator=(const CHVIHub&) = delete;
  virtual ~CHVIHub();

  static CHVIHub* GetHub();

  SHVIIdentity JoinSubset(CBaseHVI* participant, uint16_t type, const CFileSpec& file, int state);
  void Leave(CBaseHVI* participant, const SHVIIdentity& id);
  void RemoveParticipant(CBaseHVI* participant);
  bool IsJoined(const CBaseHVI* participant, const SHVIIdentity& id) const;
  int GetParticipantState(const CBaseHVI* participant, const SHVIIdentity& id) const;
  bool SetParticipantState(const CBaseHVI* participant, const SHVIIdentity& id, int state);
  SHVIIdentity FindIdentity(uint16_t type, const CFileSpec& file) const;
  void CollectIdentities(const CBaseHVI* participant, std::vector<SHVIIdentity>& list) const;
  // Only those of the one subset type.
  void CollectIdentities(const CBaseHVI* participant, uint16_t type, std::vector<SHVIIdentity>& list) const;
  // The first participant other than the asker joined under the identity, or null.
  CBaseHVI* FindParticipant(const SHVIIdentity& id, const CBaseHVI* except = nullptr) const;

  // Questions. The stream of AskOnSubsetRead is filled by the holder that grants.
  EHVIResponse AskOnSubsetRead(CBaseHVI* asker, const SHVIIdentity& id, std::iostream& stream);
  EHVIResponse AskStatus(CBaseHVI* asker, const SHVIIdentity& id, uint16_t& status);
  EHVIResponse AskOnSampleCreate(CBaseHVI* asker, const SHVIIdentity& id);
  EHVIResponse AskOnSampleChange(CBaseHVI* asker, const SHVIIdentity& id, uint16_t status);
  EHVIResponse AskOnDataWrite(CBaseHVI* asker, const SHVIIdentity& id, int value);

  // Notices, sent only when the sender is joined under the identity.
  void BroadcastNotice8(CBaseHVI* sender, const SHVIIdentity& id);
  void NotifyState(CBaseHVI* sender, const SHVIIdentity& id, uint16_t status);
  void NotifyCollectedData(CBaseHVI* sender, const SHVIIdentity& id, int value);

  size_t GetEntryCount() const { return m_entries.size(); }

 private:
  // The identity is shared, so that the list moves entries without copying paths; key is its hash.
  struct SEntry {
    uint64_t serial;
    size_t key;
    std::shared_ptr<const SHVIIdentity> id;
    int state;
    CBaseHVI* participant;
    bool Is(size_t wantedKey, const SHVIIdentity& wanted) const { return key == wantedKey && id->Matches(wanted); }
  };
  // The hash of what Matches compares: the type and the full path.
  static size_t KeyOf(const SHVIIdentity& id);

  template <typename Visit>
  void ForEachOther(const CBaseHVI* self, const SHVIIdentity& id, Visit visit);
  template <typename Ask>
  EHVIResponse Walk(const CBaseHVI* asker, const SHVIIdentity& id, Ask ask);
  template <typename F>
  void Tell(const CBaseHVI* sender, const SHVIIdentity& id, F tell);
  // The index of the first entry whose serial is above the given one.
  size_t IndexAfter(uint64_t serial) const;
  const SEntry* Find(const CBaseHVI* participant, const SHVIIdentity& id) const;
  template <typename Pred>
  void EraseIf(Pred pred);

  std::vector<SEntry> m_entries;
  // Entries under each key: a key none holds needs no walk and no search.
  std::unordered_map<size_t, uint32_t> m_keyCounts;
  uint64_t m_nextSerial = 1;
};

inline CHVIHub* GetHub() { return CHVIHub::GetHub(); }
