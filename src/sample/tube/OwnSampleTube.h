// The copy of the sample-tube record that the collected free space keeps inside its own record: the
// tube of the run, answered through the tube's face.
#pragma once

#include "sample/SampleTubeFace.h"
#include "sample/tube/SampleTube.h"

class COwnSampleTube : public CSampleTubeFace {
 public:
  explicit COwnSampleTube(CCoordSubset* owner) : m_data(owner) {}

  uint16_t GetFreeSpaceMode() const override {
    return m_data.tubeType == CSampleTubeData::kTypeK610 ? kModeVolumes : kModeCalibrated;
  }
  double GetColdZoneVolume() const override { return m_data.GetColdZoneVolume(); }
  double GetAmbientZoneVolume() const override { return m_data.GetAmbientZoneVolume(); }
  double GetCalibratedWarmFreeSpace() const override { return m_data.warmFreeSpace.GetValue(); }
  double GetCalibratedColdFreeSpace() const override { return m_data.coldFreeSpace.GetValue(); }
  double GetNonIdeality() const override { return m_data.nonIdeality.GetValue(); }
  // The copy has no report section of its own: the sample's tube part reports the tube.
  CReportDataItemBase* AddReportItems(CReportPageData* /*page*/, CReportDataItemBase* previous,
                                      bool /*showTitle*/) const override {
    return previous;
  }
  CDataContainer* GetTubeRecord() override { return &m_data; }

  CSampleTubeData& GetData() { return m_data; }
  const CSampleTubeData& GetData() const { return m_data; }

 private:
  CSampleTubeData m_data;
};
