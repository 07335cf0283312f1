/*
 * Keeps report parts as raw pointers in a list whose positions may be empty. Replacing and
 * removing go through Delete, which frees a part only if the list owns its entries, so owning and
 * borrowing lists share the code. The stored form is a 16-bit count, then for each position a
 * marker: 0 followed by the part, or 1 for an empty position.
 */
#include "reports/framework/run/BaseReport.h"

#include "foundation/text/Format.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"

void CBaseReport::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) { archive.Transfer(m_enabled); }

CBaseReportList::CBaseReportList(uint16_t positions, bool ownsEntries)
    : m_entries(positions, nullptr), m_ownsEntries(ownsEntries) {}

CBaseReportList& CBaseReportList::operator=(const CBaseReportList& other) {
  // An owning list ignores the assignment, since two lists holding the same pointers would free
  // each part twice.
  if (this != &other && !m_ownsEntries) m_entries = other.m_entries;
  return *this;
}

void CBaseReportList::SetDefaults() {
  for (CBaseReport* entry : m_entries)
    if (entry) entry->SetDefaults();
}

void CBaseReportList::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsStoring()) {
    uint16_t count = GetCount();
    archive.Transfer(count);
    for (CBaseReport* entry : m_entries) {
      uint16_t marker = entry ? 0 : 1;
      archive.Transfer(marker);
      if (entry) archive.Transfer(*entry);
      if (!archive.IsGood()) return;
    }
    return;
  }
  // Reading can create parts, and a list that does not own them would never free them.
  if (!m_ownsEntries) {
    archive.SetFail();
    return;
  }
  uint16_t count = 0;
  archive.Transfer(count);
  // Every position takes at least its 2-byte marker.
  if (!archive.IsGood() || !archive.CheckCount(count, 2)) return;
  if (count != GetCount()) SetSize(count);
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t marker = 0;
    archive.Transfer(marker);
    if (!archive.IsGood()) return;
    if (marker != 0) {
      SetAt(i, nullptr);
      continue;
    }
    // A part already in place is read into, so pointers to it stay valid; only an empty position
    // gets a new one.
    if (!m_entries[i]) m_entries[i] = CreateEntry();
    archive.Transfer(*m_entries[i]);
    if (!archive.IsGood()) return;
  }
}

// An index outside the list gives null and does not take over the entry.
CBaseReport* CBaseReportList::SetAt(uint32_t index, CBaseReport* entry) {
  if (index >= m_entries.size()) return nullptr;
  // Setting the pointer that is already there must not free it.
  if (m_entries[index] != entry) Delete(m_entries[index]);
  m_entries[index] = entry;
  return entry;
}

void CBaseReportList::SetSize(uint16_t count) {
  // Parts past the new end are released before resize drops their pointers.
  for (size_t i = count; i < m_entries.size(); ++i) Delete(m_entries[i]);
  m_entries.resize(count, nullptr);
}

bool CBaseReportList::RemoveAt(uint32_t index) {
  if (index >= m_entries.size()) return false;
  Delete(m_entries[index]);
  m_entries.erase(m_entries.begin() + index);
  return true;
}

void CBaseReportList::RemoveAll() {
  for (CBaseReport* entry : m_entries) Delete(entry);
  m_entries.clear();
}

CReportDataItemBase* CBaseReportList::AddOptionsTable(CReportPageData& page, bool showTitle,
                                                      CReportDataItemBase* after) const {
  CReportLabelValueTable table(showTitle, &page, CStr::CStrFromId(3067), 75, 775);
  if (after) table.GetTable()->AnchorTo(after, 12);
  for (const CBaseReport* entry : m_entries)
    if (entry) table.AddYesNoRowText(FormatStr(CStr(u"%1%:"), entry->GetDisplayName()), entry->IsEnabled());
  return table.GetTable();
}
