/*
 * Locates the SPC options file of a program family and implements the SPC report base with two
 * report types, the tabular report and the chart set. A report reaches its variables through its
 * owner, so lookups answer null or an empty text when that owner is not an SPC options record.
 * Both types load alike: a version 1 record without a body gives the defaults, anything else is
 * read field by field in the order it was written.
 */
#include "reports/spc/SPCReports.h"

#include <optional>

#include "app/settings/Defaults.h"
#include "reports/spc/SPCReportOpt.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace {

constexpr int32_t kSpcDirectoryKind = 21;

}  // namespace

CFileSpec GetSpcFolder() {
  CFileSpec folder;
  folder.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfo(kSpcDirectoryKind)));
  return folder;
}

CFileSpec GetSpcFileSpec(int programFamily) {
  CStr name;
  if (CDefaults* defaults = GetDefaults()) name = defaults->GetProgramFileSpec().GetName();
  name = name.Concat(CStr(u"SPC"));
  uint32_t suffix = 0;
  // Families other than 4, 6 and 7 get no suffix. With a program file named Prog the result is
  // ProgSPC.SPC, and for family 4 it is ProgSPC_ followed by text 2918; without defaults the name
  // starts at SPC.
  if (programFamily == 4) suffix = 2918;
  if (programFamily == 7) suffix = 2920;
  if (programFamily == 6) suffix = 2921;
  if (suffix != 0) name = name.Concat(CStr(u"_")).Concat(CStr::CStrFromId(suffix));
  CFileSpec spec;
  spec.SetFolder(GetSpcFolder().GetFolder());
  spec.SetNameAndExtension(name, CStr(u"SPC"));
  return CFileSpec(spec.GetFullPath());  // parsed once: each report type of the list copies it
}

CSPCReport::CSPCReport(const CFileSpec& path, int hubMode, int kind)
    : CReportTypeBase(path, hubMode, kFeatureFlag), m_kind(kind) {}

CSPCReport::CSPCReport(CCoordSubset* owner, int kind) : CReportTypeBase(owner, kFeatureFlag), m_kind(kind) {}

CStr CSPCReport::GetPartName(uint16_t /*part*/) const { return GetDisplayName(); }

CSPCReportOpt* CSPCReport::GetOptions() const { return dynamic_cast<CSPCReportOpt*>(GetOwner()); }

const CBaseSPCVariable* CSPCReport::FindVariable(uint16_t id) const {
  CSPCReportOpt* options = GetOptions();
  if (id == 0 || !options || !options->GetVariableList()) return nullptr;
  return options->GetVariableList()->FindVariable(id);
}

CStr CSPCReport::GetVariableName(uint16_t id, int form) const {
  CSPCReportOpt* options = GetOptions();
  const CBaseSPCVarList* list = options ? options->GetVariableList() : nullptr;
  if (!list) return CStr();
  const CBaseSPCVariable* variable = list->FindVariable(id);
  if (!variable) variable = list->FindVariable(0);
  return variable ? variable->GetLabel(form) : CStr();
}

// True means the record is done and the caller must stop. When storing, or when bytes are left or
// their number is unknown, the answer is false and the caller transfers the fields itself.
bool CSPCReport::ReadAsBodylessRecord(CDataArchive& archive, uint8_t version) {
  if (!archive.IsLoadingAndGood() || version != 1) return false;
  const std::optional<uint64_t> left = StreamRemaining(archive.GetInput());
  if (!left || *left != 0) return false;
  SetDefaults();
  return true;
}

void CSPCTabularReport::SetDefaults() {
  m_rowOrder = 0;
  m_selected.clear();
}

void CSPCTabularReport::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (ReadAsBodylessRecord(archive, version)) return;
  archive.Transfer(m_rowOrder);
  if (archive.IsStoring()) {
    auto count = static_cast<uint32_t>(m_selected.size());
    archive.Transfer(count);
    for (uint16_t id : m_selected) archive.Transfer(id);
    return;
  }
  m_selected.clear();
  uint32_t count = 0;
  archive.Transfer(count);
  if (!archive.IsGood()) return;
  // The limit is tested before the loop so an excessive count fails the archive instead of driving
  // a long read; the selection is already empty by then.
  if (count > kMaxStoredIds) {
    archive.SetFail();
    return;
  }
  if (!archive.CheckCount(count, sizeof(uint16_t))) return;
  for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
    uint16_t id = 0;
    archive.Transfer(id);
    if (archive.IsGood()) m_selected.insert(id);
  }
}

CSPCGraphSet::CSPCGraphSet(const CFileSpec& path, int hubMode, int kind, uint16_t subsetType)
    : CSPCReport(path, hubMode, kind), m_subsetType(subsetType) {
  // Called in this body, virtual calls reach this class's SetDefaults and SerializeMembers; from a
  // base constructor they would not. The constructor with an owner makes no such call.
  InitFromFile();
}

CSPCGraphSet::CSPCGraphSet(CCoordSubset* owner, int kind, uint16_t subsetType)
    : CSPCReport(owner, kind), m_subsetType(subsetType) {}

void CSPCGraphSet::SetDefaults() {
  m_chartKind = kRegression;
  m_xKind = 1;
  m_xVariable = 0;
  m_xAxis.SetDefaults();
  m_yVariables.fill(0);
  for (CGraphAxisOptions& axis : m_yAxes) axis.SetDefaults();
  for (CSPCControlData& control : m_control) control.SetDefaults();
}

void CSPCGraphSet::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (ReadAsBodylessRecord(archive, version)) return;
  archive.Transfer(m_chartKind);
  archive.Transfer(m_xKind);
  archive.Transfer(m_xVariable);
  archive.Transfer(m_xAxis);
  // All ids come first, then all axes, then all control records, so the fields of one variable are
  // not adjacent. The same statements read and write, and changing their order would misread
  // existing files.
  for (uint16_t& id : m_yVariables) archive.Transfer(id);
  for (CGraphAxisOptions& axis : m_yAxes) archive.Transfer(axis);
  for (CSPCControlData& control : m_control) archive.Transfer(control);
}
