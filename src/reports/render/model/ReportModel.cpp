/*
 * Appends pages to the model and searches them in the order they were added. Each page is a
 * separate heap object, so pointers handed out survive growth of the list.
 */
#include "reports/render/model/ReportModel.h"

CReportPageData* CReportModel::AddPage(const CStr& pageName) {
  m_pages.push_back(std::make_unique<CReportPageData>(pageName));
  return m_pages.back().get();
}

CReportPageData* CReportModel::FindPage(const CStr& name) const {
  for (const auto& page : m_pages)
    if (page->GetName().Compare(name) == 0) return page.get();
  return nullptr;
}

bool CReportModel::AnyPageFlagged() const {
  for (const auto& page : m_pages)
    if (page->IsFlagged()) return true;
  return false;
}
