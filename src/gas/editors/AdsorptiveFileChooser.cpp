/*
 * Builds the choosers that list adsorptive files and turns a chosen file into an adsorptive
 * record. The blend chooser is the general one narrowed by attribute filters. Loading goes through
 * one open step that yields either an adsorptive whose record was read or null, so the edited
 * subset is changed only once a usable source exists.
 */
#include "gas/editors/AdsorptiveFileChooser.h"

#include <cerrno>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/FileSelectComboField.h"

namespace {
constexpr int kAdsorptiveFileKind = 6;
// "No adsorptive files (*.ADP) are in <folder>."
constexpr uint32_t kNoAdsorptiveFilesText = 3520;
}  // namespace

std::unique_ptr<CFileSelectComboField> MakeAdsorptiveFileChooser(int controlId, CStr* boundText,
                                                                 const CStr& displayName, bool keepBoundEntry) {
  auto chooser = MakeFileSelectComboField(controlId, &GetDirectoryInfoByType(kAdsorptiveFileKind), boundText,
                                          CStr(u"*.ADP"), keepBoundEntry, displayName);
  chooser->SetEmptyListText(kNoAdsorptiveFilesText);
  return chooser;
}

std::unique_ptr<CFileSelectComboField> MakeAdsBlendCombo(int controlId, CStr* boundName) {
  auto chooser = MakeAdsorptiveFileChooser(controlId, boundName, CStr());
  // The last argument sets the sense of the test: true keeps files whose attribute equals the
  // value, false drops them.
  chooser->AddAttributeFilter(10, CStr(u"0"), true);
  chooser->AddAttributeFilter(11, CStr(u"3"), false);
  return chooser;
}

bool HasAdsorptiveFileForGas(const CStr& gasName) {
  const CFileSpec folder = GetKindFolder(kAdsorptiveFileKind);
  // An empty name must stop here, or it would match a file stored with an empty description.
  if (gasName.IsEmpty() || folder.GetFolder().IsEmpty()) return false;
  std::vector<SFileListEntry> rows;
  ListFolderRows(folder, rows, {}, {});
  // The gas is matched on the description, not the file name: "x1.adp" described as "Argon"
  // answers for "Argon".
  for (const SFileListEntry& row : rows)
    if (CFileSpec(row.fileName).GetExtension().CompareNoCase(CFileSpec(CStr(u"*.ADP")).GetExtension()) == 0 &&
        row.description.IsEqual(gasName))
      return true;
  return false;
}

std::unique_ptr<CAdsorptiveDataSubset> OpenAdsorptiveFile(const CFileSpec& path) {
  std::unique_ptr<CCoordSubset> opened = OpenSubsetFile(path, kHVIReading, false);
  auto* gas = dynamic_cast<CAdsorptiveDataSubset*>(opened.get());
  // A file whose record does not read gives no adsorptive, never the defaults in its place.
  if (!gas || !gas->WasRecordRead()) return nullptr;
  // Ownership moves only after both checks, so a rejected subset is still freed by opened.
  opened.release();
  return std::unique_ptr<CAdsorptiveDataSubset>(gas);
}

bool LoadAdsorptiveFileInto(CAdsorptiveDataSubset& subset, const CFileSpec& path) {
  std::unique_ptr<CAdsorptiveDataSubset> other = OpenAdsorptiveFile(path);
  if (!other) {
    // An existing file that was refused reports EINVAL, an absent one ENOENT.
    PopupErrnoMessage(path.FileExists() ? EINVAL : ENOENT, path.GetFullPath(), 2);
    return false;
  }
  subset.CopyPropertiesFrom(*other);
  return true;
}
