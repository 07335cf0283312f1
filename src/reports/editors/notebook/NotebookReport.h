// The base of the notebook report kinds: a report kept in a notebook file of its own, with its own records,
// that calculates itself and fills report pages part by part.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/subsets/CoordSubset.h"

class CContainer;
class CReportDataItemBase;
class CReportModel;
class CReportPageData;

class CNotebookReport : public CCoordSubset {
 public:
  // Bound to a file of its own (a prototype of the kind list).
  CNotebookReport(const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false) {}
  // Held by its notebook, in the notebook's file.
  explicit CNotebookReport(CCoordSubset* owner) : CCoordSubset(owner) {}
  CNotebookReport() = default;

  virtual int GetReportTypeId() const = 0;
  // The name of the kind: the notebook's title and the choice text of a new notebook.
  virtual CStr GetTypeName() const = 0;
  // A new report of the same kind held by the notebook, read from the notebook's file.
  virtual std::unique_ptr<CNotebookReport> CreateInOwner(CCoordSubset* owner) const = 0;
  // The editor of the report as the page of the notebook's container; false when none could be made.
  virtual bool OpenEditor(CContainer* container) = 0;

  virtual bool Calculate() = 0;
  // Fills the page with the part, placed after the item; answers the last item made (after for an unknown
  // part).
  virtual CReportDataItemBase* EmitPart(int part, CReportPageData& page, CReportDataItemBase* after) const = 0;
  virtual CStr GetPartName(int part) const = 0;
  virtual int GetPartCount() const = 0;
  virtual bool IsPartEnabled(int part) const = 0;

  int GetEnabledPartCount() const;
  void AddErrorFromId(uint32_t id);
  void ClearErrors() { m_errors.clear(); }
  const std::vector<CStr>& GetErrors() const { return m_errors; }

  // The report's pages: calculated first; an error page (the error texts) when no part is enabled, the
  // calculation failed or errors were left; when calculated, one page per enabled part. Each page has the
  // notebook header (application, number 1, the date and time).
  std::shared_ptr<CReportModel> BuildReportModel();

 private:
  std::vector<CStr> m_errors;
};
