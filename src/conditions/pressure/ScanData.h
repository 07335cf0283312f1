// The pressure-scan data of a sample: the link to the scan subset of the sample's file whose records it
// loads. Its record is the 16-bit subset type alone.
#pragma once

#include <cstdint>
#include <vector>

#include "conditions/pressure/ScanRecord.h"
#include "persistence/containers/DataContainer.h"

class CGasAdsCollectedDataFace;

class CScanData : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 1;

  void SetDefaults() override { m_subsetType = 0; }
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t /*version*/) override { archive.Transfer(m_subsetType); }

  // The subset type of the scan subset; 0: no scans.
  uint16_t GetSubsetType() const { return m_subsetType; }
  void SetSubsetType(uint16_t type) { m_subsetType = type; }
  // The records of the scan subset in the collected data's file; empty without one.
  std::vector<SScanRecord> LoadScans(CGasAdsCollectedDataFace* data) const;

  bool operator==(const CScanData& other) const { return m_subsetType == other.m_subsetType; }

 private:
  uint16_t m_subsetType = 0;
};
