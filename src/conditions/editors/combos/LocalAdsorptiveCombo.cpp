/*
 * Ties a file combo to a subset in both directions: a chosen file is loaded into the subset, and
 * an editor refresh puts the subset's name back into the combo. Both paths check m_noticesOn, so a
 * refresh caused by a choice does not work back into the combo.
 */
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"

#include <algorithm>

#include "conditions/editors/combos/AdsorptiveFileCache.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "ui/editors/EditorBase.h"

namespace {

constexpr int kAdsorptiveFileKind = 6;
constexpr uint16_t kBlendAttribute = 10;

}  // namespace

// The subset is kept by reference and must outlive the combo.
CLocalAdsorptiveCombo::CLocalAdsorptiveCombo(int controlId, CAdsorptiveDataSubset& subset, bool pureGasesOnly)
    : CFileSelectComboField(controlId, &GetDirectoryInfoByType(kAdsorptiveFileKind), &m_shownName, CStr(u"*.ADP"),
                            CStr(), true, CStr(), false, 0),
      m_subset(subset),
      m_shownName(subset.GetFullName()) {
  if (pureGasesOnly) AddAttributeFilter(kBlendAttribute, CStr(u"0"), true);
  SelChangedEvents().Bind(this, kEventSelChanged, &CLocalAdsorptiveCombo::OnFileChosen);
}

bool CLocalAdsorptiveCombo::SuspendNotices() {
  const bool was = m_noticesOn;
  m_noticesOn = false;
  return was;
}

void CLocalAdsorptiveCombo::ReloadFromRecord() {
  if (!m_noticesOn) return;
  SetFileName(m_subset.GetFullName());
}

bool CLocalAdsorptiveCombo::OnFileChosen(zEvent* /*event*/) {
  if (!m_noticesOn) return false;
  CFileSpec file;
  if (!ApplySelectionForced(file) || file.IsEmpty()) return false;
  if (!LoadAdsorptiveFileInto(m_subset, file)) {
    ReloadFromRecord();  // back on the adsorptive the subset still holds
    return false;
  }
  m_shownName = m_subset.GetFullName();
  if (CHVEditorBase* editor = GetEditor()) {
    // The refresh can reach this combo's UpdateControl; with the notices off, ReloadFromRecord
    // returns at once instead of setting the file name again in the middle of a choice.
    const bool was = SuspendNotices();
    editor->RefreshFields();
    m_noticesOn = was;
    editor->SetModified(true);
  }
  return false;
}

void CLocalAdsorptiveCombo::CollectEntries(std::vector<SComboEntry>& entries) {
  if (!m_listFromCache) {
    CFileSelectComboField::CollectEntries(entries);
    return;
  }
  // Pointers into the cache's vector hold here because the cache is not asked again before the
  // rows are copied.
  std::vector<const SAdsorptiveFileEntry*> shown;
  for (const SAdsorptiveFileEntry& entry : CAdsorptiveFileCache::Get().GetEntries())
    if (AcceptsFile(entry.file)) shown.push_back(&entry);
  // The stable sort keeps files whose listed names differ only in case in the cache's order.
  std::stable_sort(shown.begin(), shown.end(), [](const SAdsorptiveFileEntry* a, const SAdsorptiveFileEntry* b) {
    return a->listedName.CompareNoCase(b->listedName) < 0;
  });
  for (const SAdsorptiveFileEntry* entry : shown) entries.push_back({entry->listedName, entry->file, false});
}
