// The sample information of a gas-adsorption sample or method (subset 301): the base record, the
// user parameters, and the links to the sample's log and tube.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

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

 private:
  CUserParameterList m_userParameters;
  std::shared_ptr<CSampleLog> m_log;
  CSampleTube* m_tube = nullptr;
};
