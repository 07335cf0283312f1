// The length check of the older records that the pore-size converters read at fixed offsets.
#pragma once

#include <cstddef>

#include "conditions/RecordBlock.h"
#include "foundation/text/Str.h"

// Whether the record holds the bytes up to end; a shorter one converts nothing, and the log says so
// with the family of settings it would have carried.
bool HoldsOldRecordFields(const CRecordBlock& record, size_t end, const CStr& family);
