/*
 * Ties the general SPC options to the gas-adsorption variables and supplies the report list they
 * start from. InstallSPCReportList builds that shared list, and the factory registered by
 * InstallSPCOptions fetches it on each call, so a list installed after registration still reaches
 * the options made later. Collecting a sample's values is handed to CollectGasLibSPCData, and
 * ImportOldData turns an old data file into current options.
 */
#include "reports/spc/GasLibSPCOpt.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/spc/GasLibSPCCollection.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/old/OldSPCData.h"
#include "reports/spc/SPCReports.h"
#include "ui/dialogs/DialogFont.h"

namespace {

constexpr uint32_t kCannotMakeReportId = 1560;
constexpr uint32_t kRegressionNameId = 2287;
constexpr uint32_t kControlNameId = 2288;
constexpr int kDefaultReportHubMode = 2;
constexpr int kOverlayColumnMode = 2;
constexpr int kOverlaySelectorFlags = 5;

// The one owner of the default list. As a function-local static it is created on first use, so
// callers do not depend on the start-up order of source files.
std::unique_ptr<CReportListBase>& DefaultList() {
  static std::unique_ptr<CReportListBase> list;
  return list;
}

}  // namespace

CGasLibSPCOpt::CGasLibSPCOpt(const CFileSpec& path, int hubMode, const CReportListBase* reports)
    : CSPCReportOpt(path, hubMode, std::make_unique<CGasLibSPCVarList>()) {
  // The report types go in before the file is read, and the chart sets are numbered once the types
  // are bound. Without a list none are added here.
  if (reports) FillReportList(*reports, this);
  StampNewFile();
  InitFromFile();
  BindTypes();
  RenumberChartSets();
  m_overlays.SetColumnMode(kOverlayColumnMode);
  m_overlays.SetSelectorFlags(kOverlaySelectorFlags);
}

int CGasLibSPCOpt::GetFileKind() const { return NGasLibSPC::kSPCKind; }

CGasLibSPCVarList* CGasLibSPCOpt::GetGasLibVariableList() const {
  return dynamic_cast<CGasLibSPCVarList*>(GetVariableList());
}

std::shared_ptr<CSPCData> CGasLibSPCOpt::CollectFileRecords(const CFileSpec& file,
                                                            const std::vector<uint16_t>& variables) {
  return CollectGasLibSPCData(file, variables);
}

bool CGasLibSPCOpt::ImportOldData(int kind) {
  for (uint16_t id : ReadOldVariableIds(NGasLibSPC::kSPCKind)) GetVariableList()->Append(id, 0.0, 0.0);
  SOldSPCHeader header;
  header.samples = &GetSampleList();
  header.dest = &GetReportDest();
  SOldChartRecord record;
  bool read = false;
  if (kind == 0) read = ReadOldRegression(NGasLibSPC::kSPCKind, header, record);
  if (kind == 1) read = ReadOldControl(NGasLibSPC::kSPCKind, header, record);
  // Reached by a failed read and also by kinds other than 0 and 1, for which neither reader runs;
  // past this point kind is 0 or 1.
  if (!read) {
    SetDefaults();
    return false;
  }
  SetName(CStr::CStrFromId(kind == 0 ? kRegressionNameId : kControlNameId));
  ApplyOldSettings(kind, header, record);
  return true;
}

CReportListBase* GetSPCDefaultReportList() { return DefaultList().get(); }

void SetSPCDefaultReportList(std::unique_ptr<CReportListBase> list) {
  // Null is accepted and leaves no default list.
  if (list) list->SetOwnsTypes(true);
  DefaultList() = std::move(list);
}

bool InstallSPCReportList() {
  if (!DefaultList()) SetSPCDefaultReportList(std::make_unique<CReportListBase>());
  CReportListBase* list = DefaultList().get();
  const CFileSpec spec = GetSpcFileSpec(NGasLibSPC::kSPCKind);
  // A first start has no SPC folder yet: the reports' file goes into a new one.
  if (!spec.GetFolder().IsEmpty() && !spec.FolderExists()) spec.CreateFolder();
  // Ownership is set before any report is added, since release() below gives up the only other
  // owner.
  list->SetOwnsTypes(true);
  list->Clear();
  // The tabular type must come directly before the chart-set types: the loop counts through them
  // without a gap and makes a chart set of every value but the first.
  for (uint16_t type = CSPCTabularReport::kSubsetType; type <= CSPCGraphSet::kLastSubsetType; ++type) {
    std::unique_ptr<CSPCReport> report;
    if (type == CSPCTabularReport::kSubsetType)
      report = std::make_unique<CSPCTabularReport>(spec, kDefaultReportHubMode, NGasLibSPC::kSPCKind);
    else
      report = std::make_unique<CSPCGraphSet>(spec, kDefaultReportHubMode, NGasLibSPC::kSPCKind, type);
    // The failed report still belongs to the local pointer and is freed on return; reports added
    // before it stay in the list.
    if (!report->IsLoaded()) {
      ShowMessageBox(FormatId(kCannotMakeReportId, report->GetDisplayName()), nullptr, kSeverityNormal);
      return false;
    }
    list->Add(report.release());
  }
  return true;
}

void InstallSPCOptions() {
  RegisterSubsetType(
      CGasLibSPCOpt::kSubsetType,
      [](const CFileSpec& path, EHVIState mode) -> std::unique_ptr<CCoordSubset> {
        return std::make_unique<CGasLibSPCOpt>(path, static_cast<int>(mode), GetSPCDefaultReportList());
      },
      1);
}
