// The one list of the DFT models of this installation: the headers of the "*.DF2" and "*.DF3" files in
// the folder "models/" of the settings folder, read once at start-up in the order of their file names.
// A stored model choice is looked up here by its identity; the entry knows the model's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "reports/framework/options/DFTModelSpec.h"

class CDFTModelList {
 public:
  static constexpr uint32_t kNoModelsText = 3351;
  static constexpr uint32_t kEmptyFolderText = 3350;
  static constexpr int32_t kSeverity = 2;

  static CDFTModelList& GetInstance();

  // Scans "models/" under the settings folder; without that folder tells the user (text 3351) and the
  // list stays empty.
  void LoadModels(const CFileSpec& settingsFolder);
  // Appends every readable model file of the folder (not its sub-folders), by file name, so that of two
  // files of one identity the first name is the one found; false when one could not be read (it is left
  // out).
  bool ScanFolder(const CStr& folder);
  // 1 or 2 for the extension (with its dot) of a model file, else 0.
  static int32_t ModelFileKind(const CStr& extension);

  // The first entry of the same identity (category, type, geometry, name without regard to case); -1.
  int IndexOf(const CDFTModelSpecBase& model) const;
  size_t GetCount() const { return m_models.size(); }
  // Why the list is empty: the models folder was not found (text 3351, also before a load), or it holds no
  // readable model file (text 3350 with the folder).
  CStr GetEmptyListText() const;
  const CDFTModelSpec& operator[](size_t index) const { return *m_models[index]; }
  const CDFTModelSpec& GetAt(size_t index) const { return *m_models[index]; }
  void Clear() {
    m_models.clear();
    m_folder.Empty();
  }

 private:
  std::vector<std::unique_ptr<CDFTModelSpec>> m_models;
  CStr m_folder;  // the models folder when it was found
};

// The start-up step of the shell: the list of the models folder under the settings folder.
inline void LoadDFTModelFolder(const CFileSpec& settingsFolder) {
  CDFTModelList::GetInstance().LoadModels(settingsFolder);
}
