// The jobs of the gas-adsorption user report: each part's script with the run's data copied at creation
// (isotherms, sample information, scan data, built-in report results, imported pore data), and the factory
// that makes them for the part runner.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "python/gasads/UDRGasType.h"
#include "python/parts/UDRScriptBase.h"
#include "reports/framework/run/GAD.h"

namespace NGasAds {

// A built-in report's results for the scripts: its scalars and, when x is not empty, one named distribution.
struct SReportResults {
  CStr name;
  std::vector<std::pair<std::string, double>> values;
  CStr label;
  std::vector<double> x;
  std::vector<double> y;
};

class CPyScript : public CUDRScriptBase {
 public:
  struct SData {
    std::vector<double> relativePressures, absolutePressures, quantitiesAdsorbed, quantitiesDosed,
        compressibilityFactors;
    int32_t adsorptionCount = 0;
    double warmFreeSpace = 0.0;
    double coldFreeSpace = 0.0;
    std::string adsorptiveText;
    std::map<std::string, double> numbers;
    std::map<std::string, CStr> texts;
    std::map<std::string, std::vector<double>> scanNumbers;
    std::map<std::string, std::vector<int64_t>> scanIntegers;
    std::map<std::string, std::vector<bool>> scanFlags;
  };

  // Copies the data of the first dataSetCount data sets for the part's range and the requested results.
  CPyScript(std::shared_ptr<CUDRSubReport> results, CStr titlePrefix, const TUDRReportRequests& requests,
            const CPressureRange& range, const GADList& list, uint32_t dataSetCount, CStr scriptText);

  CStr GetDataType() const override { return u"Physisorption"; }
  bool FillParameters(CPyValue& parameters) override;

  // The data of one data set for a part's range (points excluded from the user report left out).
  static std::shared_ptr<SData> MakeData(const GAD& set, const CPressureRange& range);

  const std::vector<std::shared_ptr<SData>>& GetData() const { return m_data; }

 private:
  std::vector<std::shared_ptr<SData>> m_data;
  std::vector<std::vector<std::shared_ptr<SReportResults>>> m_reportResults;
  std::vector<std::shared_ptr<SReportResults>> m_imports;
};

// The jobs of one run of the report type.
struct SCreateGasScript : public CUserDefReportType::SCreateScript {
 public:
  SCreateGasScript(const GADList& list, CUDRType& type) : m_list(list), m_type(type) {}

  std::shared_ptr<CPyScriptBase> CreateScript(const std::shared_ptr<CUDRSubReport>& results,
                                              const std::shared_ptr<CUDRScripts>& library, int part) override;
  void PrepareData() override { m_type.PrepareReportData(m_list); }

  // "Part n : " for a part of the default title, else the part's title and " : ".
  static CStr MakeTitlePrefix(const SUDRConfigBase& config, int part);

 private:
  const GADList& m_list;
  CUDRType& m_type;
};

}  // namespace NGasAds
