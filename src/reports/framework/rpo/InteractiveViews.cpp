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

// A window of a selected type: the type and its entry.
struct SInteractiveView {
  CReportType* type;
  int entry;
};

std::vector<SInteractiveView> InteractiveViews(const CReportOptionsSubset& options) {
  std::vector<SInteractiveView> views;
  const CReportListBase& list = options.GetTypes();
  for (int i = 0; i < list.GetCount(); ++i) {
    auto* type = dynamic_cast<CReportType*>(list.GetTypeAt(i));
    if (!type || !options.IsSelected(type->GetReportTypeId())) continue;
    const SReportTypeFaces* faces = FindReportTypeFaces(type->GetReportTypeId());
    if (!faces || !faces->window) continue;
    for (int entry = 0; entry < type->GetInteractiveEntryCount(); ++entry) views.push_back({type, entry});
  }
  return views;
}

}  // namespace

int CReportOptionsSubset::GetInteractiveViewCount() const {
  if (!dynamic_cast<CGasAdsSample*>(GetOwner())) return 0;
  return static_cast<int>(InteractiveViews(*this).size());
}

CStr CReportOptionsSubset::GetInteractiveViewName(int index) const {
  const std::vector<SInteractiveView> views = InteractiveViews(*this);
  if (index < 0 || static_cast<size_t>(index) >= views.size()) return CStr();
  const SInteractiveView& view = views[static_cast<size_t>(index)];
  const CStr name = view.type->GetInteractiveEntryName(view.entry);
  return name.IsEmpty() ? view.type->GetDisplayName() : name;
}

int CReportOptionsSubset::CreateInteractiveView(CContainer* container, int index) {
  auto* sample = dynamic_cast<CGasAdsSample*>(GetOwner());
  const std::vector<SInteractiveView> views = InteractiveViews(*this);
  if (!sample || !container || index < 0 || static_cast<size_t>(index) >= views.size()) return 0;
  const SInteractiveView& view = views[static_cast<size_t>(index)];
  SInteractiveEditorArgs args;
  args.container = container;
  args.dataSets = std::make_shared<CGasAdsReportGen>(*sample, nullptr);
  args.list = args.dataSets.get();
  args.entry = view.entry;
  args.isotherm = dynamic_cast<CReportType*>(GetReportList()->FindTypeById(kIsothermReportTypeId));
  return view.type->CreateInteractiveEditor(args) ? 1 : 0;
}
