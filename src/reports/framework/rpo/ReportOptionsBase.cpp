/*
 * Holds the selected report types with the name, smoothing switch and overlays, and moves them to
 * and from a subset file. A read takes the own record first, decoded by sub-version in
 * ReadBaseBody, then ReadTypes fetches one record per type of m_reportList; writing keeps that
 * order. The list must hold its types before a read, because selected ids that find no type in it
 * are dropped. The selection is a count plus a fixed id array, of which only the first
 * m_selectedCount entries are valid.
 */
#include "reports/framework/rpo/ReportOptionsBase.h"

#include <algorithm>

#include "foundation/text/Format.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/framework/types/ReportTypeBase.h"

namespace {

// A text of the older blocks: the binary form when it starts with the wide marker, else a narrow field.
void SkipText(CDataArchive& archive, int narrowWidth) {
  CStr text;
  if (CStr::PeekWideMarker(archive.GetInput()))
    archive.Transfer(text);
  else
    text.ReadNarrowChars(archive.GetInput(), narrowWidth);
}

void SkipBytes(CDataArchive& archive, size_t n) {
  char buffer[16];
  while (n > 0 && archive.IsGood()) {
    const size_t step = std::min(n, sizeof buffer);
    archive.Transfer(buffer, step);
    n -= step;
  }
}

}  // namespace

CReportOptionsBase::CReportOptionsBase(const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false) {
  RegisterReportDescriptions();
}

CReportOptionsBase::CReportOptionsBase(CCoordSubset* owner) : CCoordSubset(owner) { RegisterReportDescriptions(); }

void CReportOptionsBase::SetDefaults() {
  m_reportList.ResetAllToDefaults();
  ClearSelection();
  m_name = CStr::CStrFromId(1898);
  m_smoothing = 0;
  m_overlays.SetDefaults();
}

void CReportOptionsBase::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsLoading())
    ReadBaseBody(archive, version);
  else
    WriteBaseBody(archive);
}

// Writes the newest layout, whatever container version is passed to SerializeMembers. All 30 id
// slots go out regardless of the count, so the selection has a fixed size. The field order must
// match the sub >= 4 path of ReadBaseBody, which skips the reserved word as two bytes.
void CReportOptionsBase::WriteBaseBody(CDataArchive& archive) {
  uint16_t subVersion = 4;
  archive.Transfer(subVersion);
  archive.Transfer(m_selectedCount);
  for (uint16_t& id : m_selectedIds) archive.Transfer(id);
  archive.Transfer(m_name);
  archive.Transfer(m_smoothing);
  uint16_t reserved = 0;
  archive.Transfer(reserved);
  archive.Transfer(m_overlays);
}

void CReportOptionsBase::ReadBaseBody(CDataArchive& archive, uint8_t version) {
  uint16_t sub = 0;
  // Containers below version 3 carry no sub-version word, so sub stays 0 and the oldest layout is
  // read: narrow texts of 41 and 51, no extra block before the overlays, and the list block after
  // them.
  if (version >= 3) archive.Transfer(sub);
  archive.Transfer(m_selectedCount);
  for (uint16_t& id : m_selectedIds) archive.Transfer(id);
  // A stored count above the 30 entries is taken as 30.
  m_selectedCount = std::min(m_selectedCount, kMaxSelected);
  if (!archive.IsGood()) return;
  std::istream& in = archive.GetInput();
  if (sub >= 4) {
    archive.Transfer(m_name);
  } else if (sub >= 2) {
    CStr dropped;
    archive.Transfer(m_name);
    archive.Transfer(dropped);
  } else {
    m_name.ReadNarrowChars(in, 41);
    CStr dropped;
    dropped.ReadNarrowChars(in, 51);
  }
  archive.Transfer(m_smoothing);
  SkipBytes(archive, 2);
  if (sub >= 1 && sub <= 3) {
    SkipBytes(archive, 4);
    CStr dropped;
    if (sub == 1)
      dropped.ReadNarrowChars(in, 256);
    else
      archive.Transfer(dropped);
    SkipBytes(archive, 16);
  }
  if (!archive.IsGood()) return;
  archive.Transfer(m_overlays);
  // The list block follows the overlays up to sub-version 2, so a record of sub-version 3 ends at
  // the overlays although it still has the extra block before them.
  if (sub <= 2 && archive.IsGood()) SkipLegacyListBlock(archive);
  if (sub <= 1) OnOldLayout();
  // Runs after OnOldLayout, so a selection changed by that hook is checked against the list too.
  DropUnknownSelections();
}

void CReportOptionsBase::SkipLegacyListBlock(CDataArchive& archive) {
  SkipBytes(archive, 1);
  uint16_t count = 0;
  archive.Transfer(count);
  SkipBytes(archive, 2);
  SkipText(archive, 80);
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) SkipText(archive, 80);
}

// Compacts the array in place; kept never passes i, so no unread id is overwritten. With ids 4, 9,
// 12 and no type for 9, the result is 4, 12, 0 and a count of 2.
void CReportOptionsBase::DropUnknownSelections() {
  uint16_t kept = 0;
  for (uint16_t i = 0; i < m_selectedCount; ++i)
    if (m_reportList.FindTypeById(m_selectedIds[i])) m_selectedIds[kept++] = m_selectedIds[i];
  for (uint16_t i = kept; i < m_selectedCount; ++i) m_selectedIds[i] = 0;
  m_selectedCount = kept;
}

bool CReportOptionsBase::ReadFromFile(CSubsetFile* file) { return CCoordSubset::ReadFromFile(file) && ReadTypes(file); }

