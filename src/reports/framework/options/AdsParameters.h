// A pair of parameter values for each of up to eight adsorptives, keyed by the adsorptive's mnemonic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class AdsData : public CBaseDataContainer {
 public:
  AdsData();
  AdsData(const CStr& name, double value0, double value1);
  AdsData(const AdsData& other) = default;
  AdsData& operator=(const AdsData& other) = default;

  void Clear() override;
  // A marker byte and the name's binary form, or the oldest layout's 8 narrow characters; then both values.
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  const CStr& GetName() const { return m_name; }
  // Value 0 or 1 by the lowest bit of the index.
  double& Value(int index) { return m_values[static_cast<size_t>(index & 1)]; }
  double Value(int index) const { return m_values[static_cast<size_t>(index & 1)]; }
  void CopyFrom(const AdsData& other) { *this = other; }
  // Names equal without regard to case, and both values equal.
  bool IsSame(const AdsData& other) const;
  // An empty name and both values 0.
  bool IsEmpty() const;

  // The process-wide empty entry that look-ups answer when nothing matches.
  static const AdsData& EmptyEntry();

 private:
  CStr m_name;
  std::array<double, 2> m_values{};
};

class AdsParameters : public CDataContainer {
 public:
  static constexpr size_t kCount = 8;
  // The answer of IndexOf for a name that is not there.
  static constexpr size_t kNotFound = 9;

  AdsParameters();

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // The first entry of that name (without regard to case), else the empty entry.
  const AdsData& Find(const CStr& name) const;
  size_t IndexOf(const CStr& name) const;
  // Stores the pair in the entry of that name, else in the first empty entry; the entry takes the name as
  // given. With neither, nothing changes and the (read-only) empty entry is answered.
  const AdsData& Set(const CStr& name, double value0, double value1);
  const AdsData& GetAt(size_t row) const { return row < kCount ? m_entries[row] : AdsData::EmptyEntry(); }
  const std::array<AdsData, kCount>& GetEntries() const { return m_entries; }
  // The row itself, which the editors write (row below kCount).
  AdsData& EntryAt(size_t row) { return m_entries[row % kCount]; }

 private:
  std::array<AdsData, kCount> m_entries;
};
