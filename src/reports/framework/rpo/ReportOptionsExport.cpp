// The report options written into a report page by a document export.
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/ReportTypeBase.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/OptionsReport.h"

namespace {

constexpr int32_t kTableLeft = 75;
constexpr int32_t kTableRight = 775;
constexpr int32_t kLineGap = 6;
constexpr uint32_t kOverlayLabelId = 1896;
constexpr uint32_t kYesId = 10348;
constexpr uint32_t kNoId = 10349;
constexpr uint32_t kTranspirationLabelId = 6842;
constexpr uint32_t kDiameterLabelId = 6840;
constexpr uint32_t kDiameterUnitId = 10282;
constexpr uint32_t kGasAdsCapability = 8212;  // 0x2014

}  // namespace

// Builds a chain in which last is the item the next one hangs on: the table after the caller's
// item, then each type's line, then whatever that type added. Returning last lets the caller
// continue below the whole block.
CReportDataItemBase* CReportOptionsBase::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                        CReportDataItemBase* after) {
  CReportLabelValueTable table(&page, SUnitAwareText(), kTableLeft, kTableRight);
  if (options.ShowsHeadings())
    table.ShowTitleOn();
  else
    table.HideTitle();
  CReportDataItemBase* last = table.PlaceAfter(after);
  table.AddTextRow(GetTypeName(), GetName());
  // Derived options put their rows here, between the name and the overlay files.
  AddOptionRows(table);
  // Goes through every overlay slot instead of stopping at the first empty one, so a file behind a
  // gap is still listed.
  for (int i = 0; i < OverlayList::kMaxOverlays; ++i)
    if (const CStr name = GetOverlayFileName(i); !name.IsEmpty()) table.AddTextRowById(kOverlayLabelId, name);

  for (int i = 0; i < m_reportList.GetCount(); ++i) {
    CReportTypeBase* type = m_reportList.GetTypeAt(i);
    if (!type) continue;
    CStr name;
    type->GetTypeName(name);
    const bool selected = IsSelected(type->GetReportTypeId());
    CReportTextData* line = page.AddTextItem();
    line->SetText(CStr(u"        ") + name + CStr(u": ") + CStr::CStrFromId(selected ? kYesId : kNoId));
    SItemRect rect;
    MakeItemRect(rect, 30, 0, 775, 25);
    line->SetRect(rect, false);
    line->AnchorTo(last, kLineGap);
    // Set before the type exports its own options, so when that returns null the next line is
    // anchored to this one.
    last = line;
    if (selected) {
      CReportDataItemBase* own = type->ExportToReport(page, options, line);
      if (own) last = own;
    }
  }
  return last;
}

// Called from the base export while the table is being filled. Without the capability no row is
// added, even if transpiration is switched on in the stored options; the diameter row appears only
// together with a transpiration row that says yes.
void CReportOptionsSubset::AddOptionRows(CReportLabelValueTable& table) {
  if (GetSharedState().HasCapability(kGasAdsCapability) == 0) return;
  table.AddYesNoRow(kTranspirationLabelId, m_transpiration != 0);
  if (m_transpiration != 0) table.AddNumberRow(kDiameterLabelId, 2, m_tubeDiameter, CStr::CStrFromId(kDiameterUnitId));
}

void InstallReportOptionsExportSection() {
  NOptionsReport::SetPartSection(CReportOptionsSubset::kSubsetType,
                                 [](CCoordSubset& part, CReportPageData& page, CReportDataItemBase* previous, bool) {
                                   // A part that is not report options adds nothing and hands back
                                   // previous, which leaves the caller's chain of items as it was.
                                   auto* options = dynamic_cast<CReportOptionsBase*>(&part);
                                   CExportOptions exportOptions;
                                   exportOptions.m_headings = 1;
                                   return options ? options->ExportToReport(page, exportOptions, previous) : previous;
                                 });
}
