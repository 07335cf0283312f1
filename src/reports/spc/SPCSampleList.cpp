/*
 * Stores the sample list of SPC options and turns it into the files to work on. Loading follows
 * the layout of the record's version, and what older versions hold beyond the flag, count and
 * files is read only to reach the next field. GetFiles returns the stored entries, or in folder
 * mode passes the first one to ListSampleFolder, which asks the file manager afresh on each call.
 */
#include "reports/spc/SPCSampleList.h"

#include <limits>

#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"

namespace {

// The shortest stored file spec: one narrow byte is never shorter than that.
constexpr uint64_t kMinFileSpecBytes = 1;
constexpr int32_t kFirstFamily = 1;
constexpr int32_t kLastFamily = 8;

// The spec reads from the raw input, so the archive's state is checked first. After false the
// archive is already marked as failed and callers can simply return.
bool ReadSpec(CDataArchive& archive, CFileSpec& spec) {
  if (!archive.IsGood()) return false;
  if (!spec.Read(archive.GetInput())) archive.SetFail();
  return archive.IsGood();
}

}  // namespace

void CSPCSampleList::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    // Checked before anything is written: the count is stored in 16 bits, so 65,536 files would be
    // stored as 0.
    if (m_files.size() > std::numeric_limits<uint16_t>::max()) {
      archive.SetFail();
      return;
    }
    archive.Transfer(m_folderFlag);
    auto count = static_cast<uint16_t>(m_files.size());
    archive.Transfer(count);
    for (const CFileSpec& file : m_files)
      if (!file.Write(archive.GetOutput())) archive.SetFail();
    return;
  }
  m_files.clear();
  archive.Transfer(m_folderFlag);
  if (version == 1) {
    CStr dropped;
    archive.Transfer(dropped);
  }
  uint16_t count = 0;
  // The order matters: the byte stands before the count, the word and the spec after it.
  if (version <= 2) {
    uint8_t droppedByte = 0;
    uint16_t droppedWord = 0;
    CFileSpec droppedSpec;
    archive.Transfer(droppedByte);
    archive.Transfer(count);
    archive.Transfer(droppedWord);
    if (!ReadSpec(archive, droppedSpec)) return;
  } else {
    archive.Transfer(count);
  }
  if (!archive.CheckCount(count, kMinFileSpecBytes)) return;
  for (uint16_t i = 0; i < count; ++i) {
    CFileSpec file;
    // A failure here leaves the files read so far in the list; only the archive's state tells that
    // the list is incomplete.
    if (!ReadSpec(archive, file)) return;
    m_files.push_back(file);
  }
}

std::vector<CFileSpec> ListSampleFolder(const CFileSpec& folder, int32_t programFamily) {
  std::vector<CFileSpec> files;
  CFileManager* manager = GetFileManager();
  if (!manager || folder.GetFolder().IsEmpty() || !folder.FolderExists()) return files;
  CFileSpec pattern;
  pattern.SetFolder(folder.GetFolder());
  pattern.SetFileName(CStr(u"*.SMP"));
  // Left out: new samples (record version 8) and the files of the other program families.
  std::vector<SFAttrEntry> exclusion = {{kAttrRecordVersion, CStr(u"8"), 0}};
  // For family 4, filter entries with values 1 to 3 and 5 to 8 become exclusions, while that of 4
  // itself and values outside 1 to 8 are passed over.
  for (const SFAttrEntry& entry : manager->GetListingFilter())
    if (entry.value >= kFirstFamily && entry.value <= kLastFamily && entry.value != programFamily)
      exclusion.push_back(entry);
  std::vector<SFileListEntry> rows;
  manager->ListFolder(pattern, rows, {}, exclusion);
  for (const SFileListEntry& row : rows) {
    CFileSpec file;
    file.SetFolder(row.folder);
    file.SetFileName(row.fileName);
    // On Windows a three-letter pattern can also match longer extensions through short file names,
    // so the extension is compared again, ignoring case.
    if (file.GetExtensionWithoutDot().CompareNoCase(CStr(u"SMP")) == 0) files.push_back(file);
  }
  return files;
}

std::vector<CFileSpec> CSPCSampleList::GetFiles() const {
  // The empty check guards front(); folder mode without an entry yields an empty list.
  if (m_folderFlag != 0 && !m_files.empty()) return ListSampleFolder(m_files.front(), m_family);
  return m_files;
}
