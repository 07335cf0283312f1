// The binary form of a point inside the surface-area types' records: a 16-bit version (written 2,
// not checked), x and y; a failed read gives (0, 0).
#pragma once

#include <cstdint>

#include "gas/models/HVPoint.h"
#include "persistence/containers/DataArchive.h"

inline void TransferPointRecord(CDataArchive& archive, CHVPoint& point) {
  uint16_t version = 2;
  double x = point.GetX();
  double y = point.GetY();
  archive.Transfer(version);
  archive.Transfer(x);
  archive.Transfer(y);
  if (archive.IsLoading()) point = archive.IsGood() ? CHVPoint(x, y) : CHVPoint(0, 0);
}
