/*
 * Gathers the records of the sample files and answers questions about them by position. Collect or
 * a load fills the by-name vector, and SortByTime then derives the by-date vector and the first
 * and last time from it, both vectors sharing the same record objects. After a direct Insert,
 * SortByTime has to run before reading, because GetEntry answers with an empty record while the
 * two sizes differ. The x values for charts are computed from these times and positions.
 */
#include "reports/spc/SPCAllData.h"

#include <algorithm>

#include "reports/spc/SPCReportOpt.h"

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kDaysPerYear = 365.25;
// 1972-01-01 00:00:00 UTC, the first leap year after 1970.
constexpr double kStartOf1972 = 63072000.0;
constexpr double kYear1972 = 1972.0;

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
    if (!IsStorable()) {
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
  // The members are already at their defaults here, so a refused count leaves an empty container
  // with both times 0.
  if (!archive.CheckCount(count, CSPCData::kMinStoredBytes)) return;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    auto record = std::make_shared<CSPCData>();
    archive.Transfer(*record);
    if (archive.IsGood()) m_byName.push_back(std::move(record));
  }
  // The file holds just the by-name order, appended above as it was written, so the by-date order
  // and both times have to be derived again.
  SortByTime();
}

bool CSPCAllData::Collect() {
  if (!m_owner || !m_owner->IsLoaded()) return false;
  SetDefaults();
  const std::vector<uint16_t> variables = m_owner->GetVariableList()->GetIds();
  for (const CFileSpec& file : m_owner->GetSampleList().GetFiles()) {
    if (!file.FolderExists() || !file.FileExists()) continue;
    for (std::shared_ptr<CSPCData>& record : m_owner->CollectFile(file, variables)) Insert(std::move(record));
  }
  SortByTime();
  return true;
}

void CSPCAllData::Insert(std::shared_ptr<CSPCData> record) {
  if (!record) return;
  const CStr name = NameOf(*record);
  // This is a binary search, so the vector must already be sorted by NameOf under the same
  // Compare.
  const auto at = std::lower_bound(m_byName.begin(), m_byName.end(), name,
                                   [](const auto& entry, const CStr& key) { return NameOf(*entry).Compare(key) < 0; });
  m_byName.insert(at, std::move(record));
}

void CSPCAllData::SortByTime() {
  m_byDate.clear();
  for (const auto& record : m_byName) {
    // Taking the slot after equal times keeps ties in by-name order: times 5, 3, 5 for A, B, C
    // give B, A, C.
    const auto at = std::upper_bound(m_byDate.begin(), m_byDate.end(), record->time,
                                     [](int64_t time, const auto& entry) { return time < entry->time; });
    m_byDate.insert(at, record);
  }
  m_firstTime = m_byDate.empty() ? 0 : m_byDate.front()->time;
  m_lastTime = m_byDate.empty() ? 0 : m_byDate.back()->time;
}

const CSPCData& CSPCAllData::GetEntry(size_t index, int order) const {
  static const CSPCData empty;
  const auto& records = Order(order);
  if (index >= records.size() || m_byName.size() != m_byDate.size()) return empty;
  return *records[index];
}

bool CSPCAllData::HasValue(size_t index, const CBaseSPCVariable* variable, int order) const {
  return variable && GetEntry(index, order).values.count(variable->GetId()) != 0;
}

size_t CSPCAllData::CountValues(const CBaseSPCVariable* variable) const {
  if (!variable) return 0;
  return static_cast<size_t>(std::count_if(m_byName.begin(), m_byName.end(), [&](const auto& record) {
    return record->values.count(variable->GetId()) != 0;
  }));
}

TFormattedNumeric<double> CSPCAllData::GetValue(size_t index, const CBaseSPCVariable* variable, int order) const {
  if (!variable) return TFormattedNumeric<double>();
  // Starting from a zero made by the variable lets a missing value still come back in the
  // variable's quantity.
  TFormattedNumeric<double> number = variable->GetNumeric(0.0);
  const auto& values = GetEntry(index, order).values;
  const auto found = values.find(variable->GetId());
  if (found != values.end()) number.SetValue(found->second);
  return number;
}

size_t CSPCAllData::MapIndex(size_t index, int order, int otherOrder) const {
  const bool sameOrder = (order == kByName) == (otherOrder == kByName);
  if (sameOrder) return index;
  if (m_byName.size() < 2) return 0;
  const auto& from = Order(order);
  const auto& to = Order(otherOrder);
  if (index >= from.size()) return 0;
  // Shared pointers are compared, not contents, which works because both orders hold the same
  // objects.
  const auto at = std::find(to.begin(), to.end(), from[index]);
  return at == to.end() ? 0 : static_cast<size_t>(at - to.begin());
}

double CSPCAllData::GetXValue(size_t index, int xKind) const {
  switch (xKind) {
    case NSPC::kNumberByDate:
    case NSPC::kNumberByName: return static_cast<double>(index) + 1.0;
    case NSPC::kDecimalYear:
      // Days since the start of 1972 are counted in years of 365.25 days: time 94694400 is 366
      // days on, giving about 1973.002.
      return (static_cast<double>(GetTime(index, kByDate)) - kStartOf1972) / kSecondsPerDay / kDaysPerYear + kYear1972;
    case NSPC::kMinutesSinceFirst:
      // The added 1.0 puts the earliest record at x = 1; one taken 90 seconds later is at 2.5.
      return static_cast<double>(GetTime(index, kByDate) - m_firstTime) / kSecondsPerMinute + 1.0;
    case NSPC::kDaysSinceFirst:
      return static_cast<double>(GetTime(index, kByDate) - m_firstTime) / kSecondsPerDay + 1.0;
    default: return 0.0;
  }
}
