// The pressure-scan data of a sample: scanned pressures with their times.
#pragma once

#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DoubleArray.h"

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

  CDoubleArray& Pressures() { return m_pressures; }
  CDoubleArray& Times() { return m_times; }
  bool operator==(const CScanData& other) const { return m_pressures == other.m_pressures && m_times == other.m_times; }

 private:
  CDoubleArray m_pressures;
  CDoubleArray m_times;
};
