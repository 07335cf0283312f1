// The chooser of adsorptive files ("*.ADP" of the adsorptive kind's folder) that editors of an
// adsorptive offer, and the load of a chosen file into the edited adsorptive.
#pragma once

#include <memory>

#include "foundation/text/Str.h"

class CAdsorptiveDataSubset;
class CFileSelectComboField;
class CFileSpec;

// The chooser over the bound text; the display name is its first entry.
std::unique_ptr<CFileSelectComboField> MakeAdsorptiveFileChooser(int controlId, CStr* boundText,
                                                                 const CStr& displayName);

// Copies the adsorptive properties of the file into the subset. A file that does not open as an
// adsorptive leaves the subset as it was and shows the file's error; answers whether it read.
bool LoadAdsorptiveFileInto(CAdsorptiveDataSubset& subset, const CFileSpec& path);
