#include "reports/framework/options/ImportedPoreDataSetList.h"

namespace {

// A 32-bit count and the values; a count beyond the stream's bytes fails before allocating.
void TransferValues(CDataArchive& archive, std::vector<double>& values) {
  uint32_t count = static_cast<uint32_t>(values.size());
  archive.Transfer(count);
  if (archive.IsStoring()) {
    for (double& value : values) archive.Transfer(value);
    return;
  }
  if (!archive.IsGood() || !archive.CheckCount(count, 8)) return;
  std::vector<double> read(count);
  for (double& value : read) archive.Transfer(value);
  if (archive.IsGood()) values = std::move(read);
}

}  // namespace

void CImportedPoreDataSet::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_name);
  TransferValues(archive, m_sizes);
  TransferValues(archive, m_increments);
  if (archive.IsStoring() || version >= 2) {
    archive.Transfer(m_first);
    archive.Transfer(m_last);
    return;
  }
  m_first = m_last = 0.0;
  if (!archive.IsGood()) return;
  // Older bodies held as many values as sizes, the first being the leading volume.
  if (!m_increments.empty() && m_increments.size() == m_sizes.size()) {
    m_first = m_increments.front();
    m_increments.erase(m_increments.begin());
  } else if (m_increments.size() != m_sizes.size()) {
    m_sizes.clear();
    m_increments.clear();
  }
}

void CImportedPoreDataSetList::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  uint32_t count = GetCount();
  if (archive.IsLoading()) m_sets.clear();
  archive.Transfer(count);
  if (archive.IsStoring()) {
    for (CImportedPoreDataSet& set : m_sets) archive.Transfer(set);
    return;
  }
  if (!archive.IsGood()) return;
  if (count > kMaxDataSets) {
    archive.SetFail();
    return;
  }
  m_sets.resize(count);
  for (CImportedPoreDataSet& set : m_sets) {
    archive.Transfer(set);
    if (!archive.IsGood()) {
      m_sets.clear();
      return;
    }
  }
}

bool CImportedPoreDataSetList::Add(const CImportedPoreDataSet& set) {
  if (m_sets.size() >= kMaxDataSets) return false;
  m_sets.push_back(set);
  return true;
}