bool CReportOptionsBase::ReadTypes(CSubsetFile* file, CReportTypeBase** failed) {
  if (!file) return true;
  for (int i = 0; i < m_reportList.GetCount(); ++i) {
    CReportTypeBase* type = m_reportList.GetTypeAt(i);
    if (!type) continue;
    type->SetLoaded(true);
    if (file->ReadSubset(*type, true)) continue;
    // ReadSubset fails for an absent record as well as for a damaged one; the stored length tells
    // them apart. Zero length leads to defaults, any other length ends the read, with earlier
    // types already loaded and later ones untouched.
    if (file->GetSubsetLength(type->GetSubsetType()) != 0) {
      if (failed) *failed = type;
      return false;
    }
    type->SetDefaults();
  }
  return true;
}

void CReportOptionsBase::BindTypes() {
  CSubsetFile* file = GetSubsetFile();
  if (!IsLoaded() || !file || !file->HasStream()) return;
  CReportTypeBase* failed = nullptr;
  // Options held by a sample are read again with the whole sample, which marks itself.
  if (ReadTypes(file, &failed) || !failed || GetOwner() || IsInDefaultFile()) return;
  CStr name = failed->GetRecordName();
  if (name.IsEmpty()) name = FormatStr(CStr(u"%1%"), static_cast<int>(failed->GetSubsetType()));
  MarkDamaged(false, name);
}

bool CReportOptionsBase::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return false;
  for (int i = 0; i < m_reportList.GetCount(); ++i)
    if (CReportTypeBase* type = m_reportList.GetTypeAt(i))
      if (!file->WriteSubset(*type)) return false;
  return true;
}

// The result mixes positions and counts: with three ids selected, adding a fourth returns 4 though
// its position is 3, and asking for it again returns 3. With 30 ids selected, a new known id is
// not added and 30 comes back.
uint16_t CReportOptionsBase::SelectReport(int id) {
  const auto key = static_cast<uint16_t>(id);
  for (uint16_t i = 0; i < m_selectedCount; ++i)
    if (m_selectedIds[i] == key) return i;
  if (m_reportList.GetCount() == 0) return 0;
  if (!m_reportList.FindTypeById(key)) return static_cast<uint16_t>(m_reportList.GetCount());
  if (m_selectedCount >= kMaxSelected) return m_selectedCount;
  m_selectedIds[m_selectedCount++] = key;
  return m_selectedCount;
}

// Closes the gap so the order of the other ids stays, then zeroes the whole tail: removing 7 from
// 5, 7, 9 leaves 5, 9, 0.
uint16_t CReportOptionsBase::DeselectReport(int id) {
  const auto key = static_cast<uint16_t>(id);
  auto end = m_selectedIds.begin() + m_selectedCount;
  auto found = std::find(m_selectedIds.begin(), end, key);
  if (found == end) return m_selectedCount;
  std::copy(found + 1, end, found);
  --m_selectedCount;
  std::fill(m_selectedIds.begin() + m_selectedCount, m_selectedIds.end(), 0);
  return 0;
}

void CReportOptionsBase::ClearSelection() {
  m_selectedCount = 0;
  m_selectedIds.fill(0);
}

bool CReportOptionsBase::IsSelected(int id) const {
  const auto key = static_cast<uint16_t>(id);
  return std::find(m_selectedIds.begin(), m_selectedIds.begin() + m_selectedCount, key) !=
         m_selectedIds.begin() + m_selectedCount;
}

// Compares type pointers rather than ids, so a position counts as selected when a selected id
// resolves to the very type standing there. An empty position is never selected.
bool CReportOptionsBase::IsSelectedAt(int position) const {
  const CReportTypeBase* type = m_reportList.GetTypeAt(position);
  if (!type) return false;
  for (uint16_t i = 0; i < m_selectedCount; ++i)
    if (m_reportList.FindTypeById(m_selectedIds[i]) == type) return true;
  return false;
}

// Counts in list order, not in the order of selection: with types 4, 7, 9 listed and 9, then 4
// selected, n = 0 gives 4 and n = 1 gives 9. An n past the last selected type gives null.
CReportTypeBase* CReportOptionsBase::GetSelectedReportAt(int n) const {
  int seen = 0;
  for (int i = 0; i < m_reportList.GetCount(); ++i)
    if (IsSelectedAt(i) && seen++ == n) return m_reportList.GetTypeAt(i);
  return nullptr;
}

uint16_t CReportOptionsBase::CountEnabledSelected() const {
  uint16_t count = 0;
  // GetTypeAt needs no null test here, because IsSelectedAt is false for a position without a
  // type.
  for (int i = 0; i < m_reportList.GetCount(); ++i)
    if (IsSelectedAt(i) && m_reportList.GetTypeAt(i)->IsOptionKeyOn()) ++count;
  return count;
}

CStr CReportOptionsBase::GetReportName(int32_t index) const {
  const CReportTypeBase* type = m_reportList.GetTypeAt(index);
  return type ? type->GetDisplayName() : CStr();
}

uint16_t CReportOptionsBase::GetReportTypeId(int32_t index) const {
  const CReportTypeBase* type = m_reportList.GetTypeAt(index);
  return type ? static_cast<uint16_t>(type->GetReportTypeId()) : 0;
}

bool CReportOptionsBase::IsReportFeatureEnabled(int32_t index) const {
  const CReportTypeBase* type = m_reportList.GetTypeAt(index);
  return type && type->IsOptionKeyOn();
}
