// The report run of the heat-of-adsorption notebook.
#include "reports/editors/hoa/HOAReport.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

constexpr uint32_t kNoPartText = 3075;
constexpr uint32_t kFailedText = 3070;

// The page header: the report's name as the producer's title.
void AddPageHeader(CReportPageData& page, const CStr& title) {
  if (CReportHeaderData* header = page.AddHeaderItem()) header->SetTitle(title);
}

}  // namespace

// Calculate runs first because it clears the errors of the previous run; a message added before it
// would be lost.
std::shared_ptr<CReportModel> CHOAReport::BuildReportModel() {
  const bool calculated = Calculate();
  const CStr name = GetDisplayName().IsEmpty() ? CStr::CStrFromId(kTypeNameId) : GetDisplayName();
  auto model = std::make_shared<CReportModel>(name);
  if (GetEnabledPartCount() == 0) m_errors.push_back(CStr::CStrFromId(kNoPartText));
  // The general failure text is used only when Calculate left no more exact one.
  if (!calculated && m_errors.empty()) m_errors.push_back(CStr::CStrFromId(kFailedText));
  // The messages share one leading page, one per line. A report that calculated but has no part
  // switched on consists of this page alone.
  if (!m_errors.empty()) {
    CReportPageData* page = model->AddPage(name);
    AddPageHeader(*page, name);
    CStr text;
    for (const CStr& error : m_errors) {
      if (!text.IsEmpty()) text.Append(u"\n");
      text.Append(error);
    }
    CReportTextData* item = page->AddTextItem();
    item->SetText(text);
    SItemRect rect;
    MakeItemRect(rect, 75, 0, 775, 25);
    item->SetRect(rect, false);
    item->AnchorTo(page->GetHeaderItem(), 12);
  }
  // Without a calculation the parts would have nothing to show, so the model ends with the error
  // page.
  if (!calculated) return model;
  for (int part = 0; part < kPartCount; ++part) {
    if (!IsPartEnabled(part)) continue;
    CReportPageData* page = model->AddPage(GetPartName(part));
    AddPageHeader(*page, name);
    // Each part starts its own page, so there is no earlier item to place it after.
    EmitPart(part, *page, nullptr);
  }
  return model;
}
