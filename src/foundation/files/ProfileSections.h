// Profile (INI) access goes through members of CFileSpec (FileSpec.h); this is the table of section
// names that the index operations use.
#pragma once

#include "foundation/text/Str.h"

// Section names by index: 0 "public", 1 "private"; the empty text for any other index.
CStr GetProfileSectionName(int index);
bool IsProfileSectionIndex(int index);
