// A typed double travels as its 8-byte value; reading keeps the number's definition.
#pragma once

#include "foundation/numbers/TypedNumber.h"
#include "persistence/containers/DataArchive.h"

inline void TransferNumber(CDataArchive& archive, TFormattedNumeric<double>& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = TFormattedNumeric<double>(number.GetDefinitionPtr(), value);
}
