/*
 * Keeps overlay paths and their companion texts in two parallel arrays, where one index addresses
 * both. Storing writes every slot in the current layout, while loading adapts the number and
 * encoding of the texts to the stored version.
 */
#include "reports/framework/run/OverlayList.h"

#include "foundation/files/FileSpec.h"

namespace {

constexpr int kNarrowWidth = 80;

void ReadText(CDataArchive& archive, CStr& text, bool narrow) {
  if (narrow)
    text.ReadNarrowChars(archive.GetInput(), kNarrowWidth);
  else
    archive.Transfer(text);
}

}  // namespace

OverlayList::OverlayList() : m_label(CStr::CStrFromId(1897)) {}

// Clears the two arrays only; column mode, selector flags and initial files keep their values.
void OverlayList::SetDefaults() {
  for (CStr& name : m_names) name.Empty();
  for (CStr& companion : m_companions) companion.Empty();
}

void OverlayList::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    for (size_t i = 0; i < kMaxOverlays && archive.IsGood(); ++i) {
      archive.Transfer(m_names[i]);
      archive.Transfer(m_companions[i]);
    }
    return;
  }
  // Version 1 holds 3 narrow names without companions, version 2 holds 8 of them, version 3 adds
  // narrow companions, version 4 stores both through Transfer, and version 5 has 25 pairs.
  const size_t pairs = version == 1 ? 3 : version <= 4 ? 8 : kMaxOverlays;
  const bool narrowName = version <= 3;
  const bool hasCompanion = version >= 3;
  const bool narrowCompanion = version == 3;
  for (size_t i = 0; i < pairs && archive.IsGood(); ++i) {
    // The pair is read into locals first, so a read that fails halfway leaves the slot unchanged.
    CStr name;
    CStr companion;
    ReadText(archive, name, narrowName);
    if (hasCompanion && archive.IsGood()) ReadText(archive, companion, narrowCompanion);
    if (!archive.IsGood()) break;
    // Paths stored by the Windows program land inside the mapped folders.
    m_names[i] = ConvertStoredPath(name);
    m_companions[i] = companion;
  }
}

bool OverlayList::HasNoOverlays() const {
  for (const CStr& name : m_names)
    if (!name.IsEmpty()) return false;
  return true;
}

CStr OverlayList::GetName(int index) const {
  return index >= 0 && index < kMaxOverlays ? m_names[static_cast<size_t>(index)] : CStr();
}

void OverlayList::SetName(int index, const CStr& path) {
  if (index >= 0 && index < kMaxOverlays) m_names[static_cast<size_t>(index)] = path;
}

void OverlayList::Assign(const std::vector<CStr>& paths) {
  // Companions are emptied too, as they belonged to the former paths.
  SetDefaults();
  for (size_t i = 0; i < paths.size() && i < kMaxOverlays; ++i) m_names[i] = paths[i];
}

std::vector<CStr> OverlayList::GetChosenNames() const {
  std::vector<CStr> names;
  for (const CStr& name : m_names)
    if (!name.IsEmpty()) names.push_back(name);
  return names;
}

// Mode 4 gives 1, 2, 5, 6, 7; mode 3 is not in the table and gives an empty list.
std::vector<int32_t> OverlayColumnKinds(int16_t columnMode) {
  static constexpr int32_t kKinds[] = {1, 2, 4, 5, 6, 7};
  bool known = false;
  for (int32_t kind : kKinds) known = known || kind == columnMode;
  std::vector<int32_t> kinds;
  if (!known) return kinds;
  for (int32_t kind : kKinds)
    if (kind != columnMode) kinds.push_back(kind);
  return kinds;
}
