/*
 * Checks a typed folder name, creates the folder under its parent and answers the outcome as a
 * text to show.
 */
#include "app/frame/CreateDirectoryDlg.h"

#include "foundation/text/Format.h"

bool CreateDirectoryDlg::IsValidName(const CStr& name) {
  if (name.IsEmpty() || name.GetLength() > kMaxNameLength) return false;
  if (name == CStr(u".") || name == CStr(u"..")) return false;
  for (const char16_t c : std::u16string_view(name.c_str())) {
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return false;
  }
  return true;
}

CStr CreateDirectoryDlg::CreateFolder(const CFileSpec& parent, const CStr& name) {
  if (!IsValidName(name)) return FormatId(kTextBadName, name);
  CStr folder = parent.GetFolder();
  // Adds the separator only where it is lacking, so "/data" and "/data/" both lead to
  // "/data/name/".
  if (folder.IsEmpty() || folder.c_str()[folder.GetLength() - 1] != u'/') folder += CStr(u"/");
  CFileSpec path;
  path.SetFolder(folder + name + CStr(u"/"));
  // The existence test comes first, so creation is not attempted for a folder already there.
  const bool made = path.FolderExists() || path.CreateFolder();
  return FormatId(made ? kTextCreated : kTextNotCreated, path.GetFullPath());
}
