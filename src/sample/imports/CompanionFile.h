// Files that travel beside an imported file, named by a program that did not tell letter case apart.
#pragma once

#include "foundation/files/FileSpec.h"

// The file itself when it exists; otherwise a file of its folder whose name equals its name ignoring
// case (the first in name order); otherwise the file as given.
CFileSpec FindFileIgnoringCase(const CFileSpec& file);
