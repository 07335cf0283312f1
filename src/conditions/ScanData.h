// The pressure-scan data of a sample: scanned pressures with their times, and the link to the scan
// subset of the sample's file whose records it loads.
#pragma once

#include <cstdint>
#include <vector>

#include "conditions/ScanRecord.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DoubleArray.h"

class CGasAdsCollectedDataFace;

class CScanData : public CDataContainer {
 public:
  void SetDefaults() override {
    m_pressures.RemoveAll();
    m_times.RemoveAll();
  }
  void SerializeMembers(CDataArchive& archive, uint8_t /*version*/) override {
    archive.Transfer(m_pressures);
    archive.Transfer(m_times);
  }

  // The subset type of the scan subset; 0: no scans.
  uint16_t GetSubsetType() const { return m_subsetType; }
  void SetSubsetType(uint16_t type) { m_subsetType = type; }
  // The records of the scan subset in the collected data's file; empty without one.
  std::vector<SScanRecord> LoadScans(CGasAdsCollectedDataFace* data) const;

  CDoubleArray& Pressures() { return m_pressures; }
  CDoubleArray& Times() { return m_times; }
  bool operator==(const CScanData& other) const { return m_pressures == other.m_pressures && m_times == other.m_times; }

 private:
  CDoubleArray m_pressures;
  CDoubleArray m_times;
  uint16_t m_subsetType = 0;
};
