/*
 * Decides for one candidate file whether the file view shows it. Cheap tests on the path come
 * first; then the file's attributes are read and checked against the status mask and against the
 * lists of applications the selector and file manager hold. A file has to pass each stage to reach
 * the next.
 */
#include "ui/fileselect/FileFilter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelector.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kNoStatus = 255;

bool InEntries(const std::vector<SFAttrEntry>& entries, const CStr& name) {
  for (const SFAttrEntry& e : entries)
    if (e.id == kAttrProduct && e.text.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

bool UsesItemFilter(int32_t mode) { return (mode >= 3 && mode <= 9) || mode == 12; }

// Mask 0 hides statuses with bit 0x80, which includes 255. Masks below 256 test the normalised
// status, so 512 passes mask 32; larger masks test the raw value, so 512 passes mask 512.
bool CHVFileFilter::IsStatusShown(uint32_t mask, int32_t status) {
  int32_t normalized = NormalizeStatus(status);
  if (mask == 0) return (normalized & 0x80) == 0;
  if (mask < 256) return (static_cast<uint32_t>(normalized) & mask) != 0;
  return (static_cast<uint32_t>(status) & mask) != 0;
}

int CHVFileFilter::IncludeItem(const CFileSpec& item) const {
  fs::path path(item.GetFullPath().ToUtf8());
  std::error_code ec;
  // Folders and links skip the pattern and status tests, so the user can still move through them.
  if (fs::is_directory(path, ec)) return kShow;
  if (item.GetExtension().CompareNoCaseText(u".lnk") == 0) return kShow;
  if (!m_selector.GetFilterList().HasMatchingFilter(item)) return kHide;

  int32_t status = kNoStatus;
  CStr application;
  {
    std::ifstream in(path, std::ios::binary);
    // A file that vanished since it was listed is hidden; one that exists but cannot be opened is
    // reported as failed.
    if (!in) return fs::exists(path, ec) ? kFailed : kHide;
    ReadSubsetFileAttributes read(in);
    if (read.IsRead()) {
      application = read.GetGroup().GetText(kAttrProduct);
      CStr text = read.GetGroup().GetText(kAttrRecordVersion);
      if (!text.IsEmpty()) status = read.GetGroup().GetVersionNumber();
    }
  }
  if (!IsStatusShown(m_statusMask, status)) return kHide;
  if (application.IsEmpty()) return kShow;

  CFileManager* manager = GetFileManager();
  bool known = manager && manager->IsKnownFamilyName(application);
  bool excluded = InEntries(m_selector.GetExclusionList(), application);
  bool listed = manager && InEntries(manager->GetListingFilter(), application);
  // A listing-filter entry overrides both an unknown and an excluded application. Without one, the
  // include list is the last chance to be shown.
  if ((!known || excluded) && !listed) return InEntries(m_selector.GetIncludeList(), application) ? kShow : kHide;
  return kShow;
}
