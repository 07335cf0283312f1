/*
 * Reads a gas's compressibility data from a subset file into the table of its target container.
 * ReadFromFile takes the main subset first, which resets the table and sets axes, curves and the
 * free-space flag, then the segments, which gather rows of Z values in m_matrix. Segment 0 carries
 * the matrix size, so it must be read before the others. The finished matrix goes into the table
 * last.
 */
#include "gas/models/CompressibilityData.h"

#include <istream>

#include "gas/models/CompressibilityDataContainer.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsetfile/SubsetFile.h"

CCompressibilityData::CCompressibilitySegment::CCompressibilitySegment(CCompressibilityData* owner, uint16_t index)
    : CCoordSubset(owner), m_data(owner), m_index(index) {}

// Segment types follow the base type directly: with base 500, segment 3 has type 504.
uint16_t CCompressibilityData::CCompressibilitySegment::GetSubsetType() const {
  return static_cast<uint16_t>(m_data->m_type + m_index + 1);
}

bool CCompressibilityData::CCompressibilitySegment::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  CDoubleMatrix& matrix = m_data->m_matrix;
  if (m_index == 0) {
    uint16_t rows = 0;
    uint16_t columns = 0;
    archive.Transfer(rows);
    archive.Transfer(columns);
    if (!archive.IsGood()) return false;
    matrix.Resize(rows, columns);
  }
  uint16_t count = 0;
  uint16_t first = 0;
  archive.Transfer(count);
  archive.Transfer(first);
  // With 60 rows, first 40 and count 20 just fit, while count 21 is refused. The sum is formed in
  // 32 bits, so 65535 plus 2 does not wrap to 1.
  if (!archive.IsGood() || uint32_t{first} + count > matrix.GetRowCount()) return false;
  for (uint32_t r = first; r < uint32_t{first} + count; ++r) {
    CDoubleArray row;
    archive.Transfer(row);
    if (!archive.IsGood() || row.GetCount() != matrix.GetColumnCount()) return false;
    matrix.GetRow(r) = std::move(row);
  }
  return true;
}

CCompressibilityData::CCompressibilityData(CCoordSubset* owner, CCompressibilityDataContainer& target, uint16_t type)
    : CCoordSubset(owner), m_target(target), m_type(type) {
  for (uint16_t k = 0; k < kSegments; ++k) m_segments[k] = std::make_unique<CCompressibilitySegment>(this, k);
}

CCompressibilityData::~CCompressibilityData() = default;

bool CCompressibilityData::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  uint8_t v = GetStoredVersion();
  // Version 2 comes in two layouts. With a string marker, the text is skipped and no curves
  // follow; without one, there is no text and the data is read like version 3, with curves.
  if (v == 2 && (CStr::PeekWideMarker(in) || CStr::PeekNarrowMarker(in))) {
    CStr discarded;
    archive.Transfer(discarded);
  } else if (v == 2) {
    v = 3;
  } else if (v >= 3) {
    CStr discarded;
    archive.Transfer(discarded);
  }
  CGasCompressibilityTable& table = m_target.GetTable();
  table.Reset();
  CDoubleArray pressures;
  CDoubleArray temperatures;
  archive.Transfer(pressures);
  if (archive.IsGood()) archive.Transfer(temperatures);
  if (!archive.IsGood()) return false;
  table.SetGrid(pressures, temperatures, CDoubleMatrix(pressures.GetCount(), temperatures.GetCount()));
  if (v > 2) {
    CDoubleArray saturation;
    CDoubleArray tension;
    CDoubleArray volume;
    archive.Transfer(saturation);
    archive.Transfer(tension);
    archive.Transfer(volume);
    if (!archive.IsGood()) return false;
    table.GetSaturationPressures() = saturation;
    table.GetSurfaceTensions() = tension;
    table.GetLiquidMolarVolumes() = volume;
    for (CDoubleArray* curve :
         {&table.GetSaturationPressures(), &table.GetSurfaceTensions(), &table.GetLiquidMolarVolumes()})
      curve->SetCount(temperatures.GetCount());
  }
  uint16_t flag = 0;
  // The flag is absent before version 4, one byte in version 4 and 16 bits after that; absent or
  // unreadable, it ends as 0.
  if (v == 4) {
    uint8_t byte = 0;
    archive.Transfer(byte);
    flag = byte != 0 ? 1 : 0;
  } else if (v > 4) {
    archive.Transfer(flag);
  }
  m_target.SetCorrectFreeSpace(archive.IsGood() ? flag : 0);
  return archive.IsGood();
}

bool CCompressibilityData::ReadFromFile(CSubsetFile* file, uint8_t ownerVersion) {
  if (!file || !file->ReadSubset(*this, true)) return false;
  bool whole = true;
  for (uint16_t k = 0; k < kSegments; ++k) {
    CCompressibilitySegment& segment = *m_segments[k];
    // Segments from 4 on may be missing from the file; the first four are expected.
    if (k >= 4 && !file->HasSubset(segment.GetSubsetType())) continue;
    // With an owner version below 7, a segment that fails to read does not count as a failure.
    if (!file->ReadSubset(segment, true) && ownerVersion >= 7) whole = false;
  }
  CGasCompressibilityTable& table = m_target.GetTable();
  // No axes and no rows mean a gas without data, which is not a mismatch.
  if (table.IsTableEmpty() && m_matrix.GetRowCount() == 0) return whole;
  if (!table.SetZMatrix(m_matrix)) {
    // A matrix that does not match the axes is not kept: Z stays ideal.
    table.SetGrid(CDoubleArray(), CDoubleArray(), CDoubleMatrix());
    return false;
  }
  return whole;
}
