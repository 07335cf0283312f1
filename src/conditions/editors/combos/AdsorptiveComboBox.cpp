/*
 * Fills a drop-down list with the adsorptive files of a folder and loads the chosen one on demand.
 * Each file's item value is its index in m_listing, which links the selection back to a path, so
 * the listing must not be reordered after FillList.
 */
#include "conditions/editors/combos/AdsorptiveComboBox.h"

#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr int kReadMode = 2;
constexpr char16_t kCurrentEntryName[] = u"**default**";

bool IsAdsorptiveFile(const SFileListEntry& entry) {
  static const CFileSpec kAdp(u"*.ADP");
  return CFileSpec(entry.folder + entry.fileName).IsSameExtension(kAdp);
}

}  // namespace

CAdsorptiveComboBox::CAdsorptiveComboBox(int controlId, const CStr& currentName)
    : CHVComboBoxField(controlId), m_currentName(currentName) {
  const CFileSpec folder = GetKeyFolder(0);
  if (CFileManager* manager = GetFileManager(); manager && !folder.GetFolder().IsEmpty())
    manager->ListFolder(folder, m_listing, {}, {});
  FillList();
}

CAdsorptiveComboBox::~CAdsorptiveComboBox() = default;

void CAdsorptiveComboBox::FillList() {
  const bool notify = EnableNotify(false);
  int32_t matched = -1;
  const auto count = static_cast<int32_t>(m_listing.size());
  for (int32_t i = 0; i < count; ++i)
    if (IsAdsorptiveFile(m_listing[i]) && !m_currentName.IsEmpty() && m_currentName == m_listing[i].description)
      matched = i;
  if (matched < 0) {
    SFileListEntry current;
    current.fileName = CStr(kCurrentEntryName);
    current.description = m_currentName;
    m_listing.push_back(current);
    AddItem(m_currentName, kCurrentEntryValue, true);
  }
  for (int32_t i = 0; i < count; ++i)
    if (IsAdsorptiveFile(m_listing[i])) AddItem(m_listing[i].description, i, i == matched);
  EnableNotify(notify);
}

CGasAdsAdsorptiveData* CAdsorptiveComboBox::GetSelectedAdsorptive() {
  const int selection = GetSelection();
  m_selectedIndex = selection;
  if (selection < 0) return nullptr;
  const int32_t value = GetItemValue(selection);
  if (value < 0 || value >= static_cast<int32_t>(m_listing.size())) return nullptr;
  const SFileListEntry& entry = m_listing[static_cast<size_t>(value)];
  // Reuse depends on the loaded name equalling the listed description. Otherwise the old object is
  // destroyed first, so a pointer returned earlier becomes invalid once another file is read.
  if (m_cached && m_cached->GetFullName() == entry.description) return m_cached.get();
  m_cached.reset();
  CFileSpec path(entry.folder + entry.fileName);
  path.SetExtension(CStr(u"ADP"));
  // A file gone since the listing would come back as a new, empty adsorptive.
  if (!path.FileExists()) return nullptr;
  auto adsorptive =
      std::make_unique<CGasAdsAdsorptiveData>(path, kReadMode, CAdsorptiveDataSubset::kSubsetType, CStr(u"N2"));
  if (adsorptive->IsLoaded()) m_cached = std::move(adsorptive);
  return m_cached.get();
}
