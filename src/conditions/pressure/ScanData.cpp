/*
 * Loads scan records by parsing the segment of the stored subset type as a stream; without a type,
 * data object or segment the list is empty.
 */
#include "conditions/pressure/ScanData.h"

#include <istream>

#include "persistence/subsetfile/SeqFileSegment.h"
#include "sample/collected/GasAdsCollectedDataFace.h"

std::vector<SScanRecord> CScanData::LoadScans(CGasAdsCollectedDataFace* data) const {
  if (m_subsetType == 0 || data == nullptr) return {};
  auto segment = data->OpenScanSegment(m_subsetType);
  if (!segment) return {};
  CSeqSegmentStreambuff buffer(segment);
  std::istream in(&buffer);
  return ReadScanRecords(in);
}
