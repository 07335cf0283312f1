// The program's libraries: one file per document kind ("Methods.library-ms", ...) in the folder of the
// library directory info, each naming folders that are listed together. The file is our own text
// form, UTF-8, one entry a line:
//   Folder=<path>      a folder of the library, in library order
//   Save=<path>        the default save folder (else the first existing folder)
// Other lines are kept as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CFileSelectorInfo;

enum : int32_t { kLibraryCount = 13 };

// The library file name of a key (0 to 12), else an empty text.
CStr GetLibraryFileName(int32_t key);
// An existing file with the extension ".library-ms" (any case).
bool IsLibraryFileSpec(const CFileSpec& spec);
// The key of a program library by its file name (a path or the name with or without extension, any
// case); 13 when it is none of them.
int32_t FindInfoKeyByLibraryName(const CStr& name);

class CLibraryFile {
 public:
  // 0 when read; 1 when the path is not a library file; -1 when it cannot be read.
  int Load(const CFileSpec& spec);
  // Writes a new copy and switches to it.
  bool Save() const;

  const std::vector<CStr>& GetFolders() const { return m_folders; }
  const CStr& GetSaveFolder() const { return m_saveFolder; }
  void AddFolder(const CStr& folder);
  void RemoveFolder(const CStr& folder);
  void SetSaveFolder(const CStr& folder);

 private:
  CFileSpec m_spec;
  std::vector<CStr> m_lines;  // as read, kept for writing
  std::vector<CStr> m_folders;
  CStr m_saveFolder;
};

int LoadLibraryFromSpec(const CFileSpec& spec, CLibraryFile& library);
// The existing folders of a library in library order; 1 when the path is not a library file. A folder
// that is missing is left out but stays in the library (it may be away for a moment).
int CollectLibraryFolders(const CFileSpec& spec, std::vector<CFileSpec>& folders);
// Removes the folders that are gone: missing while the folder above them exists. A folder whose
// parent is missing too (a share or medium that is away) stays. 1 when the path is not a library file.
int PruneLibraryFolders(const CFileSpec& spec);
// A spec whose folder is the default save folder of the key's library; empty without a known library.
CFileSpec GetLibrarySaveFolder(int32_t key);
// Files of the folder whose extension is one of the pattern's (";"-separated, any case); with stop the
// count ends once it exceeds 500. A folder that cannot be read counts 0.
int CountMatchingFiles(const CStr& pattern, const CFileSpec& folder, bool stop);

// Once per run: registers the library infos (copies of directory info 9 located at each library
// file). A key is selected when inList is set and the key is listed, or inList is clear and it is
// not; selected keys get their presence flag and their library pruned. Installs the library listing
// of the file manager.
void SetUpWindowsLibraries(const std::vector<int32_t>& keys, bool inList);
void ResetWindowsLibrariesForTest();
// Lets the file manager list libraries through CollectLibraryFolders.
void InstallLibraryListing();

// Names other subsystems call these by.
inline int ReadLibraryFolders(const CFileSpec& spec) { return PruneLibraryFolders(spec); }
inline int ResolveFileLocation(const CFileSpec& spec, std::vector<CFileSpec>& folders) {
  return CollectLibraryFolders(spec, folders);
}
// A plain folder for a location: a library's default save folder (else its first existing folder),
// any other location's folder.
CStr ResolveLinkedFileSpec(const CFileSpec& location);
CStr ResolveLinkedFileSpec(const CFileSelectorInfo& info);
// A location text as a spec: a library file keeps its path, anything else is a folder.
CFileSpec LocationSpec(const CStr& location);
// The plain folder in which names of a location are resolved.
CStr PlainFolder(const CStr& location);
