// Transfers shared by the stored forms of the adsorptive records.
#pragma once

#include <cstddef>

#include "foundation/text/Str.h"
#include "persistence/containers/DataArchive.h"

// A typed number as its 8-byte value; reading keeps the number's definition and takes the stored value
// as it is.
template <typename T>
void TransferTypedValue(CDataArchive& archive, T& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = T(value);
}

// Fixed-width 8-bit text in the system code page, ended by its first zero byte; empty when the stream
// fails.
CStr ReadFixedAnsiText(CDataArchive& archive, size_t width);
