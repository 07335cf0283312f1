#include "reports/spc/SPCSampleList.h"

#include <limits>

namespace {

// The shortest stored file spec: one narrow byte is never shorter than that.
constexpr uint64_t kMinFileSpecBytes = 1;

bool ReadSpec(CDataArchive& archive, CFileSpec& spec) {
  if (!archive.IsGood()) return false;
  if (!spec.Read(archive.GetInput())) archive.SetFail();
  return archive.IsGood();
}

}  // namespace

void CSPCSampleList::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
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
    if (!ReadSpec(archive, file)) return;
    m_files.push_back(file);
  }
}
