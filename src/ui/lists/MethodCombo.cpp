#include "ui/lists/MethodCombo.h"

#include "app/FileSubsystem.h"
#include "persistence/subsets/CoordSubset.h"
#include "ui/fileselect/FileKindInfo.h"

namespace {
// The file kind of method files ("*.MTH") in the file-kind table.
int32_t MethodKind() { return FindFileKindByText(u"*.MTH").kind; }
}  // namespace

CMethodCombo::CMethodCombo(int controlId, CStr* boundText, uint16_t documentType, const CStr& modelFilter)
    : CFileSelectComboField(controlId, &GetDirectoryInfoByType(MethodKind()), boundText, u"*.MTH", true, modelFilter,
                            true, documentType),
      m_documentType(documentType) {}

void CMethodCombo::CollectEntries(std::vector<SComboEntry>& entries) {
  CFileSpec defaultFile;
  if (CFileSubsystem* files = GetFileSubsystem()) {
    if (CCoordSubset* object = files->GetFileTypeInfo(m_documentType).defaultSubset)
      defaultFile = object->GetFileName();
  }
  entries.push_back({CStr::CStrFromId(1833), defaultFile, false});
  CFileSelectComboField::CollectEntries(entries);
}
