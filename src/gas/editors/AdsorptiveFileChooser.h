// The chooser of adsorptive files ("*.ADP" of the adsorptive kind's folder) that editors of an
// adsorptive offer, and the load of a chosen file into the edited adsorptive.
#pragma once

#include <memory>

#include "foundation/text/Str.h"

class CAdsorptiveDataSubset;
class CFileSelectComboField;
class CFileSpec;

// The chooser over the bound text; the display name is its first entry. Keeping the bound entry, the chooser
// shows the bound text selected: on the file of that name when there is one.
std::unique_ptr<CFileSelectComboField> MakeAdsorptiveFileChooser(int controlId, CStr* boundText,
                                                                 const CStr& displayName, bool keepBoundEntry = false);

// The chooser of a blend component: pure gases (attribute 10 "0") not dosed as vapour (attribute 11 not
// "3"); a file without the attribute passes.
std::unique_ptr<CFileSelectComboField> MakeAdsBlendCombo(int controlId, CStr* boundName);

// Whether the adsorptive kind's folder holds an "*.ADP" file stored under that gas name.
bool HasAdsorptiveFileForGas(const CStr& gasName);

// The adsorptive of the file, or null when it does not open as one or its record does not read.
std::unique_ptr<CAdsorptiveDataSubset> OpenAdsorptiveFile(const CFileSpec& path);

// Copies the adsorptive properties of the file into the subset. A file that does not open as an
// adsorptive leaves the subset as it was and shows the file's error; answers whether it read.
bool LoadAdsorptiveFileInto(CAdsorptiveDataSubset& subset, const CFileSpec& path);
