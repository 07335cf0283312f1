/*
 * Derives the names and numbers that tell chart sets apart. A set's report type and ordinal come
 * from its subset type, and its display name from its variables plus a duplicate number.
 * RenumberChartSets assigns that number by comparing the sets, so it must run before a name is
 * shown.
 */
#include <string>

#include "foundation/text/Format.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"

namespace {

constexpr uint32_t kNoChartText = 2324;

}  // namespace

int CSPCGraphSet::GetReportTypeId() const {
  if (m_subsetType < kFirstSubsetType || m_subsetType > kLastSubsetType) return kFirstReportTypeId;
  return kFirstReportTypeId + (m_subsetType - kFirstSubsetType);
}

int CSPCGraphSet::GetOrdinal() const {
  if (m_subsetType < kFirstSubsetType || m_subsetType > kLastSubsetType) return 0;
  // The first subset type gives ordinal 1, which leaves 0 for a type outside the range.
  return m_subsetType - (kFirstSubsetType - 1);
}

CStr CSPCGraphSet::GetDisplayName() const {
  CStr title;
  for (uint16_t id : m_yVariables)
    if (id != 0) {
      title = GetVariableName(id, 1);
      break;
    }
  if (m_yVariables[0] == 0 && m_yVariables[1] == 0 && m_yVariables[2] == 0) title = CStr::CStrFromId(kNoChartText);
  for (size_t i = 1; i < kYCount; ++i) {
    if (m_yVariables[i] == 0) continue;
    const CStr name = GetVariableName(m_yVariables[i], 1);
    // Keeps the variable that opened the title from being added again: slots holding none, A and B
    // give "A, B".
    if (name != title) title = title.Concat(CStr(u", ")).Concat(name);
  }
  if (m_chartKind != kControl && title != CStr::CStrFromId(kNoChartText))
    title = title.Concat(CStr(u" vs. ")).Concat(GetVariableName(m_xVariable, 1));
  if (m_duplicate != 0) title = title.Concat(CStr(u" ")).Concat(CStr::FromUtf8(std::to_string(m_duplicate)));
  return title;
}

CStr CSPCGraphSet::GetRecordName() const {
  return FormatStr(CStr(u"%1% %2%"), CStr::CStrFromId(kNameId), GetOrdinal());
}

bool CSPCGraphSet::IsEquivalent(const CSPCGraphSet& other) const {
  if (this == &other) return true;
  return m_yVariables == other.m_yVariables && (m_chartKind == kControl || m_xVariable == other.m_xVariable);
}

void CSPCReportOpt::RenumberChartSets() {
  RebuildChartSets();
  for (size_t i = 0; i < m_chartSets.size(); ++i) {
    size_t equal = 0;
    size_t atOrBefore = 0;
    for (size_t j = 0; j < m_chartSets.size(); ++j)
      if (m_chartSets[i]->IsEquivalent(*m_chartSets[j])) {
        ++equal;
        if (j <= i) ++atOrBefore;
      }
    // A set without an equivalent gets 0, which adds no suffix. If the first and third of three
    // sets match, they get 1 and 3's count of 2, and the second gets 0.
    m_chartSets[i]->SetDuplicateNumber(equal == 1 ? 0 : static_cast<uint16_t>(atOrBefore));
  }
}
