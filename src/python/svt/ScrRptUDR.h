// The user report item of service-test reports: five parts, each running a script of the item's own
// library over the test's recorded data and log, their results put on the report page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "python/parts/UDRScriptBase.h"
#include "python/parts/UDRState.h"
#include "scripts/reports/ScrRpt.h"

class CScrDataList;

namespace NScr {

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig() { SUDRConfig::SetDefaults(); }
  SUDRConfig(const SUDRConfig&) = default;
  SUDRConfig& operator=(const SUDRConfig&) = default;

  void SetDefaults() override { static_cast<SUDRConfigBase&>(*this) = SUDRConfigBase(); }
  // Record: selected, script id, title.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
};

using SUDRState = TUDRState<SUDRConfig>;

// One log entry as the scripts get it: seconds since 1970 and the message.
using TScrLogEntry = std::pair<int64_t, CStr>;

// The job of one part's script: the service-test module, the test's data sets and log copied in.
class CPyScript : public CUDRScriptBase {
 public:
  // The data type the module's service-test functions require; not a translated text, which would make
  // every script fail in another language.
  static constexpr char16_t kDataType[] = u"Service Test";

  // Copies the data lists, their values and the log.
  CPyScript(int variant, std::shared_ptr<CUDRSubReport> results, const CScrDataList& dataLists,
            const CScrCollectedData& values, const std::vector<CSampleLogItem>& log, CStr titlePrefix, CStr scriptText);

  CStr GetDataType() const override { return CStr(kDataType); }
  // "svt-datasets": every data list with times and variables, by name; "svt-log": the log's entries.
  bool FillParameters(CPyValue& parameters) override;

 private:
  struct SDataSet {
    CStr name;
    std::vector<uint16_t> variables;
    CScrCollectedData::STable table;
  };

  int m_variant;
  std::vector<SDataSet> m_dataSets;
  std::vector<TScrLogEntry> m_log;
};

}  // namespace NScr

class CScrRptUDR : public CScrRpt, public CScrShowIfBase {
 public:
  static constexpr uint32_t kDialogTemplateId = 1389;

  explicit CScrRptUDR(int variant);

  int GetVariant() const { return m_variant; }
  const CStr& GetName() const { return m_name; }
  void SetName(const CStr& name) { m_name = name; }
  CStr& NameRef() { return m_name; }
  NScr::SUDRState& GetState() const { return static_cast<NScr::SUDRState&>(*m_type.GetState()); }
  const std::shared_ptr<NScr::SUDRConfig>& GetConfig(int part) const;

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  std::unique_ptr<CScrRpt> MakeItem() const override;
  int GetReportKind() const override { return kUserReport; }
  CStr GetReportName() const override { return m_name; }
  bool IsEnabled() const override { return m_enabled != 0; }
  void SetEnabled(bool enabled) override { m_enabled = enabled ? 1 : 0; }
  bool Edit(platform::win::Hwnd parent) override;
  CReportDataItemBase* BuildReport(const SScrRptBuildArgs& args) override;
  CReportDataItemBase* AddHeaderLines(CReportPageData& page, CReportDataItemBase* previous) override;

 private:
  // The name, the enabled flag, the parts' configurations and the library of the other item.
  void CopyFrom(const CScrRptUDR& other);

  int m_variant;
  CStr m_name;
  uint8_t m_enabled = 1;
  CUserDefReportType m_type;
};

// Installs the maker through which the service-test report list makes the item.
void InstallScrRptUDR();
