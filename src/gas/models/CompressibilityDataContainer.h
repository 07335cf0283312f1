// The persistent holder of a gas's compressibility table and its correct-free-space flag.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gas/models/GasCompressibilityTable.h"
#include "persistence/containers/DataContainer.h"

class CCompressibilityDataContainer : public CDataContainer {
 public:
  CCompressibilityDataContainer() = default;

  void SetDefaults() override {
    m_table = CGasCompressibilityTable();
    m_correctFreeSpace = 0;
  }
  uint8_t GetVersion() const override { return 1; }
  // The table, then (only when it was read) the flag.
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  CGasCompressibilityTable& GetTable() { return m_table; }
  const CGasCompressibilityTable& GetTable() const { return m_table; }
  void CopyFromTable(const CGasCompressibilityTable& table) { m_table = table; }
  // When set, the adsorbed quantity is corrected for the volume of the adsorbed phase.
  uint16_t GetCorrectFreeSpace() const { return m_correctFreeSpace; }
  void SetCorrectFreeSpace(uint16_t flag) { m_correctFreeSpace = flag; }
  bool IsCorrectFreeSpaceSet() const { return m_correctFreeSpace != 0; }
  uint16_t& GetCorrectFreeSpaceMember() { return m_correctFreeSpace; }

 private:
  CGasCompressibilityTable m_table;
  uint16_t m_correctFreeSpace = 0;
};
