// The reader of the older subset-file form of a gas's compressibility data: the axes and curves in one
// subset, the Z matrix in nine segment subsets. It lives for one read and cannot be written.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "gas/models/DoubleMatrix.h"
#include "persistence/subsets/CoordSubset.h"

class CCompressibilityDataContainer;

class CCompressibilityData : public CCoordSubset {
 public:
  static constexpr uint16_t kAdsorptiveType = 1090;
  static constexpr uint16_t kCollectedDataType = 1600;
  static constexpr size_t kSegments = 9;

  class CCompressibilitySegment : public CCoordSubset {
   public:
    CCompressibilitySegment(CCompressibilityData* owner, uint16_t index);
    uint16_t GetSubsetType() const override;
    void SetDefaults() override {}
    uint8_t GetVersion() const override { return 1; }
    bool ReadMembers(std::istream& in) override;
    bool WriteMembers(std::ostream& /*out*/) override { return false; }

   private:
    CCompressibilityData* m_data;
    uint16_t m_index;
  };

  CCompressibilityData(CCoordSubset* owner, CCompressibilityDataContainer& target, uint16_t type);
  ~CCompressibilityData() override;

  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override {}
  uint8_t GetVersion() const override { return 6; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& /*out*/) override { return false; }
  // Reads the own subset, then the nine segments; true only when the whole matrix was read and it
  // matches the axes. ownerVersion is the stored record version of the owner.
  bool ReadFromFile(CSubsetFile* file, uint8_t ownerVersion);

 private:
  friend class CCompressibilitySegment;

  CCompressibilityDataContainer& m_target;
  uint16_t m_type;
  CDoubleMatrix m_matrix;
  std::array<std::unique_ptr<CCompressibilitySegment>, kSegments> m_segments;
};
