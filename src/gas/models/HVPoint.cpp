/*
 * Stores a point as a coordinate count followed by two doubles, using the same transfer order both
 * ways.
 */
#include "gas/models/HVPoint.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

bool CHVPoint::Read(std::istream& in) {
  CDataArchive archive(in);
  uint16_t coordinates = 0;
  double x = 0;
  double y = 0;
  archive.Transfer(coordinates);
  archive.Transfer(x);
  archive.Transfer(y);
  // The values go through locals, so a failed read leaves the point unchanged.
  if (!archive.IsGood()) return false;
  m_x = x;
  m_y = y;
  return true;
}

bool CHVPoint::Write(std::ostream& out) const {
  CDataArchive archive(out);
  uint16_t coordinates = 2;
  double x = m_x;
  double y = m_y;
  archive.Transfer(coordinates);
  archive.Transfer(x);
  archive.Transfer(y);
  return archive.IsGood();
}
