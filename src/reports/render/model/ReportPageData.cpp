/*
 * Builds a page's item list, which owns the items, while callers get plain pointers to them. The
 * Add methods all end in Append, which stores the item before notifying, so a view that walks the
 * page finds it there. Sorting and clearing send no notification.
 */
#include "reports/render/model/ReportPageData.h"

#include <algorithm>

#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"

CReportPageData::~CReportPageData() = default;

template <typename T>
T* CReportPageData::Append(std::unique_ptr<T> item) {
  // Taken before the move, which leaves item empty.
  T* added = item.get();
  m_items.push_back(std::move(item));
  NotifyViews(kChangeContent);
  return added;
}

CReportTextData* CReportPageData::AddTextItem() { return Append(std::make_unique<CReportTextData>()); }

CReportTableData* CReportPageData::AddTableItem() { return Append(std::make_unique<CReportTableData>()); }

CReportGraphData* CReportPageData::AddGraphItem(CReportDataItemBase* anchor, int32_t left, int32_t right) {
  auto graph = std::make_unique<CReportGraphData>();
  graph->SetRect(SItemRect{left, 0, right, CReportGraphData::kDefaultHeight}, true);
  if (anchor)
    graph->AnchorTo(anchor, CReportGraphData::kAnchorGap);
  else
    graph->ResetPlacement();
  return Append(std::move(graph));
}

CReportHeaderData* CReportPageData::AddHeaderItem() {
  auto header = std::make_unique<CReportHeaderData>();
  // Set before Append notifies, so views can already ask for the header. A second header item
  // replaces the remembered one, but the first stays in the list.
  m_header = header.get();
  return Append(std::move(header));
}

CReportDataItemBase* CReportPageData::AddItem(std::unique_ptr<CReportDataItemBase> item) {
  if (!item) return nullptr;
  return Append(std::move(item));
}

void CReportPageData::SortItems() {
  std::sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
    // Comparing tops only within the same kind keeps the order consistent, as std::sort requires.
    if (a->IsHeaderItem() != b->IsHeaderItem()) return a->IsHeaderItem();
    return a->GetRect().top < b->GetRect().top;
  });
}

void CReportPageData::ClearItems() {
  // m_header points into m_items, so it must not outlast them.
  m_header = nullptr;
  m_items.clear();
}
