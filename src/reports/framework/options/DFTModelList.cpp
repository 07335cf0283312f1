/*
 * Finds the model files of one folder and keeps their headers in a process-wide list. LoadModels
 * empties the list, checks the folder and hands it to ScanFolder, which filters by extension,
 * reads each header and appends it. The remembered folder lets GetEmptyListText tell a missing
 * folder from one without usable files.
 */
#include "reports/framework/options/DFTModelList.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

namespace sfs = std::filesystem;

CDFTModelList& CDFTModelList::GetInstance() {
  static CDFTModelList list;
  return list;
}

void CDFTModelList::LoadModels(const CFileSpec& settingsFolder) {
  CStr folder = settingsFolder.GetFolder();
  if (!folder.IsEmpty() && folder.c_str()[folder.GetLength() - 1] != u'/') folder += CStr(u"/");
  folder += CStr(u"models/");
  std::error_code error;
  Clear();
  if (!sfs::is_directory(sfs::path(folder.ToUtf8()), error)) {
    ShowMessageBoxId(kNoModelsText, nullptr, kSeverity);
    return;
  }
  // Set only once the folder is known to exist, since an empty m_folder stands for not found.
  m_folder = folder;
  ScanFolder(folder);
}

CStr CDFTModelList::GetEmptyListText() const {
  return m_folder.IsEmpty() ? CStr::CStrFromId(kNoModelsText) : FormatId(kEmptyFolderText, m_folder);
}

int32_t CDFTModelList::ModelFileKind(const CStr& extension) {
  if (extension.GetLength() < 4) return 0;
  std::u16string upper(extension.c_str());
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  // Each mark is the first of its kind in the extension: ".DF2" and ".DF3", also with more after them.
  if (upper.find(u'.') != 0 || upper.find(u'D') != 1 || upper.find(u'F') != 2) return 0;
  // Only position 3 counts: ".DF32" gives 2, ".DF23" gives 1 because its '3' is at position 4, and
  // ".DFT" gives 0.
  if (upper.find(u'3') == 3) return 2;
  return upper.find(u'2') == 3 ? 1 : 0;
}

bool CDFTModelList::ScanFolder(const CStr& folder) {
  std::error_code error;
  std::vector<sfs::path> paths;
  for (const auto& item : sfs::directory_iterator(sfs::path(folder.ToUtf8()), error)) paths.push_back(item.path());
  // Directory iteration has no defined order; sorting makes it repeatable which of two equal
  // models IndexOf finds.
  std::sort(paths.begin(), paths.end(),
            [](const sfs::path& a, const sfs::path& b) { return a.filename().string() < b.filename().string(); });
  bool all = !error;
  for (const sfs::path& file : paths) {
    const int32_t kind = ModelFileKind(CStr::FromUtf8(file.extension().string()));
    if (kind == 0) continue;
    auto model = std::make_unique<CDFTModelSpec>(CStr::FromUtf8(file.string()));
    if (!model->m_read) {
      all = false;
      continue;
    }
    model->m_fileKind = kind;
    m_models.push_back(std::move(model));
  }
  return all;
}

int CDFTModelList::IndexOf(const CDFTModelSpecBase& model) const {
  for (size_t i = 0; i < m_models.size(); ++i)
    if (m_models[i]->IsSameModel(model)) return static_cast<int>(i);
  return -1;
}
