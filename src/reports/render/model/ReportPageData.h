// A page of a report model: a name and its positioned items, observable by page windows.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "reports/render/model/ReportDataItemBase.h"
#include "reports/render/model/UpdateBase.h"

class CReportTextData;
class CReportTableData;
class CReportGraphData;
class CReportHeaderData;

class CReportPageData : public TUpdateDataBase<CReportPageData> {
 public:
  using TItems = std::vector<std::unique_ptr<CReportDataItemBase>>;

  explicit CReportPageData(const CStr& name) : m_name(name) {}
  ~CReportPageData() override;

  // New default items, appended; the page notifies code 0.
  CReportTextData* AddTextItem();
  CReportTableData* AddTableItem();
  // A graph from left to right, 650 high, anchored 6 below the anchor (free without one).
  CReportGraphData* AddGraphItem(CReportDataItemBase* anchor, int32_t left, int32_t right);
  // A new header item, remembered as the page's header.
  CReportHeaderData* AddHeaderItem();
  // Takes an item made elsewhere (an image item, a caller's table); the page notifies code 0.
  CReportDataItemBase* AddItem(std::unique_ptr<CReportDataItemBase> item);

  const CStr& GetName() const { return m_name; }
  CReportHeaderData* GetHeaderItem() const { return m_header; }
  // Header items first, then by ascending top edge; equal tops in no particular order.
  void SortItems();
  void SortItemsByPosition() { SortItems(); }
  // Deletes every item and forgets the header.
  void ClearItems();

  const TItems& GetItems() const { return m_items; }
  size_t GetItemCount() const { return m_items.size(); }
  TItems::const_iterator begin() const { return m_items.begin(); }
  TItems::const_iterator end() const { return m_items.end(); }

  // Set by no operation of the model; the viewer warns before an export when a page has it.
  bool IsFlagged() const { return m_flagged; }
  void SetFlagged(bool on) { m_flagged = on; }

 private:
  template <typename T>
  T* Append(std::unique_ptr<T> item);

  CStr m_name;
  TItems m_items;
  CReportHeaderData* m_header = nullptr;
  bool m_flagged = false;
};

using TReportPageView = TUpdateViewBase<CReportPageData>;
