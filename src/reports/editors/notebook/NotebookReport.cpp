/*
 * Turns a notebook report into pages, leaving the figures and the page contents to the derived
 * kinds through virtual calls. BuildReportModel runs Calculate first and only then looks at
 * m_errors, so errors recorded during the calculation are reported too. An error page, if one is
 * needed, comes before the part pages. Building does not empty m_errors; texts stay there until
 * ClearErrors is called.
 */
#include "reports/editors/notebook/NotebookReport.h"

#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"
#include "security/log/LogUI.h"

namespace {

constexpr uint32_t kNoPartText = 3075;
constexpr uint32_t kFailedText = 3070;
constexpr uint32_t kDateLabel = 2209;

void AddNotebookHeader(CReportPageData& page) {
  CReportHeaderData* header = page.AddHeaderItem();
  if (!header) return;
  header->SetApplicationName(CLogUI::GetApplicationName());
  header->SetNumberCell(1);
  CDateTime now;
  header->AddInfoRowById(kDateLabel, now.FormatLocal());
}

}  // namespace

int CNotebookReport::GetEnabledPartCount() const {
  int n = 0;
  for (int part = 0; part < GetPartCount(); ++part) n += IsPartEnabled(part) ? 1 : 0;
  return n;
}

void CNotebookReport::AddErrorFromId(uint32_t id) { m_errors.push_back(FormatId(id)); }

std::shared_ptr<CReportModel> CNotebookReport::BuildReportModel() {
  const bool calculated = Calculate();
  const CStr name = GetTypeName();
  auto model = std::make_shared<CReportModel>(name);
  if (GetEnabledPartCount() == 0) AddErrorFromId(kNoPartText);
  // The general failure text is added only when nothing more specific was recorded, so a failed
  // report with no enabled part shows just the no-part text.
  if (!calculated && m_errors.empty()) AddErrorFromId(kFailedText);
  if (!m_errors.empty()) {
    CReportPageData* page = model->AddPage(name);
    AddNotebookHeader(*page);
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
  // A failed calculation ends with the error page alone. A calculated report that left errors gets
  // the error page and then its parts: with parts 0 and 2 of three enabled, that makes three
  // pages.
  if (!calculated) return model;
  for (int part = 0; part < GetPartCount(); ++part) {
    if (!IsPartEnabled(part)) continue;
    CReportPageData* page = model->AddPage(GetPartName(part));
    AddNotebookHeader(*page);
    EmitPart(part, *page, nullptr);
  }
  return model;
}
