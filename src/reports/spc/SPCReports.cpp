#include "reports/spc/SPCReports.h"

#include "app/settings/Defaults.h"
#include "reports/spc/SPCReportOpt.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr int32_t kSpcDirectoryKind = 21;

}  // namespace

CFileSpec GetSpcFileSpec(int programFamily) {
  CStr name;
  if (CDefaults* defaults = GetDefaults()) name = defaults->GetProgramFileSpec().GetName();
  name = name.Concat(CStr(u"SPC"));
  uint32_t suffix = 0;
  if (programFamily == 4) suffix = 2918;
  if (programFamily == 7) suffix = 2920;
  if (programFamily == 6) suffix = 2921;
  if (suffix != 0) name = name.Concat(CStr(u"_")).Concat(CStr::CStrFromId(suffix));
  CFileSpec spec;
  spec.SetFolder(GetKindFolder(kSpcDirectoryKind).GetFolder());
  spec.SetNameAndExtension(name, CStr(u"SPC"));
  return spec;
}

CSPCReport::CSPCReport(const CFileSpec& path, int hubMode, int kind)
    : CReportTypeBase(path, hubMode, kFeatureFlag), m_kind(kind) {}

CSPCReport::CSPCReport(CCoordSubset* owner, int kind) : CReportTypeBase(owner, kFeatureFlag), m_kind(kind) {}

CStr CSPCReport::GetPartName(uint16_t /*part*/) const { return GetDisplayName(); }

CSPCReportOpt* CSPCReport::GetOptions() const { return dynamic_cast<CSPCReportOpt*>(GetOwner()); }

const CBaseSPCVariable* CSPCReport::FindVariable(uint16_t id) const {
  CSPCReportOpt* options = GetOptions();
  if (id == 0 || !options || !options->GetVariableList()) return nullptr;
  return options->GetVariableList()->Find(id);
}

CStr CSPCReport::GetVariableName(uint16_t id, int form) const {
  CSPCReportOpt* options = GetOptions();
  const CBaseSPCVarList* list = options ? options->GetVariableList() : nullptr;
  if (!list) return CStr();
  const CBaseSPCVariable* variable = list->Find(id);
  if (!variable) variable = list->Find(0);
  return variable ? variable->GetLabel(form) : CStr();
}
