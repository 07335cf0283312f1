// The items of service-test reports: the recorded values of a test, the show-if condition of an item and
// the item's base, which the service-test report list makes by kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "platform/win/WindowTypes.h"

class CReport;
class CReportDataItemBase;
class CReportPageData;
class CSampleLogItem;
class CScrDataList;

// The recorded values of a service test: one table per recorded data list, in list order.
class CScrCollectedData {
 public:
  static constexpr size_t kMaxTables = 128;

  struct STable {
    std::vector<double> times;
    // One list per variable of the data list, in the list's order.
    std::vector<std::vector<float>> values;
  };

  // Appends a table; none past the maximum (false).
  bool AddTable(STable table);
  size_t GetTableCount() const { return m_tables.size(); }
  // The table of data list index; none past the stored tables.
  const STable* GetTable(size_t index) const { return index < m_tables.size() ? &m_tables[index] : nullptr; }

 private:
  std::vector<STable> m_tables;
};

// The show-if condition of a service-test report item; items without a condition are always shown.
class CScrShowIfBase {
 public:
  virtual ~CScrShowIfBase() = default;
  virtual bool IsShown() const { return true; }
};

// What a report item is built from: the page and its previous item, the test's data lists, their values
// and its log, the report's error list (none: errors are shown only) and the file the item came from.
struct SScrRptBuildArgs {
  CReportPageData* page = nullptr;
  CReportDataItemBase* previous = nullptr;
  const CScrDataList* dataLists = nullptr;
  const CScrCollectedData* values = nullptr;
  const std::vector<CSampleLogItem>* log = nullptr;
  CReport* errors = nullptr;
  CStr fileName;
};

class CScrRpt : public CDataContainer {
 public:
  // The kinds of the report list.
  enum EKind { kData = 0, kLog = 1, kStatistics = 2, kUserReport = 3 };

  virtual std::unique_ptr<CScrRpt> MakeItem() const = 0;
  virtual int GetReportKind() const = 0;
  virtual CStr GetReportName() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Edits the item in its dialog; true on OK.
  virtual bool Edit(platform::win::Hwnd parent) = 0;
  // Puts the item on the page; answers the item that now ends it.
  virtual CReportDataItemBase* BuildReport(const SScrRptBuildArgs& args) = 0;
  virtual CStr GetFormattedName() const { return CStr(); }
  // The item's block of the report header below previous; answers its last item.
  virtual CReportDataItemBase* AddHeaderLines(CReportPageData& page, CReportDataItemBase* previous) = 0;
};

// The item of the kind the service-test report list makes for the script-table variant (0 analyzer, 1 degas
// unit); none for a kind this program does not build.
std::unique_ptr<CScrRpt> MakeServiceTestReportItem(int kind, int variant);
