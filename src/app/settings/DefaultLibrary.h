// The default library the program ships beside itself ("library/", laid out as the settings folder: the
// adsorptive property files and methods in "param/", the reference thickness tables in "referenc/"), laid
// into the folders of their file kinds.
#pragma once

#include <functional>

#include "foundation/files/FileSpec.h"

// The folder a shipped file goes to, by its file name; empty for a file the library does not lay.
using LibraryFolderOf = std::function<CFileSpec(const CFileSpec& file)>;

// Copies the shipped files into their folders. A folder that holds no file of a shipped file's kind (its
// extension, in any case) gets every shipped file of that kind; a folder that holds one is the user's and is
// left as it is, so that no user file is ever overwritten and a deleted one does not come back. Answers the
// number of files laid.
int LayDefaultLibrary(const CFileSpec& library, const LibraryFolderOf& folderOf);
// The library beside the program file.
CFileSpec ShippedLibraryFolder(const CFileSpec& program);
// The folders of the running program: the adsorptive kind's, the method kind's, the reference folder and the
// settings folder's "models/".
CFileSpec DefaultLibraryFolderOf(const CFileSpec& file);
// The fluid files beside the program ("resources/fluids/") into the settings folder's "fluids/" when that
// folder is not there yet. Answers the number of files laid.
int LayShippedFluids(const CFileSpec& program, const CFileSpec& settings);
