/*
 * Keeps mass-spectrum entries in a vector and moves them to and from a binary archive. Entries
 * come in through Append, which keeps the given peak order, or AddOrReplace, which sorts the
 * peaks; both refuse an invalid entry. Lookup by name gives an index, and GetAt turns a bad index
 * into the shared empty entry, so the two can be chained without a check.
 */
#include "gas/massspec/MassSpecList.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

SMassSpecTableEntry::SMassSpecTableEntry() {
  intensities.SetCount(kPeaks);
  masses.SetCount(kPeaks);
}

bool SMassSpecTableEntry::IsValid() const {
  if (name.IsEmpty()) return false;
  for (uint32_t i = 0; i < masses.GetCount(); ++i)
    if (masses.GetAt(i) == 0.0 && intensities.GetAt(i) != 0.0) return false;
  return true;
}

// Insertion sort that shifts both arrays in step, so a mass stays with its intensity: intensities
// 20, 100, 20 at masses 14, 28, 29 become 100, 20, 20 at 28, 14, 29.
void SMassSpecTableEntry::SortByIntensity() {
  uint32_t n = std::min({kPeaks, intensities.GetCount(), masses.GetCount()});
  for (uint32_t i = 1; i < n; ++i) {
    double intensity = intensities[i];
    double mass = masses[i];
    uint32_t j = i;
    for (; j > 0 && intensities[j - 1] < intensity; --j) {
      intensities[j] = intensities[j - 1];
      masses[j] = masses[j - 1];
    }
    intensities[j] = intensity;
    masses[j] = mass;
  }
}

bool SMassSpecTableEntry::Equals(const SMassSpecTableEntry& other) const {
  return name == other.name && intensities == other.intensities && masses == other.masses;
}

double SMassSpecTableEntry::RelativeIntensity(double mass) const {
  if (masses.IsEmpty()) return 0.0;
  double sum = 0;
  double found = 0;
  // The first zero intensity ends the peaks, which suits sorted entries. With intensities 100, 20,
  // 5, 0 at masses 28, 14, 29, 0, mass 14 gives 20 / 125 = 0.16; a mass that is not there gives 0.
  for (uint32_t i = 0; i < intensities.GetCount() && intensities.GetAt(i) != 0.0; ++i) {
    sum += intensities.GetAt(i);
    if (std::fabs(mass - masses.GetAt(i)) < 1e-6) found = intensities.GetAt(i);
  }
  return sum != 0.0 ? found / sum : 0.0;
}

const SMassSpecTableEntry& GetEmptyMassSpecEntry() {
  static const SMassSpecTableEntry kEmpty;
  return kEmpty;
}

const SMassSpecTableEntry& CMassSpecList::GetAt(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= m_entries.size()) return GetEmptyMassSpecEntry();
  return m_entries[static_cast<size_t>(index)];
}

int32_t CMassSpecList::IndexOf(const CStr& name) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

bool CMassSpecList::Append(const SMassSpecTableEntry& entry) {
  if (!entry.IsValid()) return false;
  m_entries.push_back(entry);
  return true;
}

bool CMassSpecList::AddOrReplace(const SMassSpecTableEntry& entry) {
  if (!entry.IsValid()) return false;
  // Counts matching entries at the front and no further: with A, B in the list, a new B goes in
  // first and the old one stays behind it, where IndexOf no longer reaches it.
  size_t run = 0;
  while (run < m_entries.size() && m_entries[run].name == entry.name) ++run;
  if (run > 0) {
    m_entries[run - 1] = entry;
    m_entries[run - 1].SortByIntensity();
    return true;
  }
  SMassSpecTableEntry sorted = entry;
  sorted.SortByIntensity();
  m_entries.insert(m_entries.begin(), std::move(sorted));
  return true;
}

bool CMassSpecList::Remove(const CStr& name) {
  int32_t index = IndexOf(name);
  if (index < 0) return false;
  m_entries.erase(m_entries.begin() + index);
  return true;
}

void CMassSpecList::CopyFrom(const CMassSpecList& other) {
  // Without this test, Clear would empty the source as well.
  if (this == &other) return;
  Clear();
  for (const SMassSpecTableEntry& entry : other.m_entries)
    if (!Append(entry)) break;
}

bool CMassSpecList::operator==(const CMassSpecList& other) const {
  if (m_entries.size() != other.m_entries.size()) return false;
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].Differs(other.m_entries[i])) return false;
  return true;
}

bool CMassSpecList::ReadMembers(std::istream& in) {
  Clear();
  CDataArchive archive(in);
  int16_t count = 0;
  archive.Transfer(count);
  for (int16_t i = 0; i < count && archive.IsGood(); ++i) {
    SMassSpecTableEntry entry;
    archive.Transfer(entry.name);
    archive.Transfer(entry.intensities);
    archive.Transfer(entry.masses);
    // An entry cut short by a failed read is not added; those before it stay in the list.
    if (archive.IsGood()) Append(entry);
  }
  return archive.IsGood();
}

bool CMassSpecList::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  // The limit keeps the count positive as a signed 16-bit number; entries past it are not stored.
  auto count = static_cast<int16_t>(std::min<size_t>(m_entries.size(), kMaxStoredEntries));
  archive.Transfer(count);
  for (int16_t i = 0; i < count; ++i) {
    SMassSpecTableEntry& entry = m_entries[static_cast<size_t>(i)];
    archive.Transfer(entry.name);
    archive.Transfer(entry.intensities);
    archive.Transfer(entry.masses);
  }
  return archive.IsGood();
}
