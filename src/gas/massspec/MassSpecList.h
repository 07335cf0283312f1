// Mass-spectrum reference entries (a gas name with its peaks) and the lists of them that adsorptives
// and pressure tables carry.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DoubleArray.h"

struct SMassSpecTableEntry {
  static constexpr uint32_t kPeaks = 10;

  SMassSpecTableEntry();

  // A name, and no peak with mass 0 and a non-zero intensity.
  bool IsValid() const;
  // Peaks by intensity, largest first (stable), over the first ten positions.
  void SortByIntensity();
  bool Equals(const SMassSpecTableEntry& other) const;
  bool Differs(const SMassSpecTableEntry& other) const { return !Equals(other); }
  // Share of the total intensity (up to the first zero intensity) at the mass.
  double RelativeIntensity(double mass) const;

  CStr name;
  CDoubleArray intensities;
  CDoubleArray masses;
};

namespace NMassSpecList {
// The metadata identity under which a list's description is registered.
struct SMassSpecList {};
}  // namespace NMassSpecList

// The entry answered for an index or a name that is not there.
const SMassSpecTableEntry& GetEmptyMassSpecEntry();

class CMassSpecList : public CDataContainer, public NMeta::IsIterable {
 public:
  static constexpr int32_t kMaxStoredEntries = 32767;

  void SetDefaults() override { Clear(); }
  uint8_t GetVersion() const override { return 1; }
  // A 16-bit count (signed: 32768 or more reads as none), then the entries; invalid entries read are
  // dropped.
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  void Clear() { m_entries.clear(); }
  uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
  // The empty entry outside the list.
  const SMassSpecTableEntry& GetAt(int32_t index) const;
  int32_t IndexOf(const CStr& name) const;
  int32_t IndexOf(const SMassSpecTableEntry& entry) const { return IndexOf(entry.name); }
  // Appends a copy of a valid entry.
  bool Append(const SMassSpecTableEntry& entry);
  // Replaces the last of the leading entries of that name, or inserts the entry first; sorted.
  bool AddOrReplace(const SMassSpecTableEntry& entry);
  bool Remove(const CStr& name);
  bool Remove(const SMassSpecTableEntry& entry) { return Remove(entry.name); }
  // Copies the other list's entries up to the first that Append refuses.
  void CopyFrom(const CMassSpecList& other);
  bool operator==(const CMassSpecList& other) const;

  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  std::vector<SMassSpecTableEntry> m_entries;
};
