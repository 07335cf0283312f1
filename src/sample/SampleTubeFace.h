// What the collected free space uses of a sample tube: how its free space is known and the volumes
// or calibrated free spaces that go with it. The sample tube's data (sample/tube/SampleTube.h)
// implements it; the collected data hands it over while the sample has a tube.
#pragma once

#include <cstdint>

class CDataContainer;
class CReportDataItemBase;
class CReportPageData;

class CSampleTubeFace {
 public:
  // 0: free spaces follow from the tube's zone volumes; 1: a calibrated tube with its own free spaces.
  enum EFreeSpaceMode : uint16_t { kModeVolumes = 0, kModeCalibrated = 1 };

  virtual ~CSampleTubeFace() = default;

  virtual uint16_t GetFreeSpaceMode() const = 0;
  // Volumes (cm³) of the part of the tube at analysis temperature and of the part at ambient temperature.
  virtual double GetColdZoneVolume() const = 0;
  virtual double GetAmbientZoneVolume() const = 0;
  // Free spaces of a calibrated tube (cm³ STP per 760 mmHg).
  virtual double GetCalibratedWarmFreeSpace() const = 0;
  virtual double GetCalibratedColdFreeSpace() const = 0;
  virtual double GetNonIdeality() const = 0;
  // The sample-tube section of a report after the previous item; answers the last item.
  virtual CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                              bool showTitle) const = 0;
  // The tube's stored record where the collected free space keeps it inside its own; null when the
  // tube is not such a copy.
  virtual CDataContainer* GetTubeRecord() { return nullptr; }
};
