// The import's road into a gas-adsorption sample: each part of the sample takes what the foreign or
// older record gives it (sample information, adsorptive, analysis conditions, report options), then the
// collected data takes the analysis conditions and the points, and the point selections of the record
// become the reports' ranges.
#pragma once

#include "sample/imports/ForeignImport.h"

class CGasAdsSample;
class CGasAdsAnalysisCond;
class CGasAdsCollectedData;
class CReportOptionsSubset;

class CSampleImportTarget : public CForeignImportTarget {
 public:
  explicit CSampleImportTarget(CGasAdsSample& sample) : m_sample(sample) {}
  void ImportKvxParts(CStr& errors, const CRecordBlock& record) override;
  void ImportHighPressureParts(CStr& errors, const NZerith::SData& data) override;
  void ImportOlderParts(CStr& errors, const SOlderImport& record) override;
  std::array<double, 2> GetConditionsFreeSpaceVolumes() const override;
  void SetStatus(uint16_t status) override;
  void ImportCollectedKvx(const CRecordBlock& record) override;
  void ImportCollectedOlder(const SOlderImport& record) override;
  void FinishImport() override;
  int ImportTextTable(CStr& errors, const CFileSpec& file) override;

 private:
  CGasAdsAnalysisCond* Conditions() const;
  CReportOptionsSubset* ReportOptions() const;
  // The collected data, its point table given the report types of the report options; with the switch
  // it takes the analysis conditions.
  CGasAdsCollectedData* PreparedCollectedData(bool withConditions) const;

  CGasAdsSample& m_sample;
};
