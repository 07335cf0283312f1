// Control descriptions of a script applied to control sets. A missing key or a refused conversion throws
// CPyReadError (Python's wording) from ApplyDescription and ends the reading of a list; a description of
// no known kind, or whose value fails its kind's type test, is skipped.
#pragma once

#include "foundation/text/Str.h"
#include "python/controls/UDRControls.h"
#include "python/engine/PyValue.h"

// Applies one description: creates the control of its kind on the first description of its id and gives
// it the described values. False when it was skipped.
bool ApplyDescription(CUDRControlSet& set, const CPyValue& description);

// The set's title becomes the set id; every element of the list that is a non-empty dict is applied.
void ReadControlSet(CUDRControlSet& set, const CPyValue& controlList, const CStr& setId);

// The script's list of control sets: the first item to the first set, every later one to the second.
// False with Python's wording of the error when a description cannot be read; what was applied stays.
bool ReadUserReportControls(const CPyValue& controls, CUDRControlSet& first, CUDRControlSet& second, CStr& error);
