#include <cstdio>

#include "foundation/text/Format.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"

namespace {

constexpr uint32_t kNoChartText = 2324;

}  // namespace

CSPCGraphSet::CSPCGraphSet(const CFileSpec& path, int hubMode, int kind, uint16_t subsetType)
    : CSPCReport(path, hubMode, kind), m_subsetType(subsetType) {
  CSPCGraphSet::SetDefaults();
  InitFromFile();
}

CSPCGraphSet::CSPCGraphSet(CCoordSubset* owner, int kind, uint16_t subsetType)
    : CSPCReport(owner, kind), m_subsetType(subsetType) {
  CSPCGraphSet::SetDefaults();
}

void CSPCGraphSet::SetDefaults() {
  chartKind = kRegression;
  xKind = 1;
  xVariable = 0;
  xAxis = CGraphAxisOptions(DGeneric());
  xAxis.SetDefaults();
  yVariables = {};
  for (CGraphAxisOptions& axis : yAxes) {
    axis = CGraphAxisOptions(DGeneric());
    axis.SetDefaults();
  }
  for (CSPCControlData& settings : control) settings.SetDefaults();
}

void CSPCGraphSet::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(chartKind);
  archive.Transfer(xKind);
  archive.Transfer(xVariable);
  archive.Transfer(xAxis);
  for (uint16_t& id : yVariables) archive.Transfer(id);
  for (CGraphAxisOptions& axis : yAxes) archive.Transfer(axis);
  for (CSPCControlData& settings : control) archive.Transfer(settings);
}

int CSPCGraphSet::GetReportTypeId() const {
  if (m_subsetType < kFirstSubsetType || m_subsetType > kLastSubsetType) return kFirstReportTypeId;
  return kFirstReportTypeId + (m_subsetType - kFirstSubsetType);
}

int CSPCGraphSet::GetOrdinal() const {
  if (m_subsetType < kFirstSubsetType || m_subsetType > kLastSubsetType) return 0;
  return m_subsetType - (kFirstSubsetType - 1);
}

CStr CSPCGraphSet::GetDisplayName() const {
  CStr title;
  for (uint16_t id : yVariables)
    if (id != 0) {
      title = GetVariableName(id, 1);
      break;
    }
  if (yVariables[0] == 0 && yVariables[1] == 0 && yVariables[2] == 0) title = CStr::CStrFromId(kNoChartText);
  for (size_t i = 1; i < kCharts; ++i) {
    if (yVariables[i] == 0) continue;
    const CStr name = GetVariableName(yVariables[i], 1);
    if (name != title) title = title.Concat(CStr(u", ")).Concat(name);
  }
  if (chartKind != kControl && title != CStr::CStrFromId(kNoChartText))
    title = title.Concat(CStr(u" vs. ")).Concat(GetVariableName(xVariable, 1));
  if (m_duplicate != 0) title = title.Concat(CStr(u" ")).Concat(CStr::FromUtf8(std::to_string(m_duplicate)));
  return title;
}

bool CSPCGraphSet::IsEquivalent(const CSPCGraphSet& other) const {
  if (this == &other) return true;
  return yVariables == other.yVariables && (chartKind == kControl || xVariable == other.xVariable);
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
    m_chartSets[i]->SetDuplicateNumber(equal == 1 ? 0 : static_cast<uint16_t>(atOrBefore));
  }
}

CHVEditor* CSPCGraphSet::MakeOptionsEditor(platform::win::Hwnd /*parent*/) { return nullptr; }
