// Pore-size distributions imported from elsewhere (at most 25), kept with a sample's report options.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CImportedPoreDataSet : public CDataContainer {
 public:
  // Empties the name only.
  void SetDefaults() override { m_name.Empty(); }
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // At least one size and one size more than increments.
  bool IsValid() const { return !m_sizes.empty() && m_sizes.size() == m_increments.size() + 1; }

  CStr m_name;
  std::vector<double> m_sizes;
  std::vector<double> m_increments;
  double m_first = 0.0;
  double m_last = 0.0;
};

class CImportedPoreDataSetList : public CDataContainer {
 public:
  static constexpr uint32_t kMaxDataSets = 25;

  void SetDefaults() override { m_sets.clear(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint32_t GetCount() const { return static_cast<uint32_t>(m_sets.size()); }
  bool IsEmpty() const { return m_sets.empty(); }
  uint32_t GetCountForReports() const { return GetCount() < kMaxDataSets ? GetCount() : kMaxDataSets; }
  const CImportedPoreDataSet* GetAt(uint32_t index) const { return index < m_sets.size() ? &m_sets[index] : nullptr; }
  // False when the list is full.
  bool Add(const CImportedPoreDataSet& set);
  std::vector<CImportedPoreDataSet>::const_iterator begin() const { return m_sets.begin(); }
  std::vector<CImportedPoreDataSet>::const_iterator end() const { return m_sets.end(); }

 private:
  std::vector<CImportedPoreDataSet> m_sets;
};
