// The sample information of a gas-adsorption sample or method (subset 301): the base record, the
// user parameters, and the links to the sample's log and tube.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "conditions/RecordBlock.h"
#include "sample/imports/HighPressureData.h"
#include "sample/info/SampleInformation.h"
#include "sample/info/UserParameter.h"

class CSampleLog;
class CSampleTube;

class CGasAdsSmpInfo : public CSampleInformationBase {
 public:
  static constexpr uint16_t kSubsetType = 301;
  // The layout mark written after the base members: the masses follow in the mass block.
  static constexpr uint8_t kMassLayoutMark = 2;

  // A part of the sample: binds to the sample's file and reads the stored record, else the defaults.
  explicit CGasAdsSmpInfo(CCoordSubset* owner);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  CUserParameterList& GetUserParameters() { return m_userParameters; }
  const CUserParameterList& GetUserParameters() const { return m_userParameters; }
  void SetSampleLog(std::shared_ptr<CSampleLog> log) { m_log = std::move(log); }
  const std::shared_ptr<CSampleLog>& GetSampleLog() const { return m_log; }
  void SetSampleTube(CSampleTube* tube) { m_tube = tube; }
  CSampleTube* GetSampleTube() const { return m_tube; }

  // Fillers from imported files (the records as the import reads them: 19604 bytes of a ".KVX" file, 3072
  // of the older ones): line texts, data type and the mass, entered.
  void FillFromKvxRecord(const CRecordBlock& record);
  void FillFromHIshData(const NZerith::SData& data);
  void FillFromSiRecord(const CRecordBlock& record);
  void FillFromSkRecord(const CRecordBlock& record);
  // The record is first reset to its defaults.
  void FillFromSmRecord(const CRecordBlock& record);

 private:
  void FillFromOlderRecord(const CRecordBlock& record, bool absoluteMass);
  void TakeImportedMass(double mass);

  CUserParameterList m_userParameters;
  std::shared_ptr<CSampleLog> m_log;
  CSampleTube* m_tube = nullptr;
};
