// The binary form of a point inside the surface-area types' records: a 16-bit version (written 2,
// not checked), x and y; a failed read gives (0, 0). And a counted table of such points.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/text/Format.h"
#include "gas/models/HVPoint.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"

inline void TransferPointRecord(CDataArchive& archive, CHVPoint& point) {
  uint16_t version = 2;
  double x = point.GetX();
  double y = point.GetY();
  archive.Transfer(version);
  archive.Transfer(x);
  archive.Transfer(y);
  if (archive.IsLoading()) point = archive.IsGood() ? CHVPoint(x, y) : CHVPoint(0, 0);
}

// A 16-bit count, then the points. Loading: a count beyond the bytes fails before the table is
// touched; otherwise the table is emptied and the points are read until the count or a failure.
inline void TransferPointTable(CDataArchive& archive, std::vector<CHVPoint>& points) {
  constexpr uint64_t kStoredPointSize = 18;
  auto count = static_cast<uint16_t>(std::min<size_t>(points.size(), UINT16_MAX));
  archive.Transfer(count);
  if (archive.IsStoring()) {
    for (uint16_t i = 0; i < count; ++i) TransferPointRecord(archive, points[i]);
    return;
  }
  if (!archive.IsGood() || !archive.CheckCount(count, kStoredPointSize)) return;
  points.clear();
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    CHVPoint point;
    TransferPointRecord(archive, point);
    if (archive.IsGood()) points.push_back(point);
  }
}

// The metadata member of a point table of T: one child member "x, y" per point.
template <typename T, typename Getter>
NMeta::SMemberEntry DescribePointTableMember(TextFunction label, Getter getter) {
  NMeta::SMemberEntry entry;
  entry.name = std::move(label);
  entry.describe = [getter](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const T& t = *static_cast<const T*>(desc.address);
    NMeta::STypeValue child(CStr(), CStr(), desc.label);
    for (const CHVPoint& point : getter(t)) {
      const CStr value = FormatStr(CStr(u"%1%, %2%"), point.GetX(), point.GetY());
      child.members.emplace_back(value, value, TextFunction());
    }
    node.members.push_back(std::move(child));
    return node;
  };
  return entry;
}
