// A finished report: its title and ordered pages. Producers fill it once; the viewer, printing and
// the exports read it. Held by shared pointer among them.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "reports/render/model/ReportPageData.h"

class CReportModel {
 public:
  using TPages = std::vector<std::unique_ptr<CReportPageData>>;

  explicit CReportModel(const CStr& title = CStr()) : m_title(title) {}
  CReportModel(const CReportModel&) = delete;
  CReportModel& operator=(const CReportModel&) = delete;

  // A new page of that name, appended; the model keeps it.
  CReportPageData* AddPage(const CStr& pageName);
  // The first page whose name equals the name (collating comparison); null when none does.
  CReportPageData* FindPage(const CStr& name) const;
  bool IsEmpty() const { return m_pages.empty(); }
  const CStr& GetTitle() const { return m_title; }
  size_t GetPageCount() const { return m_pages.size(); }
  TPages::const_iterator begin() const { return m_pages.begin(); }
  TPages::const_iterator end() const { return m_pages.end(); }

  // Once set, the report may only be looked at; nothing clears it.
  void SetOutputLocked() { m_outputLocked = true; }
  bool IsOutputLocked() const { return m_outputLocked; }
  bool IsPreviewOnly() const { return m_outputLocked; }
  bool AnyPageFlagged() const;

 private:
  TPages m_pages;
  CStr m_title;
  bool m_outputLocked = false;
};
