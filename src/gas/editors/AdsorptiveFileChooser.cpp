#include "gas/editors/AdsorptiveFileChooser.h"

#include <cerrno>

#include "foundation/messages/UserMessage.h"
#include "gas/AdsorptiveDataSubset.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "ui/lists/FileSelectComboField.h"

namespace {
constexpr int kAdsorptiveFileKind = 6;
}  // namespace

std::unique_ptr<CFileSelectComboField> MakeAdsorptiveFileChooser(int controlId, CStr* boundText,
                                                                 const CStr& displayName) {
  return MakeFileSelectComboField(controlId, &GetDirectoryInfoByType(kAdsorptiveFileKind), boundText, CStr(u"*.ADP"),
                                  false, displayName);
}

bool LoadAdsorptiveFileInto(CAdsorptiveDataSubset& subset, const CFileSpec& path) {
  std::unique_ptr<CCoordSubset> opened = OpenSubsetFile(path, kHVIReading, false);
  auto* other = dynamic_cast<CAdsorptiveDataSubset*>(opened.get());
  if (!other) {
    PopupErrnoMessage(opened ? EINVAL : ENOENT, path.GetFullPath(), 2);
    return false;
  }
  subset.CopyPropertiesFrom(*other);
  return true;
}
