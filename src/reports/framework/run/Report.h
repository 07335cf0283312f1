// The report face: what every report type and every report part carries (its error list, names and
// part count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"

class CReportPageData;
class CReportDataItemBase;
class CReportTableData;
class CWnd;
struct SNamedDataSeries;

class CReport {
 public:
  CReport() = default;
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;
  virtual ~CReport() = default;

  // A fixed class key used in numbered error texts.
  virtual CStr GetTypeKey() const = 0;
  virtual CStr GetDisplayName() const = 0;
  virtual uint16_t HasOptionsPage() const { return 1; }
  virtual uint16_t GetPartCount() const = 0;
  virtual CStr GetPlotTitle(int plotIndex) const;
  virtual uint16_t GetPlotCount() const { return 0; }
  virtual bool QueryExtra(int /*a*/, int /*b*/) const { return false; }
  // The type's modal options dialog; argument is the interactive window's options-dialog argument (the part
  // of a user report, 0 elsewhere). True when confirmed.
  virtual bool EditOptionsModal(CWnd* /*parent*/, int32_t /*argument*/ = 0) { return false; }
  // Named result values of data set 0 to 25; none by default.
  virtual void GetResultValues(std::vector<std::pair<CStr, double>>& /*values*/, int /*dataSetIndex*/) {}
  // The incremental pore-volume distribution of one data set for the user-defined reports; none by default.
  virtual void GetIncrementalDistribution(SNamedDataSeries& /*series*/, size_t /*dataSetIndex*/) const {}

  // Each answers whether a text was appended (only while errors are collected).
  bool AddError(const CStr& text);
  bool AddErrorFromId(uint16_t id);
  bool AddNoDataError();
  bool AddMemoryError();
  void ClearErrors() { m_errors.clear(); }
  bool HasErrorText() const;
  const std::vector<CStr>& GetErrors() const { return m_errors; }

  bool IsInteractive() const { return m_interactive != 0; }
  void SetInteractive(bool on) { m_interactive = on ? 1 : 0; }
  bool IsCollectingErrors() const { return m_collectErrors != 0; }
  void SetCollectErrors(bool on) { m_collectErrors = on ? 1 : 0; }

  // A table of every error text, titled with the display name, placed 6 below after (or free).
  CReportTableData* BuildErrorReportItem(CReportPageData& page, CReportDataItemBase* after) const;

 private:
  uint8_t m_interactive = 0;
  uint8_t m_collectErrors = 1;
  std::vector<CStr> m_errors;
};
