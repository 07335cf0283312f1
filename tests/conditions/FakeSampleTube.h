// A sample tube's face with chosen mode and zone volumes, calibrated free spaces 30 (warm) and 90
// (cold), non-ideality 4.5e-5; its report section adds nothing and counts the calls. Its stored record
// stands in for the tube's: version 1 and one 16-bit word.
#pragma once

#include "persistence/containers/DataContainer.h"
#include "sample/SampleTubeFace.h"

namespace conditionstest {

class CFakeTubeRecord : public CDataContainer {
 public:
  void SetDefaults() override { m_word = 0; }
  void SerializeMembers(CDataArchive& archive, uint8_t /*version*/) override { archive.Transfer(m_word); }
  uint16_t m_word = 0;
};

class CFakeSampleTube : public CSampleTubeFace {
 public:
  explicit CFakeSampleTube(uint16_t mode = kModeVolumes, double cold = 1.0, double ambient = 1.0)
      : m_mode(mode), m_cold(cold), m_ambient(ambient) {}
  uint16_t GetFreeSpaceMode() const override { return m_mode; }
  double GetColdZoneVolume() const override { return m_cold; }
  double GetAmbientZoneVolume() const override { return m_ambient; }
  double GetCalibratedWarmFreeSpace() const override { return 30.0; }
  double GetCalibratedColdFreeSpace() const override { return 90.0; }
  double GetNonIdeality() const override { return 4.5e-5; }
  CReportDataItemBase* AddReportItems(CReportPageData* /*page*/, CReportDataItemBase* previous,
                                      bool /*showTitle*/) const override {
    ++reports;
    return previous;
  }

  CDataContainer* GetTubeRecord() override { return &record; }

  mutable int reports = 0;
  CFakeTubeRecord record;

 private:
  uint16_t m_mode;
  double m_cold;
  double m_ambient;
};

}  // namespace conditionstest
