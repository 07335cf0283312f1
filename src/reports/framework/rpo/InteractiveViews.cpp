// The interactive windows of a sample's selected report types, offered as the sample's named views.
#include <memory>
#include <vector>

#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/types/ReportType.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kIsothermReportTypeId = 102;

std::vector<CReportType*> InteractiveTypes(const CReportOptionsSubset& options) {
  std::vector<CReportType*> types;
  const CReportListBase& list = options.GetTypes();
  for (int i = 0; i < list.GetCount(); ++i) {
    auto* type = dynamic_cast<CReportType*>(list.GetTypeAt(i));
    if (!type || !options.IsSelected(type->GetReportTypeId())) continue;
    const SReportTypeFaces* faces = FindReportTypeFaces(type->GetReportTypeId());
    if (faces && faces->window) types.push_back(type);
  }
  return types;
}

}  // namespace

int CReportOptionsSubset::GetInteractiveViewCount() const {
  if (!dynamic_cast<CGasAdsSample*>(GetOwner())) return 0;
  return static_cast<int>(InteractiveTypes(*this).size());
}

CStr CReportOptionsSubset::GetInteractiveViewName(int index) const {
  const std::vector<CReportType*> types = InteractiveTypes(*this);
  if (index < 0 || static_cast<size_t>(index) >= types.size()) return CStr();
  return types[static_cast<size_t>(index)]->GetDisplayName();
}

int CReportOptionsSubset::CreateInteractiveView(CContainer* container, int index) {
  auto* sample = dynamic_cast<CGasAdsSample*>(GetOwner());
  const std::vector<CReportType*> types = InteractiveTypes(*this);
  if (!sample || !container || index < 0 || static_cast<size_t>(index) >= types.size()) return 0;
  SInteractiveEditorArgs args;
  args.container = container;
  args.dataSets = std::make_shared<CGasAdsReportGen>(*sample, nullptr);
  args.list = args.dataSets.get();
  args.isotherm = dynamic_cast<CReportType*>(GetReportList()->FindTypeById(kIsothermReportTypeId));
  return types[static_cast<size_t>(index)]->CreateInteractiveEditor(args) ? 1 : 0;
}
