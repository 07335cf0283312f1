#include "reports/spc/SPCReports.h"

#include <iterator>

#include "app/settings/Defaults.h"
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

void CSPCReport::SetDefaults() {
  m_storedVersion = 1;
  m_body.clear();
}

void CSPCReport::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    if (!m_body.empty()) archive.Transfer(m_body.data(), m_body.size());
    return;
  }
  if (!archive.IsGood()) return;
  std::istream& in = archive.GetInput();
  m_body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  m_storedVersion = version;
  // Reading to the end sets the end flag; the record itself was read whole.
  in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
}

CSPCGraphSet::CSPCGraphSet(const CFileSpec& path, int hubMode, int kind, uint16_t subsetType)
    : CSPCReport(path, hubMode, kind), m_subsetType(subsetType) {
  InitFromFile();
}

CSPCGraphSet::CSPCGraphSet(CCoordSubset* owner, int kind, uint16_t subsetType)
    : CSPCReport(owner, kind), m_subsetType(subsetType) {}
