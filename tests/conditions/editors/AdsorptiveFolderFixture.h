// An adsorptive folder of real "*.ADP" files for the adsorptive choosers: the file manager, the
// adsorptive subset type and the folder of the adsorptive file kinds, set up and taken down again.
#pragma once

#include <cstdint>
#include <filesystem>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace conditionstest {

class CAdsorptiveFolder {
 public:
  explicit CAdsorptiveFolder(const std::filesystem::path& path)
      : m_path(path), m_info(u"Adsorptives", CStr::FromUtf8(path.string() + "/"), u"*.ADP", 0, 0, CStr()) {
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterSubsetType(
        320, [](const CFileSpec& file, EHVIState mode) { return MakeGasAdsAdsorptiveSubset(file, mode); }, 1);
    const int32_t number = GetDirectoryNumberOfKind(6);
    SetDirectoryInfoSource([this, number](int32_t n) { return n == number || n == 0 ? &m_info : nullptr; });
    GetFileManager()->SetListingFilter({{kAttrProduct, GetFileManager()->GetFamilyName(320), 2}});
  }
  ~CAdsorptiveFolder() {
    SetDirectoryInfoSource({});
    ClearSubsetTypeRegistry();
    DestroyFileManager();
  }
  CAdsorptiveFolder(const CAdsorptiveFolder&) = delete;
  CAdsorptiveFolder& operator=(const CAdsorptiveFolder&) = delete;

  CFileSpec Path(const char* name) const { return CFileSpec(CStr::FromUtf8((m_path / name).string())); }

 private:
  std::filesystem::path m_path;
  CFileSelectorInfo m_info;
};

}  // namespace conditionstest
