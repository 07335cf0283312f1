/*
 * Holds the destination editors' file-type and file-name rules as plain functions, which work only
 * on the values passed in.
 */
#include "reports/framework/destinations/ReportDestNames.h"

std::vector<uint16_t> OfferedExportFileTypes(bool offerPdf) {
  std::vector<uint16_t> types;
  if (offerPdf) types.push_back(kExportPdf);
  for (uint16_t type : {kExportXls, kExportXml, kExportTxt}) types.push_back(type);
  return types;
}

void ChangeExportFileType(CReportDest& dest, uint16_t fileType) {
  dest.SetFileType(fileType);
  CFileSpec spec(dest.GetFileSpec().GetFullPath());
  // The type's extension comes as a pattern, so Mid(2) drops the leading "*.": "*.TXT" gives
  // "TXT". An empty pattern keeps the old extension.
  const CStr pattern = CReportDest::ExtensionOf(fileType);
  if (!pattern.IsEmpty()) spec.SetExtension(pattern.Mid(2));
  dest.SetFileSpec(spec);
}

// Assumes an extension of four characters including its dot. With ".XLS", "run.xls" becomes "run",
// while "run.txt" is returned unchanged.
CStr NameWithoutTypeExtension(const CStr& typed, const CFileSpec& spec) {
  const CStr extension = spec.GetExtension();
  if (extension.IsEmpty() || typed.GetLength() < 4) return typed;
  const CStr tail = typed.Right(4);
  return tail.CompareNoCase(extension) == 0 ? typed.Left(typed.GetLength() - 4) : typed;
}

int ValidateExportName(const CFileSpec& spec, const CStr& folderText, bool severalFiles) {
  constexpr int kInvalid = 4;
  if (!spec.FolderExists()) return kInvalid;
  if (!severalFiles && (spec.GetName().FindChar(u'*') >= 0 || spec.GetName().FindChar(u'?') >= 0)) return kInvalid;
  // The search starts at index 1, so a "*" in first place is accepted.
  if (folderText.FindChar(u'*', 1) >= 0) return kInvalid;
  return 0;
}
