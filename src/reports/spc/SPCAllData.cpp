#include "reports/spc/SPCAllData.h"

#include <algorithm>
#include <limits>

namespace {

// The sample file name without its extension.
CStr NameOf(const CSPCData& record) { return record.file.GetName(); }

}  // namespace

void CSPCAllData::SetDefaults() {
  m_byDate.clear();
  m_byName.clear();
  m_firstTime = 0;
  m_lastTime = 0;
}

void CSPCAllData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsStoring()) {
    if (m_byName.size() > std::numeric_limits<uint16_t>::max()) {
      archive.SetFail();
      return;
    }
    auto count = static_cast<uint16_t>(m_byName.size());
    archive.Transfer(count);
    for (const auto& record : m_byName) archive.Transfer(*record);
    return;
  }
  SetDefaults();
  uint16_t count = 0;
  archive.Transfer(count);
  if (!archive.CheckCount(count, CSPCData::kMinStoredBytes)) return;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    auto record = std::make_shared<CSPCData>();
    archive.Transfer(*record);
    if (archive.IsGood()) m_byName.push_back(std::move(record));
  }
  SortByTime();
}

void CSPCAllData::Insert(std::shared_ptr<CSPCData> record) {
  if (!record) return;
  const CStr name = NameOf(*record);
  const auto at = std::upper_bound(m_byName.begin(), m_byName.end(), name,
                                   [](const CStr& key, const auto& entry) { return key.Compare(NameOf(*entry)) < 0; });
  m_byName.insert(at, std::move(record));
}

void CSPCAllData::SortByTime() {
  m_byDate.clear();
  for (const auto& record : m_byName) {
    const auto at = std::upper_bound(m_byDate.begin(), m_byDate.end(), record->time,
                                     [](int64_t time, const auto& entry) { return time < entry->time; });
    m_byDate.insert(at, record);
  }
  m_firstTime = m_byDate.size() >= 2 ? m_byDate.front()->time : 0;
  m_lastTime = m_byDate.size() >= 2 ? m_byDate.back()->time : 0;
}

const CSPCData& CSPCAllData::GetEntry(size_t index, int order) const {
  static const CSPCData empty;
  const auto& records = order == kByName ? m_byName : m_byDate;
  if (index >= records.size() || m_byName.size() != m_byDate.size()) return empty;
  return *records[index];
}
