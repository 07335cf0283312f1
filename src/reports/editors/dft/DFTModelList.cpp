/*
 * Holds one shared list of the model files found in the "models/" folder below a settings folder.
 * LoadModels empties the list and lets ScanFolder refill it; ModelFileKind decides from the
 * extension whether a file counts, and IndexOf looks up a model in the result. The list is empty
 * until LoadModels has run.
 */
#include "reports/editors/dft/DFTModelList.h"

#include <filesystem>
#include <string>

#include "foundation/messages/UserMessage.h"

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
  m_models.clear();
  if (!sfs::is_directory(sfs::path(folder.ToUtf8()), error)) {
    // The list is already cleared here, so a missing folder leaves it empty instead of keeping the
    // entries of an earlier folder.
    ShowMessageBoxId(kNoModelsText, nullptr, kSeverity);
    return;
  }
  ScanFolder(folder);
}

int32_t CDFTModelList::ModelFileKind(const CStr& extension) {
  if (extension.GetLength() < 4) return 0;
  std::u16string upper(extension.c_str());
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  // Each mark is the first of its kind in the extension: ".DF2" and ".DF3", also with more after them.
  if (upper.find(u'.') != 0 || upper.find(u'D') != 1 || upper.find(u'F') != 2) return 0;
  // The third letter decides: ".df3" gives 2, ".DF2X" gives 1, and ".DFT" gives 0, which
  // ScanFolder skips.
  if (upper.find(u'3') == 3) return 2;
  return upper.find(u'2') == 3 ? 1 : 0;
}

bool CDFTModelList::ScanFolder(const CStr& folder) {
  bool all = true;
  std::error_code error;
  for (const auto& item : sfs::directory_iterator(sfs::path(folder.ToUtf8()), error)) {
    const CStr path = CStr::FromUtf8(item.path().string());
    const int32_t kind = ModelFileKind(CStr::FromUtf8(item.path().extension().string()));
    if (kind == 0) continue;
    SDFTModelEntry entry{SDFTModelHeader(path), kind};
    if (!entry.header.m_read) {
      // One unreadable header drops only that file and makes the result false; the scan goes on.
      all = false;
      continue;
    }
    m_models.push_back(std::move(entry));
  }
  return all && !error;
}

int CDFTModelList::IndexOf(const SDFTModelHeader& model) const {
  for (size_t i = 0; i < m_models.size(); ++i)
    if (m_models[i].header.IsSameModel(model)) return static_cast<int>(i);
  return -1;
}
